#include "engine/SvgBound.h"

#include <QXmlStreamReader>

#include <zlib.h>

namespace rodad {

namespace {

// The gzip stream inflated, one byte past the bound at most.
std::variant<QByteArray, ImageRefusal> inflated(const QByteArray& packed, qint64 maxBytes)
{
    z_stream stream{};
    // 16: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return ImageRefusal::unreadable;
    QByteArray plain(qsizetype(maxBytes + 1), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_out = uInt(plain.size());
    const int result = inflate(&stream, Z_FINISH);
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    if (produced > maxBytes)
        return ImageRefusal::tooLarge;
    if (result != Z_STREAM_END)
        return ImageRefusal::unreadable;
    plain.truncate(qsizetype(produced));
    return plain;
}

} // namespace

std::variant<QByteArray, ImageRefusal> boundedSvg(QIODevice& file, bool compressed, qint64 maxBytes,
                                                  int maxElements)
{
    if (!file.isSequential() && file.size() > maxBytes)
        return ImageRefusal::tooLarge;
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return ImageRefusal::tooLarge;
    if (compressed) {
        std::variant<QByteArray, ImageRefusal> plain = inflated(bytes, maxBytes);
        if (const ImageRefusal* refusal = std::get_if<ImageRefusal>(&plain))
            return *refusal;
        bytes = std::move(std::get<QByteArray>(plain));
    }
    QXmlStreamReader reader(bytes);
    int elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && ++elements > maxElements)
            return ImageRefusal::tooLarge;
    }
    // Damaged XML is left to the SVG reader, which draws what it can or refuses it.
    return bytes;
}

} // namespace rodad
