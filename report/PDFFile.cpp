/*
 * Draws the report into memory through Qt's PDF writer, has the bytes finished and then saves
 * them. No file is touched until drawing and finishing have both succeeded.
 */
#include "report/PDFFile.h"

#include "report/PDFFinishing.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace rodad {

std::optional<QByteArray> drawnPDF(int pageCount, const std::function<void(QPainter&, int)>& drawPage,
                                   const PDFInfo& info)
{
    QByteArray drawn;
    QBuffer device(&drawn);
    if (!device.open(QIODevice::WriteOnly))
        return std::nullopt;
    QPdfWriter writer(&device);
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    // At 72 dots per inch one painter unit is one PDF point; it has to be set before the painter
    // begins.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    for (int i = 0; i < pageCount; ++i) {
        // begin() has already opened the first page, so only later ones ask for a new page.
        if (i > 0 && !writer.newPage())
            return std::nullopt;
        // Pens, transforms and clips set by one page do not reach the next.
        painter.save();
        drawPage(painter, i);
        painter.restore();
    }
    // Ending the painter writes the closing parts of the PDF, so the bytes are complete only after
    // it.
    if (!painter.end())
        return std::nullopt;
    return drawn;
}

bool writePDFFile(const QString& path, int pageCount, const std::function<void(QPainter&, int)>& drawPage,
                  const PDFInfo& info)
{
    const std::optional<QByteArray> drawn = drawnPDF(pageCount, drawPage, info);
    if (!drawn)
        return false;
    // The fast route comes first; the general one runs only when the file's form was not
    // recognised.
    std::optional<QByteArray> finished = finishedQtPDF(*drawn, info.author);
    if (!finished)
        finished = finishedWithQPDF(*drawn, info);
    if (!finished)
        return false;
    // Without commit() the destructor discards the temporary file.
    QSaveFile file(path);
    // A full disk fails only at the flush; commit() alone would still put the short file in place.
    return file.open(QIODevice::WriteOnly) && file.write(*finished) == finished->size() && file.flush()
           && file.commit();
}

} // namespace rodad
