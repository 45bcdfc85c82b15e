/*
 * Works out, from bytes already in memory and without decoding, how large the HEVC pictures behind
 * a HEIF file's primary item are. children cuts a byte range into boxes, and the read functions
 * turn those inside 'meta' into one shared Items record. heifDecodeSize then resolves the primary
 * item, directly or through a grid's tiles, down to the sequence parameter set in an 'hvcC' box.
 * The primary id has to be known before the references are read, because auxiliary pictures are
 * picked by comparing with it.
 */
#include "engine/HeifDecodeSize.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace rodad {

namespace {

// Real files hold a few dozen boxes and at most a few hundred tiles.
constexpr int kMaxBoxes = 100'000;

// Big-endian fields of a byte range; reading past its end marks it failed.
class Fields {
public:
    Fields(const QByteArray& bytes, qsizetype from, qsizetype to) : m_bytes(bytes), m_at(from), m_end(to) {}
    quint64 read(int size)
    {
        // Comparing with what is left, rather than adding to m_at, cannot overflow. A failure is
        // sticky and jumps to the end, so callers may read several fields in a row and test ok()
        // once.
        if (size < 0 || m_end - m_at < size) {
            m_ok = false;
            m_at = m_end;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(m_bytes[m_at + i]);
        m_at += size;
        return value;
    }
    void skip(qsizetype size)
    {
        if (size < 0 || m_end - m_at < size) {
            m_ok = false;
            m_at = m_end;
            return;
        }
        m_at += size;
    }
    qsizetype at() const { return m_at; }
    bool ok() const { return m_ok; }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
    bool m_ok = true;
};

// Offsets count from the start of the file, also for nested boxes; body is the first byte after
// the header, end is one past the last.
struct Box {
    QByteArray type;
    qsizetype body;
    qsizetype end;
};

// Splits the range into boxes laid end to end, without descending into them. An empty range gives
// an empty list; one bad box spoils the whole list.
std::optional<std::vector<Box>> children(const QByteArray& file, qsizetype from, qsizetype to)
{
    std::vector<Box> boxes;
    for (qsizetype start = from; start < to;) {
        Fields fields(file, start, to);
        quint64 size = fields.read(4);
        const QByteArray type = file.mid(fields.at(), 4);
        fields.skip(4);
        // Size 1 announces a 64-bit size after the type, so the header takes 16 bytes instead of
        // 8; size 0 means the box runs to the end of the range.
        if (size == 1)
            size = fields.read(8);
        else if (size == 0)
            size = quint64(to - start);
        // The size includes the header, so requiring at least that much makes start advance each
        // round and the loop end. The upper bound also keeps the casts to qsizetype in range.
        if (!fields.ok() || size < quint64(fields.at() - start) || size > quint64(to - start)
            || boxes.size() >= std::size_t(kMaxBoxes))
            return std::nullopt;
        boxes.push_back({type, fields.at(), start + qsizetype(size)});
        start += qsizetype(size);
    }
    return boxes;
}

const Box* find(const std::vector<Box>& boxes, const char* type)
{
    const auto found = std::find_if(boxes.begin(), boxes.end(), [&](const Box& box) { return box.type == type; });
    return found == boxes.end() ? nullptr : &*found;
}

// Exp-Golomb and fixed fields of an HEVC parameter set, emulation prevention removed.
class Bits {
public:
    explicit Bits(QByteArray rbsp) : m_data(std::move(rbsp)) {}
    quint32 read(int count)
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_bit >= m_data.size() * 8) {
                m_ok = false;
                return 0;
            }
            value = value << 1 | ((quint8(m_data[m_bit / 8]) >> (7 - m_bit % 8)) & 1);
            ++m_bit;
        }
        return value;
    }
    // Counts the zeros before the first 1, then reads as many bits again: 00101 has two zeros, so
    // it gives 4 - 1 + 1 = 4.
    quint32 golomb()
    {
        int zeros = 0;
        while (read(1) == 0 && m_ok) {
            // With 31 zeros at most, the result stays below 2^32.
            if (++zeros > 31) {
                m_ok = false;
                return 0;
            }
        }
        return quint32((quint64(1) << zeros) - 1 + read(zeros));
    }
    bool ok() const { return m_ok; }

private:
    QByteArray m_data;
    qsizetype m_bit = 0;
    bool m_ok = true;
};

// The coded picture size of a sequence parameter set NAL unit.
std::optional<QSize> spsSize(const QByteArray& nal)
{
    QByteArray rbsp;
    int zeros = 0;
    for (qsizetype i = 2; i < nal.size(); ++i) {
        const char byte = nal[i];
        // A 3 after two zero bytes was inserted by the encoder and is no data: 00 00 03 01 becomes
        // 00 00 01. Left in, it would shift the bit fields after it.
        if (zeros >= 2 && byte == 3) {
            zeros = 0;
            continue;
        }
        zeros = byte == 0 ? zeros + 1 : 0;
        rbsp.append(byte);
    }
    Bits bits(rbsp);
    bits.read(4);
    // Stored as the number of sub-layers minus one, so 0 means there are no sub-layer entries
    // below.
    const int subLayers = int(bits.read(3));
    bits.read(1);
    bits.read(88); // general profile
    bits.read(8);  // general level
    std::vector<std::pair<bool, bool>> present;
    for (int i = 0; i < subLayers; ++i) {
        const bool profile = bits.read(1);
        present.emplace_back(profile, bits.read(1));
    }
    // The flags are padded to eight pairs: with subLayers at 2, another 2 * (8 - 2) = 12 bits are
    // passed over.
    if (subLayers > 0)
        bits.read(2 * (8 - subLayers));
    for (const auto& [profile, level] : present) {
        bits.read(profile ? 88 : 0);
        bits.read(level ? 8 : 0);
    }
    bits.golomb();
    // Chroma format 3, which is 4:4:4, carries one more flag before the width.
    if (bits.golomb() == 3)
        bits.read(1);
    const quint32 width = bits.golomb();
    const quint32 height = bits.golomb();
    if (!bits.ok() || width == 0 || height == 0 || width > 1'000'000 || height > 1'000'000)
        return std::nullopt;
    return QSize(int(width), int(height));
}

// The sequence parameter set in an 'hvcC' configuration box.
std::optional<QSize> hvcCSize(const QByteArray& file, const Box& box)
{
    Fields fields(file, box.body, box.end);
    fields.skip(22);
    const int arrays = int(fields.read(1));
    for (int array = 0; array < arrays && fields.ok(); ++array) {
        const int type = int(fields.read(1) & 0x3F);
        const int units = int(fields.read(2));
        for (int unit = 0; unit < units && fields.ok(); ++unit) {
            const int length = int(fields.read(2));
            const qsizetype start = fields.at();
            fields.skip(length);
            // Type 33 is a sequence parameter set; the first one found decides.
            if (fields.ok() && type == 33)
                return spsSize(file.mid(start, length));
        }
    }
    return std::nullopt;
}

struct Items {
    QHash<quint32, QByteArray> types;
    QHash<quint32, std::vector<int>> properties;
    QHash<quint32, std::vector<quint32>> tiles;
    std::vector<quint32> auxiliaries;
    std::vector<Box> propertyBoxes;
    // Construction method, then the offset and length of each extent, base offset included.
    QHash<quint32, std::pair<int, std::vector<std::pair<quint64, quint64>>>> locations;
    const Box* data = nullptr;
    quint32 primary = 0;
};

bool readItemInfo(const QByteArray& file, const Box& box, Items& items)
{
    Fields fields(file, box.body, box.end);
    const int version = int(fields.read(1));
    fields.skip(3);
    fields.read(version == 0 ? 2 : 4);
    const std::optional<std::vector<Box>> entries = children(file, fields.at(), box.end);
    if (!fields.ok() || !entries)
        return false;
    for (const Box& entry : *entries) {
        Fields info(file, entry.body, entry.end);
        const int infoVersion = int(info.read(1));
        info.skip(3);
        // Older entries have no four-letter type at this place, so such an item stays without one
        // and is later refused by codedSize.
        if (infoVersion < 2)
            continue;
        const quint32 id = quint32(info.read(infoVersion == 2 ? 2 : 4));
        info.read(2);
        const QByteArray type = file.mid(info.at(), 4);
        info.skip(4);
        if (info.ok())
            items.types.insert(id, type);
    }
    return true;
}

bool readReferences(const QByteArray& file, const Box& box, Items& items)
{
    Fields fields(file, box.body, box.end);
    // Version 0 stores item ids in 16 bits, later ones in 32, at both ends of a reference.
    const int size = fields.read(1) == 0 ? 2 : 4;
    fields.skip(3);
    const std::optional<std::vector<Box>> references = children(file, fields.at(), box.end);
    if (!fields.ok() || !references)
        return false;
    for (const Box& reference : *references) {
        Fields ids(file, reference.body, reference.end);
        const quint32 from = quint32(ids.read(size));
        const int count = int(ids.read(2));
        std::vector<quint32> to;
        for (int i = 0; i < count && ids.ok(); ++i)
            to.push_back(quint32(ids.read(size)));
        if (!ids.ok())
            return false;
        // 'dimg' leads from a grid to its tiles, 'auxl' from an auxiliary picture to the one it
        // belongs to, so only those naming the primary item are kept.
        if (reference.type == "dimg")
            items.tiles[from] = to;
        else if (reference.type == "auxl" && std::find(to.begin(), to.end(), items.primary) != to.end())
            items.auxiliaries.push_back(from);
    }
    return true;
}

bool readAssociations(const QByteArray& file, const Box& box, Items& items)
{
    Fields fields(file, box.body, box.end);
    const int version = int(fields.read(1));
    const bool wide = fields.read(3) & 1;
    const quint32 entries = quint32(fields.read(4));
    // The count may claim billions, but an entry takes at least three bytes, so the range runs out
    // first and ends the loop.
    for (quint32 entry = 0; entry < entries && fields.ok(); ++entry) {
        const quint32 id = quint32(fields.read(version < 1 ? 2 : 4));
        const int count = int(fields.read(1));
        std::vector<int>& indices = items.properties[id];
        // The top bit marks a property as essential and is masked off: 0x83 gives index 3.
        for (int i = 0; i < count && fields.ok(); ++i)
            indices.push_back(wide ? int(fields.read(2) & 0x7FFF) : int(fields.read(1) & 0x7F));
    }
    return fields.ok();
}

bool readLocations(const QByteArray& file, const Box& box, Items& items)
{
    Fields fields(file, box.body, box.end);
    const int version = int(fields.read(1));
    fields.skip(3);
    const int sizes = int(fields.read(2));
    // Each nibble is a field width in bytes: 0x4400 means 4-byte offsets and lengths and no base
    // or index. A width of 0 reads as 0.
    const int offsetSize = sizes >> 12 & 0xF;
    const int lengthSize = sizes >> 8 & 0xF;
    const int baseSize = sizes >> 4 & 0xF;
    const int indexSize = version >= 1 ? sizes & 0xF : 0;
    const quint32 count = quint32(fields.read(version < 2 ? 2 : 4));
    // Fields of no bytes read nothing: the entries are counted, not only the bytes.
    int entries = 0;
    for (quint32 item = 0; item < count && fields.ok() && ++entries <= kMaxBoxes; ++item) {
        const quint32 id = quint32(fields.read(version < 2 ? 2 : 4));
        const int method = version >= 1 ? int(fields.read(2) & 0xF) : 0;
        fields.read(2);
        const quint64 base = fields.read(baseSize);
        const int extents = int(fields.read(2));
        auto& location = items.locations[id];
        location.first = method;
        for (int extent = 0; extent < extents && fields.ok() && ++entries <= kMaxBoxes; ++extent) {
            fields.read(indexSize);
            const quint64 offset = base + fields.read(offsetSize);
            location.second.emplace_back(offset, fields.read(lengthSize));
        }
    }
    return fields.ok() && entries <= kMaxBoxes;
}

// An item's bytes, from the file or from the 'idat' box.
std::optional<QByteArray> itemData(const QByteArray& file, const Items& items, quint32 id)
{
    const auto location = items.locations.constFind(id);
    if (location == items.locations.constEnd())
        return std::nullopt;
    qsizetype from = 0;
    qsizetype to = file.size();
    // Method 1 counts offsets from the body of 'idat', method 0 from the start of the file; others
    // are refused.
    if (location->first == 1) {
        if (!items.data)
            return std::nullopt;
        from = items.data->body;
        to = items.data->end;
    } else if (location->first != 0) {
        return std::nullopt;
    }
    QByteArray bytes;
    for (const auto& [offset, length] : location->second) {
        // The offset is tested first, so that the subtraction after it cannot wrap. The total is
        // capped at 64 bytes, ample for a grid description of 8 or 12.
        if (offset > quint64(to - from) || length > quint64(to - from) - offset || bytes.size() + qsizetype(length) > 64)
            return std::nullopt;
        bytes.append(file.mid(from + qsizetype(offset), qsizetype(length)));
    }
    return bytes;
}

std::optional<QSize> codedSize(const QByteArray& file, const Items& items, quint32 id)
{
    if (items.types.value(id) != "hvc1")
        return std::nullopt;
    for (const int index : items.properties.value(id)) {
        // Indices are one-based, with 0 meaning no property; without the lower check, 0 would wrap
        // to a huge position.
        if (index >= 1 && std::size_t(index) <= items.propertyBoxes.size()
            && items.propertyBoxes[std::size_t(index - 1)].type == "hvcC")
            return hvcCSize(file, items.propertyBoxes[std::size_t(index - 1)]);
    }
    return std::nullopt;
}

qint64 pixels(const QSize& size)
{
    return qint64(size.width()) * size.height();
}

} // namespace

std::optional<HeifDecodeSize> heifDecodeSize(const QByteArray& file)
{
    const std::optional<std::vector<Box>> top = children(file, 0, file.size());
    const Box* meta = top ? find(*top, "meta") : nullptr;
    if (!meta)
        return std::nullopt;
    // 'meta' has four bytes of version and flags before its children; min turns a shorter box into
    // an empty range.
    const std::optional<std::vector<Box>> boxes = children(file, std::min(meta->body + 4, meta->end), meta->end);
    if (!boxes)
        return std::nullopt;
    Items items;
    const Box* primary = find(*boxes, "pitm");
    const Box* info = find(*boxes, "iinf");
    const Box* properties = find(*boxes, "iprp");
    const Box* locations = find(*boxes, "iloc");
    // 'iloc' may be absent: only a grid's own bytes are looked up through it.
    if (!primary || !info || !properties)
        return std::nullopt;
    Fields primaryFields(file, primary->body, primary->end);
    // The inner read takes version and flags at once; the version in the top byte chooses a 16 or
    // 32-bit id.
    items.primary = quint32(primaryFields.read(primaryFields.read(4) >> 24 == 0 ? 2 : 4));
    const std::optional<std::vector<Box>> propertyParts = children(file, properties->body, properties->end);
    const Box* container = propertyParts ? find(*propertyParts, "ipco") : nullptr;
    const std::optional<std::vector<Box>> propertyBoxes =
        container ? children(file, container->body, container->end) : std::nullopt;
    if (!primaryFields.ok() || !propertyBoxes || !readItemInfo(file, *info, items))
        return std::nullopt;
    items.propertyBoxes = *propertyBoxes;
    for (const Box& part : *propertyParts) {
        if (part.type == "ipma" && !readAssociations(file, part, items))
            return std::nullopt;
    }
    if (const Box* references = find(*boxes, "iref"); references && !readReferences(file, *references, items))
        return std::nullopt;
    if (locations && !readLocations(file, *locations, items))
        return std::nullopt;
    items.data = find(*boxes, "idat");

    HeifDecodeSize size;
    const QByteArray type = items.types.value(items.primary);
    if (type == "hvc1") {
        const std::optional<QSize> coded = codedSize(file, items, items.primary);
        if (!coded)
            return std::nullopt;
        size.image = size.largestCoded = *coded;
    } else if (type == "grid") {
        // version, flags, rows − 1, columns − 1, then the output size in 16 or 32 bits.
        const std::optional<QByteArray> grid = itemData(file, items, items.primary);
        if (!grid)
            return std::nullopt;
        // For example, 00 00 05 07 0F C0 0B D0 has 16-bit sizes and describes 6 rows by 8 columns
        // making 4032 by 3024.
        Fields fields(*grid, 0, grid->size());
        fields.read(1);
        const int wide = (fields.read(1) & 1) ? 4 : 2;
        fields.read(2);
        const quint64 width = fields.read(wide);
        const quint64 height = fields.read(wide);
        const std::vector<quint32> tiles = items.tiles.value(items.primary);
        if (!fields.ok() || width == 0 || height == 0 || width > 1'000'000 || height > 1'000'000 || tiles.empty())
            return std::nullopt;
        size.image = QSize(int(width), int(height));
        for (const quint32 tile : tiles) {
            // Each tile must have a readable size, since an unknown one could be the largest.
            const std::optional<QSize> coded = codedSize(file, items, tile);
            if (!coded)
                return std::nullopt;
            if (pixels(*coded) > pixels(size.largestCoded))
                size.largestCoded = *coded;
        }
    } else {
        return std::nullopt;
    }
    // Auxiliary sizes add up; one that cannot be told refuses the file, as its memory could not be
    // counted.
    for (const quint32 auxiliary : items.auxiliaries) {
        if (const std::optional<QSize> coded = codedSize(file, items, auxiliary))
            size.auxiliaryPixels += pixels(*coded);
        else
            return std::nullopt;
    }
    return size;
}

} // namespace rodad
