/*
 * Hands each posted name to the connected observers through one instance built on first use.
 */
#include "report/NotificationCenter.h"

namespace rodad {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString& name)
{
    emit posted(name);
}

} // namespace rodad
