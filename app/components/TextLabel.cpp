/*
 * A label that measures and paints through its TextBlock instead of QLabel's own text layout.
 * Sizes, line texts and painting go through block(), which compares text, font and wrapping with
 * what the block holds and drops the kept heights and size hint when they differ. Changes it
 * cannot see there, such as new contents margins, are caught in changeEvent. Widths given from
 * outside include the frame, which is taken off before the block is asked and added to its
 * answers.
 */
#include "app/components/TextLabel.h"

#include "engine/Formatting.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace rodad {

TextLabel::TextLabel(const QString& text, QWidget* parent, bool wrap) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(wrap);
    nameWithoutControls();
}

// QLabel::setText is not virtual: called through a QLabel pointer it skips the naming, though
// block() still picks up the new text.
void TextLabel::setText(const QString& text)
{
    QLabel::setText(text);
    nameWithoutControls();
}

void TextLabel::nameWithoutControls()
{
    // Screen readers would read the isolates around a text from outside (or spell them):
    // a text that holds any is named without them.
    const QString named = withoutBidiControls(text());
    if (named != text()) {
        setAccessibleName(named);
        // Remembers that the name was set here, so a later text without controls clears only such
        // a name and not one given by other code.
        m_namedWithoutControls = true;
    } else if (m_namedWithoutControls) {
        setAccessibleName(QString());
        m_namedWithoutControls = false;
    }
}

QString shownText(const QString& text)
{
    if (text.size() <= kShownTextLimit)
        return text;
    // The finder sees one character past the limit, enough to tell whether a letter runs across
    // it, and the cost does not grow with the text. If a letter takes positions 1999 and 2000, the
    // cut moves back to 1999.
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text.constData(), kShownTextLimit + 1);
    letters.setPosition(kShownTextLimit);
    const qsizetype cut = letters.isAtBoundary() ? kShownTextLimit : std::max<qsizetype>(letters.toPreviousBoundary(), 0);
    return text.left(cut) + QChar(0x2026);
}

const TextBlock& TextLabel::block() const
{
    const QString shown = shownText(text());
    if (m_block.text() != shown || m_block.font() != font() || m_block.wraps() != wordWrap()) {
        m_block.set(shown, font(), wordWrap());
        m_heights.clear();
        m_hint = QSize();
    }
    return m_block;
}

QStringList TextLabel::lines(int width) const
{
    return block().lines(std::max(0, width - horizontalFrame()));
}

int TextLabel::horizontalFrame() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * (margin() + frameWidth());
}

int TextLabel::verticalFrame() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * (margin() + frameWidth());
}

int TextLabel::heightForWidth(int width) const
{
    // Must come before the look-up: block() may empty m_heights.
    const TextBlock& text = block();
    return m_heights.height(width, [&](int given) {
        return static_cast<int>(std::ceil(text.height(std::max(0, given - horizontalFrame())))) + verticalFrame();
    });
}

QSize TextLabel::sizeHint() const
{
    const TextBlock& text = block();
    if (!m_hint.isValid()) {
        const int width = text.preferredWidth() + horizontalFrame();
        m_hint = QSize(width, heightForWidth(width));
    }
    return m_hint;
}

QSize TextLabel::minimumSizeHint() const
{
    // A wrapping label's real height depends on its width and comes from heightForWidth, so its
    // minimum height is only a token 1, or 0 when the hint has no height.
    const QSize hint = sizeHint();
    if (!wordWrap())
        return hint;
    // Narrow as the layout needs it; the words wrap.
    return {block().minimumWidth() + horizontalFrame(), hint.height() > 0 ? 1 : 0};
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    const bool selectable =
        textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
    if (selectable && (hasSelectedText() || hasFocus())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const TextBlock& text = block();
    const double height = text.height(area.width());
    // Turns leading and trailing into left and right for the layout direction, as TextBlock::draw
    // looks only at right and centre.
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    double top = area.top();
    if (alignment & Qt::AlignBottom)
        top += area.height() - height;
    else if (alignment & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    text.draw(painter, QRectF(area.left(), top, area.width(), height), alignment);
}

void TextLabel::changeEvent(QEvent* event)
{
    // The block notices a new font by itself but not a new frame, which changes the sizes while
    // text and font stay the same.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange) {
        m_heights.clear();
        m_hint = QSize();
    }
    QLabel::changeEvent(event);
}

} // namespace rodad
