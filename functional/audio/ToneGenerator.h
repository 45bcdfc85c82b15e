#pragma once

#include <QAudioDevice>
#include <QObject>

#include <memory>

class QAudioFormat;
class QAudioSink;

namespace rodad {

class ToneSource;

// The rate a tone renders at on a device: the device's own, or 48000 Hz when it reports none.
double toneSampleRate(const QAudioFormat& deviceFormat);

// A steady sine on the default audio output, panned between the two speakers. The sink
// pulls its samples from a ToneSource; changing the pan or the pitch while it plays
// never restarts the stream. Deleting the generator silences it.
class ToneGenerator : public QObject {
    Q_OBJECT
public:
    explicit ToneGenerator(QObject* parent = nullptr);
    ToneGenerator(const QAudioDevice& device, QObject* parent);
    ~ToneGenerator() override;

    double sampleRate() const;
    double frequency() const;
    void setFrequency(double hertz);

    // Sets the pan (−1 left only, 0 both, +1 right only) and starts the sink when it is
    // not running; a sink that cannot start is ignored.
    void play(float pan);
    void stop();
    bool isPlaying() const;

    // The one sink and the number of times it was started: a pan or pitch change must
    // leave both alone, which an underrun on a busy machine cannot fake.
    const QAudioSink& sink() const { return *m_sink; }
    int streamsStarted() const { return m_streamsStarted; }

private:
    std::unique_ptr<ToneSource> m_source;
    std::unique_ptr<QAudioSink> m_sink;
    int m_streamsStarted = 0;
};

} // namespace rodad
