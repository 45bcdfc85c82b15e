#include "engine/SecurityReader.h"

#include <QStringList>

#include <algorithm>

namespace rodad {

namespace {

CommandResult runTool(const CommandRunner& run, const QString& path, const QStringList& arguments, bool merge)
{
    if (!run)
        return {};
    return run(path, arguments, merge, kToolTimeout);
}

// The tool's answer as the rows match it: trimmed, in lower case.
QString normalisedAnswer(const CommandRunner& run, const QString& path, const QStringList& arguments)
{
    return runTool(run, path, arguments, true).output().trimmed().toLower();
}

RodadItem versionRow(const QString& macOSVersion)
{
    RodadItem item;
    item.title = QStringLiteral("Versione di macOS");
    item.value = macOSVersion;
    item.status = RodadStatus::info;
    item.symbol = QStringLiteral("apple.logo");
    return item;
}

RodadItem fileVaultRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/bin/fdesetup"), {QStringLiteral("status")});
    RodadItem item;
    item.title = QStringLiteral("FileVault");
    item.symbol = QStringLiteral("lock.shield");
    if (answer.contains(QLatin1String("filevault is on"))) {
        item.value = QStringLiteral("Attivo");
        item.status = RodadStatus::ok;
        item.detail = QStringLiteral("Il disco è cifrato.");
    } else if (answer.contains(QLatin1String("filevault is off"))) {
        item.value = QStringLiteral("Disattivato");
        item.status = RodadStatus::info;
        item.detail =
            QStringLiteral("Il disco non è cifrato. È consigliato a chi usa il Mac; per la vendita non è un problema.");
    } else if (!answer.isEmpty()) {
        // Encryption or decryption under way: the tool reports progress instead.
        item.value = QStringLiteral("In corso");
        item.status = RodadStatus::info;
    } else {
        item.value = QStringLiteral("Non rilevato");
        item.status = RodadStatus::unknown;
    }
    return item;
}

RodadItem integrityRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/bin/csrutil"), {QStringLiteral("status")});
    RodadItem item;
    item.title = QStringLiteral("Protezione dell'integrità di sistema");
    if (answer.contains(QLatin1String("status: enabled"))) {
        item.value = QStringLiteral("Attiva");
        item.status = RodadStatus::ok;
        item.symbol = QStringLiteral("checkmark.shield");
    } else if (answer.contains(QLatin1String("disabled")) || answer.contains(QLatin1String("custom"))) {
        item.value = QStringLiteral("Disattivata o modificata");
        item.status = RodadStatus::warning;
        item.detail = QStringLiteral("La protezione (SIP) è stata cambiata. Si riattiva dalla modalità di recupero "
                                     "con il comando csrutil enable.");
        item.symbol = QStringLiteral("exclamationmark.shield");
    } else {
        item.value = QStringLiteral("Non rilevata");
        item.status = RodadStatus::unknown;
        item.symbol = QStringLiteral("shield");
    }
    return item;
}

RodadItem gatekeeperRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/sbin/spctl"), {QStringLiteral("--status")});
    RodadItem item;
    item.title = QStringLiteral("Gatekeeper");
    if (answer.contains(QLatin1String("assessments enabled"))) {
        item.value = QStringLiteral("Attivo");
        item.status = RodadStatus::ok;
        item.detail = QStringLiteral("macOS controlla le app scaricate prima di aprirle.");
        item.symbol = QStringLiteral("hand.raised");
    } else if (answer.contains(QLatin1String("assessments disabled"))) {
        item.value = QStringLiteral("Disattivato");
        item.status = RodadStatus::info;
        item.detail = QStringLiteral("Le app scaricate si aprono senza il controllo di macOS. Può essere una scelta "
                                     "di chi usa il Mac; prima di consegnarlo a un nuovo proprietario conviene "
                                     "riattivarlo.");
        item.symbol = QStringLiteral("hand.raised.slash");
    } else {
        item.value = QStringLiteral("Non rilevato");
        item.status = RodadStatus::unknown;
        item.symbol = QStringLiteral("hand.raised");
    }
    return item;
}

RodadItem firewallRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw"),
                                            {QStringLiteral("--getglobalstate")});
    RodadItem item;
    item.title = QStringLiteral("Firewall");
    item.symbol = QStringLiteral("flame");
    if (answer.contains(QLatin1String("enabled"))) {
        item.value = QStringLiteral("Attivo");
        item.status = RodadStatus::ok;
    } else if (answer.contains(QLatin1String("disabled"))) {
        item.value = QStringLiteral("Disattivato");
        item.status = RodadStatus::info;
        item.detail = QStringLiteral("È l'impostazione predefinita di macOS.");
    } else {
        item.value = QStringLiteral("Non rilevato");
        item.status = RodadStatus::unknown;
    }
    return item;
}

RodadItem automaticLoginRow(const CommandRunner& run)
{
    // Only whether a user is set matters; the user's name is never kept.
    const CommandResult result = runTool(run, QStringLiteral("/usr/bin/defaults"),
                                         {QStringLiteral("read"), QStringLiteral("/Library/Preferences/com.apple.loginwindow"),
                                          QStringLiteral("autoLoginUser")},
                                         false);
    const bool userSet = result.status == 0 && !result.output().trimmed().isEmpty();
    RodadItem item;
    item.title = QStringLiteral("Login automatico");
    item.symbol = QStringLiteral("person.badge.key");
    if (userSet) {
        item.value = QStringLiteral("Attivo");
        item.status = RodadStatus::warning;
        item.detail = QStringLiteral("Il Mac si apre senza chiedere la password.");
    } else {
        item.value = QStringLiteral("Disattivato");
        item.status = RodadStatus::ok;
    }
    return item;
}

RodadItem profilesRow(const CommandRunner& run)
{
    const QString answer = normalisedAnswer(run, QStringLiteral("/usr/bin/profiles"), {QStringLiteral("list")});
    RodadItem item;
    item.title = QStringLiteral("Profili di configurazione");
    item.symbol = QStringLiteral("doc.badge.gearshape");
    if (answer.contains(QLatin1String("there are no configuration profiles"))) {
        item.value = QStringLiteral("Nessuno");
        item.status = RodadStatus::ok;
    } else if (answer.contains(QLatin1String("profileidentifier"))) {
        const QStringList lines = answer.split(QLatin1Char('\n'));
        const auto count = std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) {
            return line.contains(QLatin1String("profileidentifier"));
        });
        item.value = QString::number(count) + QStringLiteral(" installati");
        item.status = RodadStatus::warning;
        item.detail = QStringLiteral("Controlla in Impostazioni di Sistema → Generali → Gestione dispositivi e "
                                     "rimuovi quelli che non servono.");
    } else {
        item.value = QStringLiteral("Non rilevati");
        item.status = RodadStatus::unknown;
    }
    return item;
}

} // namespace

std::vector<RodadItem> readSecurityItems(const QString& macOSVersion, const CommandRunner& run)
{
    return {versionRow(macOSVersion), fileVaultRow(run),  integrityRow(run),   gatekeeperRow(run),
            firewallRow(run),         automaticLoginRow(run), profilesRow(run)};
}

} // namespace rodad
