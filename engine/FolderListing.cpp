/*
 * Lists and orders folder entries by the code points of their composed names, so the result
 * depends on neither the locale nor the order the file system returns.
 */
#include "engine/FolderListing.h"

#include <QDir>

#include <algorithm>
#include <utility>
#include <vector>

namespace rodad {

namespace {

// Comparing QStrings directly would go by UTF-16 units and place characters beyond U+FFFF before
// some lower ones; UCS-4 avoids that.
QList<uint> sortKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toUcs4();
}

} // namespace

bool plainTextLess(const QString& a, const QString& b)
{
    return sortKey(a) < sortKey(b);
}

QStringList sortedEntryNames(const QString& folder)
{
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Each key is computed once here, not again at every comparison of the sort.
    std::vector<std::pair<QList<uint>, QString>> keyed;
    keyed.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names)
        keyed.emplace_back(sortKey(name), name);
    // Two spellings of one name (composed and decomposed) keep a fixed order too.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (auto& entry : keyed)
        sorted.append(std::move(entry.second));
    return sorted;
}

QString nameWithoutExtension(const QString& name)
{
    // Only the last suffix goes: "a.tar.gz" gives "a.tar". No dot (-1) and a leading dot (0) both
    // keep the name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name;
    return name.left(dot);
}

} // namespace rodad
