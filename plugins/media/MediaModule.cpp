// The media module's one entry: the factories of the speaker, microphone and camera
// instruments. Everything else in the module stays hidden, so its copies of shared code
// never stand in for the program's.
#include "functional/audio/MicDevices.h"
#include "functional/camera/CameraSession.h"
#include "functional/media/MediaModule.h"
#include "plugins/media/MediaFramework.h"
#include "plugins/media/MediaParts.h"
#include "plugins/media/ToneGenerator.h"

namespace {

std::unique_ptr<rodad::TonePlayer> makeToneGenerator()
{
    return std::make_unique<rodad::ToneGenerator>();
}

const rodad::MediaFactories kFactories{makeToneGenerator, rodad::makeQtMicDevices, rodad::makeQtCameraSession};

} // namespace

extern "C" __attribute__((visibility("default"))) const rodad::MediaFactories* rodadMediaFactories()
{
    // GStreamer is set up in the background as soon as the module is here, long before a
    // recording is asked for.
    rodad::startMediaFramework();
    return &kFactories;
}
