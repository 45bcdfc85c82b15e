/*
 * Finds the media library at run time, checks the table of factory functions it exports, and makes
 * the audio and camera objects through that table. The three makers at the end share one cached
 * lookup, so the first of them to run pays for the loading. When the lookup fails they answer
 * null, which callers must check before use.
 */
#include "functional/media/MediaModule.h"

#include "functional/audio/MicDevices.h"
#include "functional/audio/TonePlayer.h"
#include "functional/camera/CameraSession.h"

#include <QFileInfo>
#include <QLibrary>

namespace rodad {

const MediaFactories* loadMediaModule(const QStringList& folders, QString* error)
{
    using Entry = const MediaFactories* (*)();
    QStringList reasons;
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kMediaModuleFile);
        // A folder without the file adds no reason; only a file that is there but cannot be used
        // does.
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload it, so the returned table stays valid after this
        // local goes out of scope.
        QLibrary library(path);
        if (!library.load()) {
            reasons << library.errorString();
            continue;
        }
        const auto entry = reinterpret_cast<Entry>(library.resolve(kMediaModuleEntry));
        const MediaFactories* factories = entry ? entry() : nullptr;
        // All three factories must be set, because the makers below call them without checking
        // each one.
        if (factories && factories->makeTonePlayer && factories->makeMicDevices && factories->makeCameraSession)
            return factories;
        reasons << QStringLiteral("%1: entry missing").arg(path);
    }
    // With no reasons collected, no folder had the file, and the message lists the folders
    // searched instead.
    if (error)
        *error = reasons.isEmpty() ? QStringLiteral("%1 not found in %2").arg(QLatin1String(kMediaModuleFile),
                                                                               folders.join(QStringLiteral(", ")))
                                   : reasons.join(QStringLiteral("; "));
    return nullptr;
}

const MediaFactories* mediaModule()
{
    // The result is kept even when it is null: after a failure the warning is not repeated and
    // loading is not tried again until the program restarts.
    static const MediaFactories* const factories = [] {
        QString error;
        // The link is resolved to the program's real folder, so starting it through a symlink or
        // from another working directory still finds the module beside it.
        const MediaFactories* loaded = loadMediaModule(
            {QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(), QStringLiteral(RODAD_PLUGIN_DIR)}, &error);
        if (!loaded)
            qWarning("Media module not loaded: %s", qPrintable(error));
        return loaded;
    }();
    return factories;
}

QString mediaUnavailableText()
{
    return QStringLiteral("Impossibile caricare il modulo audio e video del programma: questo test non può essere "
                          "eseguito.");
}

std::unique_ptr<TonePlayer> makeTonePlayer()
{
    const MediaFactories* module = mediaModule();
    return module ? module->makeTonePlayer() : nullptr;
}

std::unique_ptr<MicDevices> makeMediaMicDevices()
{
    const MediaFactories* module = mediaModule();
    return module ? module->makeMicDevices() : nullptr;
}

std::unique_ptr<CameraSession> makeMediaCameraSession()
{
    const MediaFactories* module = mediaModule();
    return module ? module->makeCameraSession() : nullptr;
}

} // namespace rodad
