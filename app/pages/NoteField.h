#pragma once

#include "app/components/TextBlock.h"

#include <QLineEdit>

#include <memory>

namespace rodad {

// A single-line text field that draws its placeholder from text shaped once for every
// field of the page that shows it. A line edit shapes its placeholder three times on
// each paint; a page of empty note fields spent a good part of its first frame on that.
// Typing, focus and everything else are the line edit's own.
class NoteField final : public QLineEdit {
    Q_OBJECT
public:
    explicit NoteField(const QString& text, QWidget* parent = nullptr);

    // The placeholder's words and the height of the line QLineEdit sets them on.
    struct Placeholder {
        TextBlock text;
        int lineHeight;
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Paints frame and placeholder as QLineEdit does; false, painting nothing, when the
    // field shows more than that (text, cursor, side buttons) or elides the placeholder.
    bool paintPlaceholder();

    std::shared_ptr<const Placeholder> m_placeholder;
};

} // namespace rodad
