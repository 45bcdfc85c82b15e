#pragma once

#include "app/components/HeightCache.h"
#include "app/components/TextBlock.h"

#include <QLabel>

namespace rodad {

// Texts from outside (the machine, a tool's answer, a card) can be any length; the screen
// shows at most this many characters of one, cut at a whole letter with an ellipsis.
// Reports print the whole text.
inline constexpr qsizetype kShownTextLimit = 2000;
QString shownText(const QString& text);

// A plain-text label whose text is shaped once (see TextBlock). A wrapping label's
// preferred width is its text on one line, up to about 80 characters; it can be made as
// narrow as 8. A selectable label hands its painting to QLabel while it shows a
// selection or has the focus. It shows its text cut with shownText.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(const QString& text, QWidget* parent = nullptr, bool wrap = true);

    // As QLabel::setText; the accessible name then carries no invisible bidi controls.
    void setText(const QString& text);

    // The text of each line at the given width of the label, as drawn.
    QStringList lines(int width) const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The block of the current text and font.
    const TextBlock& block() const;
    int horizontalFrame() const;
    int verticalFrame() const;

    void nameWithoutControls();

    bool m_namedWithoutControls = false;
    mutable TextBlock m_block;
    mutable HeightCache m_heights;
    mutable QSize m_hint;
};

} // namespace rodad
