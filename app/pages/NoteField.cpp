#include "app/pages/NoteField.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QStyleOptionFrame>

namespace rodad {

namespace {

// Shaped once for all the fields that show it at the same time (main thread only);
// forgotten when the last field lets go.
std::shared_ptr<const NoteField::Placeholder> sharedPlaceholder(const QString& text, const QFont& font)
{
    static QHash<std::pair<QFont, QString>, std::weak_ptr<const NoteField::Placeholder>> known;
    const std::pair<QFont, QString> key(font, text);
    if (std::shared_ptr<const NoteField::Placeholder> found = known.value(key).lock())
        return found;
    if (known.size() >= 64)
        known.removeIf([](const auto& entry) { return entry.value().expired(); });
    // QLineEdit's line is as high as the placeholder's ink, at least the font's height.
    const QFontMetrics metrics(font);
    auto made = std::make_shared<const NoteField::Placeholder>(NoteField::Placeholder{
        TextBlock(text, font, false), std::max(metrics.boundingRect(text).height(), metrics.height())});
    known.insert(key, made);
    return made;
}

// QLineEdit's space between its contents and the text line.
constexpr int kHorizontalMargin = 2;

} // namespace

NoteField::NoteField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void NoteField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_placeholder.reset();
    QLineEdit::changeEvent(event);
}

void NoteField::paintEvent(QPaintEvent* event)
{
    if (!paintPlaceholder())
        QLineEdit::paintEvent(event);
}

bool NoteField::paintPlaceholder()
{
    const QString placeholder = placeholderText();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (!text().isEmpty() || hasFocus() || placeholder.isEmpty() || placeholder.isRightToLeft()
        || (horizontal != Qt::AlignLeading && horizontal != Qt::AlignLeft)
        || (alignment() & Qt::AlignVertical_Mask) != Qt::AlignVCenter || !actions().isEmpty()
        || isClearButtonEnabled())
        return false;
    if (!m_placeholder || m_placeholder->text.text() != placeholder)
        m_placeholder = sharedPlaceholder(placeholder, font());
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const int lineHeight = m_placeholder->lineHeight;
    const QRect line(contents.x() + kHorizontalMargin, contents.y() + (contents.height() - lineHeight + 1) / 2,
                     contents.width() - 2 * kHorizontalMargin, lineHeight);
    const TextBlock& words = m_placeholder->text;
    const double width = words.naturalWidth();
    // QLineEdit cuts a placeholder that does not fit with an ellipsis.
    if (width > line.width())
        return false;
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(contents);
    painter.setPen(palette().placeholderText().color());
    const double height = words.height(width);
    words.draw(painter, QRectF(line.left(), line.top() + (line.height() - height) / 2, line.width(), height));
    return true;
}

} // namespace rodad
