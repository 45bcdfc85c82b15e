#pragma once

#include "functional/audio/MicDevices.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace rodad {

// A recording of the given input (its audio server name) as mono AAC at 44.1 kHz in an
// MPEG-4 file, metered on the samples it writes. Null when the media framework is not
// set up (yet) or one of its elements is missing.
std::unique_ptr<MicRecording> makeGstMicRecording(const QByteArray& deviceId, const QString& path);

} // namespace rodad
