/*
 * Shows one start-up item by painting most of it and keeping just two child widgets, the label and
 * the reveal link. The constructor turns the item into ready-made text blocks; optional ones stay
 * null, and each measuring or drawing step tests for that. All geometry comes from place(), so
 * size hints, child positions and painting agree: resizeEvent() moves the children and
 * paintEvent() draws the rest from the same cached Placement. The divider is kept out of the
 * Placement and added by the height methods and the painting themselves.
 */
#include "app/pages/StartupRow.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SelectableText.h"
#include "platform/Workspace.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

constexpr int kPadding = 4;
constexpr int kIconWidth = 22;
// Texts start at 34: the 22 wide icon column and 12 of space.
constexpr int kColumnLeft = kIconWidth + 12;
constexpr int kLineGap = 2;
constexpr int kTitleGap = 8;
constexpr int kDividerGap = 10;

QFont labelFont()
{
    return systemFont(stylePoints(TextStyle::body), QFont::Medium);
}

QFont programFont()
{
    return monospacedFont(stylePoints(TextStyle::caption));
}

} // namespace

StartupRow::StartupRow(const StartupItem& item, QWidget* parent)
    : QWidget(parent),
      m_symbol(item.programMissing ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("gearshape")),
      m_symbolColour(item.programMissing ? systemColor(SystemColor::orange) : secondaryTextColor(palette())),
      m_symbolSide(symbolSide(labelFont())),
      m_scope(TextBlock::shared(item.scope, styleFont(TextStyle::caption), false)),
      m_program(item.program)
{
    setObjectName(QStringLiteral("startupRow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_label = new SelectableText(item.label, labelFont(), this);
    if (item.disabled)
        m_disabled = TextBlock::shared(QStringLiteral("disattivato"), styleFont(TextStyle::caption), false);
    if (!item.program.isEmpty()) {
        m_wholeProgram = std::make_unique<TextBlock>(item.program, programFont(), false);
        // A whole number of pixels, so the lines below start on one. The cut path uses the same
        // font, so this height holds for it too.
        m_programHeight = static_cast<int>(std::ceil(QFontMetricsF(m_wholeProgram->font()).lineSpacing()));
    }
    if (item.programMissing) {
        m_missingNote = TextBlock::shared(
            QStringLiteral("Il programma non esiste più: probabilmente è un residuo di un'app disinstallata."),
            styleFont(TextStyle::caption));
    }
    m_reveal = new LinkButton(QStringLiteral("Mostra il file nel Finder"), styleFont(TextStyle::caption), QString(), this);
    // Kept because place() needs it for each width it is asked about.
    m_revealSize = m_reveal->sizeHint();
    // The path is copied into the handler, since the item is only a reference and the click comes
    // after the constructor has returned.
    const QString path = item.plistPath;
    connect(m_reveal, &QAbstractButton::clicked, this, [path] { Workspace::shared().revealFile(path); });

    // What is painted is read out with the label.
    setAccessibleName(item.label);
    QStringList described;
    if (m_disabled)
        described << m_disabled->text();
    described << item.scope << item.program;
    if (m_missingNote)
        described << m_missingNote->text();
    // Empty parts would leave doubled separators; a row without a program then reads as its scope
    // alone, or as state and scope.
    described.removeAll(QString());
    setAccessibleDescription(described.join(QStringLiteral(" · ")));
}

StartupRow::~StartupRow() = default;

void StartupRow::setDividerBelow(bool divider)
{
    if (divider == m_dividerBelow)
        return;
    m_dividerBelow = divider;
    // The divider adds 11 to the height, so the layout has to ask again. The cached Placement
    // stays valid because it leaves the divider out.
    updateGeometry();
    update();
}

// Width of the title line for a given label width. With a label of 100, a scope of 60 and a state
// of 50 it is 100 + 8 + 60 + 8 + 50 = 226; passing 0 gives the 126 that the other parts need.
int StartupRow::titleWidth(int labelWidth) const
{
    int width = labelWidth + kTitleGap + m_scope->preferredWidth();
    if (m_disabled)
        width += kTitleGap + m_disabled->preferredWidth();
    return width;
}

// Works from top to bottom, with y as the first free pixel after each part. With a title 18 high,
// a program line of 14, no note and a link of 16: y is 22, the program starts at 24, the link at
// 40, y becomes 56 and the content height 60.
StartupRow::Placement StartupRow::place(int width) const
{
    Placement placement;
    placement.width = width;
    placement.columnWidth = std::max(0, width - kColumnLeft);

    // The label takes what the state and scope leave, down to its narrowest; it wraps.
    const TextBlock& label = m_label->text();
    const int labelWidth =
        std::clamp(placement.columnWidth - titleWidth(0), label.minimumWidth(), label.preferredWidth());
    const int labelHeight = label.pixelHeight(labelWidth);
    placement.titleHeight = std::max(labelHeight, m_scope->pixelHeight(0));
    if (m_disabled)
        placement.titleHeight = std::max(placement.titleHeight, m_disabled->pixelHeight(0));
    // The shorter of label and title line is centred: a label of 16 in a title of 20 starts 2
    // below the padding.
    placement.label = QRect(kColumnLeft, kPadding + (placement.titleHeight - labelHeight) / 2, labelWidth, labelHeight);
    placement.disabledX = kColumnLeft + labelWidth + kTitleGap;
    // The scope ends at the right edge of the column. When the column is too narrow for the title,
    // it follows the label instead, so the two do not overlap.
    placement.scopeX = kColumnLeft + std::max(placement.columnWidth, titleWidth(labelWidth)) - m_scope->preferredWidth();

    int y = kPadding + placement.titleHeight;
    if (m_wholeProgram) {
        placement.programTop = y + kLineGap;
        y = placement.programTop + m_programHeight;
    }
    if (m_missingNote) {
        placement.noteTop = y + kLineGap;
        y = placement.noteTop + m_missingNote->pixelHeight(placement.columnWidth);
    }
    placement.reveal = QRect(kColumnLeft, y + kLineGap, std::min(placement.columnWidth, m_revealSize.width()),
                             m_revealSize.height());
    // QRect::bottom() is the last row inside the rectangle, hence the 1.
    y = placement.reveal.bottom() + 1;
    // A short text column still leaves room for the symbol.
    placement.contentHeight = std::max(y, kPadding + static_cast<int>(std::ceil(m_symbolSide))) + kPadding;
    return placement;
}

// The placement for the present width, worked out again only when the width changes. Width is a
// sufficient key because the texts and measures are set once in the constructor; anything that
// changes them later must also reset m_placed.
const StartupRow::Placement& StartupRow::placed() const
{
    if (m_placed.width != width())
        m_placed = place(width());
    return m_placed;
}

int StartupRow::heightForWidth(int width) const
{
    // Calls place() directly, as layouts try widths other than the present one and would otherwise
    // keep replacing the cache.
    return place(width).contentHeight + (m_dividerBelow ? kDividerGap + 1 : 0);
}

QSize StartupRow::sizeHint() const
{
    int column = std::max(titleWidth(m_label->text().preferredWidth()), m_revealSize.width());
    if (m_wholeProgram)
        column = std::max(column, m_wholeProgram->preferredWidth() + 1);
    if (m_missingNote)
        column = std::max(column, m_missingNote->preferredWidth());
    const int width = kColumnLeft + column;
    return {width, heightForWidth(width)};
}

// The least height counts a single line for the title and one pixel for the note; heightForWidth()
// gives the real height once a width is known.
QSize StartupRow::minimumSizeHint() const
{
    // The label and the note wrap; the program line is cut.
    int column = std::max(titleWidth(m_label->text().minimumWidth()), m_revealSize.width());
    int height = std::max(1, m_scope->pixelHeight(0));
    if (m_missingNote) {
        column = std::max(column, m_missingNote->minimumWidth());
        height += kLineGap + 1;
    }
    if (m_wholeProgram)
        height += kLineGap + m_programHeight;
    height += kLineGap + m_revealSize.height();
    height = std::max(height, static_cast<int>(std::ceil(m_symbolSide))) + 2 * kPadding;
    return {kColumnLeft + column, height + (m_dividerBelow ? kDividerGap + 1 : 0)};
}

// Null without a program, the whole path when it fits, otherwise a cut copy remembered for one
// width. The pointer to a cut copy lasts only until a call that cuts to another width.
const TextBlock* StartupRow::program(int width) const
{
    if (!m_wholeProgram || m_wholeProgram->preferredWidth() <= width)
        return m_wholeProgram.get();
    if (width != m_elidedWidth) {
        const QFont font = m_wholeProgram->font();
        m_elidedProgram = std::make_unique<TextBlock>(
            QFontMetricsF(font).elidedText(m_program, Qt::ElideMiddle, std::max(0, width)), font, false);
        m_elidedWidth = width;
    }
    return m_elidedProgram.get();
}

QString StartupRow::shownProgram() const
{
    const TextBlock* shown = program(placed().columnWidth);
    return shown ? shown->text() : QString();
}

QStringList StartupRow::missingNoteLines() const
{
    return m_missingNote ? m_missingNote->lines(placed().columnWidth) : QStringList();
}

void StartupRow::resizeEvent(QResizeEvent*)
{
    // The children take their places from the same Placement that paintEvent() uses, which keeps
    // them in line with the painted parts.
    const Placement& placement = placed();
    m_label->setGeometry(placement.label);
    m_reveal->setGeometry(placement.reveal);
}

void StartupRow::paintEvent(QPaintEvent*)
{
    const Placement& placement = placed();
    QPainter painter(this);
    m_label->paint(painter);
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The symbol is centred in the icon column and in its own rounded-up height: a side of 16
        // starts at x = 3.
        const double frameHeight = std::ceil(m_symbolSide);
        paintSymbol(painter, m_symbol,
                    QRectF((kIconWidth - m_symbolSide) / 2, kPadding + (frameHeight - m_symbolSide) / 2, m_symbolSide,
                           m_symbolSide),
                    m_symbolColour);
        painter.restore();
    }

    // The state and scope are centred on the title line, as the label is.
    painter.setPen(secondaryTextColor(palette()));
    const auto centred = [&](const TextBlock& text) {
        return kPadding + (placement.titleHeight - text.pixelHeight(0)) / 2;
    };
    if (m_disabled)
        m_disabled->draw(painter, QPointF(placement.disabledX, centred(*m_disabled)), 0);
    m_scope->draw(painter, QPointF(placement.scopeX, centred(*m_scope)), 0);
    if (const TextBlock* shown = program(placement.columnWidth)) {
        // On the font's ascent, as a label draws a single cut line.
        const double top = placement.programTop + QFontMetricsF(shown->font()).ascent() - shown->firstBaseline();
        shown->draw(painter, QPointF(kColumnLeft, top), placement.columnWidth);
    }
    if (m_missingNote) {
        painter.setPen(systemColor(SystemColor::orange));
        m_missingNote->draw(painter, QPointF(kColumnLeft, placement.noteTop), placement.columnWidth);
    }
    // The line fills the last of the 11 extra pixels: with content of 60 it lies at y = 70 in a
    // row 71 high.
    if (m_dividerBelow)
        painter.fillRect(QRect(0, placement.contentHeight + kDividerGap, width(), 1), primaryColor(palette(), 0.1));
}

} // namespace rodad
