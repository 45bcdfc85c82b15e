/*
 * Edits the bytes of a drawn PDF without parsing it in full. finishedQtPDF reads the
 * cross-reference table, walks the objects in file order, rewrites the few that need it, and then
 * writes a new table and trailer for the shifted offsets. Object numbers stay the same, so
 * references between objects remain valid. Whatever does not look as expected ends the attempt
 * with nothing, and the input is left unchanged. finishedWithQPDF hands the same bytes to a
 * library that is loaded on demand.
 */
#include "report/PDFFinishing.h"

#include "report/Deflater.h"

#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QUuid>


#include <algorithm>
#include <vector>

namespace rodad {

namespace {

// One entry of the cross-reference table: "oooooooooo ggggg n" and a two-byte end of line.
constexpr qsizetype kEntrySize = 20;

// An object in use: its number, and where it starts in the drawn file.
struct Entry {
    int number;
    qsizetype offset;
};

// A text string of the document information: UTF-16 with its byte order mark, in hex.
QByteArray hexText(const QString& text)
{
    // The length is given explicitly and the high byte of each unit comes first: \"é\" becomes
    // <FEFF00E9>. Characters beyond 16 bits go in as their two surrogates.
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

std::optional<qsizetype> number(const QByteArray& text, qsizetype from, qsizetype digits)
{
    // mid() would quietly return fewer digits at the end of the data, so the range is checked
    // first.
    if (from + digits > text.size())
        return std::nullopt;
    bool ok = false;
    const qsizetype value = text.mid(from, digits).toLongLong(&ok);
    return ok ? std::optional<qsizetype>(value) : std::nullopt;
}

// The page dictionary with the exact box in place of Qt's rounded one.
std::optional<QByteArray> withExactBox(const QByteArray& object)
{
    // Matches up to the first closing bracket, whatever numbers and spaces the box holds.
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[[^\\]]*\\]"));
    const QString text = QString::fromLatin1(object);
    // A crop box would still carry the old size, and with no box or several it is unclear what to
    // replace. Latin-1 maps each byte to one character and back, so the rest of the object
    // survives the round trip.
    if (text.contains(QLatin1String("/CropBox")) || text.count(box) != 1)
        return std::nullopt;
    QString result = text;
    result.replace(box, QStringLiteral("/MediaBox ") + QLatin1String(kExactPageBox));
    return result.toLatin1();
}

// "N 0 obj\n<< /Length L >>\nstream\n…\nendstream\nendobj\n" with its data compressed.
std::optional<QByteArray> withCompressedStream(const QByteArray& object, Deflater& deflater)
{
    // Matches only a dictionary whose sole key is a direct /Length. The dictionary is written anew
    // below, so any other key would be lost.
    static const QRegularExpression plain(
        QStringLiteral("\\A(\\d+ 0 obj\\s*)<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"));
    // Only the start is converted, not the whole stream. One byte is one character here, so the
    // end of the match is also a byte offset.
    const QRegularExpressionMatch match = plain.match(QString::fromLatin1(object.left(80)));
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype start = match.capturedEnd(0);
    const qsizetype length = match.captured(2).toLongLong();
    const qsizetype end = start + length;
    // The stated length must lead exactly to \"endstream\", apart from white space; otherwise the
    // data would be cut at the wrong place.
    if (end > object.size() || !object.mid(end).trimmed().startsWith("endstream"))
        return std::nullopt;
    const std::optional<QByteArray> packed = deflater.compressed(object.mid(start, length));
    if (!packed)
        return std::nullopt;
    // The object's own header and everything from the end of the data on are kept; only dictionary
    // and data are new.
    return match.captured(1).toLatin1() + "<< /Length " + QByteArray::number(packed->size())
           + " /Filter /FlateDecode >>\nstream\n" + *packed + object.mid(end);
}

} // namespace

std::optional<QByteArray> finishedQtPDF(const QByteArray& drawn, const QString& author)
{
    // The table, from the last "startxref".
    const qsizetype startxref = drawn.lastIndexOf("startxref");
    if (startxref < 0)
        return std::nullopt;
    bool ok = false;
    // Skips the nine letters of the keyword; the next 24 bytes are ample for the line with the
    // offset.
    const qsizetype xref = drawn.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= startxref || !drawn.mid(xref).startsWith("xref\n0 "))
        return std::nullopt;
    // \"xref\\n0 \" is seven bytes long, so the entry count begins at xref + 7 and runs to the end
    // of that line.
    const qsizetype countEnd = drawn.indexOf('\n', xref + 7);
    const std::optional<qsizetype> count = number(drawn, xref + 7, countEnd - xref - 7);
    const qsizetype entries = countEnd + 1;
    // The whole table has to fit before \"startxref\", because the loop below reads its entries at
    // fixed positions.
    if (countEnd < 0 || !count || *count < 1 || entries + *count * kEntrySize > startxref)
        return std::nullopt;
    const qsizetype trailerStart = entries + *count * kEntrySize;
    const QByteArray trailer = drawn.mid(trailerStart, startxref - trailerStart);
    static const QRegularExpression infoReference(QStringLiteral("/Info (\\d+) 0 R"));
    const QRegularExpressionMatch info = infoReference.match(QString::fromLatin1(trailer));
    // /Prev would mean that more objects are listed in an older table, and in an encrypted file
    // the author could not be inserted as plain text.
    if (!trailer.startsWith("trailer") || !info.hasMatch() || trailer.contains("/Prev") || trailer.contains("/Encrypt"))
        return std::nullopt;
    const int infoNumber = info.captured(1).toInt();

    std::vector<Entry> inUse;
    for (qsizetype i = 0; i < *count; ++i) {
        // In \"0000000015 00000 n\" the offset takes bytes 0 to 9, the generation 11 to 15, and
        // the letter stands at 17: n for in use, f for free.
        const qsizetype at = entries + i * kEntrySize;
        const std::optional<qsizetype> offset = number(drawn, at, 10);
        if (!offset || drawn[at + 10] != ' ' || drawn[at + 16] != ' ')
            return std::nullopt;
        if (drawn[at + 17] == 'n') {
            if (*offset <= 0 || *offset >= xref)
                return std::nullopt;
            inUse.push_back({int(i), *offset});
        } else if (drawn[at + 17] != 'f') {
            return std::nullopt;
        }
    }
    if (inUse.empty())
        return std::nullopt;
    // The table gives only starts. In file order each object ends where the next begins, and the
    // last one ends at the table.
    std::sort(inUse.begin(), inUse.end(), [](const Entry& a, const Entry& b) { return a.offset < b.offset; });

    Deflater deflater;
    // Everything before the first object, the PDF header included, is taken over unchanged.
    QByteArray result = drawn.left(inUse.front().offset);
    result.reserve(drawn.size() + 1024);
    // Indexed by object number; -1 stays for the free entries.
    std::vector<qsizetype> newOffsets(size_t(*count), -1);
    // The look-ahead keeps /Pages, the node of the page tree, from counting as a page.
    static const QRegularExpression pageType(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    for (size_t i = 0; i < inUse.size(); ++i) {
        const Entry& entry = inUse[i];
        const qsizetype end = i + 1 < inUse.size() ? inUse[i + 1].offset : xref;
        // A view: most objects, photos among them, are copied once, into the result.
        const QByteArrayView object(drawn.constData() + entry.offset, end - entry.offset);
        const QByteArray header = QByteArray::number(entry.number) + " 0 obj";
        // Confirms that the table points at the right object and that nothing follows it in its
        // slice. Two entries with the same offset fail here too, as the first slice is empty.
        if (!object.startsWith(header) || !object.trimmed().endsWith("endobj"))
            return std::nullopt;
        // The search for keys stops at the stream, so that bytes of its data are not mistaken for
        // them.
        const qsizetype streamAt = object.indexOf("stream");
        const QByteArrayView head = streamAt < 0 ? object : object.first(streamAt);
        std::optional<QByteArray> changed;  // none: the object is copied as it is
        if (entry.number == infoNumber) {
            const qsizetype open = object.indexOf("<<");
            if (streamAt >= 0 || open < 0)
                return std::nullopt;
            // The author goes in right behind the opening brackets, ahead of the existing keys.
            changed = object.first(open + 2).toByteArray() + "\n/Author " + hexText(author)
                      + object.sliced(open + 2).toByteArray();
        } else if (streamAt < 0 && pageType.match(QString::fromLatin1(head)).hasMatch()) {
            changed = withExactBox(object.toByteArray());
            if (!changed)
                return std::nullopt;
        } else if (streamAt >= 0 && !head.contains("/Filter")) {
            changed = withCompressedStream(object.toByteArray(), deflater);
            if (!changed)
                return std::nullopt;
        }
        // Has to be noted before the object is appended, while the size of the result is still its
        // start.
        newOffsets[size_t(entry.number)] = result.size();
        if (changed)
            result += *changed;
        else
            result += object;
    }

    const qsizetype newXref = result.size();
    result += "xref\n0 " + QByteArray::number(*count) + '\n';
    for (qsizetype i = 0; i < *count; ++i) {
        const qsizetype offset = newOffsets[size_t(i)];
        // Free entries are copied from the old table. For the others generation 0 is right, since
        // the header check accepted only \"N 0 obj\". Ten digits and ten further characters make
        // the 20 bytes of an entry.
        if (offset < 0)
            result += drawn.mid(entries + i * kEntrySize, kEntrySize);
        else
            result += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // Qt writes no file identifier; readers use it to tell files apart, so it gets one.
    const qsizetype trailerEnd = trailer.lastIndexOf(">>");
    if (trailerEnd < 0 || trailer.contains("/ID"))
        return std::nullopt;
    const QByteArray identifier = '<' + QUuid::createUuid().toRfc4122().toHex().toUpper() + '>';
    // The trailer keeps its other keys, which hold because neither the object numbers nor their
    // count changed. A newly written file has the same identifier twice.
    result += trailer.left(trailerEnd) + "/ID [" + identifier + ' ' + identifier + "]\n" + trailer.mid(trailerEnd)
              + "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    return result;
}

std::optional<QByteArray> finishedWithQPDF(const QByteArray& drawn, const PDFInfo& info)
{
    using Route = bool (*)(const QByteArray&, const PDFInfo&, QByteArray&);
    // qpdf, with gnutls and Kerberos behind it, is loaded only when a file takes this route.
    static const Route route = [] {
        const QString name = QStringLiteral("/librodad-qpdf-route.so");
        // The program's own folder is tried before the plugin folder. The outcome is kept for the
        // life of the process, so a failed search is not repeated either.
        for (const QString& folder : {QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(),
                                      QStringLiteral(RODAD_PLUGIN_DIR)}) {
            QLibrary library(folder + name);
            // The library stays loaded when the QLibrary object goes out of scope, so the pointer
            // remains usable. It is null if the symbol is not there.
            if (library.load())
                return reinterpret_cast<Route>(library.resolve("rodadFinishWithQPDF"));
        }
        return Route(nullptr);
    }();
    QByteArray finished;
    if (!route || !route(drawn, info, finished))
        return std::nullopt;
    return finished;
}

} // namespace rodad
