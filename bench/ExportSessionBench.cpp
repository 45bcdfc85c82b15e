// The first report of a session, each in a fresh process a second after start-up: the
// whole "Crea report PDF…" action as the operator meets it once the save panel closes
// (writer, archive card and copy), against a bare QPdfWriter program
// (bench/barewriter) that writes the same three pages' texts, lines and boxes in the same
// fonts, recorded from the report's own drawing.
#include "BenchApplication.h"
#include "ChildProcess.h"
#include "ThreePageReport.h"
#include "engine/RodadModel.h"
#include "platform/Dialogs.h"
#include "report/PaintRecorder.h"  // tests/report
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportFonts.h"
#include "report/ReportPages.h"
#include "report/archive/ReportArchive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

using namespace rodad;

namespace {

constexpr const char* kExportChildVariable = "RODAD_EXPORT_ACTION_CHILD";

// The child: the program's start-up (fonts, style, print fonts prepared in the background
// after the first frame), an inspection, a second of idle, then the action with the save
// panel answered at once. Prints the milliseconds from the panel's answer to the file
// written and copied into the archive.
const bool exportChildRegistered = [] {
    const char* folder = std::getenv(kExportChildVariable);
    if (!folder)
        return false;
    benchmark::RegisterBenchmark("ExportActionChild", [folder](benchmark::State&) {
        ensureBenchApplication();
        loadApplicationFonts();
        applyAppearance(*qApp);
        prepareReportFontsInBackground();
        const std::unique_ptr<RodadModel> model = threePageReportModel();
        const QString root = QString::fromLocal8Bit(folder);
        ReportArchive archive(root + QStringLiteral("/Archivio"));
        const QString path = root + QStringLiteral("/report.pdf");
        auto dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->saveAnswers.push_back(path);
        Dialogs::setShared(dialogs);
        idleFor(1000);
        QElapsedTimer clock;
        clock.start();
        createReportPDF(*model, archive, [](const QString&) {});
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        endChild(elapsed, QFileInfo(path).size() > 0 && model->lastArchived().has_value());
    });
    return true;
}();

// The texts, lines and boxes of the three pages as the report draws them, one per line:
// "P" starts a page, "T x y font colour text" a text at its baseline, "S x y w h colour" a
// shape's bounds (a line where one side is nil).
QByteArray recordedPages()
{
    const std::unique_ptr<RodadModel> model = threePageReportModel();
    const std::optional<ReportDocument> document = makeReportDocument(*model);
    if (!document)
        return {};
    const ReportSheets sheets(*document);
    QByteArray out;
    for (int index = 0; index < sheets.count(); ++index) {
        PaintRecorder recorder;
        QPainter painter(&recorder);
        sheets.draw(painter, index);
        painter.end();
        out += "P\n";
        for (const PaintRecorder::Text& text : recorder.texts) {
            QString shown = text.text;
            shown.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            out += QStringLiteral("T\t%1\t%2\t%3\t%4\t%5\n")
                       .arg(text.baseline.x())
                       .arg(text.baseline.y())
                       .arg(text.font.toString(), text.colour.name(QColor::HexArgb), shown)
                       .toUtf8();
        }
        for (const PaintRecorder::Shape& shape : recorder.shapes)
            out += QStringLiteral("S\t%1\t%2\t%3\t%4\t%5\n")
                       .arg(shape.bounds.x())
                       .arg(shape.bounds.y())
                       .arg(shape.bounds.width())
                       .arg(shape.bounds.height())
                       .arg(shape.colour.isValid() ? shape.colour.name(QColor::HexArgb) : QStringLiteral("#ff808080"))
                       .toUtf8();
    }
    return out;
}

std::optional<double> exportAction()
{
    return benchmarkChild(kExportChildVariable, "ExportActionChild");
}

std::optional<double> bareWriter(const QString& record)
{
    const QTemporaryDir home;
    QProcess child;
    child.setProcessEnvironment(childEnvironment(home));
    return childMilliseconds(child, QStringLiteral(RODAD_BARE_WRITER), {record, home.filePath(QStringLiteral("report.pdf"))});
}

// The recorded pages, written once for the benchmarks of this file.
const QString& recordFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("pages.txt"));
        QFile out(file);
        const QByteArray pages = recordedPages();
        if (!pages.startsWith("P\n") || pages.count("\nP\n") != 2 || !out.open(QIODevice::WriteOnly) || out.write(pages) != pages.size())
            return QString();
        return file;
    }();
    return path;
}

void BM_BareWriterFirstReport(benchmark::State& state)
{
    ensureBenchApplication();
    loadApplicationFonts();
    if (std::getenv(kExportChildVariable) || recordFile().isEmpty()) {
        state.SkipWithError("no three pages to write");
        return;
    }
    for (auto _ : state) {
        const std::optional<double> elapsed = bareWriter(recordFile());
        if (!elapsed) {
            state.SkipWithError("the bare writer failed");
            return;
        }
        state.SetIterationTime(*elapsed / 1000);
    }
}
BENCHMARK(BM_BareWriterFirstReport)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// The action and the bare writer take turns, the first changing every iteration.
void BM_ExportActionFirstOfSession(benchmark::State& state)
{
    ensureBenchApplication();
    loadApplicationFonts();
    if (std::getenv(kExportChildVariable) || recordFile().isEmpty()) {
        state.SkipWithError("no three pages to write");
        return;
    }
    double action = 0, bare = 0;
    int runs = 0;
    for (auto _ : state) {
        std::optional<double> actionMs, bareMs;
        if (runs % 2 == 0) {
            actionMs = exportAction();
            bareMs = bareWriter(recordFile());
        } else {
            bareMs = bareWriter(recordFile());
            actionMs = exportAction();
        }
        if (!actionMs || !bareMs) {
            state.SkipWithError(!actionMs ? "the export failed" : "the bare writer failed");
            return;
        }
        state.SetIterationTime(*actionMs / 1000);
        action += *actionMs;
        bare += *bareMs;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["bare_writer_ms"] = bare / runs;
    state.counters["ratio_to_bare_writer"] = action / bare;
}
BENCHMARK(BM_ExportActionFirstOfSession)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace
