// Archive costs: reloading a large archive against reading the same cards with cat.
#include "report/archive/ReportArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace rodad;

constexpr int kCards = 5000;

// An archive of kCards reports, written once for all the benchmarks of this file.
const QString& archiveOf5000Cards()
{
    static QTemporaryDir root;
    static const QString folder = [] {
        const QString path = root.filePath(QStringLiteral("Vexo Rodad/Archivio"));
        for (int i = 0; i < kCards; ++i) {
            ArchiveEntry entry;
            entry.id = QStringLiteral("VXR-20260305-%1").arg(i, 4, 10, QLatin1Char('0'));
            entry.date = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC).addSecs(i * 37 % 9000);
            entry.serial = QStringLiteral("C02XK%1").arg(i % 900);
            entry.model = QStringLiteral("MacBook Pro (14 pollici, 2023)");
            entry.chip = QStringLiteral("Apple M3 Pro");
            entry.memory = QStringLiteral("18 GB");
            entry.storage = QStringLiteral("512,11 GB");
            entry.macOS = QStringLiteral("macOS 14.5 (23F79)");
            entry.grade = QStringLiteral("B");
            entry.gradeTitle = QStringLiteral("Grado B · Buone condizioni");
            entry.reference = QStringLiteral("Permuta %1").arg(i);
            entry.shopName = QStringLiteral("Bottega Mac di Via Roma");
            entry.operatorName = QStringLiteral("Giulia");
            entry.battery = QStringLiteral("Normale · 88% · 311 cicli");
            entry.failedTests = {QStringLiteral("Porte")};
            entry.pendingTests = 1;
            entry.appVersion = QStringLiteral("1.0");
            const QString report = path + QLatin1Char('/') + entry.id;
            QDir().mkpath(report);
            QFile card(report + QStringLiteral("/scheda.json"));
            if (!card.open(QIODevice::WriteOnly) || card.write(encodeArchiveCard(entry)) < 0)
                std::abort();
        }
        return path;
    }();
    return folder;
}

void BM_ReloadArchive5000(benchmark::State& state)
{
    ReportArchive archive(archiveOf5000Cards());
    if (archive.entries().size() != kCards)
        state.SkipWithError("cards not read");
    for (auto _ : state) {
        archive.reload();
        benchmark::DoNotOptimize(archive.entries().data());
    }
}
BENCHMARK(BM_ReloadArchive5000)->Unit(benchmark::kMillisecond);

// The baseline: cat reads the same cards.
void BM_CatArchiveCards5000(benchmark::State& state)
{
    const QByteArray command = "cd '" + QFile::encodeName(archiveOf5000Cards())
                               + "' && cat */scheda.json > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("cat failed");
    }
}
BENCHMARK(BM_CatArchiveCards5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: open, read and close each card, nothing else.
void BM_ReadEachArchiveCard5000(benchmark::State& state)
{
    QList<QByteArray> paths;
    const QString folder = archiveOf5000Cards();
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        paths.append(QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral("/scheda.json")));
    char buffer[8192];
    for (auto _ : state) {
        for (const QByteArray& path : paths) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
            }
            if (fd >= 0)
                ::close(fd);
        }
    }
}
BENCHMARK(BM_ReadEachArchiveCard5000)->Unit(benchmark::kMillisecond);

} // namespace
