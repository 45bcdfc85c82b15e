#include "report/ReportPrintThread.h"

#include "report/PDFFile.h"
#include "report/PDFFinishing.h"
#include "engine/Grading.h"
#include "report/ReportPages.h"

#include <QCoreApplication>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>

namespace rodad {

namespace {

// One thread kept for the whole session: its font caches are the point of it.
struct PrintThread {
    QThreadPool pool;
    // Claimed by whoever queues work on the thread; a second caller does its own work.
    std::atomic<bool> busy = false;
    std::atomic<bool> warmStarted = false;
    std::atomic<bool> warm = false;

    PrintThread()
    {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
    }
};

PrintThread*& printThreadSlot()
{
    static PrintThread* thread = nullptr;
    return thread;
}

// The thread's font caches must go while the font database is still there: the GUI
// application runs post routines before it takes the fonts down.
void stopPrintThread()
{
    delete printThreadSlot();
    printThreadSlot() = nullptr;
}

PrintThread& printThread()
{
    PrintThread*& thread = printThreadSlot();
    if (!thread) {
        thread = new PrintThread;
        qAddPostRoutine(&stopPrintThread);
    }
    return *thread;
}

bool claim(PrintThread& thread)
{
    bool expected = false;
    return thread.busy.compare_exchange_strong(expected, true);
}

RodadItem sampleRow(const QString& title, const QString& value, RodadStatus status)
{
    RodadItem row;
    row.title = title;
    row.value = value;
    row.status = status;
    return row;
}

// Every part of a report that keeps something per thread: the text face in each weight
// and size the pages use, the monospaced face, every status symbol, a logo, and the
// letters of Italian texts, figures and signs.
ReportDocument sampleDocument()
{
    const QString letters = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,;:!?'\"()[]/%+-=&@#*_ "
        "\u00E0\u00E8\u00E9\u00EC\u00F2\u00F9\u00C0\u00C8\u00C9 \u00B7 \u2014 \u2013 \u2011 \u2192 \u2026 "
        "\u201C\u201D \u2019 \u00B0 \u20AC");
    ReportDocument document;
    SystemSnapshot& snapshot = document.snapshot;
    snapshot.device.marketingName = QStringLiteral("MacBook Air (13 pollici, M2, 2022)");
    snapshot.device.machineName = QStringLiteral("MacBook Air");
    snapshot.device.chip = QStringLiteral("Apple M2");
    snapshot.device.memory = QStringLiteral("16 GB");
    snapshot.device.serial = QStringLiteral("C02WARM00001");
    snapshot.device.macOS = QStringLiteral("macOS Sonoma 14.5 (23F79)");
    snapshot.device.isLaptop = true;
    snapshot.battery.present = true;
    snapshot.battery.cycleCount = 212;
    snapshot.battery.designCycles = 1000;
    snapshot.battery.maxCapacityPercent = 91;
    snapshot.battery.status = RodadStatus::ok;
    snapshot.storage.capacity = 500'277'790'720;
    snapshot.storage.freeSpace = 301'234'567'890;
    snapshot.storage.status = RodadStatus::ok;
    const RodadStatus statuses[] = {RodadStatus::ok, RodadStatus::info, RodadStatus::warning, RodadStatus::problem,
                                    RodadStatus::unknown};
    for (RodadStatus status : statuses) {
        snapshot.locks.push_back(sampleRow(letters, letters, status));
        snapshot.security.push_back(sampleRow(letters, letters, status));
    }
    StartupItem startup;
    startup.label = letters;
    snapshot.startupItems.push_back(startup);
    for (int i = 0; i < 80; ++i) {
        AppSignature app;
        app.name = letters.left(20 + i);
        app.kind = i % 3 == 0 ? SignatureKind::identified : i % 3 == 1 ? SignatureKind::adhoc : SignatureKind::unsigned_;
        document.apps.push_back(app);
    }
    document.appsReady = true;
    for (PrepStep step : kAllPrepSteps)
        document.prep.push_back({step, letters, RodadStatus::ok});
    document.tests.setResult(TestID::ports, TestResult::failed);
    document.notes = letters;
    document.reference = letters;
    document.suggested = grade(snapshot, document.cosmetic, document.tests);
    document.grade = document.suggested.grade;
    document.reportID = QStringLiteral("VXR-20260101-WARM");
    document.date = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    document.shop.name = letters;
    document.shop.address = letters;
    document.shop.disclaimer = ShopProfile::defaultDisclaimer();
    QImage logo(900, 300, QImage::Format_ARGB32);
    logo.fill(QColor(0x1E, 0x6F, 0xD9));
    document.shop.logo = logo;
    return document;
}

void writeSampleInMemory()
{
    const ReportDocument document = sampleDocument();
    const ReportSheets sheets(document);
    const PDFInfo info{document.reportID, document.reportID, document.shop.name};
    const std::optional<QByteArray> drawn =
        drawnPDF(sheets.count(), [&](QPainter& painter, int index) { sheets.draw(painter, index); }, info);
    if (drawn)
        (void)finishedQtPDF(*drawn, info.author);
}

} // namespace

void runOnPrintThread(const std::function<void()>& work)
{
    PrintThread& thread = printThread();
    // Until it has warmed up, the thread would start as cold as this one.
    if (!thread.warm || !claim(thread)) {
        work();
        return;
    }
    // A semaphore, not a future: waiting on a future that has not started runs its task
    // on the waiting thread, which would lose the thread's caches.
    QSemaphore done;
    thread.pool.start([&work, &done] {
        work();
        done.release();
    });
    done.acquire();
    thread.busy = false;
}

void warmUpPrintThread()
{
    PrintThread& thread = printThread();
    if (thread.warmStarted.exchange(true) || !claim(thread))
        return;
    thread.pool.start([&thread] {
        writeSampleInMemory();
        thread.warm = true;
        thread.busy = false;
    });
}

bool printThreadWarm()
{
    PrintThread* thread = printThreadSlot();
    return thread && thread->warm;
}

} // namespace rodad
