/*
 * Builds snapshot records from literals, reading nothing from the machine, so every call gives the
 * same content. macBookSnapshot fills the device, battery and storage parts directly and makes its
 * rows with item and startupItem; macMiniSnapshot takes that snapshot and changes the parts that
 * differ. scannedApps uses app and stays apart from both snapshots. Each status is set by hand,
 * not worked out from the value beside it, so a changed value needs its status checked too. Only
 * writePhotos touches the disk.
 */
#pragma once

// Snapshots for the page tests, the page benchmarks and the page renders: a MacBook
// with a worn battery, an active activation lock, a few start-up items of other makers
// and some applications with doubtful signatures.

#include "engine/Records.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace rodad::fixtures {

// The detail may be left out, which leaves it an empty text, as in the rows whose value needs no
// explanation.
inline RodadItem item(const QString& title, const QString& value, RodadStatus status, const QString& symbol,
                      const QString& detail = QString())
{
    RodadItem result;
    result.title = title;
    result.value = value;
    result.status = status;
    result.symbol = symbol;
    result.detail = detail;
    return result;
}

// The three flags are positional: maker first, then missing program, then disabled. Scope and
// plist path are not passed in but follow from the label.
inline StartupItem startupItem(const QString& label, const QString& program, bool isApple, bool programMissing = false,
                               bool disabled = false)
{
    StartupItem result;
    result.label = label;
    result.program = program;
    result.isApple = isApple;
    result.programMissing = programMissing;
    result.disabled = disabled;
    // A label containing "helper", in lower case, makes a system daemon; any other label makes a
    // user agent. So com.adobe.ccxprocess.helper gets its plist under /Library/LaunchDaemons/,
    // while com.google.keystone.agent gets one under /Library/LaunchAgents/. Renaming a label can
    // therefore move the item to the other scope.
    const bool daemon = label.contains(QLatin1String("helper"));
    result.scope = daemon ? QStringLiteral("Sistema (daemon)") : QStringLiteral("Utente");
    result.plistPath = (daemon ? QStringLiteral("/Library/LaunchDaemons/") : QStringLiteral("/Library/LaunchAgents/"))
                       + label + QStringLiteral(".plist");
    return result;
}

inline AppSignature app(const QString& name, SignatureKind kind)
{
    AppSignature result;
    result.name = name;
    // The path is only text built from the name, "Safari" giving /Applications/Safari.app; no such
    // bundle has to exist.
    result.path = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    result.kind = kind;
    return result;
}

inline SystemSnapshot macBookSnapshot()
{
    SystemSnapshot snapshot;
    DeviceInfo& device = snapshot.device;
    device.marketingName = QStringLiteral("MacBook Pro (14 pollici, 2021)");
    device.machineName = QStringLiteral("MacBook Pro");
    device.modelIdentifier = QStringLiteral("MacBookPro18,3");
    device.modelNumber = QStringLiteral("MKGR3T/A");
    device.chip = QStringLiteral("Apple M1 Pro");
    device.cores = QStringLiteral("8 (6 performance e 2 efficienza)");
    device.memory = QStringLiteral("16 GB");
    device.serial = QStringLiteral("C02FK3ZXQ6L4");
    device.macOS = QStringLiteral("macOS Sonoma 14.4.1 (23E224)");
    // In seconds: 3 days, 5 hours and 12 minutes, 277920 in all.
    device.uptime = 3 * 86400 + 5 * 3600 + 12 * 60;
    device.isLaptop = true;

    BatteryInfo& battery = snapshot.battery;
    battery.present = true;
    // The battery figures agree with each other and should be changed together: 1043 cycles exceed
    // the 1000 of the design, and 4612 of 6068 is 76 percent, the maximum capacity given. The
    // charge of 64 percent is a separate figure.
    battery.cycleCount = 1043;
    battery.designCycles = 1000;
    battery.maxCapacityPercent = 76;
    battery.conditionRaw = QStringLiteral("Service Recommended");
    battery.designCapacity = 6068;
    battery.fullChargeCapacity = 4612;
    battery.chargePercent = 64;
    battery.temperature = 31.46;
    // Plugged in yet not charging, a state that differs from both running on battery and charging.
    battery.isCharging = false;
    battery.externalConnected = true;
    battery.serial = QStringLiteral("F8Y1353027ZQ1MHAH");
    battery.status = RodadStatus::problem;

    StorageInfo& storage = snapshot.storage;
    storage.mediaName = QStringLiteral("APPLE SSD AP0512R");
    // Sizes are in bytes and must keep their order: free space below the volume, the volume below
    // the whole disk. Here about 281.6 of 494.4 billion bytes are in use.
    storage.capacity = 500'277'790'720;
    storage.volumeCapacity = 494'384'795'648;
    storage.freeSpace = 212'771'000'320;
    storage.smartRaw = QStringLiteral("Verified");
    storage.isSolidState = true;
    storage.isInternal = true;
    storage.busProtocol = QStringLiteral("Apple Fabric");
    storage.status = RodadStatus::ok;

    // The rows cover three statuses: one problem, two ok and one warning. The problem and the
    // warning carry a detail text, the ok rows none.
    snapshot.locks = {
        item(QStringLiteral("Blocco attivazione"), QStringLiteral("Attivo"), RodadStatus::problem,
             QStringLiteral("lock.fill"),
             QStringLiteral("Il Mac è legato all'Apple ID del proprietario. Se lo inizializzi così, il nuovo "
                            "proprietario non potrà usarlo. Il proprietario deve disattivare Dov'è e uscire "
                            "dall'Apple ID.")),
        item(QStringLiteral("Dov'è (Trova il mio Mac)"), QStringLiteral("Non attivo"), RodadStatus::ok,
             QStringLiteral("location.slash")),
        item(QStringLiteral("Gestione remota (MDM)"), QStringLiteral("Non gestito"), RodadStatus::ok,
             QStringLiteral("building.2")),
        item(QStringLiteral("Apple ID (utente attuale)"), QStringLiteral("Collegato"), RodadStatus::warning,
             QStringLiteral("person.crop.circle.fill"),
             QStringLiteral("Prima della consegna il proprietario deve uscire dall'Apple ID in Impostazioni di "
                            "Sistema.")),
    };
    // A setting that is off is not a warning here: Gatekeeper and the firewall are marked info,
    // and the one warning is automatic login, which is on.
    snapshot.security = {
        item(QStringLiteral("FileVault"), QStringLiteral("Attivo"), RodadStatus::ok, QStringLiteral("lock.shield"),
             QStringLiteral("Il disco è cifrato.")),
        item(QStringLiteral("Protezione dell'integrità di sistema"), QStringLiteral("Attiva"), RodadStatus::ok,
             QStringLiteral("checkmark.shield")),
        item(QStringLiteral("Gatekeeper"), QStringLiteral("Disattivato"), RodadStatus::info,
             QStringLiteral("hand.raised.slash"),
             QStringLiteral("Le app scaricate si aprono senza il controllo di macOS. Può essere una scelta di chi "
                            "usa il Mac; prima di consegnarlo a un nuovo proprietario conviene riattivarlo.")),
        item(QStringLiteral("Firewall"), QStringLiteral("Disattivato"), RodadStatus::info, QStringLiteral("flame"),
             QStringLiteral("È l'impostazione predefinita di macOS.")),
        item(QStringLiteral("Login automatico"), QStringLiteral("Attivo"), RodadStatus::warning,
             QStringLiteral("person.badge.key"), QStringLiteral("Il Mac si apre senza chiedere la password.")),
        item(QStringLiteral("Profili di configurazione"), QStringLiteral("Nessuno"), RodadStatus::ok,
             QStringLiteral("doc.badge.gearshape")),
    };
    // Apple's items stand first, third and last, mixed with the others, so keeping only other
    // makers leaves the second, fourth and fifth. Of those, the fourth has its program missing and
    // the fifth is disabled with an empty program path.
    snapshot.startupItems = {
        startupItem(QStringLiteral("com.apple.mdworker.shared"), QStringLiteral("/System/Library/Frameworks/"
                    "CoreServices.framework/Frameworks/Metadata.framework/Versions/A/Support/mdworker_shared"), true),
        startupItem(QStringLiteral("com.google.keystone.agent"), QStringLiteral("/Library/Google/GoogleSoftwareUpdate/"
                    "GoogleSoftwareUpdate.bundle/Contents/Resources/GoogleSoftwareUpdateAgent.app/Contents/MacOS/"
                    "GoogleSoftwareUpdateAgent"), false),
        startupItem(QStringLiteral("com.apple.Safari.SafeBrowsing.Service"), QStringLiteral("/System/Library/"
                    "PrivateFrameworks/SafariSafeBrowsing.framework/com.apple.Safari.SafeBrowsing.Service"), true),
        startupItem(QStringLiteral("com.adobe.ccxprocess.helper"), QStringLiteral("/Applications/Utilities/Adobe "
                    "Creative Cloud Experience/CCXProcess/CCXProcess.app/Contents/MacOS/CCXProcess"), false, true),
        startupItem(QStringLiteral("org.example.backup-agent"), QString(), false, false, true),
        startupItem(QStringLiteral("com.apple.photoanalysisd"), QStringLiteral("/System/Library/PrivateFrameworks/"
                    "PhotoAnalysis.framework/Versions/A/Support/photoanalysisd"), true),
    };
    // A fixed local time instead of the current one, so that text showing it does not change from
    // run to run.
    snapshot.collectedAt = QDateTime(QDate(2025, 3, 14), QTime(10, 42));
    return snapshot;
}

// A desktop Mac without a battery, its locks and settings all fine.
inline SystemSnapshot macMiniSnapshot()
{
    // Works on its own copy; whatever is not overwritten below, such as the chip, the storage and
    // the start-up items, stays as in the MacBook.
    SystemSnapshot snapshot = macBookSnapshot();
    snapshot.device.marketingName = QStringLiteral("Mac mini (2023)");
    snapshot.device.machineName = QStringLiteral("Mac mini");
    snapshot.device.isLaptop = false;
    // Replacing the whole record drops the MacBook's cycle count, capacities and status along with
    // it. The flag is then set explicitly, so the result does not depend on the record's default.
    snapshot.battery = BatteryInfo();
    snapshot.battery.present = false;
    for (RodadItem& lock : snapshot.locks)
        lock.status = RodadStatus::ok;
    return snapshot;
}

// Five signature kinds in six entries, Apple's twice, sorted neither by name nor by kind. One name
// is much longer than the rest.
inline std::vector<AppSignature> scannedApps()
{
    return {app(QStringLiteral("Safari"), SignatureKind::apple),
            app(QStringLiteral("HomeBrewTool"), SignatureKind::adhoc),
            app(QStringLiteral("Firefox"), SignatureKind::identified),
            app(QStringLiteral("Vecchio Gestionale Magazzino Negozio 2009"), SignatureKind::unsigned_),
            app(QStringLiteral("Pages"), SignatureKind::apple),
            app(QStringLiteral("Photo Editor Pro"), SignatureKind::invalid)};
}

// Writes count JPEG files of different colours into folder; returns their paths.
inline QStringList writePhotos(const QString& folder, int count, QSize size = QSize(640, 480))
{
    QStringList paths;
    for (int index = 0; index < count; ++index) {
        QImage image(size, QImage::Format_RGB32);
        // Steps of 67 degrees keep neighbouring photos apart in hue: 0, 67, 134 and so on, with
        // the seventh wrapping from 402 to 42. The ellipse takes the opposite hue, 247 for the
        // second photo.
        image.fill(QColor::fromHsv((index * 67) % 360, 120, 200));
        QPainter painter(&image);
        painter.setBrush(QColor::fromHsv((index * 67 + 180) % 360, 160, 120));
        // Multiplies before dividing, so the integer division loses less than one pixel. At 640 by
        // 480 the side is 320 and the circle's box starts at (160, 80).
        const int side = std::min(size.width(), size.height()) * 2 / 3;
        painter.drawEllipse(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
        // Painting must be finished before the image is saved.
        painter.end();
        // Numbers start at 1 and are not padded, so sorted as plain text foto-10.jpg comes before
        // foto-2.jpg.
        const QString path = QDir(folder).filePath(QStringLiteral("foto-%1.jpg").arg(index + 1));
        // A photo that cannot be saved, for instance because the folder does not exist, is left
        // out without an error; callers can compare the list's length with count.
        if (image.save(path, "JPEG", 85))
            paths << path;
    }
    return paths;
}

} // namespace rodad::fixtures
