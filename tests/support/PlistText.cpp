/*
 * Turns a QVariant tree into XML by recursion: write appends one value to a shared buffer and
 * calls itself for the members of dictionaries and lists, while xmlPlist adds the header and the
 * closing tag around the result.
 */
#include "support/PlistText.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

QByteArray escaped(const QString& text)
{
    // Markup characters become entities, "A&B" giving "A&amp;B", and the bytes match the encoding
    // declared in the header.
    return text.toHtmlEscaped().toUtf8();
}

void write(QByteArray& out, const QVariant& value)
{
    // The stored type decides, not the content: the text "1" becomes a string, the int 1 an
    // integer.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        out += "<dict>";
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so equal trees give equal bytes.
        for (auto it = map.begin(); it != map.end(); ++it) {
            out += "<key>" + escaped(it.key()) + "</key>";
            write(out, it.value());
        }
        out += "</dict>";
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        out += "<array>";
        for (const QVariant& item : value.toList())
            write(out, item);
        out += "</array>";
        break;
    case QMetaType::Bool:
        out += value.toBool() ? "<true/>" : "<false/>";
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        out += "<integer>" + QByteArray::number(value.toLongLong()) + "</integer>";
        break;
    case QMetaType::Double:
        // Seventeen significant digits let a double be read back exactly.
        out += "<real>" + QByteArray::number(value.toDouble(), 'g', 17) + "</real>";
        break;
    case QMetaType::QByteArray:
        out += "<data>" + value.toByteArray().toBase64() + "</data>";
        break;
    default:
        out += "<string>" + escaped(value.toString()) + "</string>";
        break;
    }
}

} // namespace

QByteArray xmlPlist(const QVariant& value)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">";
    write(out, value);
    return out + "</plist>\n";
}
