#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace rodad {

// The application's version text, "1.0" when the build gives none.
QString appVersionString();
// The version text for the one a build gives: that text, or "1.0" when it is empty.
QString appVersionText(const QString& buildVersion);

// Reverse-domain identifier of the application; prefixes its notification names and
// queue labels.
inline constexpr char kAppIdentifier[] = "it.vexotechlab.rodad";

// Addresses fixed by the build settings.
QString supportEmailAddress();
QString websiteAddress();

// The address as a URL when it parses as a complete one (a scheme, and a host for web
// addresses); none otherwise.
std::optional<QUrl> parsedAddress(const QString& text);
// "mailto:" + the e-mail address, when that forms a valid URL.
std::optional<QUrl> mailAddress(const QString& email);

} // namespace rodad
