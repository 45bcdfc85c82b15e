/*
 * Runs macOS command-line tools through the injected runner and turns their answers into the
 * security rows. Most rows get a lower-case answer from normalisedAnswer(), look for known phrases
 * in it and build the result with row(). Automatic login goes to runTool() directly because it
 * needs the exit status. The phrases are tied to the wording of the tools, so an answer that
 * matches none of them usually ends as unknown.
 */
#include "engine/SecurityReader.h"

#include <QStringList>

#include <algorithm>

namespace rodad {

namespace {

CommandResult runTool(const CommandRunner& run, const QString& path, const QStringList& arguments, bool merge)
{
    // An empty runner is not called; the caller gets a default-constructed result instead.
    if (!run)
        return {};
    return run(path, arguments, merge, kToolTimeout);
}

// The tool's answer as the rows match it: trimmed, in lower case.
QString normalisedAnswer(const CommandRunner& run, const QString& path, const QStringList& arguments)
{
    // Because of the lower case, the phrases searched for must be written in lower case too:
    // "FileVault is On." arrives as "filevault is on.", and a capital letter in a phrase would
    // never match.
    return runTool(run, path, arguments, true).output().trimmed().toLower();
}

// The detail comes last, after the symbol, so that rows without an explanation can leave it out.
// Title, value and detail are all strings, so the compiler does not notice if two of them are
// swapped.
RodadItem row(const QString& title, const QString& value, RodadStatus status, const QString& symbol,
              const QString& detail = QString())
{
    RodadItem item;
    item.title = title;
    item.value = value;
    item.status = status;
    item.detail = detail;
    item.symbol = symbol;
    return item;
}

// The order of the tests matters: the two known phrases come first, then any other text counts as
// work in progress, and only an empty answer is left for unknown.
RodadItem fileVaultRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/bin/fdesetup"), {QStringLiteral("status")});
    const QString title = QStringLiteral("FileVault");
    const QString symbol = QStringLiteral("lock.shield");
    if (answer.contains(QLatin1String("filevault is on")))
        return row(title, QStringLiteral("Attivo"), RodadStatus::ok, symbol, QStringLiteral("Il disco è cifrato."));
    if (answer.contains(QLatin1String("filevault is off"))) {
        return row(title, QStringLiteral("Disattivato"), RodadStatus::info, symbol,
                   QStringLiteral("Il disco non è cifrato. È consigliato a chi usa il Mac; per la vendita non è un "
                                  "problema."));
    }
    // Encryption or decryption under way: the tool reports progress instead.
    if (!answer.isEmpty())
        return row(title, QStringLiteral("In corso"), RodadStatus::info, symbol);
    return row(title, QStringLiteral("Non rilevato"), RodadStatus::unknown, symbol);
}

RodadItem integrityRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/bin/csrutil"), {QStringLiteral("status")});
    const QString title = QStringLiteral("Protezione dell'integrità di sistema");
    // The phrase includes "status:" so that a line about a single component, such as "kext
    // signing: enabled", does not count as the whole protection being on.
    if (answer.contains(QLatin1String("status: enabled")))
        return row(title, QStringLiteral("Attiva"), RodadStatus::ok, QStringLiteral("checkmark.shield"));
    // Reached only when the first phrase is absent. From here "disabled" or "custom" anywhere in
    // the answer, even on the line of one component, is enough for the warning.
    if (answer.contains(QLatin1String("disabled")) || answer.contains(QLatin1String("custom"))) {
        return row(title, QStringLiteral("Disattivata o modificata"), RodadStatus::warning,
                   QStringLiteral("exclamationmark.shield"),
                   QStringLiteral("La protezione (SIP) è stata cambiata. Si riattiva dalla modalità di recupero con "
                                  "il comando csrutil enable."));
    }
    return row(title, QStringLiteral("Non rilevata"), RodadStatus::unknown, QStringLiteral("shield"));
}

RodadItem gatekeeperRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/sbin/spctl"), {QStringLiteral("--status")});
    const QString title = QStringLiteral("Gatekeeper");
    // Both phrases carry the word "assessments", so a stray "enabled" or "disabled" elsewhere in
    // the answer decides nothing.
    if (answer.contains(QLatin1String("assessments enabled"))) {
        return row(title, QStringLiteral("Attivo"), RodadStatus::ok, QStringLiteral("hand.raised"),
                   QStringLiteral("macOS controlla le app scaricate prima di aprirle."));
    }
    // Switched off is info rather than warning, as the detail text explains: it may be the user's
    // own choice.
    if (answer.contains(QLatin1String("assessments disabled"))) {
        return row(title, QStringLiteral("Disattivato"), RodadStatus::info, QStringLiteral("hand.raised.slash"),
                   QStringLiteral("Le app scaricate si aprono senza il controllo di macOS. Può essere una scelta di "
                                  "chi usa il Mac; prima di consegnarlo a un nuovo proprietario conviene "
                                  "riattivarlo."));
    }
    return row(title, QStringLiteral("Non rilevato"), RodadStatus::unknown, QStringLiteral("hand.raised"));
}

RodadItem firewallRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw"),
                                            {QStringLiteral("--getglobalstate")});
    const QString title = QStringLiteral("Firewall");
    const QString symbol = QStringLiteral("flame");
    // The bare words are enough here, and their order does not matter, because "disabled" does not
    // contain "enabled".
    if (answer.contains(QLatin1String("enabled")))
        return row(title, QStringLiteral("Attivo"), RodadStatus::ok, symbol);
    if (answer.contains(QLatin1String("disabled"))) {
        return row(title, QStringLiteral("Disattivato"), RodadStatus::info, symbol,
                   QStringLiteral("È l'impostazione predefinita di macOS."));
    }
    return row(title, QStringLiteral("Non rilevato"), RodadStatus::unknown, symbol);
}

RodadItem automaticLoginRow(const CommandRunner& run)
{
    // Only whether a user is set matters; the user's name is never kept.
    const CommandResult result =
        runTool(run, QStringLiteral("/usr/bin/defaults"),
                {QStringLiteral("read"), QStringLiteral("/Library/Preferences/com.apple.loginwindow"),
                 QStringLiteral("autoLoginUser")},
                false);
    const QString title = QStringLiteral("Login automatico");
    const QString symbol = QStringLiteral("person.badge.key");
    // Both conditions are needed for on: a zero exit status and some text. The defaults tool exits
    // with an error when the key does not exist, which is the usual state when no automatic login
    // is set.
    if (result.status == 0 && !result.output().trimmed().isEmpty()) {
        return row(title, QStringLiteral("Attivo"), RodadStatus::warning, symbol,
                   QStringLiteral("Il Mac si apre senza chiedere la password."));
    }
    return row(title, QStringLiteral("Disattivato"), RodadStatus::ok, symbol);
}

// RodadModel::autoStatus() looks for an item with this exact title for the profiles step, so the
// two strings must stay equal.
RodadItem profilesRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/bin/profiles"), {QStringLiteral("list")});
    const QString title = QStringLiteral("Profili di configurazione");
    const QString symbol = QStringLiteral("doc.badge.gearshape");
    if (answer.contains(QLatin1String("there are no configuration profiles")))
        return row(title, QStringLiteral("Nessuno"), RodadStatus::ok, symbol);
    // The tool writes profileIdentifier with a capital letter; the phrase is in lower case to suit
    // the normalised answer.
    if (answer.contains(QLatin1String("profileidentifier"))) {
        const QStringList lines = answer.split(QLatin1Char('\n'));
        // Counts lines, not occurrences: an answer of three lines, two of them with the
        // identifier, gives "2 installati". The test above has already found the word, so the
        // number is at least 1.
        const auto count = std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) {
            return line.contains(QLatin1String("profileidentifier"));
        });
        return row(title, QString::number(count) + QStringLiteral(" installati"), RodadStatus::warning, symbol,
                   QStringLiteral("Controlla in Impostazioni di Sistema → Generali → Gestione dispositivi e rimuovi "
                                  "quelli che non servono."));
    }
    return row(title, QStringLiteral("Non rilevati"), RodadStatus::unknown, symbol);
}

} // namespace

// The version row comes from the argument and needs no tool. Its status is info, so the highest
// status in the list is at least info even when all the other rows are ok. The order here is the
// order of the returned rows.
std::vector<RodadItem> readSecurityItems(const QString& macOSVersion, const CommandRunner& run)
{
    // The list is built in order, so the tools run one after another as the rows read.
    return {row(QStringLiteral("Versione di macOS"), macOSVersion, RodadStatus::info, QStringLiteral("apple.logo")),
            fileVaultRow(run),
            integrityRow(run),
            gatekeeperRow(run),
            firewallRow(run),
            automaticLoginRow(run),
            profilesRow(run)};
}

} // namespace rodad
