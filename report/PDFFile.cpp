#include "report/PDFFile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <zlib.h>

#include <exception>
#include <string>

namespace rodad {

namespace {

bool drawInto(QIODevice& device, int pageCount, const std::function<void(QPainter&, int)>& drawPage)
{
    QPdfWriter writer(&device);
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

// Qt rounds the page to 595 × 842 points and anchors its drawing to the bottom edge.
// The exact A4 box starts 0.11 points above that edge, so the page keeps the drawing's
// top margin where it was drawn.
QPDFObjectHandle pageBox()
{
    return QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newReal("0.11"),
                                       QPDFObjectHandle::newReal("595.28"), QPDFObjectHandle::newInteger(842)});
}

// Qt leaves a few small streams unfiltered (character maps, glyph sets). They are
// compressed here with one deflate state for all of them: qpdf would set one up for
// each, which costs more than the compression itself. False when zlib cannot start.
bool compressPlainStreams(QPDF& pdf)
{
    z_stream deflater{};
    if (deflateInit(&deflater, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (!object.isStream() || object.getDict().hasKey("/Filter"))
            continue;
        const std::shared_ptr<Buffer> plain = object.getRawStreamData();
        std::string packed(deflateBound(&deflater, uLong(plain->getSize())), '\0');
        deflateReset(&deflater);
        deflater.next_in = plain->getBuffer();
        deflater.avail_in = uInt(plain->getSize());
        deflater.next_out = reinterpret_cast<Bytef*>(packed.data());
        deflater.avail_out = uInt(packed.size());
        if (deflate(&deflater, Z_FINISH) != Z_STREAM_END)
            continue;
        packed.resize(packed.size() - deflater.avail_out);
        object.replaceStreamData(packed, QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
    }
    deflateEnd(&deflater);
    return true;
}

std::shared_ptr<Buffer> finish(const QByteArray& drawn, const PDFInfo& info)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("report", drawn.constData(), size_t(drawn.size()));
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle object = page.getObjectHandle();
        object.replaceKey("/MediaBox", pageBox());
        for (const char* key : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"})
            object.removeKey(key);
    }
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle information = trailer.getKey("/Info");
    if (!information.isDictionary()) {
        information = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", information);
    }
    information.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(info.title.toStdString()));
    information.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(info.creator.toStdString()));
    information.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(info.author.toStdString()));

    const bool compressed = compressPlainStreams(pdf);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    if (compressed) {
        // Every stream is compressed now: copied as it is, never decoded and packed again.
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_none);
    }
    writer.write();
    return writer.getBufferSharedPointer();
}

} // namespace

bool writePDFFile(const QString& path, int pageCount, const std::function<void(QPainter&, int)>& drawPage,
                  const PDFInfo& info)
{
    QByteArray drawn;
    QBuffer device(&drawn);
    if (!device.open(QIODevice::WriteOnly) || !drawInto(device, pageCount, drawPage))
        return false;
    device.close();

    std::shared_ptr<Buffer> finished;
    try {
        finished = finish(drawn, info);
    } catch (const std::exception&) {
        return false;
    }

    QSaveFile file(path);
    const auto size = qint64(finished->getSize());
    return file.open(QIODevice::WriteOnly)
           && file.write(reinterpret_cast<const char*>(finished->getBuffer()), size) == size && file.commit();
}

} // namespace rodad
