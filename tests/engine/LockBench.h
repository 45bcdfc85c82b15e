/*
 * Builds the inputs for one reading of the lock rows and runs it. A test first fills the bench:
 * files under the temporary home, canned answers for command lines, the hardware dictionary and
 * the identity flag. read() then packs the sources together and hands them to readLockItems with
 * the hardware values. Whatever a test leaves unset stays absent, so a fresh bench describes a Mac
 * that reveals nothing.
 */
#pragma once

#include "FakeTools.h"
#include "support/TempTree.h"

#include "engine/LockReader.h"
#include "platform/CloudIdentity.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

#include <plist/plist.h>

#include <memory>
#include <optional>
#include <stdexcept>

// Command lines of the lock and account probes.
inline const QString kDefaultsExport = QStringLiteral("/usr/bin/defaults export MobileMeAccounts -");
inline const QString kNvram = QStringLiteral("/usr/sbin/nvram -p");
inline const QString kEnrollment = QStringLiteral("/usr/bin/profiles status -type enrollment");

class FixedCloudIdentity final : public rodad::CloudIdentity {
public:
    bool token = false;
    bool hasIdentityToken() const override { return token; }
};

// A user-defaults suite answered from a dictionary, to tell the suite apart from the
// preferences file that the real implementation reads too.
class FixedUserDefaults final : public rodad::UserDefaults {
public:
    explicit FixedUserDefaults(std::optional<QVariantMap> accounts) : m_accounts(std::move(accounts)) {}
    std::optional<QVariantMap> suite(const QString& domain) const override
    {
        return domain == QLatin1String("MobileMeAccounts") ? m_accounts : std::nullopt;
    }

private:
    std::optional<QVariantMap> m_accounts;
};

// The XML property list turned into its binary form, as the Mac stores preferences.
inline QByteArray binaryPlist(const QByteArray& xml)
{
    // Stays null when the XML cannot be parsed, which is what the check after the call relies on.
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
    if (!root)
        throw std::runtime_error("fixture is not an XML property list");
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // The tree is no longer needed once the bytes exist. QByteArray then copies them, so the
    // library's buffer can be released before returning.
    plist_free(root);
    QByteArray binary(bytes, static_cast<qsizetype>(length));
    plist_to_bin_free(bytes);
    return binary;
}

inline QByteArray plistDocument(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// A home folder, the tools and the platform answers one reading of the locks sees.
struct LockBench {
    TempTree home;
    FakeTools tools;
    std::shared_ptr<FixedCloudIdentity> identity = std::make_shared<FixedCloudIdentity>();
    // Must stay below home: members are initialized in declaration order and this one needs
    // home.path(). A test can put another implementation here, such as FixedUserDefaults.
    std::shared_ptr<const rodad::UserDefaults> defaults = std::make_shared<rodad::PlistUserDefaults>(home.path());
    QVariantMap hardware;

    rodad::SystemSources sources() const
    {
        // Filled anew for each reading, so a defaults or identity pointer replaced between two
        // calls to read() takes effect.
        rodad::SystemSources s;
        s.run = tools.runner();
        s.defaults = defaults;
        s.cloudIdentity = identity;
        s.homeFolder = home.path();
        return s;
    }

    std::vector<rodad::RodadItem> read() const { return rodad::readLockItems(hardware, sources()); }

    void preferences(const QByteArray& plist) { home.write(QStringLiteral("Library/Preferences/MobileMeAccounts.plist"), plist); }
    void activationLock(const QString& status) { hardware.insert(QStringLiteral("activation_lock_status"), status); }
    void nvramToken() { tools.answer(kNvram, {0, fixture(QStringLiteral("locks/nvram-with-token.txt")), {}}); }
};

inline QStringList valuesOf(const std::vector<rodad::RodadItem>& rows)
{
    QStringList values;
    for (const rodad::RodadItem& row : rows)
        values << row.value;
    return values;
}
