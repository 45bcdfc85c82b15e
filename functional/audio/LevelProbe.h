#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QPointer>

#include <memory>
#include <span>

class QAudioSource;
class QIODevice;

namespace rodad {

// Average power of 16-bit samples in dBFS (a full-scale square wave is 0); −160 for
// silence or no samples.
double averagePowerDbfs(std::span<const qint16> samples);

// A tap on an audio input that tells the average power of what arrived since the
// previous reading. It reads only when asked, so it costs nothing between readings.
class LevelProbe : public QObject {
    Q_OBJECT
public:
    explicit LevelProbe(const QAudioDevice& device, QObject* parent = nullptr);
    ~LevelProbe() override;

    bool start();
    void stop();
    // dBFS of the samples since the previous reading; the previous value when none came.
    double averagePower();

private:
    std::unique_ptr<QAudioSource> m_source;
    // The source deletes its device when the input goes away; never read a dangling one.
    QPointer<QIODevice> m_input;
    double m_last = -160;
};

} // namespace rodad
