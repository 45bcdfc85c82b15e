#pragma once

// The environment of the real program started by a test: a throw-away home with its own
// XDG folders, so the program reads and writes nothing of the user's.
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>

inline QProcessEnvironment throwAwayProfile(const QTemporaryDir& home)
{
    for (const char* folder : {"config", "data", "cache", "runtime"})
        QDir(home.path()).mkdir(QLatin1String(folder));
    ::chmod(qPrintable(home.filePath(QStringLiteral("runtime"))), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // In the sanitizer build a preloaded library comes before the sanitizer's runtime.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}
