/*
 * Writes launch-job files into a temporary tree and checks the startup items readStartupItems()
 * makes of them. The reader goes through LaunchAgents in the home folder, then LaunchAgents and
 * LaunchDaemons under the root, and sorts by name within each; several checks rely on that order
 * to pair an item with its file by index. Jobs wraps the tree, and a new one is made for each
 * test, so files don't leak from one to another. A job that can't be parsed still yields an item,
 * while a system with none of the folders yields std::nullopt.
 */
#include "engine/StartupReader.h"
#include "support/PlistText.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rodad;

namespace {

struct Jobs {
    TempTree tree;
    QString root() const { return tree.path(QStringLiteral("root")); }
    QString home() const { return tree.path(QStringLiteral("home")); }

    // The folder decides the scope: a job written here is read as "Utente attuale", one from
    // agent() as "Tutti gli utenti" and one from daemon() as "Sistema, in background".
    QString user(const QString& name, const QByteArray& content) const
    {
        return tree.write(QStringLiteral("home/Library/LaunchAgents/") + name, content);
    }
    QString agent(const QString& name, const QByteArray& content) const
    {
        return tree.write(QStringLiteral("root/Library/LaunchAgents/") + name, content);
    }
    QString daemon(const QString& name, const QByteArray& content) const
    {
        return tree.write(QStringLiteral("root/Library/LaunchDaemons/") + name, content);
    }
    std::vector<StartupItem> read() const
    {
        std::optional<std::vector<StartupItem>> items = readStartupItems(home(), root());
        // A gtest ASSERT needs a function returning void, so a missing result is recorded with
        // EXPECT and an empty list is returned in its place.
        EXPECT_TRUE(items.has_value()) << "the folders could not be read";
        return items.value_or(std::vector<StartupItem>());
    }
};

QByteArray job(const QString& label)
{
    return xmlPlist(QVariantMap{{QStringLiteral("Label"), label}});
}

QStringList labels(const std::vector<StartupItem>& items)
{
    QStringList result;
    for (const StartupItem& item : items)
        result << item.label;
    return result;
}

} // namespace

TEST(StartupReader, FoldersInOrderNamesInCodePointOrder)
{
    // The names are written out of order, so the expected list has to come from sorting: "." is
    // U+002E, "A" U+0041, "Z" U+005A and "a" U+0061, hence capitals before small letters.
    Jobs jobs;
    // Label-less jobs: the label is the file name, so the order shows directly.
    for (const QString& name : {QStringLiteral("b.plist"), QStringLiteral("a.plist"), QStringLiteral("Z.plist"),
                                QStringLiteral("A.plist"), QStringLiteral(".hidden.plist")})
        jobs.user(name, xmlPlist(QVariantMap{}));
    // These three are skipped, as a name has to end in ".plist": one has another ending, one has
    // text after it and one lacks the dot.
    jobs.user(QStringLiteral("notes.txt"), "x");
    jobs.user(QStringLiteral("old.plist.bak"), job(QStringLiteral("bak")));
    jobs.user(QStringLiteral("Plist"), job(QStringLiteral("no dot")));
    // Canonical composition: "é" decomposed still sorts after "f"; code points, not UTF-16
    // units: U+FF21 before U+1F600.
    jobs.agent(QStringLiteral("f.plist"), xmlPlist(QVariantMap{}));
    // Composed, the name starts with U+00E9, past "f" at U+0066; as written it starts with "e" at
    // U+0065 and would come first. The label keeps the decomposed form.
    jobs.agent(QStringLiteral("e\u0301.plist"), xmlPlist(QVariantMap{}));
    // In UTF-16 this name starts with the unit 0xD83D, which is below 0xFF21, so comparing units
    // would put it before the next one.
    jobs.agent(QStringLiteral("\U0001F600.plist"), xmlPlist(QVariantMap{}));
    jobs.agent(QStringLiteral("\uFF21.plist"), xmlPlist(QVariantMap{}));
    jobs.daemon(QStringLiteral("com.example.daemon.plist"), job(QStringLiteral("com.example.daemon")));

    const std::vector<StartupItem> items = jobs.read();
    EXPECT_EQ(labels(items), (QStringList{QStringLiteral(".hidden"), QStringLiteral("A"), QStringLiteral("Z"),
                                          QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("f"),
                                          QStringLiteral("e\u0301"), QStringLiteral("\uFF21"),
                                          QStringLiteral("\U0001F600"), QStringLiteral("com.example.daemon")}));
    QStringList scopes;
    for (const StartupItem& item : items)
        scopes << item.scope;
    const QString user = QStringLiteral("Utente attuale");
    const QString all = QStringLiteral("Tutti gli utenti");
    EXPECT_EQ(scopes, (QStringList{user, user, user, user, user, all, all, all, all,
                                   QStringLiteral("Sistema, in background")}));
    EXPECT_EQ(items.front().plistPath, jobs.home() + QStringLiteral("/Library/LaunchAgents/.hidden.plist"));
    EXPECT_EQ(items.back().plistPath, jobs.root() + QStringLiteral("/Library/LaunchDaemons/com.example.daemon.plist"));
    EXPECT_NE(items.front().id, items.back().id);
}

namespace {

struct FixtureJobCase {
    const char* file;
    QString label;
    QString program;
    bool isApple;
    bool programMissing;
    bool disabled;
};

} // namespace

TEST(StartupReader, ReadsXmlBinaryAndBrokenJobFiles)
{
    Jobs jobs;
    // The updater's program exists under the root; the sync and Apple programs do not.
    jobs.tree.write(QStringLiteral("root/Library/Application Support/Example/updater"), "#!/bin/sh\n");
    // The entries must be in code point order of the file names, because items[i] is compared with
    // cases[i]. "open" isn't missing since it is no absolute path, the sync job takes its label
    // from the content rather than the file name, and the file that is no plist still gets a
    // label, from its name.
    const std::vector<FixtureJobCase> cases = {
        {"bare-command.plist", QStringLiteral("bare-command"), QStringLiteral("open"), false, false, false},
        {"com.apple.example.plist", QStringLiteral("com.apple.example"),
         QStringLiteral("/System/Library/CoreServices/example"), true, true, false},
        {"com.example.sync.binary.plist", QStringLiteral("com.example.sync"),
         QStringLiteral("/Applications/Example Sync.app/Contents/MacOS/sync"), false, true, true},
        {"com.example.updater.plist", QStringLiteral("com.example.updater"),
         QStringLiteral("/Library/Application Support/Example/updater"), false, false, false},
        {"not-a-plist.plist", QStringLiteral("not-a-plist"), QString(), false, false, false},
    };
    for (const FixtureJobCase& c : cases)
        jobs.daemon(QLatin1String(c.file), fixture(QStringLiteral("launchd/") + QLatin1String(c.file)));

    const std::vector<StartupItem> items = jobs.read();
    ASSERT_EQ(items.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const FixtureJobCase& c = cases[i];
        SCOPED_TRACE(c.file);
        EXPECT_EQ(items[i].label, c.label);
        EXPECT_EQ(items[i].program, c.program);
        EXPECT_EQ(items[i].isApple, c.isApple);
        EXPECT_EQ(items[i].programMissing, c.programMissing);
        EXPECT_EQ(items[i].disabled, c.disabled);
        EXPECT_EQ(items[i].scope, QStringLiteral("Sistema, in background"));
    }
}

namespace {

struct FieldCase {
    const char* name;
    QVariantMap job;
    QString label;
    QString program;
    bool disabled;
};

} // namespace

TEST(StartupReader, FieldRulesAndWrongTypes)
{
    const QString label = QStringLiteral("Label");
    const QString program = QStringLiteral("Program");
    const QString arguments = QStringLiteral("ProgramArguments");
    const QString disabled = QStringLiteral("Disabled");
    const QString tool = QStringLiteral("/usr/bin/tool");
    // Program wins when it is a text that isn't blank; otherwise the first argument is taken as it
    // stands, spaces included. The arguments count only when the whole list is text: {tool, 3}
    // gives no program although its first entry is good. A label is trimmed, and a blank or
    // non-text one gives way to the file name. Disabled has to be a real boolean, so neither 1 nor
    // "true" disables the job.
    const std::vector<FieldCase> cases = {
        {"arguments only", {{arguments, QStringList{QStringLiteral(" spaced "), QStringLiteral("-x")}}},
         QStringLiteral("job"), QStringLiteral(" spaced "), false},
        {"program wins", {{program, tool}, {arguments, QStringList{QStringLiteral("/other")}}},
         QStringLiteral("job"), tool, false},
        {"blank program falls to the arguments", {{program, QStringLiteral("  ")}, {arguments, QStringList{tool}}},
         QStringLiteral("job"), tool, false},
        {"program of the wrong type", {{program, QVariantList{tool}}, {arguments, QStringList{tool}}},
         QStringLiteral("job"), tool, false},
        {"arguments with a number", {{arguments, QVariantList{tool, 3}}}, QStringLiteral("job"), QString(), false},
        {"arguments empty", {{arguments, QVariantList{}}}, QStringLiteral("job"), QString(), false},
        {"arguments a text", {{arguments, tool}}, QStringLiteral("job"), QString(), false},
        {"label trimmed", {{label, QStringLiteral("\n com.x.y \t")}}, QStringLiteral("com.x.y"), QString(), false},
        {"blank label", {{label, QStringLiteral("  ")}}, QStringLiteral("job"), QString(), false},
        {"label a number", {{label, 42}}, QStringLiteral("job"), QString(), false},
        {"disabled", {{disabled, true}}, QStringLiteral("job"), QString(), true},
        {"disabled as text", {{disabled, QStringLiteral("true")}}, QStringLiteral("job"), QString(), false},
        {"disabled as number", {{disabled, 1}}, QStringLiteral("job"), QString(), false},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case: they all write job.plist, and exactly one item is expected.
        Jobs jobs;
        jobs.agent(QStringLiteral("job.plist"), xmlPlist(c.job));
        const std::vector<StartupItem> items = jobs.read();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].label, c.label);
        EXPECT_EQ(items[0].program, c.program);
        EXPECT_EQ(items[0].disabled, c.disabled);
    }
}

TEST(StartupReader, ProgramMissingOnlyForAbsentAbsolutePaths)
{
    Jobs jobs;
    jobs.tree.write(QStringLiteral("root/usr/local/bin/present"), "x");
    jobs.tree.folder(QStringLiteral("root/Applications/Kept.app"));
    // The last two depend on a search path or a working folder, so their absence can't be told and
    // isn't reported.
    const std::vector<std::pair<QString, bool>> programs = {
        {QStringLiteral("/usr/local/bin/present"), false},
        {QStringLiteral("/Applications/Kept.app"), false},  // a folder counts as existing
        {QStringLiteral("/Applications/Deleted.app/Contents/MacOS/Deleted"), true},
        {QStringLiteral("deleted-tool"), false},
        {QStringLiteral("./relative/tool"), false},
    };
    // job0 to job4 sort in the order of their index, which the comparison by position needs. With
    // more than ten entries this would break: job10 comes before job2.
    for (size_t i = 0; i < programs.size(); ++i)
        jobs.agent(QStringLiteral("job%1.plist").arg(i),
                   xmlPlist(QVariantMap{{QStringLiteral("Program"), programs[i].first}}));
    const std::vector<StartupItem> items = jobs.read();
    ASSERT_EQ(items.size(), programs.size());
    for (size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(programs[i].first.toStdString());
        EXPECT_EQ(items[i].program, programs[i].first);
        EXPECT_EQ(items[i].programMissing, programs[i].second);
    }
}

TEST(StartupReader, UnreadableEntriesStillListedByFileName)
{
    Jobs jobs;
    // This also creates the LaunchAgents folder, which mkfifo() needs to exist.
    jobs.tree.folder(QStringLiteral("root/Library/LaunchAgents/folder.plist"));
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here, so a reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(jobs.tree.path(QStringLiteral("root/Library/LaunchAgents/pipe.plist")).toLocal8Bit().constData(),
                       0644),
              0);
    jobs.agent(QStringLiteral("empty.plist"), QByteArray());
    // More than 2 MiB in all; the item is named after the file, not by the label at its end.
    jobs.agent(QStringLiteral("huge.plist"), QByteArray(2 * 1024 * 1024, ' ') + job(QStringLiteral("huge label")));
    jobs.agent(QStringLiteral("list.plist"), xmlPlist(QVariantList{job(QStringLiteral("in a list"))}));
    QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // 200000 open arrays would exhaust the stack of a parser that recurses once for each level.
    deep += QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000) + "</plist>";
    jobs.agent(QStringLiteral("nested.plist"), deep);
    const QByteArray binary = fixture(QStringLiteral("launchd/com.example.sync.binary.plist"));
    // A binary plist keeps the position of its offset table in its last 32 bytes, so cutting ten
    // bytes leaves it unreadable.
    jobs.agent(QStringLiteral("truncated.plist"), binary.left(binary.size() - 10));

    // The user's folder is missing: it contributes nothing.
    const std::vector<StartupItem> items = jobs.read();
    EXPECT_EQ(labels(items), (QStringList{QStringLiteral("empty"), QStringLiteral("folder"), QStringLiteral("huge"),
                                          QStringLiteral("list"), QStringLiteral("nested"), QStringLiteral("pipe"),
                                          QStringLiteral("truncated")}));
    for (const StartupItem& item : items) {
        EXPECT_TRUE(item.program.isEmpty());
        EXPECT_FALSE(item.disabled);
        EXPECT_EQ(item.scope, QStringLiteral("Tutti gli utenti"));
    }
}

TEST(StartupReader, NoFolderToListIsNotCheckedButOneEmptyFolderIsClear)
{
    Jobs jobs;
    // A system without launch-job folders (this one): nothing was read, so nothing is clear.
    EXPECT_EQ(readStartupItems(jobs.home(), jobs.root()), std::nullopt);
    EXPECT_EQ(readStartupItems(QString(), jobs.root()), std::nullopt);
    // A file where a folder should be is no folder either.
    jobs.tree.write(QStringLiteral("root/Library/LaunchDaemons"), "not a folder");
    EXPECT_EQ(readStartupItems(jobs.home(), jobs.root()), std::nullopt);

    // Any one folder that exists, even empty, is a reading: an empty list.
    jobs.tree.folder(QStringLiteral("home/Library/LaunchAgents"));
    // The plain file at LaunchDaemons is still there and doesn't spoil the reading of the other
    // folder.
    const std::optional<std::vector<StartupItem>> items = readStartupItems(jobs.home(), jobs.root());
    ASSERT_TRUE(items.has_value());
    EXPECT_TRUE(items->empty());
}
