// Writing the customer's PDF: a report without photos, and one with two dozen photos,
// whose file must stay close to the photos' own size.
#include "engine/Grading.h"
#include "engine/ReportPhoto.h"
#include "report/ReportDocument.h"
#include "report/ReportPDFWriter.h"
#include "report/PhotoLikeImage.h"

#include "BenchApplication.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace rodad;

namespace {

// Drawing text needs a GUI application. It is made before any benchmark runs, so that
// a benchmark content with a core application finds this one already there.
const bool guiApplicationReady = [] {
    ensureBenchApplication();
    return true;
}();

RodadItem item(const QString& title, const QString& value, RodadStatus status)
{
    RodadItem result;
    result.title = title;
    result.value = value;
    result.status = status;
    return result;
}

ReportDocument typicalDocument()
{
    ReportDocument document;
    SystemSnapshot& snapshot = document.snapshot;
    snapshot.device = {QStringLiteral("MacBook Air (13 pollici, M2, 2022)"), QStringLiteral("MacBook Air"),
                       QStringLiteral("Mac14,2"), QStringLiteral("MLY33T/A"), QStringLiteral("Apple M2"),
                       QStringLiteral("8 (4 prestazioni, 4 efficienza)"), QStringLiteral("16 GB"),
                       QStringLiteral("C02BENCH0001"), QStringLiteral("macOS Sonoma 14.5 (23F79)"), 86400, true};
    snapshot.battery.present = true;
    snapshot.battery.cycleCount = 212;
    snapshot.battery.designCycles = 1000;
    snapshot.battery.maxCapacityPercent = 91;
    snapshot.battery.designCapacity = 4382;
    snapshot.battery.fullChargeCapacity = 3988;
    snapshot.battery.status = RodadStatus::ok;
    snapshot.storage.capacity = 500'277'790'720;
    snapshot.storage.volumeCapacity = 494'384'795'648;
    snapshot.storage.freeSpace = 301'234'567'890;
    snapshot.storage.smartRaw = QStringLiteral("Verified");
    snapshot.storage.status = RodadStatus::ok;
    snapshot.locks = {item(QStringLiteral("Blocco attivazione"), QStringLiteral("Non attivo"), RodadStatus::ok),
                      item(QStringLiteral("Dov'\u00E8 (Trova il mio Mac)"), QStringLiteral("Disattivato"), RodadStatus::ok),
                      item(QStringLiteral("Gestione remota (MDM)"), QStringLiteral("Nessuna"), RodadStatus::ok),
                      item(QStringLiteral("Apple ID (utente attuale)"), QStringLiteral("Nessuno"), RodadStatus::ok)};
    for (const char* title : {"FileVault", "Protezione integrit\u00E0 di sistema", "Gatekeeper", "Firewall",
                              "Login automatico", "Profili di configurazione"})
        snapshot.security.push_back(item(QString::fromUtf8(title), QStringLiteral("Attivo"), RodadStatus::ok));
    for (int i = 0; i < 4; ++i) {
        StartupItem startup;
        startup.label = QStringLiteral("com.example.agent%1").arg(i);
        snapshot.startupItems.push_back(startup);
    }
    snapshot.collectedAt = QDateTime::currentDateTime();
    for (int i = 0; i < 80; ++i) {
        AppSignature app;
        app.name = QStringLiteral("App %1").arg(i);
        app.kind = i % 40 == 7 ? SignatureKind::adhoc : SignatureKind::identified;
        document.apps.push_back(app);
    }
    document.appsReady = true;
    for (CosmeticEntry& entry : document.cosmetic.entries)
        entry.condition = Condition::good;
    for (TestEntry& entry : document.tests.entries)
        entry.result = TestResult::passed;
    for (PrepStep step : kAllPrepSteps)
        document.prep.push_back({step, QStringLiteral("Fatto"), RodadStatus::ok});
    document.notes = QStringLiteral("Consegnato con alimentatore originale.");
    document.suggested = grade(snapshot, document.cosmetic, document.tests);
    document.grade = document.suggested.grade;
    document.reportID = QStringLiteral("VXR-20250303-BNCH");
    document.date = snapshot.collectedAt;
    document.shop.name = QStringLiteral("Mela Seconda Vita S.r.l.");
    document.shop.address = QStringLiteral("Via Po 12, 10123 Torino");
    document.shop.disclaimer = ShopProfile::defaultDisclaimer();
    QImage logo(900, 300, QImage::Format_ARGB32);
    logo.fill(QColor(0x1E, 0x6F, 0xD9));
    document.shop.logo = logo;
    return document;
}

void BM_WriteReportWithoutPhotos(benchmark::State& state)
{
    const ReportDocument document = typicalDocument();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        if (writeReportPDF(document, path))
            state.SkipWithError("the report could not be written");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_WriteReportWithoutPhotos)->Unit(benchmark::kMillisecond);

void BM_WriteReportWith24Photos(benchmark::State& state)
{
    ReportDocument document = typicalDocument();
    const QTemporaryDir folder;
    qint64 photoBytes = 0;
    // Taken the way the model takes them: a camera picture, reduced and re-encoded.
    for (int i = 0; i < 24; ++i) {
        const QString picked = folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i));
        QImageWriter writer(picked, "jpeg");
        writer.setQuality(92);
        writer.write(photoLikeImage(i % 4 == 3 ? 1512 : 2016, i % 4 == 3 ? 2016 : 1512, i + 1));
        const std::optional<ReportPhoto> photo = makeReportPhoto(picked);
        if (!photo) {
            state.SkipWithError("a photo could not be made");
            return;
        }
        photoBytes += photo->imageData.size();
        document.photos.push_back(*photo);
    }
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        if (writeReportPDF(document, path))
            state.SkipWithError("the report could not be written");
    }
    const double fileBytes = double(QFileInfo(path).size());
    state.counters["bytes"] = fileBytes;
    state.counters["photo_bytes"] = double(photoBytes);
    state.counters["size_ratio"] = fileBytes / double(photoBytes);
}
BENCHMARK(BM_WriteReportWith24Photos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
