/*
 * Shows what blocks a hand-over and the steps the owner takes to clear it, in one page rebuilt as
 * a whole. The constructor puts a filling LiveSlot over the widget, and the slot calls buildPage()
 * once at once and again on each snapshotChanged. Nothing built is kept in a member, so each build
 * reads the model afresh.
 */
#include "app/pages/LocksPage.h"

#include "app/brand/SystemColors.h"
#include "app/components/Card.h"
#include "app/components/CardTitle.h"
#include "app/components/Page.h"
#include "app/components/StatusStyle.h"
#include "app/pages/ItemListCard.h"
#include "app/pages/LiveSlot.h"
#include "app/pages/PageLabels.h"
#include "engine/LockReader.h"
#include "engine/RodadModel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

LocksPage::LocksPage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("locksPage"));
    // The first build runs inside fill(), before the constructor ends, so whatever buildPage()
    // reads has to be set up by then, as m_model is.
    LiveSlot::fill(this, [this] { return buildPage(); })->follow(&model, &RodadModel::snapshotChanged);
}

QWidget* LocksPage::buildPage()
{
    // Without a snapshot the slot hides itself; the next snapshotChanged that brings one builds
    // the page and shows it.
    if (!m_model.snapshot())
        return nullptr;
    auto* page = new Page(QStringLiteral("Blocchi e account"),
                          QStringLiteral("Quello che impedisce al nuovo proprietario di usare il Mac."));
    auto* items = new ItemListCard(m_model.snapshot()->locks);
    // True both here and on a Mac whose tools failed.
    if (!m_model.snapshot()->locksRead())
        items->showNotRead(QStringLiteral("Non rilevati: non è stato possibile leggere i blocchi e gli account."),
                           QStringLiteral("locksNotReadLabel"));
    page->addWidget(items);

    auto* handOver = new Card;
    handOver->setObjectName(QStringLiteral("handOverCard"));
    handOver->addWidget(new CardTitle(QStringLiteral("Prima della consegna")));
    // Shown in array order, so a step that moves needs its numbered symbol changed too. The fourth
    // is for a Mac already erased but still locked.
    const std::pair<const char*, QString> steps[] = {
        {"1.circle", QStringLiteral("Il proprietario esce dall'Apple ID: Impostazioni di Sistema → il suo nome → Esci.")},
        {"2.circle", QStringLiteral("Se richiesto, disattiva Dov'è con la password dell'Apple ID.")},
        {"3.circle", QStringLiteral("Inizializza il Mac: Impostazioni di Sistema → Generali → Trasferisci o inizializza "
                                    "→ Inizializza contenuto e impostazioni.")},
        {"4.circle", QStringLiteral("Se il Mac è già stato inizializzato ma resta bloccato, il proprietario lo rimuove "
                                    "dal suo account su ")
                         + findMyRemovalAddress() + QLatin1Char('.')},
    };
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    // Read from the palette once per build and passed for both colours of every step.
    const QColor secondary = secondaryTextColor(palette());
    for (const auto& [symbol, text] : steps) {
        column->addWidget(
            new SymbolText(QString::fromLatin1(symbol), text, styleFont(TextStyle::body), secondary, secondary));
    }
    handOver->addLayout(column);
    auto* note = styledLabel(
        QStringLiteral("Vexo Rodad non cancella nulla e non modifica il Mac: queste operazioni le fa il proprietario."),
        TextStyle::callout, handOver);
    makeSecondary(note);
    handOver->contentLayout()->addSpacing(4);
    handOver->addWidget(note);
    page->addWidget(handOver);
    return page;
}

} // namespace rodad
