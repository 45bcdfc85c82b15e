/*
 * Checks how readSecurityItems turns the output of six macOS command-line tools into seven rows,
 * the first of which shows the version text it is given. FakeTools stands in for the system: a
 * test registers an answer for an exact command line, passes the runner to the reader and compares
 * value, status, detail and symbol of the resulting row. Tables of cases cover normal, cut-off,
 * blank and misplaced output for each tool. Further tests fix the row order, the order and
 * settings of the calls, and the fallback of each row when the output cannot be read.
 */
#include "FakeTools.h"
#include "support/TempTree.h"

#include "engine/SecurityReader.h"

#include <gtest/gtest.h>

#include <set>

using namespace rodad;

namespace {

// These strings must match the reader's program path and arguments exactly, since answers are
// looked up by command line. ToolsRunInOrderWithTheirStreamsAndTimeouts compares the same strings
// with the calls made.
const QString kFdesetup = QStringLiteral("/usr/bin/fdesetup status");
const QString kCsrutil = QStringLiteral("/usr/bin/csrutil status");
const QString kSpctl = QStringLiteral("/usr/sbin/spctl --status");
const QString kFirewall = QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw --getglobalstate");
const QString kAutoLogin =
    QStringLiteral("/usr/bin/defaults read /Library/Preferences/com.apple.loginwindow autoLoginUser");
const QString kProfilesList = QStringLiteral("/usr/bin/profiles list");

// A successful run: exit code 0, the fixture's text on standard output and nothing on standard
// error.
ToolAnswer says(const char* fixtureName)
{
    return {0, fixture(QStringLiteral("security/") + QLatin1String(fixtureName)), {}};
}

// The parts of a row that depend on a tool's answer. The title is fixed for each position and is
// checked once, in SevenRowsInOrderAndUnknownWithoutTools.
struct ExpectedRow {
    QString value;
    RodadStatus status;
    QString detail;
    QString symbol;
};

const QString kFileVaultOffDetail =
    QStringLiteral("Il disco non è cifrato. È consigliato a chi usa il Mac; per la vendita non è un problema.");
const QString kSipDetail = QStringLiteral(
    "La protezione (SIP) è stata cambiata. Si riattiva dalla modalità di recupero con il comando csrutil enable.");
const QString kGatekeeperOffDetail =
    QStringLiteral("Le app scaricate si aprono senza il controllo di macOS. Può essere una scelta di chi usa il Mac; "
                   "prima di consegnarlo a un nuovo proprietario conviene riattivarlo.");
const QString kProfilesDetail = QStringLiteral(
    "Controlla in Impostazioni di Sistema → Generali → Gestione dispositivi e rimuovi quelli che non servono.");

// Rows that more than one test expects. The unknown ones are what a missing tool gives, and they
// carry no detail text.
const ExpectedRow kFileVaultUnknown{QStringLiteral("Non rilevato"), RodadStatus::unknown, {}, QStringLiteral("lock.shield")};
const ExpectedRow kFileVaultInProgress{QStringLiteral("In corso"), RodadStatus::info, {}, QStringLiteral("lock.shield")};
const ExpectedRow kSipUnknown{QStringLiteral("Non rilevata"), RodadStatus::unknown, {}, QStringLiteral("shield")};
const ExpectedRow kGatekeeperUnknown{QStringLiteral("Non rilevato"), RodadStatus::unknown, {}, QStringLiteral("hand.raised")};
const ExpectedRow kFirewallUnknown{QStringLiteral("Non rilevato"), RodadStatus::unknown, {}, QStringLiteral("flame")};
// Automatic login has no unknown row: a missing tool, a failed read and a blank answer all give
// this one.
const ExpectedRow kAutoLoginOff{QStringLiteral("Disattivato"), RodadStatus::ok, {}, QStringLiteral("person.badge.key")};
const ExpectedRow kAutoLoginOn{QStringLiteral("Attivo"), RodadStatus::warning,
                               QStringLiteral("Il Mac si apre senza chiedere la password."),
                               QStringLiteral("person.badge.key")};
const ExpectedRow kProfilesUnknown{QStringLiteral("Non rilevati"), RodadStatus::unknown, {},
                                   QStringLiteral("doc.badge.gearshape")};

void expectRow(const RodadItem& row, const ExpectedRow& expected)
{
    EXPECT_EQ(row.value, expected.value);
    EXPECT_EQ(row.status, expected.status);
    EXPECT_EQ(row.detail, expected.detail);
    EXPECT_EQ(row.symbol, expected.symbol);
}

struct Case {
    const char* name;
    // Index into the seven rows: 0 is the version, then 1 FileVault, 2 integrity protection, 3
    // Gatekeeper, 4 firewall, 5 automatic login and 6 profiles.
    size_t row;
    QString commandLine;
    ToolAnswer answer;
    ExpectedRow expected;
};

void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set of tools for each case, so no answer carries over. The tools that the case
        // does not name count as missing, and just the row under test is compared.
        FakeTools tools;
        tools.answer(c.commandLine, c.answer);
        const std::vector<RodadItem> rows = readSecurityItems(QStringLiteral("14.4.1 (23E224)"), tools.runner());
        // Guards the indexing below. A wrong size ends the whole table, not just this case.
        ASSERT_EQ(rows.size(), 7u);
        expectRow(rows[c.row], c.expected);
    }
}

} // namespace

TEST(SecurityReader, SevenRowsInOrderAndUnknownWithoutTools)
{
    const QStringList titles = {QStringLiteral("Versione di macOS"),
                                QStringLiteral("FileVault"),
                                QStringLiteral("Protezione dell'integrità di sistema"),
                                QStringLiteral("Gatekeeper"),
                                QStringLiteral("Firewall"),
                                QStringLiteral("Login automatico"),
                                QStringLiteral("Profili di configurazione")};
    const std::vector<ExpectedRow> missing = {
        {QStringLiteral("14.4.1 (23E224)"), RodadStatus::info, {}, QStringLiteral("apple.logo")},
        kFileVaultUnknown, kSipUnknown, kGatekeeperUnknown, kFirewallUnknown, kAutoLoginOff, kProfilesUnknown};
    FakeTools tools;  // every tool missing: (-1, empty)
    // An empty runner must give the same rows as a runner whose tools are all missing.
    for (const CommandRunner& run : {tools.runner(), CommandRunner()}) {
        const std::vector<RodadItem> rows = readSecurityItems(QStringLiteral("14.4.1 (23E224)"), run);
        ASSERT_EQ(rows.size(), 7u);
        std::set<QString> ids;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(titles.at(static_cast<qsizetype>(i)).toStdString());
            EXPECT_EQ(rows[i].title, titles.at(static_cast<qsizetype>(i)));
            expectRow(rows[i], missing[i]);
            ids.insert(rows[i].id.toString());
        }
        // A set drops duplicates, so 7 entries mean that each row has its own id.
        EXPECT_EQ(ids.size(), 7u);
    }
}

TEST(SecurityReader, ToolsRunInOrderWithTheirStreamsAndTimeouts)
{
    FakeTools tools;
    readSecurityItems(QString(), tools.runner());
    EXPECT_EQ(tools.commandLines(), (QStringList{kFdesetup, kCsrutil, kSpctl, kFirewall, kAutoLogin, kProfilesList}));
    for (const ToolCall& call : tools.calls()) {
        // Automatic login is the one call that keeps standard error apart. For the others the
        // streams are merged, which is why their tables include answers that arrive on standard
        // error.
        EXPECT_EQ(call.merged, call.commandLine != kAutoLogin) << call.commandLine.toStdString();
        EXPECT_EQ(call.timeout, 30.0) << call.commandLine.toStdString();
    }
}

TEST(SecurityReader, VersionRowShowsTheTextAsFound)
{
    // The reader must not parse or tidy this text: a prefix, a lone dash and another system's name
    // all come back unchanged, with the same status and symbol.
    for (const QString& version : {QStringLiteral("macOS 14.4.1 (23E224)"), QStringLiteral("\u2014"),
                                   QStringLiteral("Debian GNU/Linux 12 (bookworm)")}) {
        // front() refers into a temporary vector, so the row is copied before that vector goes
        // away.
        const RodadItem row = readSecurityItems(version, FakeTools().runner()).front();
        expectRow(row, {version, RodadStatus::info, {}, QStringLiteral("apple.logo")});
    }
}

// The two phrases for on and off are matched without regard to case, and an exit code of 1 does
// not stop "FileVault is Off." from counting. Other text that is not blank reads as in progress,
// so the cut-off "FileVault is O" does too. Silence or bare whitespace is unknown.
TEST(SecurityReader, FileVaultOutcomes)
{
    runCases({
        {"on", 1, kFdesetup, says("fdesetup-on.txt"),
         {QStringLiteral("Attivo"), RodadStatus::ok, QStringLiteral("Il disco è cifrato."), QStringLiteral("lock.shield")}},
        {"on in capitals", 1, kFdesetup, {0, "FILEVAULT IS ON.\n", {}},
         {QStringLiteral("Attivo"), RodadStatus::ok, QStringLiteral("Il disco è cifrato."), QStringLiteral("lock.shield")}},
        {"off", 1, kFdesetup, says("fdesetup-off.txt"),
         {QStringLiteral("Disattivato"), RodadStatus::info, kFileVaultOffDetail, QStringLiteral("lock.shield")}},
        {"off on standard error", 1, kFdesetup, {1, {}, "FileVault is Off.\n"},
         {QStringLiteral("Disattivato"), RodadStatus::info, kFileVaultOffDetail, QStringLiteral("lock.shield")}},
        {"progress", 1, kFdesetup, says("fdesetup-decrypting.txt"), kFileVaultInProgress},
        {"cut off", 1, kFdesetup, {0, "FileVault is O", {}}, kFileVaultInProgress},
        {"silent", 1, kFdesetup, {0, {}, {}}, kFileVaultUnknown},
        {"blank", 1, kFdesetup, {0, " \n\n", {}}, kFileVaultUnknown},
    });
}

TEST(SecurityReader, IntegrityProtectionOutcomes)
{
    // Disabled and custom configurations share one row: both are a warning with the same advice,
    // since either way the protection is not in its normal state.
    const ExpectedRow changed{QStringLiteral("Disattivata o modificata"), RodadStatus::warning, kSipDetail,
                              QStringLiteral("exclamationmark.shield")};
    // The whole word is needed: "enab" gives unknown rather than a guess. Unlike FileVault, an
    // unrelated message is also unknown, not a state of its own.
    runCases({
        {"enabled", 2, kCsrutil, says("csrutil-enabled.txt"),
         {QStringLiteral("Attiva"), RodadStatus::ok, {}, QStringLiteral("checkmark.shield")}},
        {"disabled", 2, kCsrutil, says("csrutil-disabled.txt"), changed},
        {"custom configuration", 2, kCsrutil, says("csrutil-custom.txt"), changed},
        {"disabled on standard error", 2, kCsrutil, {0, {}, "System Integrity Protection status: disabled.\n"}, changed},
        {"cut off", 2, kCsrutil, {0, "System Integrity Protection status: enab", {}}, kSipUnknown},
        {"silent", 2, kCsrutil, {0, {}, {}}, kSipUnknown},
        {"other message", 2, kCsrutil, {1, "csrutil: failed to read the configuration\n", {}}, kSipUnknown},
    });
}

// Switched off is info here, where integrity protection gives a warning, and the symbol changes to
// the slashed hand. A cut-off "assessments ena" stays unknown.
TEST(SecurityReader, GatekeeperOutcomes)
{
    runCases({
        {"enabled", 3, kSpctl, says("spctl-enabled.txt"),
         {QStringLiteral("Attivo"), RodadStatus::ok, QStringLiteral("macOS controlla le app scaricate prima di aprirle."),
          QStringLiteral("hand.raised")}},
        {"disabled", 3, kSpctl, says("spctl-disabled.txt"),
         {QStringLiteral("Disattivato"), RodadStatus::info, kGatekeeperOffDetail, QStringLiteral("hand.raised.slash")}},
        {"disabled on standard error", 3, kSpctl, {0, {}, "assessments disabled\n"},
         {QStringLiteral("Disattivato"), RodadStatus::info, kGatekeeperOffDetail, QStringLiteral("hand.raised.slash")}},
        {"cut off", 3, kSpctl, {0, "assessments ena", {}}, kGatekeeperUnknown},
        {"silent", 3, kSpctl, {0, {}, {}}, kGatekeeperUnknown},
    });
}

// The word for enabled takes precedence. "Firewall is enabled; stealth mode disabled" holds both
// words and must read as on, so looking for disabled first would break that case.
TEST(SecurityReader, FirewallOutcomes)
{
    const ExpectedRow on{QStringLiteral("Attivo"), RodadStatus::ok, {}, QStringLiteral("flame")};
    runCases({
        {"enabled", 4, kFirewall, says("socketfilterfw-enabled.txt"), on},
        {"disabled", 4, kFirewall, says("socketfilterfw-disabled.txt"),
         {QStringLiteral("Disattivato"), RodadStatus::info, QStringLiteral("È l'impostazione predefinita di macOS."),
          QStringLiteral("flame")}},
        {"both words read as enabled", 4, kFirewall, {0, "Firewall is enabled; stealth mode disabled\n", {}}, on},
        {"enabled on standard error", 4, kFirewall, {0, {}, "Firewall is enabled. (State = 1)\n"}, on},
        {"cut off", 4, kFirewall, {0, "Firewall is ena", {}}, kFirewallUnknown},
        {"silent", 4, kFirewall, {0, {}, {}}, kFirewallUnknown},
    });
}

// The row turns on when the tool succeeds and prints something other than whitespace on standard
// output. Text that comes with exit code 1, or on standard error alone, leaves it off.
TEST(SecurityReader, AutomaticLoginOutcomes)
{
    runCases({
        {"user set", 5, kAutoLogin, says("defaults-autologin-set.txt"), kAutoLoginOn},
        {"preference absent", 5, kAutoLogin, {1, {}, fixture(QStringLiteral("security/defaults-autologin-missing.txt"))},
         kAutoLoginOff},
        // Standard error is discarded: a message there is not a user name.
        {"message on standard error only", 5, kAutoLogin, {0, {}, "mario\n"}, kAutoLoginOff},
        {"failing tool that printed", 5, kAutoLogin, {1, "mario\n", {}}, kAutoLoginOff},
        {"empty answer", 5, kAutoLogin, {0, {}, {}}, kAutoLoginOff},
        {"blank answer", 5, kAutoLogin, {0, "  \n", {}}, kAutoLoginOff},
    });
    // A separate check that the account name stays out of the row: it may say that automatic login
    // is on, but not for whom.
    FakeTools tools;
    tools.answer(kAutoLogin, says("defaults-autologin-set.txt"));
    const RodadItem row = readSecurityItems(QString(), tools.runner())[5];
    EXPECT_FALSE(row.value.contains(QLatin1String("mario")) || row.detail.contains(QLatin1String("mario")));
}

// The count follows the profileIdentifier entries in the output, in whatever capitals they appear.
// With none of them, the row says there are no profiles just when the tool's own phrase says so;
// otherwise it is unknown.
TEST(SecurityReader, ConfigurationProfileOutcomes)
{
    const ExpectedRow none{QStringLiteral("Nessuno"), RodadStatus::ok, {}, QStringLiteral("doc.badge.gearshape")};
    // Shared by several cases, two of which cut it short. Ending before the first profileUUID
    // keeps one complete identifier and counts 1. Ending before the first "Identifier" leaves a
    // bare "profile", which counts as nothing and must not be taken for an empty list.
    const QByteArray three = fixture(QStringLiteral("security/profiles-list-three.txt"));
    // The phrase for no profiles is decisive: the case that puts a stale identifier after it still
    // expects none, not 1.
    runCases({
        {"none", 6, kProfilesList, says("profiles-list-none.txt"), none},
        {"three in mixed capitals", 6, kProfilesList, {0, three, {}},
         {QStringLiteral("3 installati"), RodadStatus::warning, kProfilesDetail, QStringLiteral("doc.badge.gearshape")}},
        {"one", 6, kProfilesList, {0, "_computerlevel[1] attribute: profileIdentifier: com.example.wifi\n", {}},
         {QStringLiteral("1 installati"), RodadStatus::warning, kProfilesDetail, QStringLiteral("doc.badge.gearshape")}},
        {"list on standard error", 6, kProfilesList, {0, {}, three},
         {QStringLiteral("3 installati"), RodadStatus::warning, kProfilesDetail, QStringLiteral("doc.badge.gearshape")}},
        {"cut off after the first profile", 6, kProfilesList, {0, three.left(three.indexOf("profileUUID")), {}},
         {QStringLiteral("1 installati"), RodadStatus::warning, kProfilesDetail, QStringLiteral("doc.badge.gearshape")}},
        {"cut off inside the first identifier", 6, kProfilesList, {0, three.left(three.indexOf("Identifier")), {}},
         kProfilesUnknown},
        {"no-profiles phrase wins", 6, kProfilesList,
         {0, "There are no configuration profiles installed\nprofileIdentifier: stale\n", {}}, none},
        {"other message", 6, kProfilesList, {1, "profiles: an error occurred\n", {}}, kProfilesUnknown},
        {"silent", 6, kProfilesList, {0, {}, {}}, kProfilesUnknown},
    });
}

// Gives the same unreadable bytes to every tool. Five rows fall back to a fixed result, while
// FileVault depends on whether the bytes are blank.
TEST(SecurityReader, UnreadableOutputsKeepEachRowsFallback)
{
    for (const BadOutput& bad : badOutputs()) {
        SCOPED_TRACE(bad.name);
        // Whitespace counts as empty, in line with the blank case in FileVaultOutcomes.
        const bool empty = bad.bytes.trimmed().isEmpty();
        FakeTools tools;
        for (const QString& line : {kFdesetup, kCsrutil, kSpctl, kFirewall, kProfilesList})
            tools.answer(line, {0, bad.bytes, {}});
        // Exit code 1 matters here: after a success, bytes that are not blank could pass for a
        // user name and turn the row on.
        tools.answer(kAutoLogin, {1, bad.bytes, {}});
        const std::vector<RodadItem> rows = readSecurityItems(QStringLiteral("14.4.1"), tools.runner());
        ASSERT_EQ(rows.size(), 7u);
        // Anything FileVault prints besides its two phrases is a progress report.
        expectRow(rows[1], empty ? kFileVaultUnknown : kFileVaultInProgress);
        expectRow(rows[2], kSipUnknown);
        expectRow(rows[3], kGatekeeperUnknown);
        expectRow(rows[4], kFirewallUnknown);
        // Off rather than unknown, because a failed read of this preference is also what a Mac
        // without automatic login gives.
        expectRow(rows[5], kAutoLoginOff);
        expectRow(rows[6], kProfilesUnknown);
    }
}
