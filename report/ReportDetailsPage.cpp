/*
 * Turns a report document into the blocks of its details page. flow() calls one helper for each of
 * the main sections; the helpers build rows and list lines, and the sections become blocks that
 * the page flow can place. Start-up items and applications share one list, so they print as a
 * single section. Data that could not be read gets a row saying so, instead of a count that would
 * look like a result.
 */
#include "report/ReportDetailsPage.h"

#include "engine/CosmeticAssessment.h"
#include "engine/Formatting.h"
#include "engine/RodadStatus.h"
#include "report/PDFBlocks.h"
#include "report/ReportPalette.h"

#include <algorithm>

namespace rodad {

using namespace layout;

namespace {

const QString kDetected = QStringLiteral("Rilevato automaticamente");
const QString kBullet = QStringLiteral("\u2022 ");
const QString kMiddleDot = QStringLiteral(" \u00B7 ");
// Line limit for the notes. They go to the page flow as one undivided block, so the limit also
// bounds that block's height.
constexpr int kNoteLines = 8;

// Decides what counts as lacking a verified signature. When no application matches, the row says
// that all are signed, so a new kind that deserves a warning must be added here.
bool isFlagged(SignatureKind kind)
{
    return kind == SignatureKind::adhoc || kind == SignatureKind::unsigned_ || kind == SignatureKind::invalid;
}

// Worst kind first (invalid, unsigned, ad hoc), scan order within a kind.
std::vector<AppSignature> flaggedApps(const std::vector<AppSignature>& apps)
{
    std::vector<AppSignature> flagged;
    std::copy_if(apps.begin(), apps.end(), std::back_inserter(flagged),
                 [](const AppSignature& app) { return isFlagged(app.kind); });
    // Depends on the numeric order of SignatureKind, with the worst kind highest. The stable sort
    // keeps scan order among equals: ad hoc A, invalid B, ad hoc C become B, A, C.
    std::stable_sort(flagged.begin(), flagged.end(),
                     [](const AppSignature& a, const AppSignature& b) { return a.kind > b.kind; });
    return flagged;
}

// A list line under a row: small, grey, indented; item lines stay on one line.
NodePtr listLine(const QString& line, int maxLines)
{
    return padded(text(line, printStyle(8, QFont::Normal, reportSecondary()), {maxLines}), QMarginsF(6, 0, 0, 0));
}

void appendStartup(std::vector<NodePtr>& content, const SystemSnapshot& snapshot, int maxStartup)
{
    const QString title = QStringLiteral("Elementi all'avvio di terze parti");
    // An unread list ends here, before a count of 0 could suggest that there are no such items.
    if (!snapshot.startupItemsRead) {
        content.push_back(PDFRow{title, QStringLiteral("Non rilevati"), snapshot.startupStatus()}.node());
        return;
    }
    const std::vector<StartupItem> items = snapshot.thirdPartyStartupItems();
    // Looks at the whole list, not just the lines printed, so a missing program beyond the cut
    // still shows in the row.
    const bool anyMissing =
        std::any_of(items.begin(), items.end(), [](const StartupItem& item) { return item.programMissing; });
    content.push_back(PDFRow{title,
                             QString::number(items.size())
                                 + (anyMissing ? QStringLiteral(", alcuni con programma mancante") : QString()),
                             snapshot.startupStatus()}
                          .node());
    // A negative limit counts as zero. Nine items with a limit of six give six lines and then "e
    // altri 3".
    const int shown = std::min(int(items.size()), std::max(0, maxStartup));
    for (int i = 0; i < shown; ++i) {
        const StartupItem& item = items[size_t(i)];
        content.push_back(
            listLine(kBullet + isolatedText(item.label) + (item.programMissing ? QStringLiteral(" (programma mancante)") : QString()), 1));
    }
    if (int(items.size()) > shown)
        content.push_back(listLine(QStringLiteral("\u2026 e altri %1").arg(int(items.size()) - shown), 0));
}

void appendApps(std::vector<NodePtr>& content, const ReportDocument& document, int maxApps)
{
    const QString title = QStringLiteral("App in Applicazioni");
    // makeReportDocument also leaves appsReady false when the scan found no applications, so an
    // empty list does not come out as all signed.
    if (!document.appsReady) {
        content.push_back(PDFRow{title, QStringLiteral("Controllo non completato"), RodadStatus::unknown}.node());
        return;
    }
    const QString checked = QString::number(document.apps.size()) + QStringLiteral(" controllate, ");
    const std::vector<AppSignature> flagged = flaggedApps(document.apps);
    if (flagged.empty()) {
        content.push_back(PDFRow{title, checked + QStringLiteral("tutte firmate"), RodadStatus::ok}.node());
        return;
    }
    // Covers every flagged application, including those cut from the list below, so the row's
    // status does not depend on maxApps.
    std::vector<RodadStatus> statuses;
    for (const AppSignature& app : flagged)
        statuses.push_back(app.kind == SignatureKind::invalid ? RodadStatus::problem : RodadStatus::warning);
    content.push_back(PDFRow{title, checked + QString::number(flagged.size()) + QStringLiteral(" senza firma verificata"),
                             maxStatus(statuses)}
                          .node());
    // The list is sorted, so the cut drops the mildest kinds first: of eight flagged with a limit
    // of five, three are only counted.
    const int shown = std::min(int(flagged.size()), std::max(0, maxApps));
    for (int i = 0; i < shown; ++i) {
        const AppSignature& app = flagged[size_t(i)];
        content.push_back(listLine(kBullet + isolatedText(app.name) + QStringLiteral(": ") + signatureKindLabel(app.kind).toLower(), 1));
    }
    if (int(flagged.size()) > shown)
        content.push_back(listLine(QStringLiteral("\u2026 e altre %1").arg(int(flagged.size()) - shown), 0));
}

// Unknown rows alone, or an empty box, would read as a Mac with nothing to warn about.
PDFSection securitySection(const SystemSnapshot& snapshot)
{
    std::vector<NodePtr> rows;
    if (!snapshot.securityRead())
        rows.push_back(PDFRow{QStringLiteral("Sicurezza"), snapshot.securitySummary(), RodadStatus::unknown}.node());
    for (NodePtr& row : itemRows(snapshot.security))
        rows.push_back(std::move(row));
    return PDFSection{QStringLiteral("Sicurezza"), kDetected, rows};
}

PDFSection cosmeticSection(const ReportDocument& document)
{
    std::vector<NodePtr> rows;
    for (const CosmeticEntry& entry : document.cosmetic.entries) {
        const QString value = conditionLabel(entry.condition)
                              + (entry.note.isEmpty() ? QString() : kMiddleDot + isolatedText(entry.note));
        rows.push_back(PDFRow{entry.title, value, conditionStatus(entry.condition)}.node());
    }
    rows.push_back(PDFRow{QStringLiteral("Accessori inclusi"), document.cosmetic.accessoriesText(), {}}.node());
    if (!document.photos.empty()) {
        rows.push_back(PDFRow{QStringLiteral("Foto allegate"),
                              QString::number(document.photos.size()) + QStringLiteral(", nelle pagine seguenti"), {}}
                           .node());
    }
    return PDFSection{QStringLiteral("Stato estetico e funzionale"), QStringLiteral("Valutato dall'operatore"), rows};
}

} // namespace

FlowContent ReportDetailsPage::flow() const
{
    std::vector<NodePtr> startupAndApps;
    appendStartup(startupAndApps, document.snapshot, maxStartup);
    appendApps(startupAndApps, document, maxApps);

    // flowOntoPages skips a block whose node is null, so empty notes take neither a line nor the
    // spacing around it.
    const NodePtr notes =
        document.notes.isEmpty()
            ? nullptr
            : PDFSection{QStringLiteral("Note"),
                         std::nullopt,
                         {padded(text(isolatedText(document.notes), printStyle(8.5), {kNoteLines}), QMarginsF(0, 3, 0, 3))}}
                  .node();
    const QString operatorName = document.shop.operatorName;
    // The lines are broken here at kContentWidth, so the pages need to be laid out at that width
    // too.
    const FlowBlock performedBy =
        operatorName.isEmpty() ? wholeBlock(nullptr)
                               : textBlock(QStringLiteral("Verifica eseguita da ") + isolatedText(operatorName),
                                           printStyle(8.5, QFont::Normal, reportSecondary()), kContentWidth);

    return {12,
            {securitySection(document.snapshot).block(),
             PDFSection{QStringLiteral("Avvio e app"), kDetected, startupAndApps}.block(),
             cosmeticSection(document).block(), wholeBlock(notes), performedBy}};
}

} // namespace rodad
