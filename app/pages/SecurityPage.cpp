/*
 * Shows the security items of the current snapshot on a page that is built again on each
 * snapshotChanged. The constructor only hands buildPage() to a LiveSlot, and buildPage() reads the
 * model afresh each time, so no snapshot data is held in between.
 */
#include "app/pages/SecurityPage.h"

#include "app/components/Page.h"
#include "app/pages/ItemListCard.h"
#include "app/pages/LiveSlot.h"
#include "engine/RodadModel.h"

#include <QVBoxLayout>

namespace rodad {

SecurityPage::SecurityPage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("securityPage"));
    LiveSlot::fill(this, [this] { return buildPage(); })->follow(&model, &RodadModel::snapshotChanged);
}

QWidget* SecurityPage::buildPage()
{
    // Must come first, as the lines below dereference the snapshot.
    if (!m_model.snapshot())
        return nullptr;
    auto* page = new Page(QStringLiteral("Sicurezza"),
                          QStringLiteral("Controllo in sola lettura delle protezioni di macOS. Non è un antivirus."));
    auto* items = new ItemListCard(m_model.snapshot()->security);
    // The list may say nothing useful when the read failed, so the card is told to say that
    // instead.
    if (!m_model.snapshot()->securityRead())
        items->showNotRead(QStringLiteral("Non rilevati: non è stato possibile leggere le impostazioni di sicurezza."),
                           QStringLiteral("securityNotReadLabel"));
    page->addWidget(items);
    return page;
}

} // namespace rodad
