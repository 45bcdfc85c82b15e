// The general route of the PDF finishing through qpdf, in a module of its own: qpdf and the
// libraries behind it load only when a file takes this route (report/PDFFinishing.cpp).
#include "report/Deflater.h"
#include "report/PDFFile.h"
#include "report/PDFFinishing.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace {

using namespace rodad;

// Qt leaves a few small streams unfiltered (character maps, glyph sets). Compressed here
// with one deflate state, not one per stream as qpdf would. False when zlib cannot start.
bool compressPlainStreams(QPDF& pdf)
{
    Deflater deflater;
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (!object.isStream() || object.getDict().hasKey("/Filter"))
            continue;
        const std::shared_ptr<Buffer> plain = object.getRawStreamData();
        const std::optional<QByteArray> packed = deflater.compressed(
            QByteArray::fromRawData(reinterpret_cast<const char*>(plain->getBuffer()), qsizetype(plain->getSize())));
        if (!packed)
            return false;
        object.replaceStreamData(packed->toStdString(), QPDFObjectHandle::newName("/FlateDecode"),
                                 QPDFObjectHandle::newNull());
    }
    return true;
}

} // namespace

// The whole file read and written again with the exact page boxes, the information and
// compressed streams; false when the file cannot be read.
extern "C" __attribute__((visibility("default"))) bool rodadFinishWithQPDF(const QByteArray& drawn,
                                                                           const PDFInfo& info, QByteArray& finished)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("report", drawn.constData(), size_t(drawn.size()));
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle object = page.getObjectHandle();
            object.replaceKey("/MediaBox", QPDFObjectHandle::parse(kExactPageBox));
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
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        finished = QByteArray(reinterpret_cast<const char*>(written->getBuffer()), qsizetype(written->getSize()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
