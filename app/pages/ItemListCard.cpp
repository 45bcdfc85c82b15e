/*
 * Builds one status row per reading in the order given, and can later put a notice above them.
 */
#include "app/pages/ItemListCard.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/Divider.h"
#include "app/components/StatusRow.h"
#include "app/components/StatusStyle.h"
#include "app/components/SymbolText.h"

#include <QVBoxLayout>

namespace rodad {

ItemListCard::ItemListCard(const std::vector<RodadItem>& items, QWidget* parent) : Card(parent)
{
    setObjectName(QStringLiteral("itemListCard"));
    for (const RodadItem& item : items) {
        addWidget(new StatusRow(item, this));
        // The last row is told by its id, so the ids in a list need to be unique. An empty list
        // never gets here, which keeps back() valid.
        if (item.id != items.back().id)
            addWidget(new Divider(this));
    }
}

void ItemListCard::showNotRead(const QString& text, const QString& objectName)
{
    auto* notRead = new SymbolText(QStringLiteral("questionmark.circle.fill"), text, styleFont(TextStyle::body),
                                   statusColor(RodadStatus::unknown), secondaryTextColor(palette()),
                                   SymbolText::Wrap::wrap, this);
    notRead->setObjectName(objectName);
    // Index 0 puts the notice above rows that the constructor has already added. Each call inserts
    // another one.
    contentLayout()->insertWidget(0, notRead);
}

} // namespace rodad
