#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace rodad {

class MicClock;
class MicDevices;
class MicPlayback;
class MicRecording;

// The meter's level for an average power in dBFS: −50 and below give 0, 0 gives 1.
double micLevel(double averagePowerDbfs);

// Records four seconds from the default input while metering it, plays the file back,
// then returns to idle; the view shows a verdict from the peak level. The file lives in
// a private folder of its own and is deleted by cleanup(). Without devices (the media
// module did not load) the test is unavailable and never records.
class MicTester : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, recording, playing, denied, failed, unavailable };

    static constexpr int kRecordingMilliseconds = 4000;
    static constexpr int kMeterMilliseconds = 50;
    static constexpr int kAfterPlaybackMilliseconds = 200;
    static constexpr double kVerdictThreshold = 0.35;

    explicit MicTester(QObject* parent = nullptr);
    MicTester(std::unique_ptr<MicDevices> devices, std::unique_ptr<MicClock> clock, QObject* parent = nullptr);
    ~MicTester() override;

    Phase phase() const { return m_phase; }
    // False while the recorder is being set up in the background (the first time, that
    // can take seconds); a recording asked for meanwhile starts once it is ready.
    bool isReady() const { return m_ready; }
    double level() const { return m_level; }
    double peak() const { return m_peak; }
    QString deviceName() const { return m_deviceName; }
    // "…/vexocheck-microfono.m4a" in the tester's own folder (mode 0700).
    QString filePath() const { return m_path; }

    // The answer of the permission request, from any thread; handled on the tester's thread.
    void permissionResult(bool granted);
    void record();
    void tick();
    void playBack();
    void playbackEnded();
    void stopAll();
    void cleanup();

signals:
    void changed();

private:
    void fail();

    std::unique_ptr<MicDevices> m_devices;
    std::unique_ptr<MicClock> m_clock;
    QTemporaryDir m_folder;
    QString m_path;
    QString m_deviceName;
    Phase m_phase = Phase::idle;
    bool m_ready = false;
    bool m_recordWhenReady = false;
    double m_level = 0;
    double m_peak = 0;
    std::unique_ptr<MicRecording> m_recorder;
    std::unique_ptr<MicPlayback> m_player;
    QElapsedTimer m_playbackClock;
};

} // namespace rodad
