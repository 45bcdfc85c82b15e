/*
 * Builds the disk page from the model's snapshot: a gauge card with the readings, then a card of
 * fixed text on what they cannot tell. The constructor hands buildPage() to a LiveSlot that
 * follows snapshotChanged, so the widgets hold values of one snapshot and are not updated singly.
 * usage() turns the raw sizes into the ring's fraction and label without touching the page's
 * state.
 */
#include "app/pages/StoragePage.h"

#include "app/components/Card.h"
#include "app/components/CardTitle.h"
#include "app/components/Page.h"
#include "app/components/RingGauge.h"
#include "app/components/StatusPill.h"
#include "app/pages/GaugeCard.h"
#include "app/pages/LiveSlot.h"
#include "app/pages/PageLabels.h"
#include "engine/Formatting.h"
#include "engine/RodadModel.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {
// Stands in for a reading that is absent, in the gauge and in the rows.
const QString kEmDash = QStringLiteral("\u2014");
} // namespace

StoragePage::StoragePage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("storagePage"));
    LiveSlot::fill(this, [this] { return buildPage(); })->follow(&model, &RodadModel::snapshotChanged);
}

// With a capacity of 500 and 125 free, the fraction is 0.75 and the label "75%". A missing reading
// or a capacity below 1 gives the dash, which also keeps the division from a zero divisor.
StoragePage::Usage StoragePage::usage(const StorageInfo& storage)
{
    if (!storage.volumeCapacity || !storage.freeSpace || *storage.volumeCapacity < 1)
        return {0, kEmDash};
    // In doubles: absurd readings must not overflow the subtraction.
    const double volume = static_cast<double>(*storage.volumeCapacity);
    const double used = (volume - static_cast<double>(*storage.freeSpace)) / volume;
    // More free space than capacity makes the share negative and shows 0%; a negative free space
    // would pass 1 and shows 100%. The conversion to int therefore only sees 0 to 100.
    const double percent = used < 0 ? 0 : std::round(std::min(used, 1.0) * 100);
    return {std::clamp(used, 0.0, 1.0), QString::number(static_cast<int>(percent)) + QLatin1Char('%')};
}

QWidget* StoragePage::buildPage()
{
    if (!m_model.snapshot())
        return nullptr;
    const StorageInfo& storage = m_model.snapshot()->storage;
    auto* page = new Page(QStringLiteral("Archiviazione"), QStringLiteral("Disco interno e stato di salute S.M.A.R.T."));

    const Usage used = usage(storage);
    auto bytes = [](const std::optional<std::int64_t>& count) { return count ? byteCountText(*count) : kEmDash; };
    page->addWidget(new GaugeCard(new RingGauge(used.fraction, used.label, QStringLiteral("spazio usato"), 140),
                                  new StatusPill(storage.status, QStringLiteral("S.M.A.R.T. ") + storage.smartText().toLower()),
                                  {
                                      {QStringLiteral("Disco"), storage.mediaName},
                                      {QStringLiteral("Capacità"), bytes(storage.capacity)},
                                      {QStringLiteral("Spazio libero"), bytes(storage.freeSpace)},
                                      {QStringLiteral("Tipo"), storage.kindText()},
                                  }));

    auto* limits = new Card;
    limits->addWidget(new CardTitle(QStringLiteral("Limiti")));
    auto* text = styledLabel(
        QStringLiteral("macOS indica solo se il disco supera il controllo S.M.A.R.T. La percentuale di usura dell'SSD "
                       "non è disponibile senza strumenti aggiuntivi: non la stimiamo per non dare un dato "
                       "inaffidabile."),
        TextStyle::body, limits);
    makeSecondary(text);
    limits->addWidget(text);
    page->addWidget(limits);
    return page;
}

} // namespace rodad
