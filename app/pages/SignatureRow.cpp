/*
 * Lays out and paints one application row, with a real button only for the link. place() turns a
 * width into a full set of positions, and the height reported to layouts, the painting and the
 * button's geometry all come from it, so they agree. The result for the current width is kept in
 * m_placed. Texts and sizes are fixed at construction, so width is the only thing that can outdate
 * it.
 */
#include "app/pages/SignatureRow.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/pages/LinkButton.h"
#include "engine/RodadStatus.h"
#include "platform/Workspace.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace rodad {

namespace {

constexpr int kPadding = 4;
constexpr int kIconSide = 28;
// Name, explanation and link share this left edge, at 28 + 12 = 40.
constexpr int kColumnLeft = kIconSide + 12;
constexpr int kLineGap = 2;
constexpr int kTitleGap = 8;

} // namespace

// m_pillSize is measured from m_pill and m_revealSize from m_reveal, so the class must declare
// each size after the member it reads.
SignatureRow::SignatureRow(const AppSignature& app, const QPixmap& icon, QWidget* parent)
    : QWidget(parent),
      m_icon(icon),
      m_name(app.name, systemFont(stylePoints(TextStyle::body), QFont::DemiBold)),
      m_explanation(TextBlock::shared(signatureKindExplanation(app.kind), styleFont(TextStyle::caption))),
      m_pill(signatureKindStatus(app.kind), signatureKindLabel(app.kind)),
      m_pillSize(m_pill.size()),
      m_reveal(new LinkButton(QStringLiteral("Mostra nel Finder"), styleFont(TextStyle::caption), QString(), this)),
      m_revealSize(m_reveal->sizeHint())
{
    setObjectName(QStringLiteral("appRow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts do not ask heightForWidth(), and wrapped text would not get its
    // extra height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The click comes long after the constructor returns, so the lambda holds its own copy of the
    // path instead of the app reference.
    const QString path = app.path;
    connect(m_reveal, &QAbstractButton::clicked, this, [path] { Workspace::shared().revealFile(path); });
    // Painted text is invisible to assistive tools, so the row repeats it here.
    setAccessibleName(app.name);
    setAccessibleDescription(m_pill.text() + QStringLiteral(" · ") + m_explanation->text());
}

SignatureRow::~SignatureRow() = default;

// At width 400 with a 100 by 18 pill, the column is 360 and the name gets 360 - 8 - 100 = 252. A
// name 16 high sits at 5, and the pill starts at 300 and 4. The explanation starts at 24; if it is
// 30 high, the link starts at 56. With a link 16 high the content ends at 72, and the row is 76
// high.
SignatureRow::Placement SignatureRow::place(int width) const
{
    Placement placement;
    placement.width = width;
    placement.columnWidth = std::max(0, width - kColumnLeft);
    // The name takes what the pill leaves, down to its narrowest; it wraps.
    placement.nameWidth =
        std::max(m_name.minimumWidth(), placement.columnWidth - kTitleGap - m_pillSize.width());
    const int nameHeight = m_name.pixelHeight(placement.nameWidth);
    const int titleHeight = std::max(nameHeight, m_pillSize.height());
    placement.nameTop = kPadding + (titleHeight - nameHeight) / 2;
    placement.pill = QRect(QPoint(kColumnLeft + placement.nameWidth + kTitleGap,
                                  kPadding + (titleHeight - m_pillSize.height()) / 2),
                           m_pillSize);
    placement.explanationTop = kPadding + titleHeight + kLineGap;
    const int y = placement.explanationTop + m_explanation->pixelHeight(placement.columnWidth) + kLineGap;
    placement.reveal = QRect(kColumnLeft, y, std::min(placement.columnWidth, m_revealSize.width()), m_revealSize.height());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The icon sets the floor
    // when the text column is shorter.
    placement.height = std::max(placement.reveal.bottom() + 1, kPadding + kIconSide) + kPadding;
    return placement;
}

const SignatureRow::Placement& SignatureRow::placed() const
{
    // The initial width of -1 matches no real widget width, so the first call computes the
    // placement.
    if (m_placed.width != width())
        m_placed = place(width());
    return m_placed;
}

int SignatureRow::heightForWidth(int width) const
{
    // Layouts try widths the row does not have yet, so this leaves the placement kept for painting
    // alone.
    return place(width).height;
}

QSize SignatureRow::sizeHint() const
{
    const int column = std::max({m_name.preferredWidth() + kTitleGap + m_pillSize.width(),
                                 m_explanation->preferredWidth(), m_revealSize.width()});
    return {kColumnLeft + column, heightForWidth(kColumnLeft + column)};
}

QSize SignatureRow::minimumSizeHint() const
{
    // Name and explanation wrap.
    const int column = std::max({m_name.minimumWidth() + kTitleGap + m_pillSize.width(),
                                 m_explanation->minimumWidth(), m_revealSize.width()});
    // The explanation counts as a single pixel here, since its real height depends on the width
    // and comes from heightForWidth(). With a pill 18 high and a link 16 high, the text part is 18
    // + 2 + 1 + 2 + 16 = 39.
    const int height = std::max(kIconSide, m_pillSize.height() + kLineGap + 1 + kLineGap + m_revealSize.height());
    return {kColumnLeft + column, height + 2 * kPadding};
}

QStringList SignatureRow::explanationLines() const
{
    return m_explanation->lines(placed().columnWidth);
}

void SignatureRow::resizeEvent(QResizeEvent*)
{
    const Placement& placement = placed();
    // The button is a child widget, so it has to be moved here; the rest follows the placement
    // when painted.
    m_reveal->setGeometry(placement.reveal);
}

void SignatureRow::paintEvent(QPaintEvent*)
{
    const Placement& placement = placed();
    QPainter painter(this);
    const QRect iconBox(0, kPadding, kIconSide, kIconSide);
    if (m_icon.isNull()) {
        // No icon theme on this desktop: a neutral application shape instead of a hole.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        paintSymbol(painter, QStringLiteral("app"), iconBox, secondaryTextColor(palette()));
        painter.restore();
    } else {
        style()->drawItemPixmap(&painter, iconBox, Qt::AlignLeft | Qt::AlignVCenter, m_icon);
    }
    m_pill.paint(painter, placement.pill.topLeft());
    // The pen is set again before each text, because the text is drawn in whatever colour the
    // painter holds.
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    m_name.draw(painter, QPointF(kColumnLeft, placement.nameTop), placement.nameWidth);
    painter.setPen(secondaryTextColor(palette()));
    m_explanation->draw(painter, QPointF(kColumnLeft, placement.explanationTop), placement.columnWidth);
}

} // namespace rodad
