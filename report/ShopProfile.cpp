#include "report/ShopProfile.h"

#include "app/AppInfo.h"
#include "engine/ImageLoader.h"
#include "platform/FileErrorText.h"
#include "report/NotificationCenter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrent>

#include <cerrno>

namespace rodad {

namespace {

constexpr int kLogoMaxPixels = 900;

// A stored value that is not text counts as missing. A value edited by hand with a comma
// in it ("Via Roma 1, 20100 Milano") is read by QSettings as a list: its items are joined back.
QString settingText(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList().join(QStringLiteral(", ")).trimmed();
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toString().trimmed();
    default:
        return {};
    }
}

// The picked image stored as the logo file; safe on any thread, posts nothing.
std::optional<LogoError> writeLogo(const QString& pickedFile)
{
    const std::optional<QImage> image = loadReducedImage(pickedFile, kLogoMaxPixels);
    if (!image)
        return LogoError{LogoError::Kind::unreadableImage,
                         QStringLiteral("Impossibile aprire il file perch\u00E9 non \u00E8 nel formato corretto.")};

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(*image) || png.isEmpty())
        return LogoError{LogoError::Kind::cannotEncode, QStringLiteral("Impossibile salvare il file.")};

    const QString path = ShopProfile::logoURL();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return LogoError{LogoError::Kind::cannotCreateFolder,
                         QStringLiteral("Impossibile creare la cartella \u201C%1\u201D.").arg(folder)};

    QSaveFile file(path);
    // The flush is checked on its own: a full disk fails only there, and commit() would
    // still put an empty file in place of the logo.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush() || !file.commit())
        return LogoError{LogoError::Kind::cannotWrite, fileErrorReason(file.error(), errno)};
    return std::nullopt;
}

} // namespace

ShopProfile ShopProfile::load()
{
    const QSettings settings(QStringLiteral("Vexo Tech Lab"), QStringLiteral("Vexo Rodad"));
    ShopProfile profile;
    profile.disclaimer = settingText(settings, QStringLiteral("shop.disclaimer"));
    if (profile.disclaimer.isEmpty())
        profile.disclaimer = defaultDisclaimer();
    profile.name = settingText(settings, QStringLiteral("shop.name"));
    profile.address = settingText(settings, QStringLiteral("shop.address"));
    profile.contact = settingText(settings, QStringLiteral("shop.contact"));
    profile.vat = settingText(settings, QStringLiteral("shop.vat"));
    profile.operatorName = settingText(settings, QStringLiteral("shop.operator"));
    profile.logo = loadLogo();
    return profile;
}

QStringList ShopProfile::contactLines() const
{
    QStringList lines;
    for (const QString& line : {address, contact, vat.isEmpty() ? QString() : QStringLiteral("P.IVA ") + vat}) {
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString ShopProfile::defaultDisclaimer()
{
    return QStringLiteral(
        "Questo report descrive lo stato del Mac al momento della verifica. I dati tecnici sono "
        "letti dal sistema operativo e possono non rilevare difetti intermittenti o non esposti da "
        "macOS; lo stato estetico \u00E8 valutato dall'operatore. Il report non \u00E8 una garanzia "
        "aggiuntiva e non sostituisce n\u00E9 limita la garanzia legale.");
}

QString ShopProfile::logoURL()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString base = folders.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : folders.first();
    return base + QStringLiteral("/Vexo Rodad/logo.png");
}

std::optional<QImage> ShopProfile::loadLogo()
{
    // Read like a picked image: a FIFO or a decoding bomb put in its place is refused.
    // The stored logo is never larger than this, so nothing is reduced.
    return loadReducedImage(logoURL(), kLogoMaxPixels);
}

std::optional<LogoError> ShopProfile::saveLogo(const QString& pickedFile)
{
    std::optional<LogoError> error = writeLogo(pickedFile);
    if (!error)
        NotificationCenter::defaultCenter().post(logoChangedNotification());
    return error;
}

QFuture<LogoSaved> ShopProfile::saveLogoInBackground(const QString& pickedFile)
{
    // The centre lives as long as the process: the notification goes out even when the
    // window that asked is closed meanwhile.
    NotificationCenter* centre = &NotificationCenter::defaultCenter();
    return QtConcurrent::run(&logoWorker(), [pickedFile] {
               LogoSaved saved{writeLogo(pickedFile), std::nullopt};
               if (!saved.error)
                   saved.logo = loadLogo();
               return saved;
           })
        .then(centre, [centre](LogoSaved saved) {
            if (!saved.error)
                centre->post(logoChangedNotification());
            return saved;
        });
}

void ShopProfile::removeLogo()
{
    QFile::remove(logoURL());
    NotificationCenter::defaultCenter().post(logoChangedNotification());
}

QThreadPool& ShopProfile::logoWorker()
{
    static QThreadPool pool;
    static const bool single = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    (void)single;
    return pool;
}

QString ShopProfile::logoChangedNotification()
{
    static const QString name = QLatin1String(kAppIdentifier) + QStringLiteral(".shopLogoChanged");
    return name;
}

} // namespace rodad
