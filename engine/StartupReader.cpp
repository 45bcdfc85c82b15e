/*
 * Lists launch jobs by walking up to three folders and turning each property list found there into
 * one item. A file is first read into a dictionary, from which label, program and disabled flag
 * are taken, with fallbacks where a key is absent. The folders append to one shared list, so its
 * order is the order of the calls, and a flag remembers whether at least one of them could be
 * listed.
 */
#include "engine/StartupReader.h"

#include "engine/FolderListing.h"
#include "platform/FileText.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

namespace rodad {

namespace {

// Launch jobs are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxJobFileSize = 1024 * 1024;

// An empty dictionary stands for every failure here: no regular file, no bytes read, or content
// that is no dictionary. The caller then goes on with its fallbacks.
QVariantMap readJob(const QString& path)
{
    // Only regular files: a pipe or device named *.plist would block or never end.
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const std::optional<QByteArray> bytes = readSmallFile(path, kMaxJobFileSize);
    if (!bytes)
        return {};
    return parsePropertyListDictionary(*bytes).value_or(QVariantMap{});
}

// Text of blanks alone counts as absent, so callers fall back just as they do for a missing key.
std::optional<QString> trimmedText(const QVariant& value)
{
    const std::optional<QString> text = textValue(value);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// "Program" wins over "ProgramArguments", whose first entry is otherwise the program. One entry
// that is not text voids the whole argument list, and the result is then empty.
QString programOf(const QVariantMap& job)
{
    if (const std::optional<QString> program = trimmedText(job.value(QStringLiteral("Program"))))
        return *program;
    const std::optional<QVariantList> arguments = listValue(job.value(QStringLiteral("ProgramArguments")));
    if (!arguments || arguments->isEmpty())
        return {};
    for (const QVariant& argument : *arguments) {
        if (!textValue(argument))
            return {};
    }
    return arguments->front().toString();
}

// True when the folder could be listed, even if it holds nothing.
bool appendFolder(std::vector<StartupItem>& items, const QString& folder, const QString& scope,
                  const QString& rootFolder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return false;
    for (const QString& name : sortedEntryNames(folder)) {
        if (!name.endsWith(QLatin1String(".plist")))
            continue;
        // A job that cannot be read still gets an item, named after its file and with an empty
        // program, so it stays visible in the list.
        StartupItem item;
        item.plistPath = folder + QLatin1Char('/') + name;
        const QVariantMap job = readJob(item.plistPath);
        item.label = trimmedText(job.value(QStringLiteral("Label"))).value_or(nameWithoutExtension(name));
        item.program = programOf(job);
        item.scope = scope;
        item.isApple = item.label.startsWith(QLatin1String("com.apple."));
        // Only absolute paths are checked. A bare name such as "helper" or an empty program is
        // never reported as missing, because there is no single place to look for it.
        item.programMissing = item.program.startsWith(QLatin1Char('/'))
                              && !QFileInfo::exists(underRoot(rootFolder, item.program));
        item.disabled = flagValue(job.value(QStringLiteral("Disabled"))).value_or(false);
        items.push_back(std::move(item));
    }
    return true;
}

} // namespace

std::optional<std::vector<StartupItem>> readStartupItems(const QString& homeFolder, const QString& rootFolder)
{
    std::vector<StartupItem> items;
    bool anyListed = false;
    // With an empty home the path would become "/Library/LaunchAgents", and the folder of all
    // users would be listed as the current user's.
    if (!homeFolder.isEmpty())
        anyListed |= appendFolder(items, homeFolder + QStringLiteral("/Library/LaunchAgents"),
                                  QStringLiteral("Utente attuale"), rootFolder);
    // The |= form calls appendFolder whatever the flag already holds; a short-circuiting || with
    // the flag first would skip the remaining folders after one success.
    anyListed |= appendFolder(items, underRoot(rootFolder, QStringLiteral("/Library/LaunchAgents")),
                              QStringLiteral("Tutti gli utenti"), rootFolder);
    anyListed |= appendFolder(items, underRoot(rootFolder, QStringLiteral("/Library/LaunchDaemons")),
                              QStringLiteral("Sistema, in background"), rootFolder);
    // Where no launch-job folder exists at all, an empty list would read as "nothing starts".
    if (!anyListed)
        return std::nullopt;
    return items;
}

} // namespace rodad
