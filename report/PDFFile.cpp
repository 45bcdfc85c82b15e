#include "report/PDFFile.h"

#include "report/PDFFinishing.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace rodad {

namespace {

bool drawInto(QIODevice& device, int pageCount, const std::function<void(QPainter&, int)>& drawPage,
              const PDFInfo& info)
{
    QPdfWriter writer(&device);
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0 && !writer.newPage())
            return false;
        painter.save();
        drawPage(painter, i);
        painter.restore();
    }
    return painter.end();
}

} // namespace

bool writePDFFile(const QString& path, int pageCount, const std::function<void(QPainter&, int)>& drawPage,
                  const PDFInfo& info)
{
    QByteArray drawn;
    QBuffer device(&drawn);
    if (!device.open(QIODevice::WriteOnly) || !drawInto(device, pageCount, drawPage, info))
        return false;
    device.close();

    std::optional<QByteArray> finished = finishedQtPDF(drawn, info.author);
    if (!finished)
        finished = finishedWithQPDF(drawn, info);
    if (!finished)
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*finished) == finished->size() && file.commit();
}

} // namespace rodad
