#include "report/ReportPhotosPage.h"

#include "report/PDFBlocks.h"
#include "report/PrintImages.h"
#include "report/ReportPalette.h"

#include <QPainter>

namespace rodad {

using namespace layout;

namespace {

constexpr double kBoxWidth = 251;
constexpr double kBoxHeight = 190;

NodePtr photoBox(const ReportPhoto& photo)
{
    return shape(kBoxWidth, kBoxHeight, [photo](QPainter& painter, const QRectF& box) {
        painter.fillRect(box, reportFill());
        // Decoded only when drawn: building and measuring the page stays cheap.
        const QImage image = photo.image();
        drawPrintImage(painter, image, fittedRect(QSizeF(image.size()), box, true));
    });
}

} // namespace

NodePtr ReportPhotosPage::content() const
{
    TextStyle title = printStyle(8, QFont::Bold, printBlue());
    title.tracking = 1.1;
    std::vector<NodePtr> lines{text(QStringLiteral("FOTO"), title, {1})};
    for (size_t row = 0; row * 2 < photos.size(); ++row) {
        std::vector<NodePtr> cells;
        for (size_t column = 0; column < 2 && row * 2 + column < photos.size(); ++column) {
            const int number = firstNumber + int(2 * row + column);
            cells.push_back(vstack(3, HAlign::leading,
                                   {photoBox(photos[row * 2 + column]),
                                    text(QStringLiteral("Foto %1").arg(number),
                                         printStyle(7.5, QFont::Normal, reportSecondary()), {1})}));
        }
        lines.push_back(hstack(12, VAlign::top, cells));
    }
    return vstack(10, HAlign::leading, lines);
}

} // namespace rodad
