#include "platform/UserDefaults.h"

#include "platform/FileText.h"
#include "platform/PropertyList.h"

namespace rodad {

PlistUserDefaults::PlistUserDefaults(QString homeFolder) : m_home(std::move(homeFolder)) {}

std::optional<QVariantMap> PlistUserDefaults::suite(const QString& domain) const
{
    // A domain is a plain name; anything that could leave the folder is not one.
    if (domain.isEmpty() || domain.contains(QLatin1Char('/')) || domain.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const std::optional<QByteArray> data =
        readSmallFile(m_home + QStringLiteral("/Library/Preferences/") + domain + QStringLiteral(".plist"));
    if (!data)
        return std::nullopt;
    return parsePropertyListDictionary(*data);
}

} // namespace rodad
