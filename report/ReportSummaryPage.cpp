#include "report/ReportSummaryPage.h"

#include "engine/Formatting.h"
#include "report/PDFBlocks.h"
#include "report/ReportPalette.h"

namespace rodad {

using namespace layout;

namespace {

const QString kDetected = QStringLiteral("Rilevato automaticamente");
const QString kMiddleDot = QStringLiteral(" \u00B7 ");
const QString kDash = QStringLiteral("\u2014");

// Free texts wrap as far as they need, up to what one page can hold: a block taller than
// a page could not be set without covering the footer. Reasons are short sentences that
// may quote a value read from the Mac.
constexpr int kReasonLines = 10;
constexpr int kOverrideLines = 40;

QString bytesOrDash(const std::optional<std::int64_t>& bytes)
{
    return bytes ? byteCountText(*bytes) : kDash;
}

QString numberOrDash(const std::optional<int>& number)
{
    return number ? QString::number(*number) : kDash;
}

NodePtr identityAndGrade(const ReportDocument& document)
{
    const DeviceInfo& device = document.snapshot.device;
    TextStyle name = printStyle(17, QFont::Bold);
    name.tracking = -0.3;
    TextStyle serial = printStyle(9, QFont::Medium, reportSecondary());
    serial.monospaced = true;
    const NodePtr identity = vstack(
        3, HAlign::leading,
        {text(device.marketingName, name, {2}), text(QStringLiteral("Numero di serie ") + device.serial, serial, {1}),
         document.reference.isEmpty()
             ? nullptr
             : text(QStringLiteral("Riferimento: ") + document.reference,
                    printStyle(8.5, QFont::Normal, reportSecondary()), {2})});

    TextStyle verdict = printStyle(7.5, QFont::DemiBold, reportSecondary());
    verdict.tracking = 1.2;
    const NodePtr gradeTexts =
        vstack(2, HAlign::trailing,
               {text(QStringLiteral("GIUDIZIO"), verdict, {1, HAlign::trailing}),
                maxWidth(text(gradeTitle(document.grade), printStyle(9, QFont::DemiBold), {0, HAlign::trailing}), 170)});
    const NodePtr grade = hstack(10, VAlign::center, {gradeTexts, PDFGradeBadge{document.grade, 54}.node()});
    return hstack(16, VAlign::top, {yielding(identity), spacer(), grade});
}

PDFSection macSection(const ReportDocument& document)
{
    const DeviceInfo& device = document.snapshot.device;
    const StorageInfo& storage = document.snapshot.storage;
    return PDFSection{QStringLiteral("Mac"),
                      kDetected,
                      {PDFRow{QStringLiteral("Chip"), device.chip, {}}.node(),
                       PDFRow{QStringLiteral("Core"), device.cores, {}}.node(),
                       PDFRow{QStringLiteral("Memoria"), device.memory, {}}.node(),
                       PDFRow{QStringLiteral("Disco"), bytesOrDash(storage.capacity) + kMiddleDot + storage.mediaName, {}}
                           .node(),
                       PDFRow{QStringLiteral("Identificativo \u00B7 numero di modello"),
                              device.modelIdentifier + kMiddleDot + device.modelNumber, {}}
                           .node(),
                       PDFRow{QStringLiteral("macOS"), device.macOS, {}}.node()}};
}

NodePtr reasonLine(const QString& line, const TextStyle& style, int maxLines)
{
    return padded(text(line, style, {maxLines}), QMarginsF(0, 2, 0, 2));
}

PDFSection reasonsSection(const ReportDocument& document)
{
    const GradeResult& suggested = document.suggested;
    std::vector<NodePtr> lines;
    for (const QString& reason : suggested.reasons)
        lines.push_back(reasonLine(QStringLiteral("\u2022 ") + reason, printStyle(8.5, QFont::Normal, reportInk()),
                                   kReasonLines));
    if (document.overridden) {
        lines.push_back(reasonLine(QStringLiteral("Giudizio modificato dall'operatore (suggerito dall'app: ")
                                       + rawValue(suggested.grade) + QStringLiteral("). Motivo: ")
                                       + document.overrideReason,
                                   printStyle(8.5, QFont::Medium), kOverrideLines));
    }
    if (suggested.pendingTests >= 1) {
        lines.push_back(reasonLine(QStringLiteral("Test funzionali non eseguiti: %1.").arg(suggested.pendingTests),
                                   printStyle(8.5, QFont::Normal, printOrange()), 1));
    }
    if (suggested.pendingChecks >= 1) {
        lines.push_back(
            reasonLine(QStringLiteral("Stato estetico non completo: %1 voci non verificate.").arg(suggested.pendingChecks),
                       printStyle(8.5, QFont::Normal, printOrange()), 1));
    }
    return PDFSection{QStringLiteral("Motivazione del giudizio"), std::nullopt, lines};
}

PDFSection batterySection(const BatteryInfo& battery)
{
    std::vector<NodePtr> rows;
    if (battery.present) {
        rows = {PDFRow{QStringLiteral("Capacit\u00E0 massima"), battery.capacityText(), battery.status}.node(),
                PDFRow{QStringLiteral("Condizione indicata da macOS"), battery.conditionText(), {}}.node(),
                PDFRow{QStringLiteral("Cicli di carica"), battery.cyclesText(), {}}.node(),
                PDFRow{QStringLiteral("Capacit\u00E0 a piena carica / progetto"),
                       numberOrDash(battery.fullChargeCapacity) + QStringLiteral(" / ")
                           + numberOrDash(battery.designCapacity) + QStringLiteral(" mAh"),
                       {}}
                    .node()};
    } else {
        rows = {PDFRow{QStringLiteral("Batteria"), QStringLiteral("Non presente (Mac fisso)"), RodadStatus::info}.node()};
    }
    return PDFSection{QStringLiteral("Batteria"), kDetected, rows};
}

PDFSection storageSection(const StorageInfo& storage)
{
    return PDFSection{
        QStringLiteral("Archiviazione"),
        kDetected,
        {PDFRow{QStringLiteral("Stato S.M.A.R.T."), storage.smartText(), storage.status}.node(),
         PDFRow{QStringLiteral("Tipo"), storage.kindText(), {}}.node(),
         PDFRow{QStringLiteral("Spazio libero"),
                bytesOrDash(storage.freeSpace) + QStringLiteral(" su ") + bytesOrDash(storage.volumeCapacity), {}}
             .node()}};
}

} // namespace

FlowContent ReportSummaryPage::flow() const
{
    return {14,
            {wholeBlock(identityAndGrade(document)), macSection(document).block(), reasonsSection(document).block(),
             batterySection(document.snapshot.battery).block(), storageSection(document.snapshot.storage).block(),
             PDFSection{QStringLiteral("Blocchi e account"), kDetected, itemRows(document.snapshot.locks)}.block()}};
}

} // namespace rodad
