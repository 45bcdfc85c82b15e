#include "ReportTestSupport.h"

#include "report/ShopProfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QVariant>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Runs before main, hence before the application reads any folder.
struct TemporaryProfile {
    TemporaryProfile()
    {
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
    QFile probe(dir.filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return dir.path();
    probe.remove();
    // Permissions do not stop root; sysfs refuses new files to everyone.
    return QStringLiteral("/sys");
}

QImage photoLikeImage(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    const double phase = seed * 0.7;
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            const int noise = int(random.bounded(24)) - 12;
            const int r = int(127 + 100 * std::sin(6 * u + phase)) + noise;
            const int g = int(127 + 100 * std::cos(5 * v + u * 3 + phase)) + noise;
            const int b = int(127 + 90 * std::sin(4 * (u + v) - phase)) + noise;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}
