#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace rodad {

// User-defaults suites of other domains ("com.apple.SystemProfiler", "MobileMeAccounts").
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    virtual std::optional<QVariantMap> suite(const QString& domain) const = 0;
};

// The suite's property-list file under <home>/Library/Preferences, when there is one.
class PlistUserDefaults final : public UserDefaults {
public:
    explicit PlistUserDefaults(QString homeFolder);
    std::optional<QVariantMap> suite(const QString& domain) const override;

private:
    QString m_home;
};

} // namespace rodad
