#include "app/AppInfo.h"

namespace rodad {

QString appVersionString()
{
    const QString version = QStringLiteral(RODAD_VERSION);
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

} // namespace rodad
