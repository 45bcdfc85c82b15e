/*
 * Turns the bytes of an XML or binary property list into a QVariant tree, and reads single values
 * out of such trees by kind. The bytes pass a size check and isSafeForPlistParser before libplist
 * builds its node tree, which convert then copies out before it is freed. One node that cannot be
 * converted makes the whole parse return none, so a caller does not get a partial tree. The typed
 * reads work on the finished QVariants and no longer need libplist.
 */
#include "platform/PropertyList.h"

#include "platform/PlistSafety.h"

#include <QDateTime>

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace rodad {

namespace {

// Frees a node together with its children, so only the root belongs in a PlistHandle; the nodes
// convert visits are borrowed from it.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

// For the text and data copies that libplist allocates and leaves to the caller to free.
struct CFree {
    void operator()(char* p) const { std::free(p); }
};
using CString = std::unique_ptr<char, CFree>;

const QDateTime& macEpoch()
{
    static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch;
}

// Copies a node and its children depth first. The root has depth 0, so depth 256 is still
// converted, while a node at 257 makes every enclosing level return none.
std::optional<QVariant> convert(plist_t node, int depth)
{
    if (!node || depth > kMaxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        // With the cast, 0xFFFFFFFFFFFFFFFF comes out as -1.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // libplist keeps negative integers as their two's complement.
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* raw = nullptr;
        plist_get_string_val(node, &raw);
        CString text(raw);
        return QVariant(QString::fromUtf8(text ? text.get() : ""));
    }
    case PLIST_DATA: {
        char* raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        CString data(raw);
        // Must come before the cast to qsizetype below; the data already has an owner, so
        // returning here frees it.
        if (length > static_cast<uint64_t>(std::numeric_limits<qsizetype>::max()))
            return std::nullopt;
        return QVariant(QByteArray(data ? data.get() : "", data ? static_cast<qsizetype>(length) : 0));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // The date arrives as an offset from 2001 in UTC. Integer division drops what is finer
        // than a millisecond: 1999 microseconds add 1 ms.
        return QVariant(macEpoch().addSecs(seconds).addMSecs(micros / 1000));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        list.reserve(static_cast<qsizetype>(size));
        for (uint32_t i = 0; i < size; ++i) {
            std::optional<QVariant> item = convert(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        if (!iterator)
            return QVariant(map);
        std::optional<QVariant> result;
        for (;;) {
            char* rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &rawKey, &value);
            CString key(rawKey);
            // A null value marks the end of the dictionary. The key has its owner by then, so it
            // is released on this exit too.
            if (!value)
                break;
            std::optional<QVariant> converted = convert(value, depth + 1);
            if (!converted) {
                // The iterator is a plain allocation without an owner, so each way out of the loop
                // has to free it.
                std::free(iterator);
                return std::nullopt;
            }
            // A repeated key replaces the earlier value, and the map orders its keys itself, so
            // the file's order is lost.
            map.insert(QString::fromUtf8(key ? key.get() : ""), std::move(*converted));
        }
        std::free(iterator);
        return QVariant(map);
    }
    case PLIST_NONE:
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QVariant> parsePropertyList(const QByteArray& bytes)
{
    // libplist takes 32-bit lengths; this limit is what keeps the cast of the size below from
    // cutting it short.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    // libplist recurses as deep as the input nests and aborts on a NUL inside a text:
    // refuse such input before it sees it.
    if (!isSafeForPlistParser(bytes, kMaxDepth))
        return std::nullopt;
    plist_t root = nullptr;
    const auto length = static_cast<uint32_t>(bytes.size());
    if (plist_is_binary(bytes.constData(), length))
        plist_from_bin(bytes.constData(), length, &root);
    else if (bytes.contains("<plist") || bytes.contains("<?xml"))
        plist_from_xml(bytes.constData(), length, &root);
    // Bytes that are neither binary nor marked as XML leave the root null, and a null handle frees
    // nothing.
    PlistHandle handle(root);
    if (!root)
        return std::nullopt;
    return convert(root, 0);
}

std::optional<QVariantMap> parsePropertyListDictionary(const QByteArray& bytes)
{
    // A list that parses but has, say, an array at its root gives none as well.
    const std::optional<QVariant> value = parsePropertyList(bytes);
    if (!value)
        return std::nullopt;
    return dictionaryValue(*value);
}

std::optional<QString> textValue(const QVariant& value)
{
    // The type is checked first because toString would also turn a number into text.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

// Bool is left out on purpose of the list, so true is not read as 1.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> integerValue(const QVariant& value)
{
    if (!isNumber(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // The bounds lie just inside the qint64 range (about 9.22e18), because casting a double
        // beyond it is undefined. NaN and infinities are refused here too.
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
            return std::nullopt;
        // Truncation goes towards zero: -2.7 becomes -2.
        return static_cast<qint64>(std::trunc(d));
    }
    return value.toLongLong();
}

std::optional<int> intValue(const QVariant& value)
{
    const std::optional<qint64> number = integerValue(value);
    // 3000000000 is a valid qint64 but gives none here instead of wrapping to a negative int.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<bool> flagValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

std::optional<QVariantMap> dictionaryValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    return std::nullopt;
}

std::optional<QVariantList> listValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    return std::nullopt;
}

} // namespace rodad
