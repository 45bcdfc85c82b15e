/*
 * Checks how the account and Find My states are read from three sources: the user-defaults suite,
 * the output of an export tool, and the preferences file. Small builders and fixtures supply
 * property lists, a LockBench puts them in place of the real sources, and readFindMyState turns
 * them into a reading that expectReading compares as words. The tests cover which source decides,
 * XML and binary forms, values of the wrong type, and damaged bytes. The last one goes on to the
 * finished rows and checks that they give away nothing about the account.
 */
#include "LockBench.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

QByteArray accounts(const char* name)
{
    return fixture(QStringLiteral("locks/") + QLatin1String(name));
}

// Throws instead of returning an empty map, so a broken fixture stops the test rather than passing
// for a suite without accounts.
QVariantMap parsed(const QByteArray& plist)
{
    const std::optional<QVariantMap> map = parsePropertyListDictionary(plist);
    if (!map)
        throw std::runtime_error("fixture is not a property-list dictionary");
    return *map;
}

// The switch has no default label, so a compiler can warn when a new state is left out; a value
// outside the cases reads as unknown.
const char* findMyText(FindMyState state)
{
    switch (state) {
    case FindMyState::on:
        return "on";
    case FindMyState::off:
        return "off";
    case FindMyState::unknown:
        break;
    }
    return "unknown";
}

const char* accountText(AccountState state)
{
    switch (state) {
    case AccountState::signedIn:
        return "signed in";
    case AccountState::none:
        return "none";
    case AccountState::unknown:
        break;
    }
    return "unknown";
}

// Compares the text and not the pointers, and a mismatch prints the words. Neither check stops the
// test, so both states are reported. The caller's trace says which case failed.
void expectReading(const FindMyReading& reading, const char* account, const char* findMy)
{
    EXPECT_STREQ(accountText(reading.account), account);
    EXPECT_STREQ(findMyText(reading.findMy), findMy);
}

// MobileMeAccounts with one account holding one service, each piece replaceable.
QByteArray accountsWith(const QByteArray& accountsValue)
{
    return plistDocument("<dict><key>Accounts</key>" + accountsValue + "</dict>");
}
QByteArray oneAccountWithServices(const QByteArray& servicesValue)
{
    return accountsWith("<array><dict><key>AccountID</key><string>mario.rossi@example.com</string>"
                        "<key>Services</key>" + servicesValue + "</dict></array>");
}
// Takes the name as a bare value but the Enabled entry as key and value together, so passing an
// empty string leaves the key out altogether, as the "enabled missing" case does.
QByteArray oneFindMyService(const QByteArray& nameValue, const QByteArray& enabledEntry)
{
    return oneAccountWithServices("<array><dict><key>Name</key>" + nameValue + enabledEntry + "</dict></array>");
}
QByteArray findMyEnabled(const QByteArray& enabledValue)
{
    return oneFindMyService("<string>FIND_MY_MAC</string>", "<key>Enabled</key>" + enabledValue);
}

} // namespace

// The sources in a case mostly hold opposite answers, so the reading itself shows which one
// decided. In "failing tool, then the file" the tool says off but exits with 1, and the file says
// on, so the expected answer is on. The toolRuns flag also checks that the tool is not started
// when the suite has already answered.
TEST(AccountSources, FirstReadableSourceDecides)
{
    struct Case {
        const char* name;
        std::optional<QVariantMap> suite;
        std::optional<ToolAnswer> exported;
        std::optional<QByteArray> file;
        const char* account;
        const char* findMy;
        bool toolRuns;
    };
    const QByteArray on = accounts("accounts-findmy-on.plist");
    const QByteArray off = accounts("accounts-findmy-off.plist");
    const QByteArray wrongType = accountsWith("<string>none</string>");
    // A wrongly typed Accounts value is treated differently by source: in the suite it passes the
    // question on to the tool, while in the tool's output or the file it ends the search with no
    // account. An empty list in the suite does count as an answer. A tool answer is passed over
    // when its exit code is not 0, its standard output is empty, or its top level is not a
    // dictionary.
    const std::vector<Case> cases = {
        {"suite first", parsed(on), ToolAnswer{0, off, {}}, off, "signed in", "on", false},
        {"suite with an empty list", parsed(accounts("accounts-empty.plist")), ToolAnswer{0, on, {}}, on, "none", "unknown",
         false},
        {"suite with a wrong list, then the tool", parsed(wrongType), ToolAnswer{0, off, {}}, on, "signed in", "off", true},
        {"tool when there is no suite", std::nullopt, ToolAnswer{0, off, {}}, on, "signed in", "off", true},
        {"tool in binary form", std::nullopt, ToolAnswer{0, binaryPlist(on), {}}, off, "signed in", "on", true},
        {"tool without accounts counts as read", std::nullopt, ToolAnswer{0, plistDocument("<dict/>"), {}}, on, "none",
         "unknown", true},
        {"tool with a wrong list counts as read", std::nullopt, ToolAnswer{0, wrongType, {}}, on, "none", "unknown", true},
        {"failing tool, then the file", std::nullopt, ToolAnswer{1, off, {}}, on, "signed in", "on", true},
        {"tool answering a list, then the file", std::nullopt, ToolAnswer{0, plistDocument("<array/>"), {}}, on,
         "signed in", "on", true},
        {"tool answer on standard error only", std::nullopt, ToolAnswer{0, {}, off}, on, "signed in", "on", true},
        {"missing tool, the file", std::nullopt, std::nullopt, off, "signed in", "off", true},
        {"file with a wrong list counts as read", std::nullopt, std::nullopt, wrongType, "none", "unknown", true},
        {"file holding a list", std::nullopt, std::nullopt, plistDocument("<array><dict/></array>"), "unknown", "unknown",
         true},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt, "unknown", "unknown", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case keeps the files, tool answers and recorded command lines of
        // one case out of the next.
        LockBench bench;
        bench.defaults = std::make_shared<FixedUserDefaults>(c.suite);
        // With no answer set, the bench stands for a Mac where the export tool is missing.
        if (c.exported)
            bench.tools.answer(kDefaultsExport, *c.exported);
        if (c.file)
            bench.preferences(*c.file);
        expectReading(readFindMyState(bench.sources()), c.account, c.findMy);
        EXPECT_EQ(bench.tools.commandLines().contains(kDefaultsExport), c.toolRuns);
    }
}

TEST(AccountSources, PreferencesFileInXmlAndBinaryForm)
{
    struct Case {
        const char* fixture;
        const char* account;
        const char* findMy;
    };
    const std::vector<Case> cases = {
        {"accounts-findmy-on.plist", "signed in", "on"},
        {"accounts-findmy-off.plist", "signed in", "off"},
        {"accounts-no-findmy-service.plist", "signed in", "unknown"},
        {"accounts-two-accounts.plist", "signed in", "on"},
        {"accounts-empty.plist", "none", "unknown"},
    };
    for (const Case& c : cases) {
        const QByteArray xml = accounts(c.fixture);
        // Both forms hold the same data and must give the same reading, so a difference points at
        // the parser and not at the account rules.
        for (const QByteArray& form : {xml, binaryPlist(xml)}) {
            SCOPED_TRACE(std::string(c.fixture) + (form == xml ? " xml" : " binary"));
            LockBench bench;  // the real user-defaults suite reading the home folder
            bench.preferences(form);
            expectReading(readFindMyState(bench.sources()), c.account, c.findMy);
        }
    }
}

TEST(AccountSources, WrongTypesFallBackWithoutGuessing)
{
    struct Case {
        const char* name;
        QByteArray plist;
        const char* account;
        const char* findMy;
    };
    // Builds 2000 arrays nested in one another, each properly closed. A shallow list of this kind
    // would read as "none", like the other wrong types, but here "unknown" is expected: the depth
    // makes the whole document unreadable.
    QByteArray deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<array>";
    for (int i = 0; i < 2000; ++i)
        deep += "</array>";
    // The two expected words tell three outcomes apart. Both "unknown" means no dictionary could
    // be read, "none" means it was read but held no usable account list, and "signed in" means
    // there is an account, whatever its services look like. One bad element spoils its whole list,
    // so a valid service next to a text element is not counted. For Enabled, 0.5 gives on, so the
    // number must not be cut down to an integer first, and the text "1" gives off because text is
    // never converted.
    const std::vector<Case> cases = {
        // A list that is not a list of dictionaries: the suite is skipped, the file counts with no accounts.
        {"accounts as text", accountsWith("<string>mario.rossi@example.com</string>"), "none", "unknown"},
        {"accounts as number", accountsWith("<integer>1</integer>"), "none", "unknown"},
        {"accounts as flag", accountsWith("<true/>"), "none", "unknown"},
        {"accounts as data", accountsWith("<data>AAEC</data>"), "none", "unknown"},
        {"accounts as date", accountsWith("<date>2024-03-01T10:00:00Z</date>"), "none", "unknown"},
        {"accounts as dictionary", accountsWith("<dict><key>a</key><dict/></dict>"), "none", "unknown"},
        {"account as text", accountsWith("<array><string>mario.rossi@example.com</string></array>"), "none", "unknown"},
        {"one account of two as text", accountsWith("<array><dict/><string>x</string></array>"), "none", "unknown"},
        // An account whose services cannot be read has none.
        {"account without services", accountsWith("<array><dict/></array>"), "signed in", "unknown"},
        {"services as text", oneAccountWithServices("<string>FIND_MY_MAC</string>"), "signed in", "unknown"},
        {"services as dictionary",
         oneAccountWithServices("<dict><key>Name</key><string>FIND_MY_MAC</string><key>Enabled</key><true/></dict>"),
         "signed in", "unknown"},
        {"services with a text element",
         oneAccountWithServices("<array><string>x</string><dict><key>Name</key><string>FIND_MY_MAC</string>"
                                "<key>Enabled</key><true/></dict></array>"),
         "signed in", "unknown"},
        {"name as number", oneFindMyService("<integer>1</integer>", "<key>Enabled</key><true/>"), "signed in", "unknown"},
        {"name as data", oneFindMyService("<data>RklORF9NWV9NQUM=</data>", "<key>Enabled</key><true/>"), "signed in",
         "unknown"},
        {"name as list", oneFindMyService("<array><string>FIND_MY_MAC</string></array>", "<key>Enabled</key><true/>"),
         "signed in", "unknown"},
        {"name in other capitals", oneFindMyService("<string>find_my_mac</string>", "<key>Enabled</key><true/>"),
         "signed in", "unknown"},
        // A counted service is on only when Enabled is a number that is not zero.
        {"enabled true", findMyEnabled("<true/>"), "signed in", "on"},
        {"enabled false", findMyEnabled("<false/>"), "signed in", "off"},
        {"enabled 1", findMyEnabled("<integer>1</integer>"), "signed in", "on"},
        {"enabled -1", findMyEnabled("<integer>-1</integer>"), "signed in", "on"},
        {"enabled 0.0", findMyEnabled("<real>0.0</real>"), "signed in", "off"},
        {"enabled 0.5", findMyEnabled("<real>0.5</real>"), "signed in", "on"},
        {"enabled as text", findMyEnabled("<string>1</string>"), "signed in", "off"},
        {"enabled as data", findMyEnabled("<data>AQ==</data>"), "signed in", "off"},
        {"enabled as date", findMyEnabled("<date>2024-03-01T10:00:00Z</date>"), "signed in", "off"},
        {"enabled as list", findMyEnabled("<array><true/></array>"), "signed in", "off"},
        {"enabled as dictionary", findMyEnabled("<dict><key>x</key><true/></dict>"), "signed in", "off"},
        {"enabled missing", oneFindMyService("<string>FIND_MY_MAC</string>", ""), "signed in", "off"},
        // Not a dictionary at the top, or not a property list at all: nothing read.
        {"top level list", plistDocument("<array><dict/></array>"), "unknown", "unknown"},
        {"top level text", plistDocument("<string>Accounts</string>"), "unknown", "unknown"},
        {"deep nesting", plistDocument("<dict><key>Accounts</key>" + deep + "</dict>"), "unknown", "unknown"},
        {"cut off", accounts("accounts-findmy-on.plist").left(700), "unknown", "unknown"},
        {"cut off binary", binaryPlist(accounts("accounts-findmy-on.plist")).left(300), "unknown", "unknown"},
    };
    for (const Case& c : cases) {
        for (const bool binary : {false, true}) {
            // Bytes that are not XML text, such as the binary list cut to 300 bytes, have no
            // second form to try.
            if (binary && !c.plist.startsWith("<?xml"))
                continue;
            // An XML document cut short cannot be parsed, so there is nothing to convert to
            // binary.
            if (binary && std::string_view(c.name).starts_with("cut off"))
                continue;
            SCOPED_TRACE(std::string(c.name) + (binary ? " binary" : " xml"));
            LockBench bench;
            bench.preferences(binary ? binaryPlist(c.plist) : c.plist);
            expectReading(readFindMyState(bench.sources()), c.account, c.findMy);
        }
    }
}

TEST(AccountSources, UnreadableOutputsAndFilesReadAsUnknown)
{
    // Each set of bad bytes is tried twice on separate benches: once as the tool's answer next to
    // a good file, where the file's "off" must come through, and once as the file itself, where
    // nothing is left to read.
    for (const BadOutput& bad : badOutputs()) {
        SCOPED_TRACE(bad.name);
        // A bad export answer falls through to the file, which is read.
        LockBench withFile;
        withFile.tools.answer(kDefaultsExport, {0, bad.bytes, {}});
        withFile.preferences(accounts("accounts-findmy-off.plist"));
        expectReading(readFindMyState(withFile.sources()), "signed in", "off");

        // The same bytes as the preferences file, with no export answer: nothing read.
        LockBench badFile;
        badFile.preferences(bad.bytes);
        expectReading(readFindMyState(badFile.sources()), "unknown", "unknown");
        // Follows the same failure through to the rows, which must say unknown and not present an
        // unreadable file as a good or bad result.
        const std::vector<RodadItem> rows = badFile.read();
        for (const RodadItem& row : rows)
            EXPECT_EQ(row.status, RodadStatus::unknown) << row.title.toStdString();
    }
    // The export is cut after 500 bytes and no preferences file is written, so no other source can
    // supply an answer. The part that did arrive must not be used.
    LockBench cutExport;
    cutExport.tools.answer(kDefaultsExport, {0, accounts("accounts-findmy-on.plist").left(500), {}});
    expectReading(readFindMyState(cutExport.sources()), "unknown", "unknown");

}

TEST(AccountSources, RowsNeverCarryTheAccountAddressOrName)
{
    for (const char* name : {"accounts-findmy-on.plist", "accounts-findmy-off.plist", "accounts-two-accounts.plist",
                             "accounts-no-findmy-service.plist"}) {
        // Each fixture is read with and without an activation lock answer, since the wording must
        // stay free of account details in both situations.
        for (const bool lockOn : {false, true}) {
            SCOPED_TRACE(name);
            LockBench bench;
            bench.preferences(accounts(name));
            if (lockOn)
                bench.activationLock(QStringLiteral("activation_lock_enabled"));
            for (const RodadItem& row : bench.read()) {
                // Looks through the four text fields of a row. The at sign catches any address,
                // not just the one in the fixture, and the name is matched without regard to
                // capitals.
                for (const QString& text : {row.title, row.value, row.detail, row.symbol}) {
                    EXPECT_FALSE(text.contains(QLatin1String("rossi"), Qt::CaseInsensitive)) << text.toStdString();
                    EXPECT_FALSE(text.contains(QLatin1String("@"))) << text.toStdString();
                    EXPECT_FALSE(text.contains(QLatin1String("12345678901"))) << text.toStdString();
                }
            }
        }
    }
}
