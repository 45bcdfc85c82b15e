/*
 * Runs the microphone test as a chain of phases: record() starts a recorder and a repeating meter,
 * tick() reads the level until the recorder is done, playBack() plays the file, and
 * playbackEnded() returns to idle. Each step reports through changed(), and fail() ends the chain
 * from wherever it is. The recorder, the player and the file at m_path are shared by these steps,
 * so a new run stops the old one first.
 */
#include "functional/audio/MicTester.h"

#include "functional/audio/MicDevices.h"
#include "functional/media/MediaModule.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace rodad {

namespace {

constexpr double kMeterFloorDb = -50;

QString missingDeviceText()
{
    return QStringLiteral("Microfono non trovato");
}

} // namespace

double micLevel(double averagePowerDbfs)
{
    // −25 dBFS gives 25 / 50 = 0.5; the −160 of silence gives −2.2 and is clamped to 0.
    return std::clamp((averagePowerDbfs - kMeterFloorDb) / -kMeterFloorDb, 0.0, 1.0);
}

MicTester::MicTester(QObject* parent) : MicTester(makeMediaMicDevices(), makeQtMicClock(), parent)
{
}

MicTester::MicTester(std::unique_ptr<MicDevices> devices, std::unique_ptr<MicClock> clock, QObject* parent)
    : QObject(parent),
      m_devices(std::move(devices)),
      m_clock(std::move(clock)),
      // A folder of our own (mkdtemp, mode 0700): in the shared temporary folder a fixed
      // name would let another user plant a link that the recorder writes through.
      m_folder(QDir::tempPath() + QStringLiteral("/vexo-rodad-XXXXXX"))
{
    // Without a valid folder the path stays empty, which makes record() fail and keeps cleanup
    // from removing anything.
    if (m_folder.isValid())
        m_path = m_folder.filePath(QStringLiteral("vexocheck-microfono.m4a"));
    if (!m_devices) {
        m_phase = Phase::unavailable;
        return;
    }
    const QString name = m_devices->inputName();
    m_deviceName = name.isEmpty() ? missingDeviceText() : name;
    // The default whenReady() answers at once, inside this constructor; other devices may answer
    // later.
    m_devices->whenReady(this, [this] {
        m_ready = true;
        // Clearing the flag while reading it makes a waiting request start one recording only.
        if (std::exchange(m_recordWhenReady, false))
            record();
        else
            emit changed();
    });
}

MicTester::~MicTester()
{
    cleanup();
}

void MicTester::permissionResult(bool granted)
{
    QPointer<MicTester> tester(this);
    // Queued even when the caller is on the tester's own thread, so record() never runs inside the
    // caller's call.
    QMetaObject::invokeMethod(this, [tester, granted] {
        if (!tester || !tester->m_devices)
            return;
        if (granted) {
            tester->record();
        } else {
            tester->m_phase = Phase::denied;
            emit tester->changed();
        }
    }, Qt::QueuedConnection);
}

void MicTester::record()
{
    if (!m_devices)
        return;
    if (!m_ready) {
        m_recordWhenReady = true;
        return;
    }
    stopAll();
    // Nothing to record from, or no private folder: the recorder is never started.
    std::unique_ptr<MicRecording> recorder = m_path.isEmpty() ? nullptr : m_devices->makeRecording(m_path);
    if (!recorder) {
        fail();
        return;
    }
    if (!recorder->start(kRecordingMilliseconds)) {
        // The recorder goes before fail() removes the file, so that it no longer has it in use.
        recorder.reset();
        fail();
        return;
    }
    // Set only after a successful start: a refused start is already reported by the return value.
    recorder->onFailure = [this] { fail(); };
    m_recorder = std::move(recorder);
    m_peak = 0;
    m_phase = Phase::recording;
    m_clock->startRepeating(kMeterMilliseconds, [this] { tick(); });
    emit changed();
}

void MicTester::tick()
{
    if (!m_recorder)
        return;
    if (m_recorder->isRecording()) {
        m_level = micLevel(m_recorder->averagePower());
        m_peak = std::max(m_peak, m_level);
        emit changed();
        return;
    }
    // The recorder ended by itself. A failed one does not get here, because fail() has already
    // stopped the meter.
    m_clock->stopRepeating();
    m_level = 0;
    playBack();
}

void MicTester::playBack()
{
    if (!m_devices)
        return;
    std::unique_ptr<MicPlayback> player = m_devices->makePlayback(m_path);
    if (!player) {
        fail();
        return;
    }
    // An error that arrives after playback has ended no longer turns a completed test into a
    // failed one.
    player->onFailure = [this] {
        if (m_phase == Phase::playing)
            fail();
    };
    player->onDuration = [this](qint64 milliseconds) {
        // The end is counted from the start of playback, however late the duration is known.
        const qint64 remaining = milliseconds + kAfterPlaybackMilliseconds - m_playbackClock.elapsed();
        // For 4000 ms of audio whose duration is known 120 ms after the start, 4000 + 200 − 120 =
        // 4080 ms remain. A duration known too late gives 0 rather than a negative interval.
        m_clock->after(static_cast<int>(std::max<qint64>(0, remaining)), [this] { playbackEnded(); });
    };
    m_player = std::move(player);
    // Must run before play(), since the duration callback measures from it.
    m_playbackClock.start();
    m_phase = Phase::playing;
    m_player->play();
    emit changed();
}

void MicTester::playbackEnded()
{
    // The timer is not cancelled by stopAll(), so it can fire after a failure or during a new
    // recording; the phase tells.
    if (m_phase != Phase::playing)
        return;
    m_phase = Phase::idle;
    emit changed();
}

void MicTester::stopAll()
{
    m_clock->stopRepeating();
    // Both are stopped but kept, because fail() comes here from inside their own callbacks, where
    // destroying them would delete the object that is still running.
    if (m_recorder)
        m_recorder->stop();
    if (m_player)
        m_player->stop();
}

void MicTester::cleanup()
{
    stopAll();
    // The recorder and player are destroyed before the file is removed, so neither holds it any
    // longer.
    m_recorder.reset();
    m_player.reset();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

void MicTester::fail()
{
    // A failure is final: nothing keeps running, and a half-written file is useless.
    stopAll();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_level = 0;
    m_phase = Phase::failed;
    emit changed();
}

} // namespace rodad
