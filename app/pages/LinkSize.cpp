#include "app/pages/LinkSize.h"

#include "app/pages/LinkButton.h"

#include <QHash>

namespace rodad {

QSize linkSize(const LinkButton& link)
{
    static QHash<QString, QSize> measured;
    const QString key = link.font().key() + QLatin1Char('|') + link.symbol() + QLatin1Char('|') + link.text();
    auto found = measured.constFind(key);
    if (found == measured.constEnd())
        found = measured.insert(key, link.sizeHint());
    return *found;
}

} // namespace rodad
