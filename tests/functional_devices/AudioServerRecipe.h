#pragma once

#include <QStringList>

// The private audio server's command line: no default configuration (so no real card and
// no D-Bus), an anonymous socket in its runtime folder, a null output "out", a null sink
// "mic_feed" and a virtual input "mic" on mic_feed's monitor.
inline QStringList privateAudioServerArguments()
{
    return {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--disable-shm=yes"), QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix auth-anonymous=1"), QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=out"), QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=mic_feed"), QStringLiteral("-L"),
            QStringLiteral("module-virtual-source source_name=mic master=mic_feed.monitor")};
}
