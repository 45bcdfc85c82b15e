/*
 * Makes a variant of a font file with a faster character lookup and a prefixed family name.
 * directLookupFont splits the file into tables, has the cmap and name tables rebuilt, and lets
 * assembled put everything together with new offsets and checksums. FreeType supplies the mapping
 * from characters to glyphs; the rest works on big-endian bytes directly. An empty byte array
 * stands for failure throughout, so a font is either converted completely or not at all.
 */
#include "report/PrintFontFile.h"

#include <QtEndian>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace rodad {

namespace {

// Packs four letters with the first one highest, as u32 reads them from a file: \"cmap\" is
// 0x636D6170. The array of five includes the closing zero, so only literals of four letters
// compile.
constexpr quint32 tag(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8
           | quint32(uchar(name[3]));
}

// Callers check the bounds first.
quint16 u16(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void padTo4(QByteArray& data)
{
    while (data.size() % 4 != 0)
        data.append('\0');
}

// Adds up the data as big-endian 32-bit words, wrapping on overflow. Left-over bytes count as if
// padded with zeros: a single last byte 01 adds 0x01000000. Padding the table afterwards therefore
// leaves its checksum unchanged.
quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    qsizetype at = 0;
    for (; at + 4 <= data.size(); at += 4)
        sum += u32(data, at);
    for (int shift = 24; at < data.size(); ++at, shift -= 8)
        sum += quint32(uchar(data[at])) << shift;
    return sum;
}

struct Table {
    quint32 tag;
    QByteArray data;
};

// The tables of a single font; nothing for a collection or a directory that points outside the file.
std::optional<std::vector<Table>> readTables(const QByteArray& file)
{
    if (file.size() < 12)
        return std::nullopt;
    const quint32 version = u32(file, 0);
    // A collection starts with another tag and is turned away here.
    if (version != 0x00010000 && version != tag("OTTO") && version != tag("true"))
        return std::nullopt;
    const int count = u16(file, 4);
    if (file.size() < 12 + 16 * qsizetype(count))
        return std::nullopt;
    std::vector<Table> tables;
    for (int i = 0; i < count; ++i) {
        // A directory record has 16 bytes: tag, checksum, offset and length. The checksum is
        // passed over, as assembled computes it again.
        const qsizetype record = 12 + 16 * qsizetype(i);
        const qsizetype offset = u32(file, record + 8);
        const qsizetype length = u32(file, record + 12);
        // The offset is checked first, so the subtraction cannot go below zero.
        if (offset > file.size() || length > file.size() - offset)
            return std::nullopt;
        tables.push_back({u32(file, record), file.mid(offset, length)});
    }
    return tables;
}

using GlyphMap = std::vector<std::pair<quint32, quint16>>;

// Character → glyph, in character order, from the table the font engine uses: the last
// Unicode one of the font.
GlyphMap unicodeGlyphs(const QByteArray& file)
{
    // Stays empty on any failure, which withDirectLookup then answers with an empty table.
    GlyphMap glyphs;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return glyphs;
    FT_Face face = nullptr;
    // FreeType reads from the given memory without copying it, so file must outlive the face; the
    // face is released before returning.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.constData()), FT_Long(file.size()), 0,
                           &face)
        == 0) {
        FT_CharMap unicode = nullptr;
        // Runs on without a break, so that the last Unicode table wins.
        for (int i = 0; i < face->num_charmaps; ++i) {
            if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE)
                unicode = face->charmaps[i];
        }
        if (unicode && FT_Set_Charmap(face, unicode) == 0) {
            FT_UInt glyph = 0;
            // FreeType walks the characters in ascending order and reports the end with glyph 0.
            // withDirectLookup relies on this order when it takes the first and last entries as
            // the range.
            for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
                // Characters beyond the Unicode range are left out, which also bounds the size of
                // the array built from the map.
                if (code <= 0x10FFFF)
                    glyphs.emplace_back(quint32(code), quint16(glyph));
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyphs;
}

// The font's cmap with its Windows full-Unicode subtable (3, 10) replaced by a plain
// array from the first to the last mapped character. It sorts after every other Unicode
// subtable, and the font engine uses the last one. The other subtables stay as they were.
QByteArray withDirectLookup(const QByteArray& cmap, const GlyphMap& glyphs)
{
    if (cmap.size() < 4 || glyphs.empty())
        return {};
    struct Record {
        quint16 platform;
        quint16 encoding;
        quint32 offset;
    };
    const int count = u16(cmap, 2);
    // The table opens with 4 bytes, followed by 8 for each subtable record; offsets count from the
    // start of the table.
    const qsizetype oldHeader = 4 + 8 * qsizetype(count);
    if (cmap.size() < oldHeader)
        return {};
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 4 + 8 * qsizetype(i);
        const Record record{u16(cmap, at), u16(cmap, at + 2), u32(cmap, at + 4)};
        // An offset into the header or past the end cannot be moved sensibly, so the table is
        // given up.
        if (record.offset < oldHeader || record.offset >= cmap.size())
            return {};
        // Only the record is dropped. Its bytes stay in the block copied below, so the other
        // subtables keep their distances from each other.
        if (record.platform != 3 || record.encoding != 10)
            records.push_back(record);
    }
    QByteArray subtables = cmap.mid(oldHeader);
    // The new subtable is placed behind this block and has to start on a four-byte boundary.
    padTo4(subtables);
    const qsizetype newHeader = 4 + 8 * qsizetype(records.size() + 1);
    // The block moves by the change in header size. Three records with no (3, 10) among them
    // become four: the header grows from 28 to 36 bytes and offset 28 becomes 36.
    for (Record& record : records)
        record.offset = quint32(record.offset - oldHeader + newHeader);
    records.push_back({3, 10, quint32(newHeader + subtables.size())});
    // Records have to be ordered by platform and then encoding. The offsets are already final, so
    // sorting does not affect them.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::pair(a.platform, a.encoding) < std::pair(b.platform, b.encoding);
    });

    QByteArray result;
    put16(result, 0);
    put16(result, quint16(records.size()));
    for (const Record& record : records) {
        put16(result, record.platform);
        put16(result, record.encoding);
        put32(result, record.offset);
    }
    result += subtables;

    const quint32 first = glyphs.front().first;
    // Both ends count: characters 0x20 to 0x7E give 95 places.
    const quint32 size = glyphs.back().first - first + 1;
    // Unmapped characters within the range keep glyph 0, the missing glyph.
    std::vector<quint16> array(size, 0);
    for (const auto& [code, glyph] : glyphs)
        array[code - first] = glyph;
    // Subtable format 10: a header of 20 bytes, then one 16-bit glyph for each character. The
    // length covers both, so 95 places give 20 + 190 = 210 bytes.
    put16(result, 10);
    put16(result, 0);
    put32(result, 20 + 2 * size);
    put32(result, 0);
    put32(result, first);
    put32(result, size);
    const qsizetype start = result.size();
    result.resize(start + 2 * qsizetype(size));
    qToBigEndian<quint16>(array.data(), qsizetype(size), result.data() + start);
    return result;
}

// The name table with the prefix in front of every family name (typographic and WWS
// families included); other names, the PostScript name among them, are kept.
QByteArray withFamilyPrefix(const QByteArray& name, const QString& prefix)
{
    if (name.size() < 6)
        return {};
    const int format = u16(name, 0);
    const int count = u16(name, 2);
    const qsizetype storage = u16(name, 4);
    const qsizetype recordsEnd = 6 + 12 * qsizetype(count);
    // The two bytes after the records must exist before the number of language tags can be read
    // from them.
    if (format > 1 || name.size() < recordsEnd + 2 || storage > name.size())
        return {};
    const int languageTags = format == 1 ? u16(name, recordsEnd) : 0;
    const qsizetype headerEnd = format == 1 ? recordsEnd + 2 + 4 * qsizetype(languageTags) : recordsEnd;
    if (name.size() < headerEnd)
        return {};

    // The prefix is prepared in both encodings that occur in name records.
    QByteArray wideBigEndian(prefix.size() * 2, Qt::Uninitialized);
    qToBigEndian<quint16>(prefix.utf16(), prefix.size(), wideBigEndian.data());
    const QByteArray narrow = prefix.toLatin1();

    QByteArray head;
    QByteArray strings;
    // Appends one string to the new storage and writes its length and offset.
    auto copyString = [&](qsizetype length, qsizetype offset, const QByteArray& before) {
        // Lengths and offsets are 16-bit fields, so the new storage may not outgrow them. Records
        // that shared one string each get their own copy, which can make the storage larger than
        // before.
        if (storage + offset + length > name.size() || strings.size() + before.size() + length > 0xFFFF)
            return false;
        put16(head, quint16(before.size() + length));
        // The offset is the storage size before the string is appended, so it has to be written
        // first.
        put16(head, quint16(strings.size()));
        strings += before + name.mid(storage + offset, length);
        return true;
    };
    put16(head, quint16(format));
    put16(head, quint16(count));
    // The new head will be exactly as long as the old one, so the strings begin at headerEnd.
    put16(head, quint16(headerEnd));
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 12 * qsizetype(i);
        const quint16 platform = u16(name, at);
        const quint16 nameID = u16(name, at + 6);
        // Platform, encoding, language and name ID are copied as they are; copyString adds the
        // length and offset that complete the 12 bytes.
        head += name.mid(at, 8);
        const bool family = nameID == 1 || nameID == 16 || nameID == 21;
        // Macintosh and ISO names are single bytes; Unicode and Windows names UTF-16.
        const QByteArray& before = !family ? QByteArray() : platform == 1 || platform == 2 ? narrow : wideBigEndian;
        if (!copyString(u16(name, at + 8), u16(name, at + 10), before))
            return {};
    }
    // In format 1 the language tags are strings in the same storage, so they have to move along
    // with the names.
    if (format == 1) {
        put16(head, quint16(languageTags));
        for (int i = 0; i < languageTags; ++i) {
            const qsizetype at = recordsEnd + 2 + 4 * qsizetype(i);
            if (!copyString(u16(name, at), u16(name, at + 2), {}))
                return {};
        }
    }
    return head + strings;
}

// A font file from its tables: directory sorted by tag, tables on four-byte boundaries,
// checksums and the head table's whole-file adjustment computed anew.
QByteArray assembled(quint32 version, std::vector<Table> tables)
{
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const auto count = quint16(tables.size());
    // Search hints for the directory, based on the largest power of two not above the table count.
    // Ten tables give 8 and 3, written as 128, 3 and 160 − 128 = 32.
    quint16 power = 1;
    quint16 log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray file;
    put32(file, version);
    put16(file, count);
    put16(file, quint16(power * 16));
    put16(file, log);
    put16(file, quint16(count * 16 - power * 16));
    QByteArray body;
    qsizetype headAt = -1;
    const qsizetype bodyStart = 12 + 16 * qsizetype(count);
    for (Table& table : tables) {
        if (table.tag == tag("head")) {
            if (table.data.size() < 12)
                return {};
            // The adjustment field must be zero while the checksums of the table and of the file
            // are computed.
            table.data.replace(8, 4, QByteArray(4, '\0'));
            headAt = bodyStart + body.size();
        }
        put32(file, table.tag);
        put32(file, checksum(table.data));
        put32(file, quint32(bodyStart + body.size()));
        // The recorded length leaves out the padding, which is added only after it.
        put32(file, quint32(table.data.size()));
        body += table.data;
        padTo4(body);
    }
    file += body;
    // Comes last, as it depends on every other byte of the file. The difference is taken modulo
    // 2^32 and goes into the field still holding zero, which makes the whole file add up to the
    // fixed constant.
    if (headAt >= 0)
        qToBigEndian<quint32>(0xB1B0AFBA - checksum(file), file.data() + headAt + 8);
    return file;
}

} // namespace

// Returns the converted font, or an empty array when the file cannot be read or one of the two
// tables cannot be rebuilt. Outlines, metrics and the other tables pass through unchanged, apart
// from the adjustment in head.
QByteArray directLookupFont(const QByteArray& fontFile, const QString& familyPrefix)
{
    std::optional<std::vector<Table>> tables = readTables(fontFile);
    if (!tables)
        return {};
    // Read from the original file, before its tables are changed.
    const GlyphMap glyphs = unicodeGlyphs(fontFile);
    int rewritten = 0;
    for (Table& table : *tables) {
        if (table.tag == tag("cmap"))
            table.data = withDirectLookup(table.data, glyphs);
        else if (table.tag == tag("name"))
            table.data = withFamilyPrefix(table.data, familyPrefix);
        else
            continue;
        if (table.data.isEmpty())
            return {};
        ++rewritten;
    }
    // Exactly one cmap and one name table are expected; a font lacking either is refused.
    if (rewritten != 2)
        return {};
    return assembled(u32(fontFile, 0), std::move(*tables));
}

} // namespace rodad
