/*
 * Builds the header and footer nodes of a report page and paints them around its content. Both are
 * first built with uncut texts and measured at the content width; when one is over its share of
 * the height, a binary search over line limits keeps as much text as fits. Room calculation and
 * drawing use the same inner rectangle and gaps, so content that fits reportContentRoom ends above
 * the footer. The length warning repeats the uncut measurement, so it agrees with what the page
 * will show.
 */
#include "report/ReportPageFrame.h"

#include "app/AppInfo.h"
#include "engine/Formatting.h"
#include "report/PDFBlocks.h"
#include "report/PDFFile.h"
#include "report/PrintImages.h"
#include "report/ReportPalette.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace rodad {

using namespace layout;

namespace {

constexpr double kSideMargin = (kPageWidth - kContentWidth) / 2;
constexpr double kTopMargin = 34;
constexpr double kBottomMargin = 28;
constexpr double kContentGap = 16;
constexpr double kFooterGap = 8;
constexpr QSizeF kLogoBox(120, 44);

// Header and footer are printed on every page; each may take at most a quarter of the
// room inside the margins, so every page keeps at least half of it for its content.
constexpr double kMaxFrameShare = 0.25;
// A quarter of the page height less 62 points of margins (34 + 28).
constexpr double kMaxFramePartHeight = (kPageHeight - kTopMargin - kBottomMargin) * kMaxFrameShare;

NodePtr oneLine(const QString& content, const TextStyle& style, HAlign align = HAlign::leading)
{
    return text(content, style, {1, align});
}

// Measured at the same width that drawing uses; another width would wrap the texts differently and
// make the answer useless.
bool fitsItsShare(const NodePtr& node)
{
    return node->measure(kContentWidth).height() <= kMaxFramePartHeight;
}

// The largest limit in 1...most for which the node fits its share; 1 when none does.
// More lines never make a node shorter.
template <typename Build>
int largestFittingLimit(int most, Build build)
{
    // Binary search: low is the best limit known so far and high the largest still possible. The
    // limit 1 is returned without being tested, so the caller must check it if it matters.
    int low = 1;
    int high = std::max(1, most);
    while (low < high) {
        // Rounded up so that the range always shrinks. With low 3 and high 4 the middle is 4;
        // rounding down would give 3, and a fit would leave low at 3 for ever.
        const int middle = (low + high + 1) / 2;
        if (fitsItsShare(build(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Shared by the footer and by the line count in reportFooterNode: both must wrap the disclaimer
// with the same font, or the search would start from a wrong number of lines.
const TextStyle& disclaimerStyle()
{
    static const TextStyle style = printStyle(6.5, QFont::Normal, reportSecondary());
    return style;
}

// Limits of 0 leave the shop's texts uncut; a positive limit applies to the name, or to each
// contact line separately.
NodePtr headerNode(const ShopProfile& shop, const QString& reportID, const QDateTime& date, int nameLines,
                   int contactLines)
{
    // Stays null when the shop has no usable logo and is still handed to hstack below, so the row
    // relies on hstack accepting a null child.
    NodePtr logo;
    if (shop.logo && !shop.logo->isNull()) {
        // Copied into the drawing function because the node is drawn after this function has
        // returned. QImage shares its pixels, so the copy costs little.
        const QImage image = *shop.logo;
        const QSizeF size = headerLogoSize(image.size());
        // The box is always the full 120 points wide, so the shop name starts at the same
        // place whatever the logo's shape; the logo sits at its leading edge.
        logo = frame(shape(size.width(), size.height(),
                           [image](QPainter& painter, const QRectF& rect) { drawPrintImage(painter, image, rect); }),
                     kLogoBox.width(), -1, HAlign::leading);
    }

    std::vector<NodePtr> shopLines{text(shop.name.isEmpty() ? QStringLiteral("Report Vexo Rodad") : isolatedText(shop.name),
                                        printStyle(13, QFont::Bold), {nameLines})};
    for (const QString& line : shop.contactLines())
        shopLines.push_back(text(isolatedText(line), printStyle(8, QFont::Normal, reportSecondary()), {contactLines}));

    TextStyle label = printStyle(8, QFont::DemiBold, reportSecondary());
    label.tracking = 1.4;
    TextStyle number = printStyle(11, QFont::Bold);
    number.monospaced = true;
    const NodePtr reportBlock =
        vstack(2, HAlign::trailing,
               {oneLine(QStringLiteral("REPORT DI VERIFICA"), label, HAlign::trailing),
                oneLine(reportID, number, HAlign::trailing),
                oneLine(italianDateTime(date), printStyle(8, QFont::Normal, reportSecondary()), HAlign::trailing)});

    // Only the shop's texts are marked as yielding; the report block beside them keeps to its
    // three single lines.
    const NodePtr row =
        hstack(14, VAlign::center, {logo, yielding(vstack(2, HAlign::leading, shopLines)), spacer(), reportBlock});
    const NodePtr rule = shape(-1, 2, [](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, printBrandGradient(rect));
    });
    // 10 points below the row, the last 2 of them taken by the rule.
    return vstack(8, HAlign::leading, {row, rule});
}

NodePtr fullHeader(const ShopProfile& shop)
{
    // The report block is three one-line texts whatever the number and date.
    return headerNode(shop, QStringLiteral("0"), QDateTime::currentDateTime(), 0, 0);
}

// Only the disclaimer can grow: the generator and the page number are held to one line. The
// footer's height therefore depends on the disclaimer and its limit, not on the page numbers.
NodePtr fullFooter(const QString& disclaimer, int number, int total, int disclaimerLines = 0)
{
    const TextStyle small = printStyle(7, QFont::Normal, reportSecondary());
    const NodePtr rule = shape(-1, 0.5, [](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, reportRule());
    });
    const NodePtr generator =
        oneLine(QStringLiteral("Generato con Vexo Rodad ") + appVersionString() + QStringLiteral(" \u00B7 Vexo Tech Lab"),
                small);
    const NodePtr pageNumber =
        oneLine(QStringLiteral("Pagina %1 di %2").arg(number).arg(total), small, HAlign::trailing);
    return vstack(5, HAlign::leading,
                  {rule, text(isolatedText(disclaimer), disclaimerStyle(), {disclaimerLines}),
                   hstack(8, VAlign::center, {yielding(generator), spacer(), pageNumber})});
}

} // namespace

QSizeF headerLogoSize(const QSize& logoPixels)
{
    // The tighter side of the box decides: a logo of 400 × 100 pixels becomes 120 × 30 points, a
    // square one of 440 × 440 becomes 44 × 44.
    return fittedRect(QSizeF(logoPixels), QRectF(QPointF(0, 0), kLogoBox), false).size();
}

NodePtr reportHeaderNode(const ShopProfile& shop, const QString& reportID, const QDateTime& date)
{
    const NodePtr whole = headerNode(shop, reportID, date, 0, 0);
    if (fitsItsShare(whole))
        return whole;
    // Only texts too long for any header are cut, and the settings window says so.
    for (const int contactLines : {2, 1}) {
        // Contact lines are cut to two lines each, then to one, and for each step the name gets
        // the largest limit that still fits. The name is thus shortened as far as one line before
        // the contacts lose their second.
        const auto build = [&](int nameLines) { return headerNode(shop, reportID, date, nameLines, contactLines); };
        // A wrapped line holds at least one character, so the name's length is a sufficient upper
        // bound for its lines.
        const int nameLines = largestFittingLimit(int(shop.name.size()), build);
        const NodePtr limited = build(nameLines);
        // The search may come back with an untested 1, so the result is measured again. The step
        // with one line per contact is the last and is taken whatever its height.
        if (fitsItsShare(limited) || contactLines == 1)
            return limited;
    }
    return whole;
}

NodePtr reportFooterNode(const QString& disclaimer, int number, int total)
{
    const NodePtr whole = fullFooter(disclaimer, number, total);
    if (fitsItsShare(whole))
        return whole;
    // The uncut line count bounds the search. For 20 lines the first limit tried is 11, then 16 or
    // 5 depending on whether it fits.
    const int lines = int(wrappedLines(isolatedText(disclaimer), disclaimerStyle(), kContentWidth).size());
    return fullFooter(disclaimer, number, total,
                      largestFittingLimit(lines, [&](int limit) { return fullFooter(disclaimer, number, total, limit); }));
}

QString reportFrameLengthWarning(const ShopProfile& shop)
{
    // Header and footer are judged separately, so the result can hold one sentence, both on
    // separate lines, or be empty.
    QStringList warnings;
    if (!fitsItsShare(fullHeader(shop))) {
        warnings << QStringLiteral("Nome, indirizzo e contatti del negozio sono troppo lunghi per l'intestazione del "
                                   "report: nel PDF saranno accorciati.");
    }
    // The numbers 1 and 1 are placeholders: the page number takes one line whatever it says.
    if (!fitsItsShare(fullFooter(shop.disclaimer, 1, 1))) {
        warnings << QStringLiteral("L'avvertenza \u00E8 troppo lunga per il pi\u00E8 di pagina del report: nel PDF "
                                   "sar\u00E0 accorciata.");
    }
    return warnings.join(QLatin1Char('\n'));
}

namespace {

QRectF innerPage()
{
    return QRectF(0, 0, kPageWidth, kPageHeight).adjusted(kSideMargin, kTopMargin, -kSideMargin, -kBottomMargin);
}

} // namespace

// While header and footer each keep to their quarter, at least half of the inner height less the
// two gaps (16 + 8 = 24 points) is left.
QSizeF reportContentRoom(const NodePtr& header, const NodePtr& footer)
{
    const QRectF inner = innerPage();
    const double headerHeight = header->measure(inner.width()).height();
    const double footerHeight = footer->measure(inner.width()).height();
    return {inner.width(), inner.height() - headerHeight - kContentGap - footerHeight - kFooterGap};
}

void drawReportPageFrame(QPainter& painter, const NodePtr& header, const NodePtr& content, const NodePtr& footer)
{
    const QRectF page(0, 0, kPageWidth, kPageHeight);
    const QRectF inner = innerPage();
    // Pen and other painter state set here or by the nodes must not leak to the caller, who may go
    // on using the same painter.
    painter.save();
    painter.fillRect(page, Qt::white);
    painter.setPen(reportInk());

    const double headerHeight = header->measure(inner.width()).height();
    header->draw(painter, QRectF(inner.topLeft(), QSizeF(inner.width(), headerHeight)));
    const double footerHeight = footer->measure(inner.width()).height();
    const double top = inner.top() + headerHeight + kContentGap;
    // The content gets its own measured height and is neither scaled nor clipped to the room, so
    // content that is too tall would run into the footer.
    content->draw(painter, QRectF(inner.left(), top, inner.width(), content->measure(inner.width()).height()));
    // Drawn last so that the file's text runs in reading order.
    footer->draw(painter, QRectF(inner.left(), inner.bottom() - footerHeight, inner.width(), footerHeight));
    painter.restore();
}

// Builds both nodes anew at each call. The document is held by reference and must outlive the
// frame.
void ReportPageFrame::draw(QPainter& painter) const
{
    drawReportPageFrame(painter, ReportHeader{document}.node(), content, ReportFooter{document, number, total}.node());
}

NodePtr ReportHeader::node() const
{
    return reportHeaderNode(document.shop, document.reportID, document.date);
}

NodePtr ReportFooter::node() const
{
    return reportFooterNode(document.shop.disclaimer, number, total);
}

} // namespace rodad
