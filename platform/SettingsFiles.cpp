#include "platform/SettingsFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/stat.h>

namespace rodad {

namespace {

// True when something other than a regular file or a folder is there (a link is followed).
bool isNotAFile(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

} // namespace

void setAsideSettingsThatAreNotFiles(const QString& configFolder, const QString& organization,
                                     const QString& application)
{
    const QString folder = configFolder + QLatin1Char('/');
    const QString appFile = folder + organization + QLatin1Char('/') + application + QStringLiteral(".conf");
    const QString organizationFile = folder + organization + QStringLiteral(".conf");
    bool setAside = true;
    for (const QString& path : {appFile, appFile + QStringLiteral(".lock"), organizationFile,
                                organizationFile + QStringLiteral(".lock")}) {
        if (!isNotAFile(path))
            continue;
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(path + QStringLiteral(".not-a-file"));
        if (std::rename(from.constData(), to.constData()) != 0)
            setAside = false;
    }
    if (setAside)
        return;
    // Nothing was moved: this run's settings live elsewhere and are lost at exit.
    static QTemporaryDir fallback;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fallback.path());
}

void setAsideSettingsThatAreNotFiles()
{
    setAsideSettingsThatAreNotFiles(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                    QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

bool settingsFileUnreadable(const QSettings& settings)
{
    // An access error may come from writing; only the format is the file's own fault.
    if (settings.status() == QSettings::FormatError)
        return true;
    // QSettings takes a file it cannot open for an empty one.
    const QString path = settings.fileName();
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    return !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly);
}

} // namespace rodad
