/*
 * Turns a byte array into a zlib stream, or into nothing when zlib refuses. The constructor sets
 * up the state once, each call of compressed() resets it and runs one complete stream through it,
 * and the destructor releases it.
 */
#pragma once

#include <QByteArray>

#include <zlib.h>

#include <optional>

namespace rodad {

// Compresses one stream after another with a single deflate state: setting one up costs
// more than compressing a short stream.
class Deflater {
public:
    // A failed setup is remembered instead of thrown, and then every call of compressed() returns
    // nothing.
    Deflater() { m_ready = deflateInit(&m_stream, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    // Not copyable: two copies would both end the same zlib state.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::optional<QByteArray> compressed(const QByteArray& plain)
    {
        // The reset drops what the previous stream left behind but keeps the allocated memory and
        // the level.
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return std::nullopt;
        // With room for the worst case, a single deflate call with Z_FINISH can reach the end of
        // the stream.
        QByteArray packed(qsizetype(deflateBound(&m_stream, uLong(plain.size()))), Qt::Uninitialized);
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
        m_stream.avail_in = uInt(plain.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        m_stream.avail_out = uInt(packed.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return std::nullopt;
        // avail_out now holds the unused bytes: 100 reserved with 60 left over gives 40 packed
        // bytes.
        packed.truncate(packed.size() - qsizetype(m_stream.avail_out));
        return packed;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace rodad
