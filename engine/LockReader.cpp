/*
 * Finds out what still ties a Mac to its owner or to an organisation, and words it as Italian
 * report rows. readLockItems first collects every reading: activation lock from the hardware map,
 * account and Find My from the preferences, the NVRAM token and the enrollment status from
 * command-line tools. Only then do the row builders run; they read no source themselves. They do
 * not work in isolation, though: an active lock also makes the Find My row active and changes what
 * the account row says when no account is found. Failed probes stay "unknown" along the whole
 * path, so that they are not shown as good news.
 */
#include "engine/LockReader.h"

#include "engine/Readings.h"
#include "platform/CloudIdentity.h"
#include "platform/FileText.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace rodad {

namespace {

// Three values rather than a bool, because off becomes a green row while unknown must not.
enum class Reading { on, off, unknown };

const QString kAccountsDomain = QStringLiteral("MobileMeAccounts");

// Without a runner the probes get a default result to examine, so they need no check of their own.
CommandResult runTool(const CommandRunner& run, const QString& path, const QStringList& arguments, bool merge)
{
    if (!run)
        return {};
    return run(path, arguments, merge, kToolTimeout);
}

// A path inside the home folder; empty without a home, so nothing is ever read relative
// to the working folder.
QString inHome(const QString& home, const QString& relative)
{
    return home.isEmpty() ? QString() : QDir(home).filePath(relative);
}

// All or nothing: one element that is not a dictionary rejects the whole list. An empty list
// passes, which lets callers tell "no accounts" from "no usable list".
std::optional<QVariantList> listOfDictionaries(const QVariant& value)
{
    const std::optional<QVariantList> list = listValue(value);
    if (!list)
        return std::nullopt;
    for (const QVariant& element : *list) {
        if (!dictionaryValue(element))
            return std::nullopt;
    }
    return list;
}

// A number's truth value: a flag as it is, any other number when it is not zero.
bool numberIsTrue(const QVariant& value)
{
    if (const std::optional<bool> flag = flagValue(value))
        return *flag;
    if (!isNumber(value))
        return false;
    // Fractions are compared as doubles, since 0.25 converted to an integer would be 0 and read as
    // false.
    if (value.typeId() == QMetaType::Double)
        return value.toDouble() != 0.0;
    return value.toLongLong() != 0;
}

// All that is kept of the account preferences: whether there is an account and what
// its Find My services say. Addresses and names are never copied out of the parse.
struct AccountSummary {
    bool hasAccount = false;
    // Stays unknown when no account lists the Find My service, even if hasAccount is true.
    FindMyState findMy = FindMyState::unknown;
};

// Looks through the services of all accounts together, and one enabled entry is enough. Two
// accounts with Enabled 0 and 1 give on; a single one with 0 gives off; no FIND_MY_MAC entry at
// all gives unknown.
AccountSummary summarise(const QVariantList& accounts)
{
    AccountSummary summary;
    summary.hasAccount = !accounts.isEmpty();
    bool counted = false;
    bool enabled = false;
    for (const QVariant& account : accounts) {
        // An account whose services are missing or malformed is skipped here, but it has already
        // counted as an account.
        const QVariantList services =
            listOfDictionaries(account.toMap().value(QStringLiteral("Services"))).value_or(QVariantList{});
        for (const QVariant& service : services) {
            const QVariantMap fields = service.toMap();
            if (textValue(fields.value(QStringLiteral("Name"))) != QStringLiteral("FIND_MY_MAC"))
                continue;
            // Kept apart from enabled: without it, a service that was never found would look the
            // same as one switched off.
            counted = true;
            enabled = enabled || numberIsTrue(fields.value(QStringLiteral("Enabled")));
        }
    }
    if (counted)
        summary.findMy = enabled ? FindMyState::on : FindMyState::off;
    return summary;
}

// The suite counts only when its account list is a list of dictionaries.
std::optional<AccountSummary> accountsFromSuite(const UserDefaults* defaults)
{
    if (!defaults)
        return std::nullopt;
    const std::optional<QVariantMap> suite = defaults->suite(kAccountsDomain);
    if (!suite)
        return std::nullopt;
    const std::optional<QVariantList> accounts = listOfDictionaries(suite->value(QStringLiteral("Accounts")));
    // A malformed list sends the caller on to the next source, while an empty one is a valid
    // answer and ends the search with no account.
    if (!accounts)
        return std::nullopt;
    return summarise(*accounts);
}

// The tool and the file count as soon as they give a dictionary; an unusable account
// list then means no accounts.
AccountSummary summariseDictionary(const QVariantMap& preferences)
{
    // Because this always yields a summary, a dictionary from the tool ends the search even
    // without an account list, and the file is then not read.
    return summarise(listOfDictionaries(preferences.value(QStringLiteral("Accounts"))).value_or(QVariantList{}));
}

std::optional<AccountSummary> accountsFromDefaultsTool(const CommandRunner& run)
{
    // The final "-" makes the tool write the property list to standard output, where it can be
    // parsed, instead of to a file.
    const std::optional<QVariantMap> exported = runPlistCommand(
        run, QStringLiteral("/usr/bin/defaults"), {QStringLiteral("export"), kAccountsDomain, QStringLiteral("-")});
    if (!exported)
        return std::nullopt;
    return summariseDictionary(*exported);
}

// The last source. No home folder, an unreadable file and data that is not a dictionary all give
// none, which leaves the account state to the iCloud traces.
std::optional<AccountSummary> accountsFromFile(const QString& home)
{
    const QString path = inHome(home, QStringLiteral("Library/Preferences/MobileMeAccounts.plist"));
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> data = readSmallFile(path);
    if (!data)
        return std::nullopt;
    const std::optional<QVariantMap> preferences = parsePropertyListDictionary(*data);
    if (!preferences)
        return std::nullopt;
    return summariseDictionary(*preferences);
}

Reading activationLock(const QVariantMap& hardware)
{
    const std::optional<QString> status = readingText(hardware.value(QStringLiteral("activation_lock_status")));
    // A blank or garbled answer is no answer: it must not read as a Mac without the lock.
    if (!status)
        return Reading::unknown;
    // "disabled" does not contain "enabled", so a plain substring test separates the two. Any
    // other readable text counts as off.
    return status->toLower().contains(QLatin1String("enabled")) ? Reading::on : Reading::off;
}

// Judged by the text alone, not by the exit status. Output with neither phrase, such as an empty
// one, gives unknown.
Reading remoteManagement(const CommandRunner& run)
{
    const QString output = runTool(run, QStringLiteral("/usr/bin/profiles"),
                                   {QStringLiteral("status"), QStringLiteral("-type"), QStringLiteral("enrollment")},
                                   true)
                               .output()
                               .toLower();
    // The positive answers are tested first, and either is enough: a Mac that reports DEP yes but
    // MDM enrollment no is still assigned to an organisation and must read as managed.
    if (output.contains(QLatin1String("enrolled via dep: yes")) || output.contains(QLatin1String("mdm enrollment: yes")))
        return Reading::on;
    if (output.contains(QLatin1String("mdm enrollment: no")))
        return Reading::off;
    return Reading::unknown;
}

RodadItem activationLockRow(Reading lock)
{
    const QString title = QStringLiteral("Blocco attivazione");
    switch (lock) {
    case Reading::on:
        return {.title = title,
                .value = QStringLiteral("Attivo"),
                .status = RodadStatus::problem,
                .detail = QStringLiteral("Il Mac è legato all'Apple ID del proprietario. Se lo inizializzi così, il "
                                         "nuovo proprietario non potrà usarlo. Il proprietario deve disattivare Dov'è "
                                         "e uscire dall'Apple ID."),
                .symbol = QStringLiteral("lock.fill")};
    case Reading::off:
        return {.title = title,
                .value = QStringLiteral("Disattivato"),
                .status = RodadStatus::ok,
                .detail = QStringLiteral("Il Mac non è legato a un Apple ID: dopo l'inizializzazione il nuovo "
                                         "proprietario potrà configurarlo."),
                .symbol = QStringLiteral("lock.open")};
    // Leaves the switch for the neutral row below. With no default case, the compiler can point
    // out an enumerator added later and not handled.
    case Reading::unknown:
        break;
    }
    return {.title = title,
            .value = QStringLiteral("Non rilevato"),
            .status = RodadStatus::unknown,
            .detail = QStringLiteral("Il blocco attivazione esiste solo sui Mac con chip Apple o con chip di "
                                     "sicurezza T2."),
            .symbol = QStringLiteral("lock")};
}

// The order of the tests is the order of the evidence: a direct sign of Find My first, then the
// deduction from the lock, then a missing reading. findMyOn includes the NVRAM token, while read
// is what the preferences alone said.
RodadItem findMyRow(bool findMyOn, Reading lock, FindMyState read)
{
    const QString title = QStringLiteral("Dov'è (Trova il mio Mac)");
    if (findMyOn) {
        return {.title = title,
                .value = QStringLiteral("Attivo"),
                .status = RodadStatus::problem,
                .detail = QStringLiteral("Va disattivato dal proprietario in Impostazioni di Sistema → nome "
                                         "dell'account → iCloud → Dov'è prima della consegna."),
                .symbol = QStringLiteral("location.fill")};
    }
    // Comes before the test for unknown, so a lock that is on wins over missing preferences, and
    // also over preferences that say off. The detail text tells the reader that the state was
    // deduced.
    if (lock == Reading::on) {
        return {.title = title,
                .value = QStringLiteral("Attivo"),
                .status = RodadStatus::problem,
                .detail = QStringLiteral("Dedotto dal blocco attivazione, che funziona solo con Dov'è attivo. Va "
                                         "disattivato dal proprietario in Impostazioni di Sistema → nome "
                                         "dell'account → iCloud → Dov'è."),
                .symbol = QStringLiteral("location.fill")};
    }
    if (read == FindMyState::unknown) {
        return {.title = title,
                .value = QStringLiteral("Non rilevato"),
                .status = RodadStatus::unknown,
                .detail = QStringLiteral("macOS non ha reso disponibile questa informazione. Controlla in "
                                         "Impostazioni di Sistema → nome dell'account → iCloud → Dov'è."),
                .symbol = QStringLiteral("location")};
    }
    // Reached only when the preferences said off, no token was found and the lock is not on.
    return {.title = title,
            .value = QStringLiteral("Non attivo"),
            .status = RodadStatus::ok,
            .detail = {},
            .symbol = QStringLiteral("location.slash")};
}

// Stands on its own reading alone; unlike the Find My and account rows, it is not affected by the
// lock.
RodadItem managementRow(Reading management)
{
    const QString title = QStringLiteral("Gestione remota (MDM)");
    switch (management) {
    case Reading::on:
        return {.title = title,
                .value = QStringLiteral("Gestito da un'organizzazione"),
                .status = RodadStatus::problem,
                .detail = QStringLiteral("Il Mac è iscritto alla gestione di un'azienda o di una scuola. Deve "
                                         "rilasciarlo l'organizzazione proprietaria (per esempio da Apple Business "
                                         "Manager) prima della vendita."),
                .symbol = QStringLiteral("building.2.fill")};
    case Reading::off:
        return {.title = title,
                .value = QStringLiteral("Non gestito"),
                .status = RodadStatus::ok,
                .detail = {},
                .symbol = QStringLiteral("building.2")};
    case Reading::unknown:
        break;
    }
    return {.title = title,
            .value = QStringLiteral("Non rilevato"),
            .status = RodadStatus::unknown,
            .detail = {},
            .symbol = QStringLiteral("building.2")};
}

// Collected from the least to the most reassuring answer: only a known absence of an account, with
// the lock not on, ends in the ok row.
RodadItem accountRow(AccountState account, bool findMyOn, Reading lock)
{
    const QString title = QStringLiteral("Apple ID (utente attuale)");
    // An unknown account together with Find My on can come only from the NVRAM token, because
    // readFindMyState reports Find My on only with a signed-in account. The token then stands as
    // evidence of an account.
    if (account == AccountState::signedIn || (account == AccountState::unknown && findMyOn)) {
        return {.title = title,
                .value = QStringLiteral("Collegato"),
                .status = RodadStatus::warning,
                .detail = QStringLiteral("Prima della consegna il proprietario deve uscire dall'Apple ID in "
                                         "Impostazioni di Sistema. Il report non riporta l'indirizzo dell'account."),
                .symbol = QStringLiteral("person.crop.circle.fill")};
    }
    if (account == AccountState::unknown) {
        return {.title = title,
                .value = QStringLiteral("Non rilevato"),
                .status = RodadStatus::unknown,
                .detail = QStringLiteral("Controlla in Impostazioni di Sistema: in alto a sinistra compare il nome "
                                         "dell'account se è collegato."),
                .symbol = QStringLiteral("person.crop.circle")};
    }
    // The account state can only be none from here on. An active lock contradicts a plain "no
    // account", so the row becomes a warning that explains where the Apple ID may be.
    if (lock == Reading::on) {
        return {.title = title,
                .value = QStringLiteral("Nessun account in questo utente"),
                .status = RodadStatus::warning,
                .detail = QStringLiteral("Il blocco attivazione è attivo: l'Apple ID è collegato in un altro utente "
                                         "del Mac oppure il Mac è ancora registrato nell'account di un precedente "
                                         "proprietario (si rimuove da ")
                          + findMyRemovalAddress() + QStringLiteral(")."),
                .symbol = QStringLiteral("person.crop.circle.badge.exclamationmark")};
    }
    return {.title = title,
            .value = QStringLiteral("Nessun account"),
            .status = RodadStatus::ok,
            .detail = {},
            .symbol = QStringLiteral("person.crop.circle")};
}

} // namespace

QString findMyRemovalAddress()
{
    // The macro has to expand to a string literal, as QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(RODAD_FIND_URL);
}

// Any one of three traces is enough, tried in turn: an entry in the accounts folder, the identity
// token, the iCloud Drive folder. Without a home folder only the token can answer.
bool isICloudSignedIn(const SystemSources& sources)
{
    const QString accountsFolder = inHome(sources.homeFolder, QStringLiteral("Library/Application Support/iCloud/Accounts"));
    if (!accountsFolder.isEmpty()) {
        const QStringList names =
            QDir(accountsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            // Dot files do not count as accounts: a folder that holds only .DS_Store is as good as
            // empty.
            if (!name.startsWith(QLatin1Char('.')))
                return true;
        }
    }
    if (sources.cloudIdentity && sources.cloudIdentity->hasIdentityToken())
        return true;
    const QString cloudDocuments = inHome(sources.homeFolder, QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs"));
    return !cloudDocuments.isEmpty() && QFileInfo::exists(cloudDocuments);
}

bool hasFindMyNvramToken(const CommandRunner& run)
{
    const CommandResult result = runTool(run, QStringLiteral("/usr/sbin/nvram"), {QStringLiteral("-p")}, false);
    // The output is trusted as a listing only when the command succeeded, so a failed run reads as
    // no token.
    return result.status == 0 && result.output().contains(QLatin1String("fmm-mobileme-token-FMM"));
}

FindMyReading readFindMyState(const SystemSources& sources)
{
    std::optional<AccountSummary> accounts = accountsFromSuite(sources.defaults.get());
    if (!accounts)
        accounts = accountsFromDefaultsTool(sources.run);
    if (!accounts)
        accounts = accountsFromFile(sources.homeFolder);

    FindMyReading reading;
    // The first source that gave a summary has decided by now, even if it lists no account. Find
    // My is copied only along with an account.
    if (accounts && accounts->hasAccount) {
        reading.account = AccountState::signedIn;
        reading.findMy = accounts->findMy;
        return reading;
    }
    // Preferences that were read and list no account mean none; if no source could be read, the
    // answer is unknown. Traces of iCloud override both, but they say nothing about Find My, which
    // stays unknown.
    const AccountState withoutTrace = accounts ? AccountState::none : AccountState::unknown;
    reading.account = isICloudSignedIn(sources) ? AccountState::signedIn : withoutTrace;
    return reading;
}

std::vector<RodadItem> readLockItems(const QVariantMap& hardware, const SystemSources& sources)
{
    const Reading lock = activationLock(hardware);
    // Kept whole, since the Find My row needs the raw state as well as the combined flag: with the
    // flag alone, an unknown state would be shown as not active. The nvram command runs only when
    // the preferences do not already say on.
    const FindMyReading reading = readFindMyState(sources);
    // The NVRAM token can only add to what the preferences say, never turn Find My off.
    const bool findMyOn = reading.findMy == FindMyState::on || hasFindMyNvramToken(sources.run);
    const Reading management = remoteManagement(sources.run);

    // The lock reading goes to three of the four rows, so a change in how it is judged alters the
    // Find My and account rows too.
    return {activationLockRow(lock), findMyRow(findMyOn, lock, reading.findMy), managementRow(management),
            accountRow(reading.account, findMyOn, lock)};
}

} // namespace rodad
