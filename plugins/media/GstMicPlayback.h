#pragma once

#include "functional/audio/MicDevices.h"

#include <QString>

#include <memory>

namespace rodad {

// Playback of a recording on the default output through a GStreamer pipeline of our own.
// Qt's player would bring Qt's own device monitor with it, which releases an unplugged
// input's device once too often. Null when the media framework is not set up.
std::unique_ptr<MicPlayback> makeGstMicPlayback(const QString& path);

} // namespace rodad
