#pragma once

#include "functional/audio/TonePlayer.h"

#include <QAudioDevice>
#include <QObject>

#include <memory>

class QAudioFormat;
class QAudioSink;

namespace rodad {

class ToneSource;

// The rate a tone renders at on a device: the device's own, or 48000 Hz when it reports none.
double toneSampleRate(const QAudioFormat& deviceFormat);

// The tone player on Qt Multimedia: the sink pulls its samples from a ToneSource.
class ToneGenerator : public QObject, public TonePlayer {
    Q_OBJECT
public:
    explicit ToneGenerator(QObject* parent = nullptr);
    ToneGenerator(const QAudioDevice& device, QObject* parent);
    ~ToneGenerator() override;

    double sampleRate() const override;
    double frequency() const override;
    void setFrequency(double hertz) override;
    void play(float pan) override;
    void stop() override;
    bool isPlaying() const override;

    // The one sink and the number of times it was started: a pan or pitch change must
    // leave both alone, which an underrun on a busy machine cannot fake.
    const QAudioSink& sink() const { return *m_sink; }
    int streamsStarted() const override { return m_streamsStarted; }

private:
    std::unique_ptr<ToneSource> m_source;
    std::unique_ptr<QAudioSink> m_sink;
    int m_streamsStarted = 0;
};

} // namespace rodad
