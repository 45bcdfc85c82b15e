/*
 * Times the start-up and application readers on folder trees made for the purpose, and the full
 * snapshot on the machine at hand. The first two build a tree of known size before timing and
 * check the count at each iteration, so a reader that is fast because it skips entries gives an
 * error, not a good figure.
 */
#include "engine/AppSignatureScan.h"
#include "engine/SnapshotCollector.h"
#include "engine/StartupReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdlib>

using namespace rodad;

namespace {

// A file that cannot be opened is left out without a word; the item count in the benchmark brings
// it to light.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// The number goes into both the label and the program path, so the jobs differ: 7 gives
// com.example.job7 and /Library/Example/job7.
QByteArray jobXml(int i)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>Label</key><string>com.example.job%1</string>"
               "<key>ProgramArguments</key><array><string>/Library/Example/job%1</string><string>--run</string></array>"
               "<key>RunAtLoad</key><true/><key>StartInterval</key><integer>3600</integer></dict></plist>\n")
        .arg(i)
        .toUtf8();
}

QByteArray toBinary(const QByteArray& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &out, &length);
    // Copies the bytes, so the library's buffer and tree can be freed below. The length is passed
    // because binary data may contain zero bytes.
    QByteArray binary(out, static_cast<qsizetype>(length));
    std::free(out);
    plist_free(root);
    return binary;
}

// 500 jobs over the three folders, every other one in binary form.
void BM_ReadStartupItems(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QStringList folders = {home + QStringLiteral("/Library/LaunchAgents"),
                                 root + QStringLiteral("/Library/LaunchAgents"),
                                 root + QStringLiteral("/Library/LaunchDaemons")};
    for (int i = 0; i < 500; ++i) {
        const QByteArray xml = jobXml(i);
        // Folders repeat every three jobs and formats every two, so each folder gets both: job 0
        // is XML and job 3 binary, both in the home folder.
        writeFile(folders.at(i % 3) + QStringLiteral("/com.example.job%1.plist").arg(i),
                  i % 2 == 0 ? xml : toBinary(xml));
    }
    for (auto _ : state) {
        // A failed read becomes an empty list and so fails the count below.
        const std::vector<StartupItem> items = readStartupItems(home, root).value_or(std::vector<StartupItem>());
        if (items.size() != 500)
            state.SkipWithError("wrong item count");
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_ReadStartupItems)->Unit(benchmark::kMillisecond);

// 1,000 bundles: 800 at the top of the two roots, 200 in ten sub-folders.
void BM_ApplicationTraversal(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    const QString home = dir.filePath(QStringLiteral("home"));
    for (int i = 0; i < 600; ++i)
        QDir().mkpath(root + QStringLiteral("/Applications/App %1.app/Contents").arg(i));
    for (int i = 0; i < 200; ++i)
        QDir().mkpath(home + QStringLiteral("/Applications/Tool %1.app/Contents").arg(i));
    // Twenty bundles in each of Suite 0 to Suite 9; Part 37 lands in Suite 7.
    for (int i = 0; i < 200; ++i)
        QDir().mkpath(root + QStringLiteral("/Applications/Suite %1/Part %2.app/Contents").arg(i % 10).arg(i));
    // Answers at once without looking at the bundle, so the time is that of the traversal, not of
    // signature checks.
    const SignatureVerdict noop = [](const QString&) { return std::optional<SignatureKind>(SignatureKind::adhoc); };
    for (auto _ : state) {
        const std::vector<AppSignature> apps = scanApplications(root, home, noop).value_or(std::vector<AppSignature>());
        if (apps.size() != 1000)
            state.SkipWithError("wrong bundle count");
        benchmark::DoNotOptimize(apps.data());
    }
}
BENCHMARK(BM_ApplicationTraversal)->Unit(benchmark::kMillisecond);

// No count is checked, as the result depends on the machine; compare figures from the same machine
// only.
void BM_CollectSnapshotThisMachine(benchmark::State& state)
{
    const SystemSources sources = SystemSources::thisMachine();
    for (auto _ : state) {
        const SystemSnapshot snapshot = collectSnapshot(sources);
        benchmark::DoNotOptimize(&snapshot);
    }
}
BENCHMARK(BM_CollectSnapshotThisMachine)->Unit(benchmark::kMillisecond);

} // namespace
