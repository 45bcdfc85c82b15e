/*
 * Turns the battery part of the model's snapshot into one page of Italian text and a gauge. The
 * constructor hands buildPage() to a LiveSlot that follows snapshotChanged, so what is shown comes
 * from a build and not from widgets updated in place. buildPage() leaves in three ways: with
 * nothing when there is no snapshot, with a single card when the Mac has no battery, and otherwise
 * with the gauge card followed by an explanation. Readings that may be absent are optionals, and
 * an em dash stands in for each missing one.
 */
#include "app/pages/BatteryPage.h"

#include "app/brand/SystemColors.h"
#include "app/components/Card.h"
#include "app/components/CardTitle.h"
#include "app/components/DetailLine.h"
#include "app/components/Page.h"
#include "app/components/RingGauge.h"
#include "app/components/StatusPill.h"
#include "app/pages/GaugeCard.h"
#include "app/pages/LiveSlot.h"
#include "app/pages/PageLabels.h"
#include "engine/RodadModel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

namespace {

const QString kEmDash = QStringLiteral("\u2014");

} // namespace

BatteryPage::BatteryPage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("batteryPage"));
    // The builder captures only this and reads the model when it runs, so a later call sees the
    // snapshot of that moment.
    LiveSlot::fill(this, [this] { return buildPage(); })->follow(&model, &RodadModel::snapshotChanged);
}

// Rounds to one decimal: 31.46 gives "31.5 °C" and 30.0 keeps its zero as "30.0 °C".
QString BatteryPage::temperatureText(double celsius)
{
    // QString::number always writes a decimal point.
    return QString::number(celsius, 'f', 1) + QStringLiteral(" \u00B0C");
}

QWidget* BatteryPage::buildPage()
{
    // Must come before the snapshot is dereferenced below; the null result stands for an empty
    // page.
    if (!m_model.snapshot())
        return nullptr;
    const BatteryInfo& battery = m_model.snapshot()->battery;
    auto* page = new Page(QStringLiteral("Batteria"), QStringLiteral("Capacità, cicli di carica e condizione indicati da macOS."));

    // Leaves early so that a desktop Mac gets neither a gauge full of dashes nor advice on wear.
    if (!battery.present) {
        auto* card = new Card;
        card->addWidget(new SymbolText(QStringLiteral("powerplug"), QStringLiteral("Questo Mac non ha una batteria."),
                                        styleFont(TextStyle::headline), palette().color(QPalette::WindowText)));
        page->addWidget(card);
        return page;
    }

    // Stays empty for a status other than warning or problem; the gauge is then given no colour
    // from here.
    std::optional<QColor> tint;
    if (battery.status == RodadStatus::warning)
        tint = systemColor(SystemColor::orange);
    else if (battery.status == RodadStatus::problem)
        tint = systemColor(SystemColor::red);
    // Dividing by 100.0 keeps the fraction: 87 gives 0.87 and the label "87%", where an integer
    // division would give 0. Without a reading the ring is given 0.0, and the dash in the label
    // tells that apart from a real zero.
    const double fraction = battery.maxCapacityPercent ? *battery.maxCapacityPercent / 100.0 : 0.0;
    const QString label =
        battery.maxCapacityPercent ? QString::number(*battery.maxCapacityPercent) + QLatin1Char('%') : kEmDash;

    // These helpers take plain values, so an optional has to be tested before it is dereferenced
    // for them. A reading of 0 is still shown as "0 mAh"; only an absent one becomes a dash.
    auto mah = [](int value) { return QString::number(value) + QStringLiteral(" mAh"); };
    auto yesNo = [](bool value) { return value ? QStringLiteral("Sì") : QStringLiteral("No"); };
    auto percent = [](int value) { return QString::number(value) + QLatin1Char('%'); };
    auto* gauge = new GaugeCard(new RingGauge(fraction, label, QStringLiteral("capacità massima"), 140, tint),
                                new StatusPill(battery.status, battery.conditionText()),
                                {
                                    {QStringLiteral("Cicli di carica"), battery.cyclesText()},
                                    {QStringLiteral("Capacità di progetto"), battery.designCapacity ? mah(*battery.designCapacity) : kEmDash},
                                    {QStringLiteral("Capacità a piena carica"), battery.fullChargeCapacity ? mah(*battery.fullChargeCapacity) : kEmDash},
                                    {QStringLiteral("Carica attuale"), battery.chargePercent ? percent(*battery.chargePercent) : kEmDash},
                                    {QStringLiteral("Alimentatore collegato"), battery.externalConnected ? yesNo(*battery.externalConnected) : kEmDash},
                                    {QStringLiteral("Temperatura"), battery.temperature ? temperatureText(*battery.temperature) : kEmDash},
                                    {QStringLiteral("Numero di serie batteria"), battery.serial.value_or(kEmDash)},
                                });
    page->addWidget(gauge);

    auto* explanation = new Card;
    explanation->addWidget(new CardTitle(QStringLiteral("Come leggerla")));
    auto* reading = styledLabel(
        QStringLiteral("Sotto l'80% di capacità o oltre i cicli previsti Apple considera la batteria consumata: il "
                       "giudizio scende a B. Sotto il 70% o con \"Assistenza consigliata\" scende a C."),
        TextStyle::body, explanation);
    makeSecondary(reading);
    explanation->addWidget(reading);
    // The note appears only for an estimated capacity, so that a figure differing from System
    // Settings is explained to the reader.
    if (battery.capacityEstimated) {
        auto* estimated = styledLabel(
            QStringLiteral("macOS non ha indicato la capacità massima: il valore è stimato dai dati del controller "
                           "della batteria e può differire leggermente da Impostazioni di Sistema."),
            TextStyle::body, explanation);
        estimated->setObjectName(QStringLiteral("estimatedNote"));
        makeSecondary(estimated);
        explanation->addWidget(estimated);
    }
    page->addWidget(explanation);
    return page;
}

} // namespace rodad
