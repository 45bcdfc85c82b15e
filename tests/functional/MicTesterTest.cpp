/*
 * Drives the microphone test through its phases with no sound hardware and no real waiting. Fake
 * devices hand out recordings and playbacks that follow a script of power readings, and a fake
 * clock keeps the timer callbacks until the test fires them. A recording runs while readings
 * remain; draining them leads to playback, and the reported duration sets the timer that returns
 * the tester to idle. The fakes write to a log owned by the test, which must outlive them.
 * Separate tests cover the level formula, the power calculation and the verdict label.
 */
#include "plugins/media/LevelProbe.h"
#include "functional/audio/MicDevices.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/MicTester.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

using namespace rodad;
using Phase = MicTester::Phase;

namespace {

// What the fakes did, shared with the test after the tester has taken them over.
struct Log {
    int recordersMade = 0;
    // Counts calls to start(), refused ones included, so it can be 1 even though nothing was
    // recorded.
    int recordCalls = 0;
    int recordedMilliseconds = 0;
    int recorderStops = 0;
    int playersMade = 0;
    int playerStops = 0;
    QString recordedPath;
};

class FakeRecording final : public MicRecording {
public:
    FakeRecording(Log& log, bool refuses, std::deque<double>& powers, const QString& path)
        : m_log(log), m_refuses(refuses), m_powers(powers), m_path(path)
    {
    }
    bool start(int milliseconds) override
    {
        ++m_log.recordCalls;
        m_log.recordedMilliseconds = milliseconds;
        if (m_refuses)
            return false;
        // A real file is written so that the tests on deletion have something to find; a refused
        // start returns before this and leaves none.
        QFile file(m_path);
        file.open(QIODevice::WriteOnly);
        file.write("audio");
        m_recording = true;
        return true;
    }
    // The script ends the recording: once the last reading is taken this turns false, with no time
    // having to pass.
    bool isRecording() const override { return m_recording && !m_powers.empty(); }
    // Takes one reading off the script. front() on an empty deque is undefined, so the caller has
    // to see isRecording() return true first.
    double averagePower() override
    {
        const double power = m_powers.front();
        m_powers.pop_front();
        return power;
    }
    void stop() override
    {
        ++m_log.recorderStops;
        m_recording = false;
    }

private:
    Log& m_log;
    bool m_refuses;
    // Refers to the deque in FakeDevices, so the test can refill it, and the devices object must
    // outlive the recording.
    std::deque<double>& m_powers;
    QString m_path;
    bool m_recording = false;
};

class FakePlayback final : public MicPlayback {
public:
    explicit FakePlayback(Log& log) : m_log(log) {}
    void play() override {}
    void stop() override { ++m_log.playerStops; }

private:
    Log& m_log;
};

class FakeDevices final : public MicDevices {
public:
    FakeDevices(Log& log, QString name) : m_log(log), m_name(std::move(name)) {}
    QString inputName() const override { return m_name; }
    std::unique_ptr<MicRecording> makeRecording(const QString& path) override
    {
        // Noted before the early return, so the path is known even when no recorder is made.
        m_log.recordedPath = path;
        // An empty name stands for a machine with no input, which cannot give a recorder either.
        if (m_name.isEmpty() || !recorderMakes)
            return nullptr;
        ++m_log.recordersMade;
        auto recording = std::make_unique<FakeRecording>(m_log, recorderRefuses, powers, path);
        lastRecording = recording.get();
        return recording;
    }
    std::unique_ptr<MicPlayback> makePlayback(const QString&) override
    {
        if (!playerMakes)
            return nullptr;
        ++m_log.playersMade;
        auto playback = std::make_unique<FakePlayback>(m_log);
        lastPlayback = playback.get();
        return playback;
    }

    bool recorderMakes = true;
    bool recorderRefuses = false;
    bool playerMakes = true;
    // One average power per meter reading; the recording ends when they run out.
    std::deque<double> powers;
    // These two do not own their objects: they are valid while whoever received the unique_ptr
    // keeps it, and null until the first one is made.
    FakeRecording* lastRecording = nullptr;
    FakePlayback* lastPlayback = nullptr;

private:
    Log& m_log;
    QString m_name;
};

// Timers fired by the test.
class FakeClock final : public MicClock {
public:
    void startRepeating(int milliseconds, std::function<void()> action) override
    {
        period = milliseconds;
        repeating = std::move(action);
    }
    void stopRepeating() override { repeating = nullptr; }
    void after(int milliseconds, std::function<void()> action) override
    {
        delay = milliseconds;
        // One slot: a second request replaces the first, and nothing runs until the test calls it.
        later = std::move(action);
    }

    // Fires the meter until it stops.
    int runMeter()
    {
        int ticks = 0;
        // Ends when an action leads to stopRepeating(). With the fake recording that happens
        // because the script of powers runs out; a meter that never stopped would hang the test
        // here.
        while (repeating) {
            // Called through a copy, because the action may call stopRepeating(), which would
            // otherwise destroy the function while it is still running.
            const auto action = repeating;
            action();
            ++ticks;
        }
        return ticks;
    }

    int period = 0;
    // -1 means that no delay has been requested yet.
    int delay = -1;
    std::function<void()> repeating;
    std::function<void()> later;
};

// A tester on fake devices and a fake clock, with handles on both.
struct Rig {
    explicit Rig(const QString& name = QStringLiteral("Microfono incorporato"),
                 const std::function<void(FakeDevices&)>& arrange = {})
    {
        auto fakeDevices = std::make_unique<FakeDevices>(log, name);
        auto fakeClock = std::make_unique<FakeClock>();
        // The raw pointers are taken before the move; afterwards the tester owns both fakes, so
        // they are valid as long as it lives.
        devices = fakeDevices.get();
        clock = fakeClock.get();
        // Runs before the tester exists, so its constructor already meets the arranged devices.
        if (arrange)
            arrange(*devices);
        tester = std::make_unique<MicTester>(std::move(fakeDevices), std::move(fakeClock));
    }

    void recordThrough(std::initializer_list<double> powers)
    {
        devices->powers.assign(powers);
        tester->permissionResult(true);
        // The permission answer is handled on the event loop, so without this pass the phase would
        // not have changed yet.
        QCoreApplication::processEvents();
        ASSERT_EQ(tester->phase(), Phase::recording);
        clock->runMeter();
    }

    // Declared before the tester, hence destroyed after it: the fakes inside the tester hold
    // references to this log.
    Log log;
    FakeDevices* devices;
    FakeClock* clock;
    std::unique_ptr<MicTester> tester;
};

} // namespace

TEST(MicLevel, FollowsTheMeterFormulaFromMinusFiftyToZeroDbfs)
{
    struct Case {
        double dbfs;
        double level;
    };
    // The level is (dBFS + 50) / 50 held between 0 and 1: -32.5 gives 17.5 / 50 = 0.35, while -160
    // and 6 fall outside the range and are clamped.
    for (const Case& c : {Case{-160, 0}, Case{-50, 0}, Case{-32.5, 0.35}, Case{-25, 0.5}, Case{0, 1}, Case{6, 1}})
        EXPECT_NEAR(micLevel(c.dbfs), c.level, 1e-12) << c.dbfs << " dBFS";
}

TEST(MicAveragePower, IsTheMeanPowerOfTheSamplesInDbfs)
{
    // No samples and pure silence both give the floor of -160, where a plain logarithm of zero
    // would give minus infinity.
    EXPECT_EQ(averagePowerDbfs({}), -160);
    const std::vector<qint16> silence(480, 0);
    EXPECT_EQ(averagePowerDbfs(silence), -160);
    // -32768 is the one 16-bit value at exactly full scale; 32767 would come out slightly under 0
    // dBFS.
    const std::vector<qint16> fullSquare{-32768, -32768, -32768};
    EXPECT_NEAR(averagePowerDbfs(fullSquare), 0, 1e-9);
    std::vector<qint16> halfSine(4800);
    // 1000 Hz at 48000 samples a second is 48 samples a cycle, so 4800 samples hold 100 whole
    // cycles and no partial one skews the mean.
    for (size_t i = 0; i < halfSine.size(); ++i)
        halfSine[i] = static_cast<qint16>(std::lround(16384 * std::sin(2 * std::numbers::pi * 1000 * double(i) / 48000)));
    // A sine at half scale: −6 dB for the amplitude, −3 dB for its mean power.
    EXPECT_NEAR(averagePowerDbfs(halfSine), -9.03, 0.02);
}

TEST(MicLevelProbe, ReadsOnlyWhatArrivedSinceThePreviousReading)
{
    LevelProbe probe;
    EXPECT_EQ(probe.averagePower(), -160);
    const std::vector<qint16> loud(441, -32768);
    const std::vector<qint16> quiet(441, 0);
    probe.add(loud);
    probe.add(loud);
    EXPECT_NEAR(probe.averagePower(), 0, 1e-9);
    // Nothing new: the meter holds its last value rather than dropping to silence.
    EXPECT_NEAR(probe.averagePower(), 0, 1e-9);
    // The loud blocks were read already and weigh nothing in the next reading.
    probe.add(quiet);
    // Had the 882 loud samples still counted beside the 441 quiet ones, the mean power would be
    // two thirds, about -1.8 dBFS.
    EXPECT_EQ(probe.averagePower(), -160);
    // The total keeps growing across readings; taking a reading does not reset it.
    EXPECT_EQ(probe.samples(), 3 * 441);
}

TEST(MicTesterPhases, DeviceNameIsTheInputsOrMicrophoneNotFound)
{
    Rig rig;
    EXPECT_EQ(rig.tester->deviceName(), QStringLiteral("Microfono incorporato"));
    Log other;
    MicTester without(std::make_unique<FakeDevices>(other, QString()), std::make_unique<FakeClock>());
    EXPECT_EQ(without.deviceName(), QStringLiteral("Microfono non trovato"));
}

TEST(MicTesterPhases, RecordsFourSecondsThenPlaysBackAndReturnsToIdle)
{
    Rig rig;
    rig.recordThrough({-40, -20, -30});
    EXPECT_EQ(rig.clock->period, 50);
    EXPECT_EQ(rig.log.recordedMilliseconds, 4000);
    ASSERT_EQ(rig.tester->phase(), Phase::playing);
    EXPECT_DOUBLE_EQ(rig.tester->peak(), 0.6);   // the loudest reading, −20 dBFS
    // The live level drops to 0 when recording ends, while the peak is kept for the result.
    EXPECT_EQ(rig.tester->level(), 0);
    EXPECT_EQ(rig.log.playersMade, 1);

    // The end comes 0.2 s after the player's duration.
    rig.devices->lastPlayback->onDuration(4000);
    // 4000 + 200 gives 4200 at most; the lower bound allows the delay to be up to 50 ms shorter.
    EXPECT_GE(rig.clock->delay, 4150);
    EXPECT_LE(rig.clock->delay, 4200);
    rig.clock->later();
    EXPECT_EQ(rig.tester->phase(), Phase::idle);
    EXPECT_DOUBLE_EQ(rig.tester->peak(), 0.6);
}

TEST(MicTesterPhases, FailuresEndInFailedWithoutAFileLeft)
{
    struct Case {
        const char* what;
        // arrange sets up the devices before the tester is built; act runs after record() has been
        // called. Either may be empty.
        std::function<void(FakeDevices&)> arrange;
        std::function<void(Rig&)> act;
        int recordCalls;
    };
    const std::vector<Case> cases{
        {"no recorder", [](FakeDevices& d) { d.recorderMakes = false; }, {}, 0},
        {"recorder refuses", [](FakeDevices& d) { d.recorderRefuses = true; }, {}, 1},
        {"fails half-way", {}, [](Rig& r) { r.devices->lastRecording->onFailure(); }, 1},
        {"no player", [](FakeDevices& d) { d.playerMakes = false; }, [](Rig& r) { r.clock->runMeter(); }, 1},
        {"player cannot open the file", {},
         [](Rig& r) {
             // The meter has to run out first, since the playback that fails on the next line is
             // made when recording ends.
             r.clock->runMeter();
             r.devices->lastPlayback->onFailure();
         },
         1},
    };
    for (const Case& c : cases) {
        Rig rig(QStringLiteral("Microfono"), c.arrange);
        rig.devices->powers.assign({-10, -10});
        rig.tester->record();
        if (c.act)
            c.act(rig);
        EXPECT_EQ(rig.tester->phase(), Phase::failed) << c.what;
        EXPECT_EQ(rig.log.recordCalls, c.recordCalls) << c.what;
        EXPECT_FALSE(rig.clock->repeating) << c.what;
        EXPECT_EQ(rig.tester->level(), 0) << c.what;
        // In the last three cases the fake has already written its file, so this proves a
        // deletion; in the first two none was ever created.
        EXPECT_FALSE(QFileInfo::exists(rig.tester->filePath())) << c.what;
    }
}

TEST(MicTesterPhases, PermissionRefusedIsDeniedAndNothingRecords)
{
    Rig rig;
    rig.tester->permissionResult(false);
    EXPECT_EQ(rig.tester->phase(), Phase::idle);   // the answer is handled on the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.tester->phase(), Phase::denied);
    EXPECT_EQ(rig.log.recordersMade, 0);
}

TEST(MicTesterPhases, SilenceLeavesPeakAtZero)
{
    Rig rig;
    // -50 maps to exactly 0 and the other two are clamped there, so no reading can raise the peak.
    rig.recordThrough({-160, -55, -50});
    EXPECT_EQ(rig.tester->peak(), 0);
}

TEST(MicTesterPhases, SecondRecordingStartsFromZeroPeak)
{
    Rig rig;
    rig.recordThrough({-5});
    rig.devices->lastPlayback->onDuration(4000);
    rig.clock->later();
    ASSERT_EQ(rig.tester->phase(), Phase::idle);
    ASSERT_GT(rig.tester->peak(), 0.35);

    rig.devices->powers.assign({-45});
    rig.tester->record();
    // Checked before the meter runs: record() itself must clear the old 0.9 left by -5 dBFS, or
    // the new 0.1 from -45 could never show as the peak.
    EXPECT_EQ(rig.tester->peak(), 0);
    rig.clock->runMeter();
    EXPECT_DOUBLE_EQ(rig.tester->peak(), 0.1);
}

TEST(MicTesterPhases, CleanupWhileRecordingStopsEverythingAndDeletesTheFile)
{
    Rig rig;
    rig.devices->powers.assign({-10, -10, -10});
    rig.tester->record();
    ASSERT_TRUE(QFileInfo::exists(rig.tester->filePath()));
    rig.tester->cleanup();
    EXPECT_FALSE(rig.clock->repeating);
    EXPECT_EQ(rig.log.recorderStops, 1);
    // Stopping early must not go on to playback, as a recording that runs to its end does.
    EXPECT_EQ(rig.log.playersMade, 0);
    EXPECT_FALSE(QFileInfo::exists(rig.tester->filePath()));
    EXPECT_EQ(rig.tester->phase(), Phase::recording);   // the view is going away; the phase stays
}

TEST(MicTesterPhases, PlaybackEndOutsidePlayingAndCleanupBeforeRecordingChangeNothing)
{
    Rig rig;
    rig.tester->playbackEnded();
    EXPECT_EQ(rig.tester->phase(), Phase::idle);
    rig.tester->cleanup();   // before any recording: nothing to delete, no complaint
    EXPECT_EQ(rig.tester->phase(), Phase::idle);
}

TEST(MicTesterPhases, RecordingGoesToAPrivateFolderUnderTheFixedName)
{
    Rig rig;
    const QFileInfo file(rig.tester->filePath());
    EXPECT_EQ(file.fileName(), QStringLiteral("vexocheck-microfono.m4a"));
    const QFileInfo folder(file.absolutePath());
    EXPECT_TRUE(folder.isDir());
    EXPECT_FALSE(folder.isSymLink());
    // The mask keeps the group and other bits, and the result must be empty: the owner alone has
    // access to the folder.
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    // Two testers never share a file.
    Log other;
    MicTester second(std::make_unique<FakeDevices>(other, QStringLiteral("Microfono")), std::make_unique<FakeClock>());
    EXPECT_NE(second.filePath(), rig.tester->filePath());
}

// After a silent recording no verdict is shown, and none is left in a hidden label for
// assistive tools to read.
TEST(MicTestViewVerdict, ASilentRecordingLeavesNoVerdictBehind)
{
    Rig rig;
    // rig.tester is null from here on, so the local pointer is used instead. The view is declared
    // after the rig and destroyed before it, so the log still outlives the fakes.
    MicTester* tester = rig.tester.release();   // the view takes it over
    MicTestView view(tester);
    view.resize(752, 240);
    view.show();
    // Hidden labels and accessible names are searched too, since a verdict can linger there
    // without being seen.
    const auto verdictTexts = [&view] {
        QStringList texts;
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("Segnale"))
                || label->accessibleName().startsWith(QStringLiteral("Segnale")))
                texts << (label->isVisible() ? QStringLiteral("shown: ") : QStringLiteral("hidden: ")) + label->text();
        }
        return texts;
    };
    const auto recordAndPlayBack = [&rig, tester](std::initializer_list<double> powers) {
        rig.devices->powers.assign(powers);
        tester->permissionResult(true);
        QCoreApplication::processEvents();
        ASSERT_EQ(tester->phase(), Phase::recording);
        rig.clock->runMeter();
        // lastPlayback points to the new playback only once the meter has run out, so this order
        // matters.
        rig.devices->lastPlayback->onDuration(4000);
        rig.clock->later();
        QCoreApplication::processEvents();
        ASSERT_EQ(tester->phase(), Phase::idle);
    };

    recordAndPlayBack({-5});
    EXPECT_EQ(verdictTexts(), QStringList{QStringLiteral("shown: Segnale ricevuto correttamente.")});
    // Recorded after a run that did show a verdict, so an old text that was merely hidden would be
    // caught.
    recordAndPlayBack({-160, -55});
    ASSERT_EQ(tester->peak(), 0);
    EXPECT_EQ(verdictTexts(), QStringList());
}
