/*
 * Opens an input as mono 16-bit audio and, on request, drains what it has buffered and turns that
 * into one average power in dBFS. start() keeps the device the source hands out, averagePower()
 * reads from it and stop() lets go of it. Without a device or new samples the last value is
 * repeated.
 */
#include "functional/audio/LevelProbe.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>

#include <cmath>
#include <cstring>
#include <vector>

namespace rodad {

namespace {

constexpr double kSilenceDb = -160;
constexpr double kFullScale = 32768.0;

} // namespace

double averagePowerDbfs(std::span<const qint16> samples)
{
    if (samples.empty())
        return kSilenceDb;
    double sum = 0;
    for (const qint16 sample : samples) {
        const double value = sample / kFullScale;
        sum += value * value;
    }
    const double meanSquare = sum / static_cast<double>(samples.size());
    // log10(0) is minus infinity, so digital silence takes the floor instead.
    if (meanSquare <= 0)
        return kSilenceDb;
    // Samples of ±16384 are ±0.5 of full scale: their mean square is 0.25 and the result about
    // −6.02 dBFS.
    return std::max(kSilenceDb, 10 * std::log10(meanSquare));
}

LevelProbe::LevelProbe(const QAudioDevice& device, QObject* parent) : QObject(parent)
{
    QAudioFormat format;
    const int rate = device.preferredFormat().sampleRate();
    format.setSampleRate(rate > 0 ? rate : 44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = std::make_unique<QAudioSource>(device, format);
}

LevelProbe::~LevelProbe()
{
    stop();
}

bool LevelProbe::start()
{
    m_last = kSilenceDb;
    m_input = m_source->start();
    return m_input != nullptr && m_source->error() == QAudio::NoError;
}

void LevelProbe::stop()
{
    m_source->stop();
    m_input = nullptr;
}

double LevelProbe::averagePower()
{
    if (!m_input || m_source->state() == QAudio::StoppedState)
        return m_last;
    const QByteArray bytes = m_input->readAll();
    // An odd trailing byte is not a whole sample and is left out by the division.
    const qsizetype count = bytes.size() / qsizetype(sizeof(qint16));
    if (count == 0)
        return m_last;
    std::vector<qint16> samples(static_cast<size_t>(count));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(qint16));
    m_last = averagePowerDbfs(samples);
    return m_last;
}

} // namespace rodad
