/*
 * Checks the four rows that readLockItems returns, in fixed order: activation lock, Find My,
 * remote management, account. Most tests walk a table of cases, set up a new LockBench for each,
 * read once and compare one or more rows. The tables pin down how the sources combine, since a
 * lock reading, a preferences file, an nvram token or a trace in the home folder can each change a
 * row. The remaining tests cover the probes themselves: which ones run, in what order, with which
 * streams and timeout, and what happens when they answer with nothing useful.
 */
#include "LockBench.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace rodad;

namespace {

const QString kLockOn = QStringLiteral("activation_lock_enabled");
const QString kLockOff = QStringLiteral("activation_lock_disabled");

// Takes only the file name; the fixtures all sit in the locks folder.
QByteArray accounts(const char* name)
{
    return fixture(QStringLiteral("locks/") + QLatin1String(name));
}

struct ExpectedRow {
    QString title;
    QString value;
    RodadStatus status;
    QString detail;
    QString symbol;
};

// Uses EXPECT throughout, so one run reports every field that differs instead of stopping at the
// first. The caller's SCOPED_TRACE names the case.
void expectRow(const RodadItem& row, const ExpectedRow& expected)
{
    EXPECT_EQ(row.title, expected.title);
    EXPECT_EQ(row.value, expected.value);
    EXPECT_EQ(row.status, expected.status);
    EXPECT_EQ(row.detail, expected.detail);
    EXPECT_EQ(row.symbol, expected.symbol);
}

// The tests find rows by position, so these titles also prove that an index still points at the
// row it is meant to.
const QString kLockTitle = QStringLiteral("Blocco attivazione");
const QString kFindMyTitle = QStringLiteral("Dov'è (Trova il mio Mac)");
const QString kManagementTitle = QStringLiteral("Gestione remota (MDM)");
const QString kAccountTitle = QStringLiteral("Apple ID (utente attuale)");

} // namespace

// Covers the wording, status and symbol of each outcome, row by row. The texts are compared whole,
// so a change of wording in the reader has to be repeated here.
TEST(LockReader, EveryRowOutcomeHasItsOwnTexts)
{
    struct Case {
        const char* name;
        std::function<void(LockBench&)> setUp;
        // Index into the rows of one reading: 0 lock, 1 Find My, 2 management, 3 account. Only
        // this row is compared in full.
        size_t row;
        ExpectedRow expected;
    };
    const std::vector<Case> cases = {
        {"lock on", [](LockBench& b) { b.activationLock(kLockOn); }, 0,
         {kLockTitle, QStringLiteral("Attivo"), RodadStatus::problem,
          QStringLiteral("Il Mac è legato all'Apple ID del proprietario. Se lo inizializzi così, il nuovo proprietario "
                         "non potrà usarlo. Il proprietario deve disattivare Dov'è e uscire dall'Apple ID."),
          QStringLiteral("lock.fill")}},
        {"lock off", [](LockBench& b) { b.activationLock(kLockOff); }, 0,
         {kLockTitle, QStringLiteral("Disattivato"), RodadStatus::ok,
          QStringLiteral("Il Mac non è legato a un Apple ID: dopo l'inizializzazione il nuovo proprietario potrà "
                         "configurarlo."),
          QStringLiteral("lock.open")}},
        {"lock unknown", [](LockBench&) {}, 0,
         {kLockTitle, QStringLiteral("Non rilevato"), RodadStatus::unknown,
          QStringLiteral("Il blocco attivazione esiste solo sui Mac con chip Apple o con chip di sicurezza T2."),
          QStringLiteral("lock")}},
        {"find my on", [](LockBench& b) { b.preferences(accounts("accounts-findmy-on.plist")); }, 1,
         {kFindMyTitle, QStringLiteral("Attivo"), RodadStatus::problem,
          QStringLiteral("Va disattivato dal proprietario in Impostazioni di Sistema → nome dell'account → iCloud → "
                         "Dov'è prima della consegna."),
          QStringLiteral("location.fill")}},
        {"find my deduced from the lock",
         [](LockBench& b) {
             // Both inputs are needed: the accounts file has no Find My service entry, so the
             // state can only come from the lock, and the detail text says so. With the service
             // reported as on, the plain text of the previous Find My case would be expected
             // instead.
             b.activationLock(kLockOn);
             b.preferences(accounts("accounts-no-findmy-service.plist"));
         },
         1,
         {kFindMyTitle, QStringLiteral("Attivo"), RodadStatus::problem,
          QStringLiteral("Dedotto dal blocco attivazione, che funziona solo con Dov'è attivo. Va disattivato dal "
                         "proprietario in Impostazioni di Sistema → nome dell'account → iCloud → Dov'è."),
          QStringLiteral("location.fill")}},
        {"find my unknown", [](LockBench&) {}, 1,
         {kFindMyTitle, QStringLiteral("Non rilevato"), RodadStatus::unknown,
          QStringLiteral("macOS non ha reso disponibile questa informazione. Controlla in Impostazioni di Sistema → "
                         "nome dell'account → iCloud → Dov'è."),
          QStringLiteral("location")}},
        {"find my off", [](LockBench& b) { b.preferences(accounts("accounts-findmy-off.plist")); }, 1,
         {kFindMyTitle, QStringLiteral("Non attivo"), RodadStatus::ok, QString(), QStringLiteral("location.slash")}},
        {"managed",
         [](LockBench& b) { b.tools.answer(kEnrollment, {0, fixture(QStringLiteral("locks/profiles-status-dep.txt")), {}}); },
         2,
         {kManagementTitle, QStringLiteral("Gestito da un'organizzazione"), RodadStatus::problem,
          QStringLiteral("Il Mac è iscritto alla gestione di un'azienda o di una scuola. Deve rilasciarlo "
                         "l'organizzazione proprietaria (per esempio da Apple Business Manager) prima della vendita."),
          QStringLiteral("building.2.fill")}},
        {"not managed",
         [](LockBench& b) { b.tools.answer(kEnrollment, {0, fixture(QStringLiteral("locks/profiles-status-none.txt")), {}}); },
         2, {kManagementTitle, QStringLiteral("Non gestito"), RodadStatus::ok, QString(), QStringLiteral("building.2")}},
        {"management unknown", [](LockBench&) {}, 2,
         {kManagementTitle, QStringLiteral("Non rilevato"), RodadStatus::unknown, QString(), QStringLiteral("building.2")}},
        {"signed in", [](LockBench& b) { b.preferences(accounts("accounts-findmy-on.plist")); }, 3,
         {kAccountTitle, QStringLiteral("Collegato"), RodadStatus::warning,
          QStringLiteral("Prima della consegna il proprietario deve uscire dall'Apple ID in Impostazioni di Sistema. "
                         "Il report non riporta l'indirizzo dell'account."),
          QStringLiteral("person.crop.circle.fill")}},
        {"account unknown", [](LockBench&) {}, 3,
         {kAccountTitle, QStringLiteral("Non rilevato"), RodadStatus::unknown,
          QStringLiteral("Controlla in Impostazioni di Sistema: in alto a sinistra compare il nome dell'account se è "
                         "collegato."),
          QStringLiteral("person.crop.circle")}},
        {"no account while the lock is on",
         [](LockBench& b) {
             // The same empty accounts file gives a plain ok in the last case. The lock turns it
             // into a warning, because an Apple ID must still hold the Mac although this user has
             // none.
             b.activationLock(kLockOn);
             b.preferences(accounts("accounts-empty.plist"));
         },
         3,
         {kAccountTitle, QStringLiteral("Nessun account in questo utente"), RodadStatus::warning,
          QStringLiteral("Il blocco attivazione è attivo: l'Apple ID è collegato in un altro utente del Mac oppure il "
                         "Mac è ancora registrato nell'account di un precedente proprietario (si rimuove da ")
              + findMyRemovalAddress() + QStringLiteral(")."),
          QStringLiteral("person.crop.circle.badge.exclamationmark")}},
        {"no account", [](LockBench& b) { b.preferences(accounts("accounts-empty.plist")); }, 3,
         {kAccountTitle, QStringLiteral("Nessun account"), RodadStatus::ok, QString(), QStringLiteral("person.crop.circle")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case, so files and answers from one case cannot leak into the next.
        LockBench bench;
        c.setUp(bench);
        const std::vector<RodadItem> rows = bench.read();
        // ASSERT rather than EXPECT: the lines below index up to 3 and would read past the end of
        // a shorter result.
        ASSERT_EQ(rows.size(), 4u);
        // The order is checked in every case, not just for the row under test, because no outcome
        // may move, add or drop a row.
        EXPECT_EQ(rows[0].title, kLockTitle);
        EXPECT_EQ(rows[1].title, kFindMyTitle);
        EXPECT_EQ(rows[2].title, kManagementTitle);
        EXPECT_EQ(rows[3].title, kAccountTitle);
        expectRow(rows[c.row], c.expected);
    }
}

// Checks how several sources are weighed against each other for the Find My and account rows,
// where the previous test mostly sets one source at a time.
TEST(LockReader, FindMyAndAccountFollowTheDeductions)
{
    // Signs of a signed-in account outside the preferences. Each case leaves at most one of them,
    // so a changed account row can be traced to it.
    enum Trace { noTrace, accountsEntry, dotEntryOnly, cloudDocuments, identityToken };
    struct Case {
        const char* name;
        bool lockOn;
        const char* preferences;  // fixture, or nullptr for none readable
        // The nvram token, not the identity token, which is one of the traces.
        bool token;
        Trace trace;
        const char* findMy;
        bool deduced;  // Find My worded as deduced from the lock
        const char* account;
    };
    // For Find My, a service reported as off does not settle the matter: with the nvram token the
    // row is still "Attivo", and with the lock on it is "Attivo" and worded as deduced. For the
    // account, the nvram token counts only when no accounts list is readable: "nothing readable,
    // token" gives "Collegato", while "empty list, nvram token" gives "Nessun account". An empty
    // list is in turn overruled by a trace in the home folder or by the identity token.
    const std::vector<Case> cases = {
        {"lock on, no account", true, "accounts-empty.plist", false, noTrace, "Attivo", true, "Nessun account in questo utente"},
        {"service off", false, "accounts-findmy-off.plist", false, noTrace, "Non attivo", false, "Collegato"},
        {"service off, token", false, "accounts-findmy-off.plist", true, noTrace, "Attivo", false, "Collegato"},
        {"service off, lock on", true, "accounts-findmy-off.plist", false, noTrace, "Attivo", true, "Collegato"},
        {"no service", false, "accounts-no-findmy-service.plist", false, noTrace, "Non rilevato", false, "Collegato"},
        {"no service, token", false, "accounts-no-findmy-service.plist", true, noTrace, "Attivo", false, "Collegato"},
        {"no service, lock on", true, "accounts-no-findmy-service.plist", false, noTrace, "Attivo", true, "Collegato"},
        {"second account on", false, "accounts-two-accounts.plist", false, noTrace, "Attivo", false, "Collegato"},
        {"nothing readable", false, nullptr, false, noTrace, "Non rilevato", false, "Non rilevato"},
        {"nothing readable, token", false, nullptr, true, noTrace, "Attivo", false, "Collegato"},
        // The lock's deduction lights Find My but says nothing about this user's account.
        {"nothing readable, lock on", true, nullptr, false, noTrace, "Attivo", true, "Non rilevato"},
        {"nothing readable, accounts folder", false, nullptr, false, accountsEntry, "Non rilevato", false, "Collegato"},
        {"empty list, accounts folder", false, "accounts-empty.plist", false, accountsEntry, "Non rilevato", false, "Collegato"},
        {"empty list, hidden entry only", false, "accounts-empty.plist", false, dotEntryOnly, "Non rilevato", false, "Nessun account"},
        {"empty list, cloud documents", false, "accounts-empty.plist", false, cloudDocuments, "Non rilevato", false, "Collegato"},
        {"empty list, identity token", false, "accounts-empty.plist", false, identityToken, "Non rilevato", false, "Collegato"},
        {"empty list, nvram token", false, "accounts-empty.plist", true, noTrace, "Attivo", false, "Nessun account"},
        {"empty list, no lock reading", false, "accounts-empty.plist", false, noTrace, "Non rilevato", false, "Nessun account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockBench bench;
        // Without the lock the status key is left out altogether, not set to disabled. That is why
        // row 0 is expected to be "Non rilevato" further down, and why an empty accounts list
        // gives "Non rilevato" for Find My.
        if (c.lockOn)
            bench.activationLock(kLockOn);
        // With nullptr no file is written, which differs from a file holding an empty list: the
        // account row becomes "Non rilevato" instead of "Nessun account".
        if (c.preferences)
            bench.preferences(accounts(c.preferences));
        if (c.token)
            bench.nvramToken();
        switch (c.trace) {
        case accountsEntry:
            // Any visible entry in this folder is meant to count as an account; the content of the
            // file plays no part in the expectation.
            bench.home.write(QStringLiteral("Library/Application Support/iCloud/Accounts/12345678901"), "x");
            break;
        case dotEntryOnly:
            // Finder leaves this file in folders it has shown, so its presence must not pass for
            // an account.
            bench.home.write(QStringLiteral("Library/Application Support/iCloud/Accounts/.DS_Store"), "x");
            break;
        case cloudDocuments:
            // The folder alone is the trace here; it stays empty.
            bench.home.folder(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs"));
            break;
        case identityToken:
            bench.identity->token = true;
            break;
        case noTrace:
            break;
        }
        const std::vector<RodadItem> rows = bench.read();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[1].value, QString::fromUtf8(c.findMy));
        EXPECT_EQ(rows[3].value, QString::fromUtf8(c.account));
        EXPECT_EQ(rows[0].value, c.lockOn ? QStringLiteral("Attivo") : QStringLiteral("Non rilevato"));
        // A deduced state and a directly read one share the value "Attivo". Only the start of the
        // detail text tells them apart.
        EXPECT_EQ(rows[1].detail.startsWith(QLatin1String("Dedotto")), c.deduced);
    }
}

// Calls the probe directly, without a bench, to separate its reading of the output from the
// deductions built on it.
TEST(LockReader, NvramTokenCountsOnlyFromASuccessfulProbe)
{
    struct Case {
        const char* name;
        ToolAnswer nvram;
        bool expected;
    };
    const QByteArray withToken = fixture(QStringLiteral("locks/nvram-with-token.txt"));
    // The token comes after 10 MiB of filler and on a line of its own, so the case fails if the
    // output is truncated or only its beginning is searched.
    QByteArray hugeWithToken(10 * 1024 * 1024, 'a');
    hugeWithToken += "\nfmm-mobileme-token-FMM\t%00\n";
    // A token counts only with exit status 0 and on standard output. The cut-off case keeps the
    // text up to the first F of "FMM": a name such as fmm-mobileme-token-FMM would end as
    // fmm-mobileme-token-F, and a partial name must not match.
    const std::vector<Case> cases = {
        {"token", {0, withToken, {}}, true},
        {"no token", {0, fixture(QStringLiteral("locks/nvram-without-token.txt")), {}}, false},
        {"token but the probe failed", {1, withToken, {}}, false},
        {"token only on standard error", {0, {}, withToken}, false},
        {"cut off before the token ends", {0, withToken.left(withToken.indexOf("FMM") + 1), {}}, false},
        {"ten megabytes ending with the token", {0, hugeWithToken, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools;
        tools.answer(kNvram, c.nvram);
        EXPECT_EQ(hasFindMyNvramToken(tools.runner()), c.expected);
    }
    // The exit status is 0 here, so the rejection has to come from the bytes and not from a failed
    // probe.
    for (const BadOutput& bad : badOutputs()) {
        SCOPED_TRACE(bad.name);
        FakeTools tools;
        tools.answer(kNvram, {0, bad.bytes, {}});
        EXPECT_FALSE(hasFindMyNvramToken(tools.runner()));
    }
    // Two ways of having no tool: a runner with no answer prepared for the command, and a
    // default-constructed runner. Both must count as no token.
    EXPECT_FALSE(hasFindMyNvramToken(FakeTools().runner()));
    EXPECT_FALSE(hasFindMyNvramToken(CommandRunner()));
}

// The token can only turn Find My on, so asking for it is pointless once the preferences already
// say on. The recorded command lines show whether the probe ran, which the rows alone would not
// reveal.
TEST(LockReader, NvramIsAskedOnlyWhenThePreferencesDoNotSayOn)
{
    LockBench on;
    on.preferences(accounts("accounts-findmy-on.plist"));
    on.read();
    EXPECT_FALSE(on.tools.commandLines().contains(kNvram));

    // "Off" is not final, as the token may still overrule it, so here the probe has to run.
    LockBench off;
    off.preferences(accounts("accounts-findmy-off.plist"));
    off.read();
    EXPECT_TRUE(off.tools.commandLines().contains(kNvram));
}

// The management row depends on the text alone. Unlike the nvram probe, it accepts an answer on
// standard error or with a failing exit status.
TEST(LockReader, RemoteManagementFromTheEnrollmentStatus)
{
    struct Case {
        const char* name;
        ToolAnswer answer;
        const char* value;
    };
    // One Yes is enough for "Gestito", even from the DEP line alone. "Non gestito" needs a
    // complete answer: in the cut-off case DEP says No but the MDM line stops at "N", so the row
    // stays "Non rilevato" rather than promising an unmanaged Mac. The refusal carries neither
    // line and ends the same way.
    const std::vector<Case> cases = {
        {"enrolled via DEP", {0, fixture(QStringLiteral("locks/profiles-status-dep.txt")), {}}, "Gestito da un'organizzazione"},
        {"MDM only", {0, fixture(QStringLiteral("locks/profiles-status-mdm.txt")), {}}, "Gestito da un'organizzazione"},
        {"capitals ignored", {0, "MDM ENROLLMENT: YES\n", {}}, "Gestito da un'organizzazione"},
        {"DEP line alone", {0, "Enrolled via DEP: Yes\n", {}}, "Gestito da un'organizzazione"},
        {"not enrolled", {0, fixture(QStringLiteral("locks/profiles-status-none.txt")), {}}, "Non gestito"},
        {"answer on standard error", {0, {}, "Enrolled via DEP: No\nMDM enrollment: No\n"}, "Non gestito"},
        {"exit status ignored", {1, "Enrolled via DEP: No\nMDM enrollment: No\n", {}}, "Non gestito"},
        {"refused", {1, {}, "profiles: this command requires root privileges\n"}, "Non rilevato"},
        {"cut off", {0, "Enrolled via DEP: No\nMDM enrollment: N", {}}, "Non rilevato"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockBench bench;
        bench.tools.answer(kEnrollment, c.answer);
        EXPECT_EQ(bench.read()[2].value, QString::fromUtf8(c.value));
    }
    for (const BadOutput& bad : badOutputs()) {
        SCOPED_TRACE(bad.name);
        LockBench bench;
        bench.tools.answer(kEnrollment, {0, bad.bytes, {}});
        // Copied, because the vector returned by read() is gone once this statement ends.
        const RodadItem row = bench.read()[2];
        // Unusable output must never read as "Non gestito", which would be shown as ok.
        EXPECT_EQ(row.value, QStringLiteral("Non rilevato"));
        EXPECT_EQ(row.status, RodadStatus::unknown);
    }
}

// The status comes from a dictionary and may be of any type, so the row must tell a meaningful
// text from everything else.
TEST(LockReader, ActivationLockNeedsATextThatSaysSomething)
{
    struct Case {
        const char* name;
        // A QVariant, so that numbers, flags and containers can be passed as well as text.
        QVariant status;
        const char* value;
    };
    // The comparison ignores capitals and accepts blanks for underscores. Text with control or
    // direction characters is refused whole, even when the readable part would make sense: in the
    // NUL case the part before it says disabled and the part after it says enabled. A list or
    // dictionary is not searched for a text inside it.
    const std::vector<Case> cases = {
        {"enabled", QStringLiteral("activation_lock_enabled"), "Attivo"},
        {"capitals", QStringLiteral("Activation Lock ENABLED"), "Attivo"},
        {"disabled", QStringLiteral("activation_lock_disabled"), "Disattivato"},
        {"empty text", QStringLiteral(""), "Non rilevato"},
        {"blank text", QStringLiteral(" \n "), "Non rilevato"},
        {"escape sequence", QStringLiteral("activation_lock_disabled\x1b[0m"), "Non rilevato"},
        {"bidi override", QStringLiteral("\u202Eactivation_lock_disabled"), "Non rilevato"},
        {"NUL inside", QStringLiteral("activation_lock_disabled") + QChar(0) + QStringLiteral("enabled"), "Non rilevato"},
        {"number", QVariant(qint64(1)), "Non rilevato"},
        {"flag", QVariant(true), "Non rilevato"},
        {"list", QVariantList{QStringLiteral("activation_lock_enabled")}, "Non rilevato"},
        {"dictionary", QVariantMap{{QStringLiteral("status"), QStringLiteral("enabled")}}, "Non rilevato"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockBench bench;
        // Inserted by hand because activationLock() accepts only a QString.
        bench.hardware.insert(QStringLiteral("activation_lock_status"), c.status);
        const RodadItem row = bench.read()[0];
        EXPECT_EQ(row.value, QString::fromUtf8(c.value));
        // A value that could not be read must not carry an ok or problem status.
        if (row.value == QStringLiteral("Non rilevato")) {
            EXPECT_EQ(row.status, RodadStatus::unknown);
        }
    }
}

TEST(LockReader, WithoutAnyToolOrSourceEveryRowIsUnknown)
{
    // The ASSERT inside leaves only this lambda, so the checks after a failed call still run.
    auto expectAllUnknown = [](const std::vector<RodadItem>& rows) {
        ASSERT_EQ(rows.size(), 4u);
        for (const RodadItem& row : rows) {
            EXPECT_EQ(row.value, QStringLiteral("Non rilevato")) << row.title.toStdString();
            EXPECT_EQ(row.status, RodadStatus::unknown) << row.title.toStdString();
        }
    };
    LockBench bench;  // every tool missing: (-1, empty)
    expectAllUnknown(bench.read());
    // Pins the order too. With no preferences file the reader falls back to exporting the
    // defaults, then asks nvram and finally the enrollment status.
    EXPECT_EQ(bench.tools.commandLines(), (QStringList{kDefaultsExport, kNvram, kEnrollment}));

    // No runner, no defaults, no identity and no home: still four unknown rows, and
    // nothing read relative to the working folder.
    expectAllUnknown(readLockItems({}, SystemSources{}));
}

// The streams matter for the rows: nvram output is kept apart so that a token on standard error
// does not count, while the enrollment answer is merged so that either stream will do.
TEST(LockReader, ProbesRunWithTheirStreamsAndTimeouts)
{
    LockBench bench;
    bench.read();
    // Must hold before the calls are indexed below.
    ASSERT_EQ(bench.tools.calls().size(), 3u);
    const std::vector<ToolCall>& calls = bench.tools.calls();
    EXPECT_FALSE(calls[0].merged);  // defaults export
    EXPECT_FALSE(calls[1].merged);  // nvram
    EXPECT_TRUE(calls[2].merged);   // profiles status
    for (const ToolCall& call : calls)
        EXPECT_EQ(call.timeout, 30.0) << call.commandLine.toStdString();
}

TEST(LockReader, EachReadingGivesNewRowIdentifiers)
{
    LockBench bench;
    const std::vector<RodadItem> first = bench.read();
    const std::vector<RodadItem> second = bench.read();
    // A set drops duplicates, so its size shows whether an identifier was repeated within one
    // reading or across the two.
    std::set<QString> ids;
    // Pointers, so that the loop visits both readings without copying the vectors.
    for (const auto* rows : {&first, &second}) {
        for (const RodadItem& row : *rows) {
            EXPECT_FALSE(row.id.isNull());
            ids.insert(row.id.toString());
        }
    }
    // Two readings of four rows each; one repeated identifier would leave 7.
    EXPECT_EQ(ids.size(), 8u);
}

// The address is inserted into the detail text of the account row, so it has to be a complete
// https link. The host only needs to be present; its name is not fixed here.
TEST(LockReader, RemovalAddressIsAFindPage)
{
    const QUrl address(findMyRemovalAddress());
    EXPECT_TRUE(address.isValid());
    EXPECT_EQ(address.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(address.host().isEmpty());
    EXPECT_EQ(address.path(), QStringLiteral("/find"));
}
