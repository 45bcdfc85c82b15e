#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace rodad {

class CameraSession;
class MicDevices;
class TonePlayer;

// What the media module (Qt Multimedia and GStreamer) makes for the speaker, microphone
// and camera tests. The program does not link those libraries: they load with the module
// at the first of these tests, not with the first window.
struct MediaFactories {
    std::unique_ptr<TonePlayer> (*makeTonePlayer)();
    std::unique_ptr<MicDevices> (*makeMicDevices)();
    std::unique_ptr<CameraSession> (*makeCameraSession)();
};

// The name the module's one entry is exported under.
inline constexpr char kMediaModuleEntry[] = "rodadMediaFactories";
inline constexpr char kMediaModuleFile[] = "librodad-media.so";

// Loads the module from the first of the folders that has one and answers its factories;
// null, with the reason in error, when none loads. The module stays loaded for good: the
// objects it made may live as long as the program.
const MediaFactories* loadMediaModule(const QStringList& folders, QString* error = nullptr);

// The module beside the program, else in the build folder; loaded once, at the first call.
const MediaFactories* mediaModule();

// The line a test view shows when the module cannot be loaded.
QString mediaUnavailableText();

// Each made by the module; null when the module cannot be loaded.
std::unique_ptr<TonePlayer> makeTonePlayer();
std::unique_ptr<MicDevices> makeMediaMicDevices();
std::unique_ptr<CameraSession> makeMediaCameraSession();

} // namespace rodad
