/*
 * Maps a status to its system colour and to its Italian help text, and resolves the named colour
 * to a QColor.
 */
#include "app/components/StatusStyle.h"

namespace rodad {

SystemColor statusSystemColor(RodadStatus status)
{
    switch (status) {
    case RodadStatus::ok: return SystemColor::green;
    case RodadStatus::info: return SystemColor::blue;
    case RodadStatus::unknown: return SystemColor::gray;
    case RodadStatus::warning: return SystemColor::orange;
    case RodadStatus::problem: return SystemColor::red;
    }
    // Reached only by a value outside the listed statuses, which then looks like `unknown`.
    // Leaving out a default case lets a compiler with switch warnings point to a status without a
    // colour.
    return SystemColor::gray;
}

QColor statusColor(RodadStatus status)
{
    return systemColor(statusSystemColor(status));
}

QString statusHelpText(RodadStatus status)
{
    switch (status) {
    case RodadStatus::ok: return QStringLiteral("OK");
    case RodadStatus::info: return QStringLiteral("Informazione");
    case RodadStatus::unknown: return QStringLiteral("Non rilevato");
    case RodadStatus::warning: return QStringLiteral("Attenzione");
    case RodadStatus::problem: return QStringLiteral("Problema");
    }
    return QStringLiteral("Non rilevato");
}

} // namespace rodad
