/*
 * Gives the report tests a private profile and the means to empty it. A static object creates the
 * folders and sets the environment during static initialisation, and the QSettings and logo
 * helpers then work inside them. Another helper finds a folder that refuses new files.
 */
#include "ReportTestSupport.h"

#include "report/ShopProfile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdlib>
#include <string>

namespace {

// Runs before main, hence before the application reads any folder.
struct TemporaryProfile {
    TemporaryProfile()
    {
        // A writable array, since mkdtemp replaces the six X in place and returns a pointer to
        // this same buffer.
        char pattern[] = "/tmp/rodad-report-test-XXXXXX";
        const char* root = ::mkdtemp(pattern);
        if (!root)
            std::abort();
        const std::string base(root);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const std::string folder = base + "/" + name;
            QDir().mkpath(QString::fromStdString(folder));
            QFile::setPermissions(QString::fromStdString(folder),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            ::setenv(name, folder.c_str(), 1);
        }
        ::setenv("XDG_DATA_DIRS", (base + "/XDG_DATA_HOME").c_str(), 1);
    }
};

const TemporaryProfile temporaryProfile;

} // namespace

void resetShopSettings()
{
    QSettings settings;
    // allKeys() returns a list of its own, so removing keys inside the loop does not disturb it.
    for (const QString& key : settings.allKeys()) {
        if (key.startsWith(QLatin1String("shop.")))
            settings.remove(key);
    }
    QFile::remove(rodad::ShopProfile::logoURL());
}

void setShopSetting(const QString& key, const QVariant& value)
{
    QSettings().setValue(key, value);
}

QString unwritableFolder()
{
    static QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The mode bits alone prove nothing for root, so creating a file is tried; only a refusal
    // makes this folder the answer.
    QFile probe(dir.filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return dir.path();
    probe.remove();
    // Permissions do not stop root; sysfs refuses new files to everyone.
    return QStringLiteral("/sys");
}
