/*
 * Supplies the report tests with documents and with ways to draw them. bareDocument() and
 * richDocument() mark two extremes, one with little more than a device and one with nearly every
 * section filled; their dates, texts and figures are fixed so that expectations can name them.
 * drawnPage() and drawnContent() paint a sheet or a single layout node on a PaintRecorder, and
 * joinedLines() turns the recorded text into one string. The documents are put together field by
 * field without a model, so the rules makeReportDocument() applies do not run here.
 */
#include "ReportFixture.h"

#include "ReportTestSupport.h"

#include "engine/ModelFakes.h"
#include "report/ReportPages.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

using namespace rodad;

// Encodes a generated picture as JPEG in memory. The seed sets both the picture and the file name,
// so seed 4 gives foto4.jpg, but the identifier is new on each call and two photos with one seed
// are not equal as a whole.
ReportPhoto makePhoto(int width, int height, int seed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kPhotoJpegQuality);
    writer.write(photoLikeImage(width, height, seed));
    return ReportPhoto{QUuid::createUuid(), bytes, QSize(width, height), QStringLiteral("foto%1.jpg").arg(seed)};
}

// Draws a disc at the left and, on wide images, a bar beside it. At 600 by 180 the disc is 180
// across and the bar runs from x 216 to 582 and from y 54 to 126.
QImage logoImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The pixels of a new image are undefined, so the transparent background has to be filled in.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would draw a black outline around both shapes.
    painter.setPen(Qt::NoPen);
    const double side = std::min(width, height);
    painter.setBrush(QColor(0x1E, 0x6F, 0xD9));
    painter.drawEllipse(QRectF(0, (height - side) / 2, side, side));
    painter.setBrush(QColor(0x22, 0x22, 0x22));
    // The bar's width is the image width less 1.3 sides, so it would vanish or turn negative on a
    // nearly square logo. From 1.5 sides upward at least a fifth of a side remains.
    if (width > side * 1.5)
        painter.drawRoundedRect(QRectF(side * 1.2, height * 0.3, width - side * 1.3, height * 0.4), 4, 4);
    return image;
}

ReportDocument bareDocument()
{
    ReportDocument document;
    document.snapshot = makeSnapshot(false, QStringLiteral("C02BARE0001"));
    document.snapshot.device.marketingName = QStringLiteral("Mac mini (M2, 2023)");
    // A fixed time agrees with the date in the report identifier and keeps the printed page the
    // same from run to run.
    document.snapshot.collectedAt = QDateTime(QDate(2025, 3, 3), QTime(14, 5));
    document.prep = {};
    // The grade is worked out from the snapshot, the cosmetic entries and the tests, so the
    // snapshot has to be complete by now. The printed grade then follows the suggestion, as there
    // is no override.
    document.suggested = grade(document.snapshot, document.cosmetic, document.tests);
    document.grade = document.suggested.grade;
    document.reportID = QStringLiteral("VXR-20250303-BARE");
    document.date = document.snapshot.collectedAt;
    document.shop.disclaimer = ShopProfile::defaultDisclaimer();
    return document;
}

// Fills the document with long names, accented letters, mixed states and as many photos as asked
// for. Apart from the photo identifiers, two calls with the same count give the same content.
ReportDocument richDocument(int photoCount)
{
    ReportDocument document;
    // A reference, so the assignments below write straight into the document.
    SystemSnapshot& snapshot = document.snapshot;
    snapshot = makeSnapshot(true, QStringLiteral("C02XK1ZJMD6T"));
    snapshot.device.marketingName = QStringLiteral("MacBook Pro (14 pollici, M3 Pro, novembre 2023)");
    snapshot.device.machineName = QStringLiteral("MacBook Pro");
    snapshot.device.modelIdentifier = QStringLiteral("Mac15,6");
    snapshot.device.modelNumber = QStringLiteral("MRX33T/A");
    snapshot.device.chip = QStringLiteral("Apple M3 Pro");
    snapshot.device.cores = QStringLiteral("11 (5 prestazioni, 6 efficienza)");
    snapshot.device.memory = QStringLiteral("18 GB");
    snapshot.device.macOS = QStringLiteral("macOS Sonoma 14.5 (23F79)");
    snapshot.device.isLaptop = true;

    BatteryInfo& battery = snapshot.battery;
    battery.cycleCount = 412;
    battery.designCycles = 1000;
    // Agrees with the capacities below: 5062 of 6249 is 81 percent. Nothing derives one from the
    // other here, so they must be changed together.
    battery.maxCapacityPercent = 81;
    battery.conditionRaw = QStringLiteral("Normal");
    battery.designCapacity = 6249;
    battery.fullChargeCapacity = 5062;
    battery.status = RodadStatus::warning;

    StorageInfo& storage = snapshot.storage;
    storage.mediaName = QStringLiteral("APPLE SSD AP0512Z");
    storage.capacity = 500'277'790'720;
    // The volume is a little smaller than the disk. With the free space below, about 193 GB or 39
    // percent of it is in use.
    storage.volumeCapacity = 494'384'795'648;
    storage.freeSpace = 301'234'567'890;
    storage.smartRaw = QStringLiteral("Verified");
    storage.isSolidState = true;
    storage.isInternal = true;
    storage.busProtocol = QStringLiteral("Apple Fabric");
    storage.status = RodadStatus::ok;

    // Good, warning and unknown states are mixed, but none is a problem: a lock with that status
    // leads to a blocked grade, which would not fit the override set further down.
    snapshot.locks = {makeItem(QStringLiteral("Blocco attivazione"), RodadStatus::ok, QStringLiteral("Non attivo")),
                      makeItem(QStringLiteral("Dov'\u00E8 (Trova il mio Mac)"), RodadStatus::ok, QStringLiteral("Disattivato")),
                      makeItem(QStringLiteral("Gestione remota (MDM)"), RodadStatus::ok, QStringLiteral("Nessuna")),
                      makeItem(QStringLiteral("Apple ID (utente attuale)"), RodadStatus::warning,
                               QStringLiteral("Collegato: mario.rossi@example.com")),
                      makeItem(QStringLiteral("Password firmware"), RodadStatus::unknown, QStringLiteral("Non rilevata"))};
    snapshot.security = {makeItem(QStringLiteral("FileVault"), RodadStatus::ok, QStringLiteral("Attivo")),
                         makeItem(QStringLiteral("Protezione integrit\u00E0 di sistema"), RodadStatus::ok, QStringLiteral("Attiva")),
                         makeItem(QStringLiteral("Gatekeeper"), RodadStatus::ok, QStringLiteral("Attivo")),
                         makeItem(QStringLiteral("Firewall"), RodadStatus::info, QStringLiteral("Disattivato")),
                         makeItem(QStringLiteral("Login automatico"), RodadStatus::ok, QStringLiteral("Disattivato")),
                         makeItem(QStringLiteral("Profili di configurazione"), RodadStatus::ok, QStringLiteral("Nessuno"))};
    // Eight items from outside Apple, of which com.example.helper3 points to a missing program;
    // the Apple item added after the loop makes nine.
    for (int i = 0; i < 8; ++i) {
        StartupItem item;
        item.label = QStringLiteral("com.example.helper%1").arg(i + 1);
        item.programMissing = i == 2;
        snapshot.startupItems.push_back(item);
    }
    StartupItem apple;
    apple.label = QStringLiteral("com.apple.something");
    apple.isApple = true;
    snapshot.startupItems.push_back(apple);
    snapshot.collectedAt = QDateTime(QDate(2025, 3, 3), QTime(14, 5));

    // 113 identified apps and the seven below make 120. Of the seven, two are adhoc, two invalid
    // and three unsigned, so counts in a report can be told apart from the total.
    for (int i = 0; i < 113; ++i)
        document.apps.push_back(makeApp(QStringLiteral("App %1").arg(i + 1), SignatureKind::identified));
    const std::pair<const char*, SignatureKind> flagged[] = {
        {"Alfa", SignatureKind::adhoc},     {"Beta", SignatureKind::invalid}, {"Gamma", SignatureKind::unsigned_},
        {"Delta", SignatureKind::adhoc},    {"Epsilon", SignatureKind::unsigned_}, {"Zeta", SignatureKind::invalid},
        {"Eta", SignatureKind::unsigned_}};
    for (const auto& [name, kind] : flagged)
        document.apps.push_back(makeApp(QString::fromLatin1(name), kind));
    // Set by hand, because no scan runs that could mark the list as ready.
    document.appsReady = true;

    std::vector<CosmeticEntry>& entries = document.cosmetic.entries;
    // The common condition comes first and the exceptions after it; in the other order the loop
    // would overwrite them. The indexes below need at least seven entries in the default list.
    for (CosmeticEntry& entry : entries)
        entry.condition = Condition::excellent;
    entries[0].condition = Condition::worn;
    entries[0].note = QStringLiteral("graffio di 2 cm vicino alla cerniera");
    entries[1].condition = Condition::good;
    entries[4].condition = Condition::notChecked;
    entries[6].condition = Condition::damaged;
    entries[6].note = QStringLiteral("porta USB\u2011C sinistra allentata");
    document.cosmetic.includesCharger = true;
    document.cosmetic.includesCable = true;

    document.tests.setResult(TestID::keyboard, TestResult::passed);
    document.tests.setResult(TestID::trackpad, TestResult::passed);
    document.tests.setResult(TestID::display, TestResult::passed);
    document.tests.setResult(TestID::speakers, TestResult::failed);
    // Results are set by identifier but this note by position, so it reaches the speakers only
    // while they are the fourth entry.
    document.tests.entries[3].note = QStringLiteral("gracchia il canale destro");
    document.tests.setResult(TestID::camera, TestResult::passed);
    document.tests.setResult(TestID::touchID, TestResult::notApplicable);
    document.tests.setResult(TestID::wifi, TestResult::passed);
    document.tests.setResult(TestID::charging, TestResult::passed);

    // Bluetooth and the Apple ID share the same text but not the same status, so a row's look
    // cannot be derived from its words.
    document.prep = {{PrepStep::backup, QStringLiteral("Fatto"), RodadStatus::ok},
                     {PrepStep::messages, QStringLiteral("Fatto"), RodadStatus::ok},
                     {PrepStep::appleID, QStringLiteral("Da fare"), RodadStatus::warning},
                     {PrepStep::findMy, QStringLiteral("Fatto"), RodadStatus::ok},
                     {PrepStep::profiles, QStringLiteral("Fatto"), RodadStatus::ok},
                     {PrepStep::bluetooth, QStringLiteral("Da fare"), RodadStatus::unknown},
                     {PrepStep::erase, QStringLiteral("Dopo il report"), RodadStatus::info}};

    // Every third photo is upright: with six photos, the third and the sixth. Seeds start at 1,
    // which makes each picture and file name different within the document.
    for (int i = 0; i < photoCount; ++i)
        document.photos.push_back(i % 3 == 2 ? makePhoto(1050, 1400, i + 1) : makePhoto(1400, 1050, i + 1));

    // The line breaks are part of the text and separate three paragraphs. The hyphen in USB‑C is a
    // non-breaking one, so a line should not break there.
    document.notes = QStringLiteral(
        "Batteria sostituita a gennaio 2025 presso un centro autorizzato.\n"
        "Il Mac viene consegnato con custodia morbida e adattatore USB\u2011C/HDMI non originale.\n"
        "Garanzia del negozio: 12 mesi.");
    document.reference = QStringLiteral("Permuta 2025/0412");
    // Computed after the snapshot, the cosmetic entries and the tests are filled in, since it
    // depends on all three. The grade below is then set to b whatever the suggestion says, with
    // the flag and reason of an override.
    document.suggested = grade(document.snapshot, document.cosmetic, document.tests);
    document.grade = Grade::b;
    document.overridden = true;
    document.overrideReason = QStringLiteral("Il difetto dell'altoparlante \u00E8 stato riparato prima della vendita.");
    document.reportID = QStringLiteral("VXR-20250303-K7QM");
    document.date = snapshot.collectedAt;

    ShopProfile& shop = document.shop;
    shop.name = QStringLiteral("Mela Seconda Vita S.r.l.");
    shop.address = QStringLiteral("Via Po 12, 10123 Torino");
    shop.contact = QStringLiteral("011 555 0123 \u00B7 info@melasecondavita.it");
    shop.vat = QStringLiteral("01234567890");
    shop.operatorName = QStringLiteral("Giulia Bianchi");
    shop.disclaimer = ShopProfile::defaultDisclaimer();
    shop.logo = logoImage(600, 180);
    return document;
}

// A new recorder for each call keeps its lists to one page. The painter is ended before the
// recorder is handed over, so no painting is still active on the device the caller receives.
std::unique_ptr<PaintRecorder> drawnPage(const ReportDocument& document, int index)
{
    auto recorder = std::make_unique<PaintRecorder>();
    const ReportSheets sheets(document);
    QPainter painter(recorder.get());
    sheets.draw(painter, index);
    painter.end();
    return recorder;
}

std::unique_ptr<PaintRecorder> drawnContent(const layout::NodePtr& content)
{
    auto recorder = std::make_unique<PaintRecorder>();
    QPainter painter(recorder.get());
    const double width = 515.28;
    // The height depends on the width, as text wraps, so the node is measured at the same width it
    // is drawn in. Its top left corner is the page origin, without margins.
    content->draw(painter, QRectF(0, 0, width, content->measure(width).height()));
    painter.end();
    return recorder;
}

// Puts the merged lines into one string, so a test can look for text and its order at once: lines
// "A" and "B" give "A | B". A recorder without texts gives an empty string.
QString joinedLines(const PaintRecorder& recorder)
{
    return recorder.lines().join(QStringLiteral(" | "));
}
