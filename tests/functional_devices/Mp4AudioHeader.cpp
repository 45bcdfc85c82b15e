/*
 * Reads the audio facts of an MPEG-4 file straight from its bytes, without a media library. Nested
 * boxes are followed by name down to the track's time header and its sample description; the first
 * sample entry then leads to the esds box, whose nested descriptors hold the decoder
 * configuration. Offsets are absolute positions in the file throughout, and a value that cannot be
 * reached keeps its -1.
 */
#include "Mp4AudioHeader.h"

#include <array>
#include <cstdint>

namespace {

// Bounds-checked big-endian reads over one box's bytes.
struct Bytes {
    const QByteArray& data;
    qsizetype begin;
    qsizetype end;

    bool has(qsizetype at, qsizetype count) const { return at >= begin && count >= 0 && at + count <= end; }
    // Does no check of its own: callers ask has() for the same range first.
    uint64_t number(qsizetype at, int count) const
    {
        uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | static_cast<uint8_t>(data[at + i]);
        return value;
    }
};

// Both offsets count from the start of the file; end is one past the last byte.
struct Box {
    QByteArray type;
    qsizetype body;
    qsizetype end;
};

// The child box of the given type inside [begin, end).
std::optional<Box> findBox(const Bytes& bytes, qsizetype begin, qsizetype end, const char* type)
{
    qsizetype at = begin;
    while (bytes.has(at, 8) && at + 8 <= end) {
        uint64_t size = bytes.number(at, 4);
        qsizetype header = 8;
        // Size 1 means that the real size follows as 64 bits, making the header 16 bytes; size 0
        // means that the box runs to the end of its parent.
        if (size == 1) {
            if (!bytes.has(at, 16))
                return std::nullopt;
            size = bytes.number(at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = static_cast<uint64_t>(end - at);
        }
        // A size below the header's would keep the loop from moving on properly, and one beyond
        // the parent would lead outside it; either ends the search.
        if (size < static_cast<uint64_t>(header) || size > static_cast<uint64_t>(end - at))
            return std::nullopt;
        const QByteArray name = bytes.data.mid(at + 4, 4);
        if (name == type)
            return Box{name, at + header, at + static_cast<qsizetype>(size)};
        at += static_cast<qsizetype>(size);
    }
    return std::nullopt;
}

std::optional<Box> findPath(const Bytes& bytes, std::initializer_list<const char*> path)
{
    // Starts from a nameless box spanning all the bytes and narrows it one level per name. The
    // first match is taken at each level with no going back, so only the first trak is looked at.
    Box box{QByteArray(), bytes.begin, bytes.end};
    for (const char* type : path) {
        const auto child = findBox(bytes, box.body, box.end, type);
        if (!child)
            return std::nullopt;
        box = *child;
    }
    return box;
}

// A descriptor's length: up to four bytes of seven bits each.
bool readDescriptorLength(const Bytes& bytes, qsizetype& at, qsizetype& length)
{
    // The bytes 0x81 0x00 give (1 << 7) | 0 = 128. A clear top bit ends the number, and the fourth
    // byte ends it in any case; at is left just after it.
    length = 0;
    for (int i = 0; i < 4; ++i) {
        if (!bytes.has(at, 1))
            return false;
        const auto byte = static_cast<uint8_t>(bytes.data[at++]);
        length = (length << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            return true;
    }
    return true;
}

// The position is the index stored in the decoder configuration, so the order matters: index 4 is
// 44100.
constexpr std::array<int, 13> kRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};

void readEsds(const Bytes& bytes, const Box& esds, Mp4AudioHeader& header)
{
    // Skips the version and flags that open a full box.
    qsizetype at = esds.body + 4;
    qsizetype length = 0;
    if (!bytes.has(at, 1) || bytes.data[at++] != 0x03 || !readDescriptorLength(bytes, at, length) || !bytes.has(at, 3))
        return;
    // After a two-byte id, the top three bits of this byte tell which optional fields stand before
    // the next descriptor.
    const auto flags = static_cast<uint8_t>(bytes.data[at + 2]);
    at += 3;
    if (flags & 0x80)
        at += 2;
    if (flags & 0x40)
        at += 1 + static_cast<uint8_t>(bytes.data[at]);
    if (flags & 0x20)
        at += 2;
    if (!bytes.has(at, 1) || bytes.data[at++] != 0x04 || !readDescriptorLength(bytes, at, length) || !bytes.has(at, 13))
        return;
    header.objectType = static_cast<uint8_t>(bytes.data[at]);
    at += 13;
    if (!bytes.has(at, 1) || bytes.data[at++] != 0x05 || !readDescriptorLength(bytes, at, length) || length < 2
        || !bytes.has(at, 2))
        return;
    // Five bits of object type, four of rate index, four of channels. For example 0x1208 gives 2,
    // then index 4 for 44100 Hz, then 1 channel.
    const auto config = static_cast<uint32_t>(bytes.number(at, 2));
    header.audioObjectType = static_cast<int>(config >> 11);
    const auto rateIndex = (config >> 7) & 0x0f;
    // Indexes 13 to 15 have no entry in the table and give -1.
    header.configRate = rateIndex < kRates.size() ? kRates[rateIndex] : -1;
    header.configChannels = static_cast<int>((config >> 3) & 0x0f);
}

} // namespace

std::optional<Mp4AudioHeader> readMp4AudioHeader(const QByteArray& file)
{
    const Bytes bytes{file, 0, file.size()};
    const auto mdhd = findPath(bytes, {"moov", "trak", "mdia", "mdhd"});
    const auto stsd = findPath(bytes, {"moov", "trak", "mdia", "minf", "stbl", "stsd"});
    // 32 bytes hold the longer time header: 4 of version and flags, 16 of dates, 4 of timescale
    // and 8 of duration.
    if (!mdhd || !stsd || !bytes.has(mdhd->body, 32) || !bytes.has(stsd->body, 16))
        return std::nullopt;

    Mp4AudioHeader header;
    const bool wide = bytes.data[mdhd->body] == 1;
    const qsizetype times = mdhd->body + 4 + (wide ? 16 : 8);
    const auto timescale = bytes.number(times, 4);
    const auto duration = bytes.number(times + 4, wide ? 8 : 4);
    // A duration of 176400 at a timescale of 44100 gives 4.0 seconds; a timescale of zero leaves
    // -1 rather than dividing by it.
    if (timescale > 0)
        header.seconds = double(duration) / double(timescale);

    // The first sample entry, after the full-box header and the entry count.
    const qsizetype entry = stsd->body + 8;
    const auto size = static_cast<qsizetype>(bytes.number(entry, 4));
    // 36 is the 8-byte box header, 8 bytes common to sample entries and 20 of sound fields, all
    // read below.
    if (size < 36 || !bytes.has(entry, size))
        return std::nullopt;
    header.sampleEntry = QString::fromLatin1(bytes.data.mid(entry + 4, 4));
    const qsizetype fields = entry + 8 + 8;
    const auto version = bytes.number(fields, 2);
    header.entryChannels = static_cast<int>(bytes.number(fields + 8, 2));
    // The rate is 16.16 fixed point: 0xAC440000 shifted right by 16 is 44100.
    header.entryRate = static_cast<int>(bytes.number(fields + 16, 4) >> 16);
    // Sound description version 1 carries four more numbers before its boxes.
    const qsizetype children = fields + 20 + (version == 1 ? 16 : 0);
    const Bytes inner{file, children, entry + size};
    // Without an esds box the header is still returned, with the configuration values left at -1.
    if (const auto esds = findBox(inner, children, entry + size, "esds"))
        readEsds(inner, *esds, header);
    return header;
}
