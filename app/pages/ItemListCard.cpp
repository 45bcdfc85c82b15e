#include "app/pages/ItemListCard.h"

#include "app/components/Divider.h"
#include "app/components/StatusRow.h"

namespace rodad {

ItemListCard::ItemListCard(const std::vector<RodadItem>& items, QWidget* parent) : Card(parent)
{
    setObjectName(QStringLiteral("itemListCard"));
    for (const RodadItem& item : items) {
        addWidget(new StatusRow(item, this));
        if (item.id != items.back().id)
            addWidget(new Divider(this));
    }
}

} // namespace rodad
