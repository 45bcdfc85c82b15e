#pragma once

#include "app/components/Card.h"
#include "engine/Records.h"

#include <vector>

namespace rodad {

// The readings of a list as status rows, a divider between each two.
class ItemListCard : public Card {
    Q_OBJECT
public:
    explicit ItemListCard(const std::vector<RodadItem>& items, QWidget* parent = nullptr);

    // One grey line above the rows saying that nothing could be read: rows of unknown
    // values alone would read as a clear machine.
    void showNotRead(const QString& text, const QString& objectName);
};

} // namespace rodad
