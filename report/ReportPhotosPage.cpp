#include "report/ReportPhotosPage.h"

#include "report/PDFBlocks.h"
#include "report/PrintImages.h"
#include "report/ReportPalette.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

using namespace layout;

namespace {

constexpr double kBoxWidth = 251;
constexpr double kBoxHeight = 190;
constexpr int kRowsPerPage = 3;
constexpr double kTitleGap = 10;
constexpr double kCaptionGap = 3;
constexpr double kColumnGap = 12;

// On screen the photo's thumbnail, when it has every pixel the box takes there; the photo
// itself on paper.
QImage pictureFor(const ReportPhoto& photo, const QPainter& painter, const QRectF& box)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!photo.thumbnail.isNull() && engine && engine->type() == QPaintEngine::Raster) {
        const QRectF fitted = fittedRect(QSizeF(photo.thumbnail.size()), box, true);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        const QSizeF needed = painter.combinedTransform().mapRect(fitted).size() * ratio;
        if (photo.thumbnail.width() >= std::ceil(needed.width()) && photo.thumbnail.height() >= std::ceil(needed.height()))
            return photo.thumbnail;
    }
    return photo.image();
}

NodePtr photoBox(const ReportPhoto& photo, const QSizeF& size)
{
    return shape(size.width(), size.height(), [photo](QPainter& painter, const QRectF& box) {
        painter.fillRect(box, reportFill());
        // Decoded only when drawn: building and measuring the page stays cheap.
        const QImage image = pictureFor(photo, painter, box);
        drawPrintImage(painter, image, fittedRect(QSizeF(image.size()), box, true));
    });
}

} // namespace

FlowContent ReportPhotosPage::flow(double roomHeight) const
{
    TextStyle titleStyle = printStyle(8, QFont::Bold, printBlue());
    titleStyle.tracking = 1.1;
    const NodePtr title = text(QStringLiteral("FOTO"), titleStyle, {1});
    const TextStyle captionStyle = printStyle(7.5, QFont::Normal, reportSecondary());

    // The room left for the three boxes' heights, rounded down to a hundredth so that
    // adding the parts up again never comes out above the room.
    const double captionHeight = text(QStringLiteral("Foto 1"), captionStyle, {1})->measure(kBoxWidth).height();
    const double perRow =
        (roomHeight - title->measure(kContentWidth).height()) / kRowsPerPage - kTitleGap - kCaptionGap - captionHeight;
    const double boxHeight = std::clamp(std::floor(perRow * 100) / 100, 1.0, kBoxHeight);
    const QSizeF box(kBoxWidth * boxHeight / kBoxHeight, boxHeight);

    std::vector<NodePtr> rows;
    for (size_t row = 0; row * 2 < photos.size(); ++row) {
        std::vector<NodePtr> cells;
        for (size_t column = 0; column < 2 && row * 2 + column < photos.size(); ++column) {
            const int number = firstNumber + int(2 * row + column);
            cells.push_back(vstack(kCaptionGap, HAlign::leading,
                                   {photoBox(photos[row * 2 + column], box),
                                    text(QStringLiteral("Foto %1").arg(number), captionStyle, {1})}));
        }
        // Smaller boxes keep the grid centred where the full-size one stands.
        rows.push_back(padded(hstack(kColumnGap, VAlign::top, cells), QMarginsF(kBoxWidth - box.width(), 0, 0, 0)));
    }
    // Rows that do not fit below a tall header go on under the title on the next page.
    const auto part = [title, rows](int first, int end) {
        std::vector<NodePtr> lines{title};
        lines.insert(lines.end(), rows.begin() + first, rows.begin() + end);
        return vstack(kTitleGap, HAlign::leading, std::move(lines));
    };
    return {0, {{part(0, int(rows.size())), int(rows.size()), part}}};
}

} // namespace rodad
