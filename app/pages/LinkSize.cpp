/*
 * Remembers link sizes for as long as the program runs, so links alike in font, symbol and text
 * are measured once, by the first of them.
 */
#include "app/pages/LinkSize.h"

#include "app/pages/LinkButton.h"

#include <QFont>
#include <QHash>

#include <utility>

namespace rodad {

QSize linkSize(const LinkButton& link)
{
    static QHash<std::pair<QFont, QString>, QSize> measured;
    const std::pair<QFont, QString> key(link.font(), link.symbol() + QLatin1Char('|') + link.text());
    auto found = measured.constFind(key);
    if (found == measured.constEnd())
        found = measured.insert(key, link.sizeHint());
    return *found;
}

} // namespace rodad
