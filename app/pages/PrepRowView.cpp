/*
 * Paints one preparation step and places its few child widgets by hand, without a layout. parts()
 * turns a width into the vertical positions, and the height, the painting and the link's place are
 * taken from it, so that they agree. A null m_checkBox marks a step read from the Mac and decides
 * between checkbox and painted symbol throughout. When setRow changes the pill's width, the title
 * may wrap differently, so the row is measured and placed again.
 */
#include "app/pages/PrepRowView.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/pages/AreaToolTip.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "platform/Workspace.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rodad {

namespace {

constexpr int kVerticalMargin = 6;
constexpr int kMarkWidth = 22;
constexpr int kMarkGap = 12;
constexpr int kPillGap = 8;
constexpr int kLineGap = 4;
// The hairline sits in the middle of the card's spacing.
constexpr int kDividerSpace = 10;

// 22 + 12 = 34: title, instruction and link start here whether the row has a checkbox or a symbol.
constexpr int kColumnLeft = kMarkWidth + kMarkGap;

const QString kMarkSymbol = QStringLiteral("sparkle.magnifyingglass");

QFont titleFont()
{
    return systemFont(stylePoints(TextStyle::body), QFont::DemiBold);
}

} // namespace

PrepRowView::PrepRowView(const PrepRow& row, bool ticked, QWidget* parent)
    : QWidget(parent), m_step(row.id), m_title(prepStepTitle(row.id), titleFont()),
      m_instruction(prepStepInstruction(row.id), styleFont(TextStyle::callout)), m_pill(row.status, row.state),
      m_titleAscent(QFontMetricsF(m_title.font()).ascent())
{
    setObjectName(QStringLiteral("prepRow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapped texts grow taller as the row narrows, so layouts must ask for the height at a given
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (isReadFromMac(row.id)) {
        m_markSide = symbolSide(m_title.font());
    } else {
        m_checkBox = new QCheckBox(this);
        m_checkBox->setAccessibleName(prepStepTitle(row.id));
        // Set before the connection is made, so the initial state is not reported as a tick by the
        // operator.
        m_checkBox->setChecked(ticked);
        m_checkBox->setFixedWidth(kMarkWidth);
        connect(m_checkBox, &QCheckBox::toggled, this, [this](bool checked) { emit tickedChanged(m_step, checked); });
    }
    if (const std::optional<QString> address = prepStepSettingsAddress(row.id)) {
        m_link = new LinkButton(QStringLiteral("Apri Impostazioni di Sistema"), styleFont(TextStyle::callout), QString(),
                                this);
        m_link->setObjectName(QStringLiteral("settingsLink"));
        // The click handler keeps its own copy of the address, as the one in this block is gone by
        // then.
        const QUrl url(*address);
        connect(m_link, &QAbstractButton::clicked, this, [url] { Workspace::shared().openAddress(url); });
        m_linkSize = m_link->sizeHint();
    }
    describe();
}

void PrepRowView::setRow(const PrepRow& row, bool ticked)
{
    if (m_checkBox && m_checkBox->isChecked() != ticked) {
        // Without the blocker, a state coming from the model would be sent back to it as a new
        // tick.
        const QSignalBlocker quiet(m_checkBox);
        m_checkBox->setChecked(ticked);
    }
    // Comes after the checkbox, because the tick can change while the pill stays the same.
    if (m_pill.status() == row.status && m_pill.text() == row.state)
        return;
    const int pillWidth = m_pill.size().width();
    m_pill = StatusPillFace(row.status, row.state);
    describe();
    // A wider or narrower pill leaves the title another width.
    if (m_pill.size().width() != pillWidth) {
        updateGeometry();
        // updateGeometry merely asks for a new layout; if the row's size stays as it is, no resize
        // event comes to move the link.
        place();
    }
    update();
}

void PrepRowView::describe()
{
    setAccessibleName(m_title.text() + QStringLiteral(", ") + m_pill.text());
    setAccessibleDescription(m_instruction.text());
}

void PrepRowView::setDividerBelow(bool divider)
{
    m_divider = divider;
    // The divider adds 21 pixels to the height, so the layout has to ask again.
    updateGeometry();
    update();
}

// How far the title is lowered to meet the pill's baseline: with the pill's at 14 and an ascent of
// 11.6, round(2.4) gives 2. A title with the larger ascent stays at 0.
int PrepRowView::titleMargin() const
{
    // Title and pill share their first baseline.
    return static_cast<int>(std::round(std::max(0.0, m_pill.baseline() - m_titleAscent)));
}

// At width 400 the column is 366, and a pill of 80 by 20 leaves 366 - 8 - 80 = 278 for the title.
// With a title line of 20 the instruction starts at 6 + 20 + 4 = 30; if it is 32 high and the link
// 16, the link is at 66 and the content ends at 88. Widths stop at 0 in a very narrow row, and
// linkTop stays 0 without a link.
PrepRowView::Parts PrepRowView::parts(int width) const
{
    Parts at{};
    const int column = std::max(0, width - kColumnLeft);
    at.titleWidth = std::max(0, column - kPillGap - m_pill.size().width());
    at.titleLine = std::max(titleMargin() + m_title.pixelHeight(at.titleWidth), m_pill.size().height());
    at.instructionTop = kVerticalMargin + at.titleLine + kLineGap;
    at.instructionHeight = m_instruction.pixelHeight(column);
    int bottom = at.instructionTop + at.instructionHeight;
    if (m_link) {
        at.linkTop = bottom + kLineGap;
        bottom = at.linkTop + m_linkSize.height();
    }
    at.contentBottom = bottom + kVerticalMargin;
    return at;
}

int PrepRowView::heightForWidth(int width) const
{
    // Content ending at 88 gives 88 + 2 * 10 + 1 = 109 with a divider.
    return parts(width).contentBottom + (m_divider ? 2 * kDividerSpace + 1 : 0);
}

QSize PrepRowView::sizeHint() const
{
    // Title and instruction on one line each, as labels would like them (up to about 80
    // characters).
    const auto line = [](const TextBlock& text) {
        // Rounded up, since a width even a fraction too small would wrap the last word.
        return std::min(static_cast<int>(std::ceil(text.naturalWidth())),
                        QFontMetrics(text.font()).averageCharWidth() * 80);
    };
    int column = std::max(line(m_title) + kPillGap + m_pill.size().width(), static_cast<int>(line(m_instruction)));
    if (m_link)
        column = std::max(column, m_linkSize.width());
    const int width = kColumnLeft + column;
    return {width, heightForWidth(width)};
}

QSize PrepRowView::minimumSizeHint() const
{
    // The texts wrap down to a few characters; the pill and the link keep their size.
    const int letters = QFontMetrics(m_instruction.font()).averageCharWidth() * 8;
    // The title shares its line with the pill, so that line sets the minimum unless the link is
    // wider.
    int column = std::max(letters + kPillGap + m_pill.size().width(), letters);
    if (m_link)
        column = std::max(column, m_linkSize.width());
    // As short as with each text on one line: a scroll area sums the minimum heights.
    return {kColumnLeft + column, heightForWidth(sizeHint().width())};
}

// Serves the checkbox, the painted symbol and the tool tip alike. A mark 16 high beside a pill of
// 20 starts at 6 + 2 = 8; one taller than the pill stays at 6.
QRect PrepRowView::markRect() const
{
    const int side = m_checkBox ? m_checkBox->sizeHint().height() : static_cast<int>(std::ceil(m_markSide));
    // The mark sits on the title line, which the pill makes the tallest.
    const int top = kVerticalMargin + std::max(0, (m_pill.size().height() - side) / 2);
    return {0, top, kMarkWidth, side};
}

QStringList PrepRowView::shownTitleLines() const
{
    return m_title.lines(parts(width()).titleWidth);
}

QStringList PrepRowView::shownInstructionLines() const
{
    return m_instruction.lines(std::max(0, width() - kColumnLeft));
}

void PrepRowView::place()
{
    if (m_checkBox)
        m_checkBox->setGeometry(markRect());
    if (m_link)
        m_link->setGeometry(QRect(QPoint(kColumnLeft, parts(width()).linkTop), m_linkSize));
}

void PrepRowView::resizeEvent(QResizeEvent*)
{
    place();
}

bool PrepRowView::event(QEvent* event)
{
    // Events not used for the tool tip must reach QWidget::event, which also dispatches painting
    // and resizing.
    if (!m_checkBox && showAreaToolTip(this, event, markRect(), QStringLiteral("Verificato da Vexo Rodad")))
        return true;
    return QWidget::event(event);
}

void PrepRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Parts at = parts(width());
    if (!m_checkBox) {
        const QRect mark = markRect();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred in fractions of a pixel: a side of 16.5 in the 22 wide mark starts at 2.75.
        paintSymbol(painter, kMarkSymbol,
                    QRectF(mark.x() + (mark.width() - m_markSide) / 2, mark.y() + (mark.height() - m_markSide) / 2,
                           m_markSide, m_markSide),
                    brandAccent());
        painter.restore();
    }
    // Each text centred in its whole-pixel height, as a label centres it.
    const auto top = [](const TextBlock& text, int width) { return (text.pixelHeight(width) - text.height(width)) / 2; };
    painter.setPen(palette().color(QPalette::WindowText));
    m_title.draw(painter, QPointF(kColumnLeft, kVerticalMargin + titleMargin() + top(m_title, at.titleWidth)),
                  at.titleWidth);
    m_pill.paint(painter, QPoint(width() - m_pill.size().width(), kVerticalMargin));
    const int column = std::max(0, width() - kColumnLeft);
    painter.setPen(secondaryTextColor(palette()));
    m_instruction.draw(painter, QPointF(kColumnLeft, at.instructionTop + top(m_instruction, column)), column);
    // Content ending at 88 puts the line at 98, leaving 10 below it within the 109 of
    // heightForWidth.
    if (m_divider)
        painter.fillRect(QRect(0, at.contentBottom + kDividerSpace, width(), 1), primaryColor(palette(), 0.1));
}

} // namespace rodad
