/*
 * Builds the first report page as a list of blocks that can be spread over several sheets. flow()
 * passes the parts of the document to one builder per block, and their order in its list is the
 * order on paper. The builders turn values into rows and lines: strings taken from the document go
 * through isolatedText, and missing numbers become a dash. Text of free length is cut into one
 * part per line, so that a sheet can end between two lines. Nothing is kept between calls, so each
 * flow() builds the page anew from the document.
 */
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

// Only a missing value gives the dash; a stored zero is still printed as a byte count.
QString bytesOrDash(const std::optional<std::int64_t>& bytes)
{
    return bytes ? byteCountText(*bytes) : kDash;
}

QString numberOrDash(const std::optional<int>& number)
{
    return number ? QString::number(*number) : kDash;
}

// Built on the first call rather than while the program loads, then shared. The reference is
// measured beside the grade and cut into lines below it with this same style, so both see the same
// line breaks for a given width.
const TextStyle& referenceStyle()
{
    static const TextStyle style = printStyle(8.5, QFont::Normal, reportSecondary());
    return style;
}

// Kept in one function so that the reference reads the same under the serial number and below the
// row.
QString referenceText(const ReportDocument& document)
{
    return document.reference.isEmpty() ? QString() : QStringLiteral("Riferimento: ") + isolatedText(document.reference);
}

// referenceLines: 0 shows the whole reference under the serial, −1 none.
NodePtr identityAndGrade(const ReportDocument& document, int referenceLines)
{
    const DeviceInfo& device = document.snapshot.device;
    TextStyle name = printStyle(17, QFont::Bold);
    name.tracking = -0.3;
    TextStyle serial = printStyle(9, QFont::Medium, reportSecondary());
    serial.monospaced = true;
    // The reference has three cases here: an empty one, or referenceLines below 0, puts a null in
    // its place; 0 sets no limit; 2 cuts it after two lines. The serial number is held to one line
    // and the model name to two.
    const NodePtr identity = vstack(
        3, HAlign::leading,
        {text(isolatedText(device.marketingName), name, {2}),
         text(QStringLiteral("Numero di serie ") + isolatedText(device.serial), serial, {1}),
         document.reference.isEmpty() || referenceLines < 0
             ? nullptr
             : text(referenceText(document), referenceStyle(), {referenceLines})});

    // The grade's title is kept within 170 points and may wrap inside them, so a long title grows
    // downwards instead of taking width from the identity on the left.
    TextStyle verdict = printStyle(7.5, QFont::DemiBold, reportSecondary());
    verdict.tracking = 1.2;
    const NodePtr gradeTexts =
        vstack(2, HAlign::trailing,
               {text(QStringLiteral("GIUDIZIO"), verdict, {1, HAlign::trailing}),
                maxWidth(text(gradeTitle(document.grade), printStyle(9, QFont::DemiBold), {0, HAlign::trailing}), 170)});
    const NodePtr grade = hstack(10, VAlign::center, {gradeTexts, PDFGradeBadge{document.grade, 54}.node()});
    return hstack(16, VAlign::top, {yielding(identity), spacer(), grade});
}

// The reference sits under the serial number while it takes at most two lines there; a
// longer one is printed whole below the row, where it may go on over the next page.
FlowBlock identityBlock(const ReportDocument& document)
{
    // The row is laid out with the whole reference and again with at most two lines of it. If the
    // first is no taller than the second, the limit cut nothing that matters to the height, and
    // the row stays one unbreakable block.
    const NodePtr beside = identityAndGrade(document, 0);
    const auto height = [](const NodePtr& node) { return node->measure(kContentWidth).height(); };
    if (document.reference.isEmpty() || height(beside) <= height(identityAndGrade(document, 2)))
        return wholeBlock(beside);
    // Here the row comes without the reference, which would otherwise be printed twice, and every
    // line of the reference follows as a part of its own. A reference of five lines gives six
    // parts.
    std::vector<NodePtr> parts{identityAndGrade(document, -1)};
    for (NodePtr& line : lineParts(referenceText(document), referenceStyle(), kContentWidth, QMarginsF(0, 3, 0, 0)))
        parts.push_back(std::move(line));
    // Stacks the parts from first up to, but not including, end: with six parts, part(0, 3) is the
    // row and two lines, part(3, 6) the other three. The parts are captured by copy because the
    // returned block keeps the function after this one has ended.
    auto part = [parts](int first, int end) {
        return vstack(0, HAlign::leading, std::vector<NodePtr>(parts.begin() + first, parts.begin() + end));
    };
    return {part(0, int(parts.size())), int(parts.size()), part};
}

// The empty braces leave a row without a status: these are plain facts, with nothing to judge.
// With no capacity read, the disk row still shows the dash, the dot and the media name.
PDFSection macSection(const ReportDocument& document)
{
    const DeviceInfo& device = document.snapshot.device;
    const StorageInfo& storage = document.snapshot.storage;
    return PDFSection{QStringLiteral("Mac"),
                      kDetected,
                      {PDFRow{QStringLiteral("Chip"), isolatedText(device.chip), {}}.node(),
                       PDFRow{QStringLiteral("Core"), isolatedText(device.cores), {}}.node(),
                       PDFRow{QStringLiteral("Memoria"), isolatedText(device.memory), {}}.node(),
                       PDFRow{QStringLiteral("Disco"),
                              bytesOrDash(storage.capacity) + kMiddleDot + isolatedText(storage.mediaName), {}}
                           .node(),
                       PDFRow{QStringLiteral("Identificativo \u00B7 numero di modello"),
                              isolatedText(device.modelIdentifier) + kMiddleDot + isolatedText(device.modelNumber), {}}
                           .node(),
                       PDFRow{QStringLiteral("macOS"), isolatedText(device.macOS), {}}.node()}};
}

// Shared by reasonLine and appendWhole, so short notes and long texts cut into lines keep the same
// distance.
const QMarginsF kReasonPadding(0, 2, 0, 2);

// For texts whose length is known beforehand. Anything beyond maxLines is not shown, so free text
// belongs in appendWhole.
NodePtr reasonLine(const QString& line, const TextStyle& style, int maxLines)
{
    return padded(text(line, style, {maxLines}), kReasonPadding);
}

// Typed texts and the reasons quoting them are printed whole: one part per line, so a
// long one goes on over the next page.
void appendWhole(std::vector<NodePtr>& lines, const QString& line, const TextStyle& style)
{
    for (NodePtr& part : lineParts(line, style, kSectionContentWidth, kReasonPadding))
        lines.push_back(std::move(part));
}

// The order is fixed: the reasons, the operator's change, then what is still pending. With two
// reasons of one line each, no change, 3 pending tests and 0 pending checks, the section has three
// lines, the last ending in "3.".
PDFSection reasonsSection(const ReportDocument& document)
{
    const GradeResult& suggested = document.suggested;
    std::vector<NodePtr> lines;
    // The reasons isolate the texts from outside they quote, as on the screen.
    for (const QString& reason : suggested.reasons)
        appendWhole(lines, QStringLiteral("\u2022 ") + reason, printStyle(8.5, QFont::Normal, reportInk()));
    // Names the suggested grade, not the final one, so that the reader sees what the operator
    // moved away from.
    if (document.overridden) {
        appendWhole(lines,
                    QStringLiteral("Giudizio modificato dall'operatore (suggerito dall'app: ") + rawValue(suggested.grade)
                        + QStringLiteral("). Motivo: ") + isolatedText(document.overrideReason),
                    printStyle(8.5, QFont::Medium));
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

// Of the four rows only the maximum capacity carries the battery's status. Each missing capacity
// gets its own dash, so a battery with just the first value known reads like "4200 / — mAh".
// Without a battery a single informative row replaces them all.
PDFSection batterySection(const BatteryInfo& battery)
{
    std::vector<NodePtr> rows;
    if (battery.present) {
        rows = {PDFRow{QStringLiteral("Capacit\u00E0 massima"), isolatedText(battery.capacityText()), battery.status}.node(),
                PDFRow{QStringLiteral("Condizione indicata da macOS"), isolatedText(battery.conditionText()), {}}.node(),
                PDFRow{QStringLiteral("Cicli di carica"), isolatedText(battery.cyclesText()), {}}.node(),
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

// Free space is set against the capacity of the volume, while the disk row of macSection prints
// the capacity of the disk; the two figures need not agree.
PDFSection storageSection(const StorageInfo& storage)
{
    return PDFSection{
        QStringLiteral("Archiviazione"),
        kDetected,
        {PDFRow{QStringLiteral("Stato S.M.A.R.T."), isolatedText(storage.smartText()), storage.status}.node(),
         PDFRow{QStringLiteral("Tipo"), isolatedText(storage.kindText()), {}}.node(),
         PDFRow{QStringLiteral("Spazio libero"),
                bytesOrDash(storage.freeSpace) + QStringLiteral(" su ") + bytesOrDash(storage.volumeCapacity), {}}
             .node()}};
}

// Unknown rows alone, or an empty box, would read as a Mac without locks.
PDFSection locksSection(const SystemSnapshot& snapshot)
{
    // The summary row comes before the single locks and does not replace them: when the reading
    // failed and two rows exist, three are printed.
    std::vector<NodePtr> rows;
    if (!snapshot.locksRead())
        rows.push_back(PDFRow{QStringLiteral("Blocchi e account"), snapshot.locksSummary(), RodadStatus::unknown}.node());
    for (NodePtr& row : itemRows(snapshot.locks))
        rows.push_back(std::move(row));
    return PDFSection{QStringLiteral("Blocchi e account"), kDetected, rows};
}

} // namespace

// The identity block decides by itself how it may be split; the other sections leave that to their
// block().
FlowContent ReportSummaryPage::flow() const
{
    return {14,
            {identityBlock(document), macSection(document).block(), reasonsSection(document).block(),
             batterySection(document.snapshot.battery).block(), storageSection(document.snapshot.storage).block(),
             locksSection(document.snapshot).block()}};
}

} // namespace rodad
