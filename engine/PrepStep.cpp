/*
 * Holds the fixed facts about each preparation step: its raw text, its Italian title and
 * instruction, its System Settings address and whether its state is read from the Mac. Nearly all
 * of it is a plain switch over PrepStep with no shared state, so the functions can be called in
 * any order. The raw text is the only form that is turned back into a step.
 */
#include "engine/PrepStep.h"

#include "engine/LockReader.h"
#include "engine/RawValue.h"

namespace rodad {

// prepStepFromRaw compares against these strings, so changing one stops text written with the old
// spelling from being recognised. The switch has no default label, which lets a compiler that
// checks enum switches point out a step added without a text.
QString rawValue(PrepStep step)
{
    switch (step) {
    case PrepStep::backup: return QStringLiteral("backup");
    case PrepStep::messages: return QStringLiteral("messages");
    case PrepStep::appleID: return QStringLiteral("appleID");
    case PrepStep::findMy: return QStringLiteral("findMy");
    case PrepStep::profiles: return QStringLiteral("profiles");
    case PrepStep::bluetooth: return QStringLiteral("bluetooth");
    case PrepStep::erase: return QStringLiteral("erase");
    }
    // Reached only by a value outside the named steps, which gives a null string.
    return {};
}

// Walks kAllPrepSteps and compares each rawValue with raw, so a step left out of that array could
// be written but not read back. Case counts: "findMy" gives a step, "findmy" gives none.
std::optional<PrepStep> prepStepFromRaw(const QString& raw)
{
    return caseFromRaw(kAllPrepSteps, raw);
}

QString prepStepTitle(PrepStep step)
{
    switch (step) {
    case PrepStep::backup: return QStringLiteral("Backup dei dati del proprietario");
    case PrepStep::messages: return QStringLiteral("Uscita da iMessage e FaceTime");
    case PrepStep::appleID: return QStringLiteral("Uscita dall'Apple ID");
    case PrepStep::findMy: return QStringLiteral("Dov'è e blocco attivazione disattivati");
    case PrepStep::profiles: return QStringLiteral("Nessuna gestione remota o profilo");
    case PrepStep::bluetooth: return QStringLiteral("Dispositivi Bluetooth personali scollegati");
    case PrepStep::erase: return QStringLiteral("Inizializzazione del Mac");
    }
    return {};
}

QString prepStepInstruction(PrepStep step)
{
    switch (step) {
    case PrepStep::backup:
        return QStringLiteral("Il proprietario salva i suoi dati con Time Machine o su iCloud. Vexo Rodad non copia "
                              "né legge i dati personali.");
    case PrepStep::messages: return QStringLiteral("In Messaggi e FaceTime: Impostazioni → account → Esci.");
    case PrepStep::appleID:
        return QStringLiteral("Impostazioni di Sistema → nome dell'account in alto → Esci. Serve la password "
                              "dell'Apple ID.");
    case PrepStep::findMy:
        // Built in parts because the address comes from findMyRemovalAddress; the final full stop
        // closes the sentence after it.
        return QStringLiteral("Si disattivano uscendo dall'Apple ID. Se il Mac è già inizializzato ma resta "
                              "bloccato, il proprietario lo rimuove dal suo account su ")
               + findMyRemovalAddress() + QLatin1Char('.');
    case PrepStep::profiles:
        return QStringLiteral("Un Mac aziendale deve essere rilasciato dall'organizzazione. I profili si rimuovono "
                              "da Impostazioni di Sistema → Generali → Gestione dispositivi.");
    case PrepStep::bluetooth:
        return QStringLiteral("Tastiere, mouse e trackpad del vecchio proprietario: Impostazioni di Sistema → "
                              "Bluetooth → Dimentica.");
    case PrepStep::erase:
        return QStringLiteral("Ultimo passo, dopo aver creato il report: Impostazioni di Sistema → Generali → "
                              "Trasferisci o inizializza → Inizializza contenuto e impostazioni. Cancella anche "
                              "Vexo Rodad.");
    }
    return {};
}

// A caller must handle none: backup and messages have no address here, and their instructions lead
// to Time Machine, iCloud or the apps' own settings instead.
std::optional<QString> prepStepSettingsAddress(PrepStep step)
{
    switch (step) {
    case PrepStep::backup:
    case PrepStep::messages: return std::nullopt;
    case PrepStep::appleID:
    // Both steps open the same pane, because findMy is switched off by signing out of the Apple
    // ID, as its instruction says.
    case PrepStep::findMy:
        return QStringLiteral("x-apple.systempreferences:com.apple.systempreferences.AppleIDSettings");
    case PrepStep::profiles: return QStringLiteral("x-apple.systempreferences:com.apple.Profiles-Settings.extension");
    case PrepStep::bluetooth: return QStringLiteral("x-apple.systempreferences:com.apple.BluetoothSettings");
    case PrepStep::erase:
        return QStringLiteral("x-apple.systempreferences:com.apple.Transfer-Reset-Settings.extension");
    }
    return std::nullopt;
}

// A new step counts as set by the operator until it is added to this list; no compiler check on
// enum switches helps here.
bool isReadFromMac(PrepStep step)
{
    return step == PrepStep::appleID || step == PrepStep::findMy || step == PrepStep::profiles;
}

} // namespace rodad
