/*
 * Shows the startup items and the signature scan, in nested slots that refresh separately. A new
 * snapshot rebuilds the whole page, a change in the applications or the scan rebuilds only the
 * signature card, and the check box rebuilds only the startup rows. The check box state is kept in
 * the page object, outside the slots, so it survives a rebuild.
 */
#include "app/pages/StartupPage.h"

#include "app/components/Card.h"
#include "app/components/CardTitle.h"
#include "app/components/Page.h"
#include "app/components/StatusStyle.h"
#include "app/brand/SystemColors.h"
#include "app/pages/LiveSlot.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SignatureCard.h"
#include "app/pages/StartupRow.h"
#include "engine/RodadModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

StartupPage::StartupPage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("startupPage"));
    LiveSlot::fill(this, [this] { return buildPage(); })->follow(&model, &RodadModel::snapshotChanged);
}

QWidget* StartupPage::buildPage()
{
    // Both cards below depend on this test; buildStartupCard() dereferences the snapshot without
    // one of its own.
    if (!m_model.snapshot())
        return nullptr;
    auto* page = new Page(QStringLiteral("Avvio e app"),
                          QStringLiteral("Programmi che partono da soli e firma delle app installate."));
    page->addWidget(buildStartupCard());
    // SignatureCard shows only the state it was built with, so the slot follows both signals: the
    // results, and the start and end of a scan.
    auto* signatures = new LiveSlot([this] { return new SignatureCard(m_model); });
    signatures->follow(&m_model, &RodadModel::appsChanged);
    signatures->follow(&m_model, &RodadModel::isScanningAppsChanged);
    page->addWidget(signatures);
    return page;
}

QWidget* StartupPage::buildStartupCard()
{
    auto* card = new Card;
    card->setObjectName(QStringLiteral("startupCard"));
    // An unread list and an empty one have the same size; this flag is what tells them apart.
    if (!m_model.snapshot()->startupItemsRead) {
        // No folder to read: say so instead of counting an empty list.
        card->addWidget(new CardTitle(QStringLiteral("Elementi all'avvio")));
        auto* notRead = new SymbolText(QStringLiteral("questionmark.circle.fill"),
                                        QStringLiteral("Su questo sistema non è possibile leggere i programmi che "
                                                       "partono da soli."),
                                        styleFont(TextStyle::body), statusColor(RodadStatus::unknown),
                                        secondaryTextColor(card->palette()), SymbolText::Wrap::wrap, card);
        notRead->setObjectName(QStringLiteral("startupNotReadLabel"));
        card->addWidget(notRead);
        return card;
    }
    // Counts the full list whatever the check box says: with 12 items of which 3 are third-party,
    // the title says 12 above three rows.
    card->addWidget(new CardTitle(QStringLiteral("Elementi all'avvio"),
                                  QString::number(m_model.snapshot()->startupItems.size())
                                      + QStringLiteral(" in totale")));
    auto* rows = new LiveSlot([this] { return buildStartupRows(); });
    card->addWidget(rows);

    auto* apple = new QCheckBox(QStringLiteral("Mostra anche gli elementi di Apple"), card);
    apple->setObjectName(QStringLiteral("showAppleItems"));
    // Set before the connection, so restoring the earlier choice does not trigger a refresh of
    // rows that were just built.
    apple->setChecked(m_showAppleItems);
    // The new value must be stored before refresh(), because buildStartupRows() reads the member.
    // The lambda holds a plain pointer to the slot, so the check box must not outlive it.
    connect(apple, &QCheckBox::toggled, this, [this, rows](bool checked) {
        m_showAppleItems = checked;
        rows->refresh();
    });
    card->contentLayout()->addSpacing(4);
    card->addWidget(apple);

    auto* footnote = styledLabel(QStringLiteral("Gli elementi aggiunti da Impostazioni di Sistema → Generali → Elementi "
                                                "login richiedono la password di amministratore per essere letti e "
                                                "non compaiono qui."),
                                 TextStyle::caption, card);
    makeSecondary(footnote);
    card->addWidget(footnote);
    return card;
}

QWidget* StartupPage::buildStartupRows()
{
    // Tested again because this builder runs in its own slot, also on refreshes that do not pass
    // through buildPage().
    if (!m_model.snapshot())
        return nullptr;
    const SystemSnapshot& snapshot = *m_model.snapshot();
    // Holds its own copy of the chosen list, since the two choices are a stored list and one
    // returned by a call; the loop and shown.back() both read it.
    const std::vector<StartupItem> shown = m_showAppleItems ? snapshot.startupItems : snapshot.thirdPartyStartupItems();
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("startupRows"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Returning here also keeps shown.back() below from being called on an empty list.
    if (shown.empty()) {
        auto* none = styledLabel(QStringLiteral("Nessun elemento di terze parti."), TextStyle::body, holder);
        makeSecondary(none);
        column->addWidget(none);
        return holder;
    }
    for (const StartupItem& item : shown) {
        auto* row = new StartupRow(item, holder);
        // A divider goes under each row but the last. The last is recognised by id, so ids must
        // differ within the list: another item with the same id would lose its divider too.
        row->setDividerBelow(item.id != shown.back().id);
        column->addWidget(row);
    }
    return holder;
}

} // namespace rodad
