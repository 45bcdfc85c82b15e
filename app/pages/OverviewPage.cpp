/*
 * Builds the first page as slots nested in a slot, so that a change rebuilds only the part it
 * touches. The outer slot follows snapshotChanged and remakes everything through buildPage(); the
 * grade, history and tile slots inside it each follow their own model signals. When the outer slot
 * rebuilds, LiveSlot stops the old inner slots, so they no longer react while they wait for
 * deletion. The history card comes from a maker set from outside and shared by all pages of the
 * process.
 */
#include "app/pages/OverviewPage.h"

#include "app/components/Page.h"
#include "app/pages/AdaptiveGridLayout.h"
#include "app/pages/DeviceCard.h"
#include "app/pages/GradeCard.h"
#include "app/pages/LiveSlot.h"
#include "app/pages/SummaryTile.h"
#include "engine/Formatting.h"
#include "engine/RodadModel.h"


namespace rodad {

namespace {

// Made at the first call, so setHistoryCardMaker() works at any point of start-up. It is empty
// until then, and an empty maker means no history card.
OverviewPage::HistoryCardMaker& historyCardMaker()
{
    static OverviewPage::HistoryCardMaker maker;
    return maker;
}

const QString kEmDash = QStringLiteral("\u2014");

} // namespace

OverviewPage::OverviewPage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("overviewPage"));
    LiveSlot::fill(this, [this] { return buildPage(); })->follow(&model, &RodadModel::snapshotChanged);
}

void OverviewPage::setHistoryCardMaker(HistoryCardMaker maker)
{
    // Nothing is rebuilt here: a page already open uses the new maker when its history slot next
    // builds.
    historyCardMaker() = std::move(maker);
}

QString OverviewPage::cosmeticSummary(const CosmeticAssessment& cosmetic)
{
    const int pending = cosmetic.pendingCount();
    if (pending <= 0)
        return QStringLiteral("Valutazione completata");
    if (pending == 1)
        return QStringLiteral("1 voce da verificare");
    return QString::number(pending) + QStringLiteral(" voci da verificare");
}

QString OverviewPage::testsSummary(const FunctionalTests& tests)
{
    // One failure hides the pending count: 2 failed and 5 pending gives "2 test con difetto".
    const auto failed = tests.failed().size();
    if (failed > 0)
        return QString::number(failed) + QStringLiteral(" test con difetto");
    const int pending = tests.pendingCount();
    if (pending <= 0)
        return QStringLiteral("Tutti i test eseguiti");
    return QString::number(pending) + QStringLiteral(" test da eseguire");
}

QWidget* OverviewPage::buildPage()
{
    const std::optional<SystemSnapshot>& snapshot = m_model.snapshot();
    if (!snapshot)
        return nullptr;
    auto* page = new Page(withoutBidiControls(snapshot->device.marketingName),
                          QStringLiteral("Dati letti il ") + italianDateTime(snapshot->collectedAt));
    page->addWidget(buildDeviceCard());

    // Needs no snapshotChanged of its own, since a new snapshot replaces this slot together with
    // the page.
    auto* grade = new LiveSlot([this] { return new GradeCard(m_model); });
    for (auto signal : {&RodadModel::cosmeticChanged, &RodadModel::testsChanged, &RodadModel::gradeOverrideChanged})
        grade->follow(&m_model, signal);
    page->addWidget(grade);

    const QString serial = snapshot->device.serial;
    // The serial is captured by value, so a rebuild after reportIDChanged does not reach back into
    // the snapshot. The maker is looked up at each build and may return nullptr, which leaves the
    // slot hidden.
    auto* history = new LiveSlot([this, serial]() -> QWidget* {
        const HistoryCardMaker& maker = historyCardMaker();
        return maker ? maker(serial, m_model.reportID()) : nullptr;
    });
    history->setObjectName(QStringLiteral("historyCardSlot"));
    history->follow(&m_model, &RodadModel::reportIDChanged);
    page->addWidget(history);

    auto* tiles = new LiveSlot([this] { return buildTiles(); });
    for (auto signal : {&RodadModel::cosmeticChanged, &RodadModel::testsChanged, &RodadModel::appsChanged})
        tiles->follow(&m_model, signal);
    page->addWidget(tiles);
    return page;
}

QWidget* OverviewPage::buildDeviceCard()
{
    // Needs a snapshot: buildPage() has checked for one before it calls this.
    const SystemSnapshot& snapshot = *m_model.snapshot();
    const DeviceInfo& device = snapshot.device;
    const QString disk = snapshot.storage.capacity ? byteCountText(*snapshot.storage.capacity) : kEmDash;
    return new DeviceCard(device.symbolName(), {
        {QStringLiteral("Numero di serie"), device.serial},
        {QStringLiteral("Chip"), device.chip},
        {QStringLiteral("Core"), device.cores},
        {QStringLiteral("Memoria"), device.memory},
        {QStringLiteral("Disco"), disk},
        {QStringLiteral("Identificativo modello"), device.modelIdentifier},
        {QStringLiteral("Numero di modello"), device.modelNumber},
        {QStringLiteral("macOS"), device.macOS},
        {QStringLiteral("Acceso da"), formatUptime(device.uptime)},
    });
}

QWidget* OverviewPage::buildTiles()
{
    // Checked again because the tile slot also calls this by itself, on signals that say nothing
    // about the snapshot.
    const std::optional<SystemSnapshot>& snapshot = m_model.snapshot();
    if (!snapshot)
        return nullptr;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("tileGrid"));
    auto* grid = new AdaptiveGridLayout(240, 14, holder);
    grid->setUniformRowHeight(true);

    // A section without a status gets the unknown one. The click handler copies section, because
    // the parameter is gone by the time a tile is clicked.
    auto addTile = [&](SidebarSection section, const QString& value) {
        auto* tile = new SummaryTile(section, value, m_model.status(section).value_or(RodadStatus::unknown), holder);
        connect(tile, &QAbstractButton::clicked, &m_model, [this, section] { m_model.setSection(section); });
        grid->addWidget(tile);
    };
    // The one tile that can be missing: a Mac without a battery starts with storage.
    if (snapshot->battery.present)
        addTile(SidebarSection::battery, snapshot->battery.summary());
    addTile(SidebarSection::storage, snapshot->storage.summary());
    addTile(SidebarSection::locks, snapshot->locksSummary());
    addTile(SidebarSection::security, snapshot->securitySummary());
    // A failed reading must not look like a count of zero: "0 elementi di terze parti" appears
    // only when the items were read.
    addTile(SidebarSection::startup, snapshot->startupItemsRead
                                         ? QString::number(snapshot->thirdPartyStartupItems().size())
                                               + QStringLiteral(" elementi di terze parti")
                                         : QStringLiteral("Non rilevati"));
    addTile(SidebarSection::cosmetic, cosmeticSummary(m_model.cosmetic()));
    addTile(SidebarSection::tests, testsSummary(m_model.tests()));
    return holder;
}

} // namespace rodad
