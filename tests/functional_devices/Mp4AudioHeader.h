#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What an MPEG-4 file says of its first audio track: the sample entry, the decoder
// configuration inside it and the track's length.
struct Mp4AudioHeader {
    QString sampleEntry;       // "mp4a" for MPEG-4 audio
    int objectType = -1;       // 0x40: MPEG-4 audio (ISO/IEC 14496-3)
    int audioObjectType = -1;  // 2: AAC low complexity
    int entryChannels = -1;
    int entryRate = -1;
    int configChannels = -1;
    int configRate = -1;
    double seconds = -1;
};

// Null when the bytes hold no readable audio track.
std::optional<Mp4AudioHeader> readMp4AudioHeader(const QByteArray& file);
