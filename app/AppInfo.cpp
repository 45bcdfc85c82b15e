/*
 * Supplies the version and contact addresses set by build macros and turns address text into URLs,
 * with web and mail links passing the same check in parsedAddress().
 */
#include "app/AppInfo.h"

namespace rodad {

QString appVersionString()
{
    return appVersionText(QStringLiteral(RODAD_VERSION));
}

QString appVersionText(const QString& buildVersion)
{
    return buildVersion.isEmpty() ? QStringLiteral("1.0") : buildVersion;
}

QString supportEmailAddress()
{
    return QStringLiteral(RODAD_SUPPORT_EMAIL);
}

QString websiteAddress()
{
    return QStringLiteral(RODAD_WEBSITE_URL);
}

std::optional<QUrl> parsedAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // A host is required for web schemes alone: "https:" gives none, while a mailto URL has no
    // host and passes.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> mailAddress(const QString& email)
{
    return parsedAddress(QStringLiteral("mailto:") + email);
}

} // namespace rodad
