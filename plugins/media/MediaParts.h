#pragma once

#include <memory>

namespace rodad {

class CameraSession;
class MicDevices;

// The media module's instruments on Qt Multimedia and GStreamer. The program reaches them
// through the module (functional/media/MediaModule.h); tests may link them directly.
std::unique_ptr<MicDevices> makeQtMicDevices();
std::unique_ptr<CameraSession> makeQtCameraSession();

} // namespace rodad
