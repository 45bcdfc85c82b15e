/*
 * Plays a continuous tone by letting an audio sink pull float samples from a source object. The
 * constructor gives both the same rate and channel count, so the rendered frames match what the
 * sink expects. Pitch and pan changes go to the source alone, and the sink is started only when it
 * isn't already running.
 */
#include "plugins/media/ToneGenerator.h"

#include "plugins/media/ToneSource.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace rodad {

namespace {

constexpr double kFallbackRate = 48000;
// Short enough that a pan change is heard at once, long enough to ride out a busy main thread.
constexpr double kBufferSeconds = 0.1;

QAudioFormat sinkFormat(double sampleRate, const QAudioDevice& device)
{
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(sampleRate));
    format.setSampleFormat(QAudioFormat::Float);
    // A mono device takes the tone as it is; every other one gets left and right.
    const int deviceChannels = device.isNull() ? 2 : device.preferredFormat().channelCount();
    format.setChannelCount(deviceChannels == 1 ? 1 : 2);
    return format;
}

} // namespace

double toneSampleRate(const QAudioFormat& deviceFormat)
{
    return deviceFormat.sampleRate() > 0 ? deviceFormat.sampleRate() : kFallbackRate;
}

ToneGenerator::ToneGenerator(QObject* parent) : ToneGenerator(QMediaDevices::defaultAudioOutput(), parent)
{
}

ToneGenerator::ToneGenerator(const QAudioDevice& device, QObject* parent) : QObject(parent)
{
    const double rate = toneSampleRate(device.preferredFormat());
    const QAudioFormat format = sinkFormat(rate, device);
    m_source = std::make_unique<ToneSource>(rate, format.channelCount());
    m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_sink = std::make_unique<QAudioSink>(device, format);
    // bytesForDuration() takes microseconds: 0.1 s of stereo float at 48000 Hz is 4800 frames of 8
    // bytes, 38400 bytes.
    m_sink->setBufferSize(format.bytesForDuration(static_cast<qint64>(kBufferSeconds * 1'000'000)));
}

ToneGenerator::~ToneGenerator()
{
    // The sink holds a plain pointer to the source, so it stops first; being declared later, it is
    // also destroyed first.
    stop();
}

double ToneGenerator::sampleRate() const
{
    return m_source->sampleRate();
}

double ToneGenerator::frequency() const
{
    return m_source->frequency();
}

void ToneGenerator::setFrequency(double hertz)
{
    m_source->setFrequency(hertz);
}

void ToneGenerator::play(float pan)
{
    // Set before the check below, so a tone already playing just moves.
    m_source->setPan(pan);
    if (isPlaying())
        return;
    if (!m_source->isOpen())
        m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_sink->start(m_source.get());
    ++m_streamsStarted;
}

void ToneGenerator::stop()
{
    m_sink->stop();
}

bool ToneGenerator::isPlaying() const
{
    const QAudio::State state = m_sink->state();
    // An underrun leaves a started sink idle; counting that as playing keeps play() from starting
    // it twice.
    return state == QAudio::ActiveState || state == QAudio::IdleState;
}

} // namespace rodad
