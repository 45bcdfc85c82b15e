/*
 * Lays out, paints and reports the edits of one cosmetic part without using a layout object.
 * place() is the single source of geometry: the height, the positions of the two child widgets,
 * the painted parts and the reported lines all come from it, so they agree for a given width.
 * Edits leave through conditionChosen and noteEdited with the entry's id, and stored values come
 * back through setEntry(). The control sizes and row heights are cached, and changeEvent() has to
 * drop them together when the font or style changes.
 */
#include "app/pages/CosmeticEntryRow.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/components/FieldEdits.h"
#include "app/components/StatusStyle.h"
#include "app/pages/ConditionPicker.h"
#include "app/components/PlaceholderField.h"
#include "app/pages/PageLabels.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

// Space above and below the row, between picker line and note, and between the parts of
// the picker line; one point between title and hint.
constexpr int kMargin = 2;
constexpr int kNoteGap = 6;
constexpr int kSpacing = 8;
constexpr int kHintGap = 1;

QColor conditionColour(Condition condition)
{
    return statusColor(conditionStatus(condition));
}

} // namespace

CosmeticEntryRow::CosmeticEntryRow(const CosmeticEntry& entry, QWidget* parent)
    : QWidget(parent),
      m_id(entry.id),
      m_symbol(conditionSymbol(entry.condition)),
      m_colour(conditionColour(entry.condition)),
      m_symbolSide(symbolSide(styleFont(TextStyle::title3))),
      m_title(entry.title, styleFont(TextStyle::body).resolve(font())),
      m_hint(entry.hint, styleFont(TextStyle::caption).resolve(font())),
      m_picker(new ConditionPicker(this)),
      m_note(new PlaceholderField(entry.note, this))
{
    setObjectName(QStringLiteral("cosmeticEntryRow"));
    setAccessibleName(entry.title);
    setAccessibleDescription(entry.hint);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_picker->setAccessibleName(entry.title);
    // The enum value serves as the picker's index, which holds only while kAllConditions lists the
    // conditions in enum order. The index is set before the signal is connected, so showing the
    // first value does not count as a choice.
    m_picker->setCurrentIndex(static_cast<int>(entry.condition));
    m_note->setAccessibleName(QStringLiteral("Nota (facoltativa)"));
    m_note->setPlaceholderText(QStringLiteral("Nota facoltativa, comparirà nel report"));

    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A combo box reports -1 when nothing is selected; the range check keeps that from
        // indexing kAllConditions.
        if (index >= 0 && index < static_cast<int>(kAllConditions.size()))
            emit conditionChosen(m_id, kAllConditions[static_cast<std::size_t>(index)]);
    });
    storeEveryEdit(m_note, this, [this](const QString& text) { emit noteEdited(m_id, text); });
}

// Refreshes only the condition and the note. The id, title and hint stay as constructed, so the
// entry has to be the one this row was built for; CosmeticPage compares ids before calling.
void CosmeticEntryRow::setEntry(const CosmeticEntry& entry)
{
    const int index = static_cast<int>(entry.condition);
    if (m_picker->currentIndex() != index) {
        // Without the blocker the change would emit conditionChosen, and the page would write the
        // value it has just received back to the model.
        const QSignalBlocker quiet(m_picker);
        m_picker->setCurrentIndex(index);
    }
    const QString symbol = conditionSymbol(entry.condition);
    const QColor colour = conditionColour(entry.condition);
    if (symbol != m_symbol || colour != m_colour) {
        m_symbol = symbol;
        m_colour = colour;
        // Only the symbol depends on the condition among the painted parts, so its rectangle is
        // all that needs repainting.
        update(place(width()).symbol);
    }
    showStoredText(m_note, entry.note);
}

int CosmeticEntryRow::textMinimumWidth() const
{
    return std::max(m_title.minimumWidth(), m_hint.minimumWidth());
}

// As the layouts had it: a line of symbol, texts and picker, the texts taking what the
// other two leave, each part centred on the line; the note below across the whole row.
CosmeticEntryRow::Placement CosmeticEntryRow::place(int width) const
{
    const int side = static_cast<int>(std::ceil(m_symbolSide));
    const QSize picker = pickerSize();
    // With a width of 400, a symbol of 20 and a picker of 120, the texts get 400 - 20 - 120 - 16 =
    // 244. In a row too narrow for that they keep their minimum width, and the picker moves right
    // past the row's edge instead of covering them.
    const int textWidth = std::max(textMinimumWidth(), width - side - picker.width() - 2 * kSpacing);
    const int titleHeight = static_cast<int>(std::ceil(m_title.height(textWidth)));
    const int textHeight = titleHeight + kHintGap + static_cast<int>(std::ceil(m_hint.height(textWidth)));
    // The tallest part sets the line. With a symbol of 20, texts of 33 and a picker of 26 the line
    // is 33: the symbol starts at 2 + 6 = 8, the picker at 2 + 3 = 5 and the note at 2 + 33 + 6 =
    // 41. A note 22 high then makes the row 41 + 22 + 2 = 65.
    const int line = std::max({side, textHeight, picker.height()});
    const int textTop = kMargin + (line - textHeight) / 2;
    Placement placement;
    placement.symbol = QRect(0, kMargin + (line - side) / 2, side, side);
    placement.title = QRect(side + kSpacing, textTop, textWidth, titleHeight);
    placement.hint = QRect(side + kSpacing, textTop + titleHeight + kHintGap, textWidth, textHeight - titleHeight - kHintGap);
    // QRect::right() is the last column inside the rectangle, hence the extra 1 before the
    // spacing.
    placement.picker = QRect(QPoint(placement.title.right() + 1 + kSpacing, kMargin + (line - picker.height()) / 2), picker);
    const int noteTop = kMargin + line + kNoteGap;
    placement.note = QRect(0, noteTop, width, noteSize().height());
    placement.height = noteTop + placement.note.height() + kMargin;
    return placement;
}

// Both controls keep their size for a font and a style: asked once, not on every question.
QSize CosmeticEntryRow::pickerSize() const
{
    // A default QSize is invalid, which marks the size as not yet asked; changeEvent() returns it
    // to that state.
    if (!m_pickerSize.isValid())
        m_pickerSize = m_picker->sizeHint();
    return m_pickerSize;
}

QSize CosmeticEntryRow::noteSize() const
{
    if (!m_noteSize.isValid())
        m_noteSize = m_note->sizeHint();
    return m_noteSize;
}

void CosmeticEntryRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_pickerSize = QSize();
        m_noteSize = QSize();
        // The heights were worked out from the two control sizes, so they may not outlive them.
        m_heights.clear();
    }
    QWidget::changeEvent(event);
}

int CosmeticEntryRow::heightForWidth(int width) const
{
    return m_heights.height(width, [this](int asked) { return place(asked).height; });
}

QSize CosmeticEntryRow::sizeHint() const
{
    // The preferred width is that of the wider line, the picker line or the note; the height is
    // then the one that belongs to this width.
    const int textWidth = std::max(m_title.preferredWidth(), m_hint.preferredWidth());
    const int width = std::max(static_cast<int>(std::ceil(m_symbolSide)) + textWidth + pickerSize().width()
                                   + 2 * kSpacing,
                               noteSize().width());
    return {width, heightForWidth(width)};
}

QSize CosmeticEntryRow::minimumSizeHint() const
{
    const int width = std::max(static_cast<int>(std::ceil(m_symbolSide)) + textMinimumWidth()
                                   + m_picker->minimumSizeHint().width() + 2 * kSpacing,
                               m_note->minimumSizeHint().width());
    return {width, heightForWidth(width)};
}

QStringList CosmeticEntryRow::shownLines() const
{
    // Uses the same widths as paintEvent(), so the lines break where the painted ones do.
    const Placement placement = place(width());
    return m_title.lines(placement.title.width()) + m_hint.lines(placement.hint.width());
}

void CosmeticEntryRow::resizeEvent(QResizeEvent*)
{
    // Only the picker and the note are widgets to be moved; the painted parts find their places in
    // paintEvent().
    const Placement placement = place(width());
    m_picker->setGeometry(placement.picker);
    m_note->setGeometry(placement.note);
}

void CosmeticEntryRow::paintEvent(QPaintEvent*)
{
    const Placement placement = place(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // place() rounds the symbol's side up to whole points; the inset restores the exact size,
    // centred. A side of 20.4 in a box of 21 is inset by 0.3 all round.
    const double inset = (placement.symbol.width() - m_symbolSide) / 2;
    paintSymbol(painter, m_symbol, QRectF(placement.symbol).adjusted(inset, inset, -inset, -inset), m_colour);
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    m_title.draw(painter, QRectF(placement.title));
    painter.setPen(secondaryTextColor(palette()));
    m_hint.draw(painter, QRectF(placement.hint));
}

} // namespace rodad
