#pragma once

#include "app/components/TextBlock.h"

#include <QLineEdit>

#include <memory>

namespace rodad {

// A line edit that, while it is empty and without focus, draws its placeholder from a
// text block shaped once for every field that shows the same words; QLineEdit shapes
// the placeholder three times in every paint. Everything else (typing, focus, the
// context menu, accessibility, the text with focus) is QLineEdit's own.
class PlaceholderField : public QLineEdit {
    Q_OBJECT
public:
    explicit PlaceholderField(const QString& text, QWidget* parent = nullptr);

    // Whether the last paint drew the placeholder itself.
    bool paintedPlaceholderItself() const { return m_paintedItself; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The placeholder's line where QLineEdit would set it, or an empty rectangle when
    // QLineEdit has to paint: text, focus, another alignment, a side widget, no room.
    QRect placeholderLine(const QRect& contents) const;

    mutable std::shared_ptr<const TextBlock> m_placeholder;
    bool m_paintedItself = false;
};

} // namespace rodad
