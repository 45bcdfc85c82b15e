/*
 * Runs a PulseAudio server of the tests' own in a temporary folder and points this process and its
 * children to it through PULSE_SERVER. One shared instance is started before the tests and stopped
 * after them. Sound goes in through a pacat process playing a tone file into mic_feed, which the
 * source mic takes its samples from, and comes out through a parec process on the monitor of the
 * sink out. Input faults are made with pactl commands.
 */
#include "PrivateAudioServer.h"

#include "AudioServerRecipe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace {

std::vector<float> floatsOf(const QByteArray& bytes)
{
    // Bytes that do not fill a whole float are dropped: 10 bytes give 2 samples. Copying avoids
    // reading floats from a buffer of unknown alignment.
    std::vector<float> samples(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

// No blank in the path: PULSE_SERVER is a blank-separated list.
PrivateAudioServer::PrivateAudioServer() : m_root(QDir::tempPath() + QStringLiteral("/rodad-audio-XXXXXX"))
{
}

PrivateAudioServer::~PrivateAudioServer()
{
    stop();
}

bool PrivateAudioServer::start(QString* error)
{
    const bool started = launch(error);
    // Kept for the tests, which run later and print it when they find no server. The error pointer
    // must not be null.
    m_startError = started ? QString() : *error;
    return started;
}

bool PrivateAudioServer::launch(QString* error)
{
    if (!m_root.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString runtime = m_root.filePath(QStringLiteral("runtime"));
    const QString home = m_root.filePath(QStringLiteral("home"));
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    // A runtime directory has to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The place where PulseAudio opens its native socket under the runtime directory.
    m_socket = runtime + QStringLiteral("/pulse/native");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), home);
    // Inherited values would tie the new server to the sound server and bus of the user's session.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(environment);
    // Error output joins standard output, so that the failure message below can carry both.
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    m_server->start(QStringLiteral("pulseaudio"), privateAudioServerArguments());
    if (!m_server->waitForStarted(30000)) {
        *error = QStringLiteral("pulseaudio did not start: ") + m_server->errorString();
        m_server.reset();
        return false;
    }

    ::setenv("PULSE_SERVER", qPrintable(QStringLiteral("unix:") + m_socket), 1);
    QDeadlineTimer deadline(60000);
    QString reason;
    // A started process may not have its socket open yet, so the server is asked until it answers.
    // The loop ends early if the process dies, and reason keeps the last refusal.
    while (!runPactl({QStringLiteral("info")}, &reason)) {
        if (deadline.hasExpired() || m_server->state() != QProcess::Running) {
            *error = QStringLiteral("pulseaudio does not answer: ") + reason + QString::fromLocal8Bit(m_server->readAll());
            stop();
            return false;
        }
        QThread::msleep(50);
    }
    // Programs that name no device now record from mic and play to out.
    return runPactl({QStringLiteral("set-default-source"), QStringLiteral("mic")}, error)
        && runPactl({QStringLiteral("set-default-sink"), QStringLiteral("out")}, error);
}

void PrivateAudioServer::stop()
{
    // The clients go before the server they are connected to. With no server left the rest is
    // skipped, so stopping twice does no harm.
    stopFeed();
    stopListening();
    if (!m_server)
        return;
    m_server->terminate();
    if (!m_server->waitForFinished(5000)) {
        m_server->kill();
        m_server->waitForFinished(2000);
    }
    m_server.reset();
}

bool PrivateAudioServer::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

bool PrivateAudioServer::runPactl(const QStringList& arguments, QString* error) const
{
    // No server is named here: pactl inherits PULSE_SERVER from this process, so launch() must set
    // it before the first call.
    QProcess pactl;
    pactl.setProcessChannelMode(QProcess::MergedChannels);
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(30000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0) {
        *error = QStringLiteral("pactl %1: %2").arg(arguments.join(QLatin1Char(' ')),
                                                    QString::fromLocal8Bit(pactl.readAll()));
        return false;
    }
    return true;
}

bool PrivateAudioServer::startListening()
{
    stopListening();
    m_carrier = std::make_unique<QProcess>();
    // Endless zeroes keep a stream running on the sink while its monitor is recorded, and add
    // nothing to the sound measured.
    m_carrier->setStandardInputFile(QStringLiteral("/dev/zero"));
    m_carrier->start(QStringLiteral("pacat"),
                     {QStringLiteral("--playback"), QStringLiteral("--device=out"), QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--channels=2"),
                      QStringLiteral("--latency-msec=20")});
    const bool carrying = m_carrier->waitForStarted(30000);
    m_recording = std::make_unique<QProcess>();
    m_recording->start(QStringLiteral("parec"),
                       {QStringLiteral("--device=out.monitor"), QStringLiteral("--raw"),
                        QStringLiteral("--format=float32le"), QStringLiteral("--channels=2"),
                        QStringLiteral("--rate=%1").arg(kMonitorRate), QStringLiteral("--latency-msec=10"),
                        QStringLiteral("--process-time-msec=10")});
    // True only if both processes started; the recorder is started and waited for even when the
    // carrier failed.
    return m_recording->waitForStarted(30000) && carrying;
}

std::vector<float> PrivateAudioServer::listen(int milliseconds)
{
    if (!m_recording)
        return {};
    // Whole stereo frames of floats. At a rate of 48000, for example, 500 ms would be 24000
    // frames, times 2 channels and 4 bytes, 192000 bytes. The samples come back interleaved.
    const qint64 wanted = qint64(milliseconds) * kMonitorRate / 1000 * 2 * qint64(sizeof(float));
    QByteArray bytes;
    QElapsedTimer stall;
    stall.start();
    // The 30 seconds count from the last data received, not from the start. If the recorder falls
    // silent that long, the caller gets fewer samples than asked for.
    while (bytes.size() < wanted && stall.elapsed() < 30000) {
        // Lets this process's own event loop run, since the code under test may be producing the
        // sound from it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_recording->waitForReadyRead(5);
        const QByteArray more = m_recording->read(wanted - bytes.size());
        if (!more.isEmpty()) {
            bytes += more;
            stall.restart();
        }
    }
    return floatsOf(bytes);
}

void PrivateAudioServer::stopListening()
{
    for (auto* process : {m_recording.get(), m_carrier.get()}) {
        if (!process)
            continue;
        // Killed outright: the raw streams need no closing, and waiting lets the processes end
        // before their objects are destroyed.
        process->kill();
        process->waitForFinished(2000);
    }
    m_recording.reset();
    m_carrier.reset();
}

void PrivateAudioServer::feedMicrophone(double frequency, double amplitude, double seconds)
{
    // The previous player must be gone before the file it reads is rewritten; a new feed therefore
    // replaces the old one.
    stopFeed();
    const auto count = static_cast<size_t>(seconds * kMonitorRate);
    QByteArray bytes(static_cast<qsizetype>(count * sizeof(float)), Qt::Uninitialized);
    auto* samples = reinterpret_cast<float*>(bytes.data());
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / kMonitorRate));
    // From a file, not a pipe: a feed stopped half-way leaves no write pending on a dead pipe.
    const QString tone = m_root.filePath(QStringLiteral("tone.raw"));
    QFile file(tone);
    // If the tone cannot be written, no feed is started and the input stays silent.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    // Flushes the samples to disk before pacat opens the file.
    file.close();
    m_feed = std::make_unique<QProcess>();
    m_feed->setStandardInputFile(tone);
    m_feed->start(QStringLiteral("pacat"),
                  {QStringLiteral("--playback"), QStringLiteral("--device=mic_feed"), QStringLiteral("--raw"),
                   QStringLiteral("--format=float32le"), QStringLiteral("--channels=1"),
                   QStringLiteral("--rate=%1").arg(kMonitorRate)});
    // Returns once pacat runs, which may be before the first sample reaches the input; callers
    // wait for the level or the phase they need.
    m_feed->waitForStarted(30000);
}

void PrivateAudioServer::stopFeed()
{
    if (!m_feed)
        return;
    m_feed->kill();
    m_feed->waitForFinished(2000);
    m_feed.reset();
}

bool PrivateAudioServer::unloadInput()
{
    QString error;
    // Removes the source mic but leaves mic_feed, so a running feed goes on playing and can be
    // heard again after reloadInput().
    return runPactl({QStringLiteral("unload-module"), QStringLiteral("module-virtual-source")}, &error);
}

bool PrivateAudioServer::reloadInput()
{
    QString error;
    // The source comes back under the same name and on the same master, then is made the default
    // again, which unloading had undone.
    return runPactl({QStringLiteral("load-module"), QStringLiteral("module-virtual-source"),
                     QStringLiteral("source_name=mic"), QStringLiteral("master=mic_feed.monitor")},
                    &error)
        && runPactl({QStringLiteral("set-default-source"), QStringLiteral("mic")}, &error);
}

bool PrivateAudioServer::suspendInput(bool suspended)
{
    QString error;
    return runPactl({QStringLiteral("suspend-source"), QStringLiteral("mic"),
                     suspended ? QStringLiteral("1") : QStringLiteral("0")},
                    &error);
}

PrivateAudioServer& audioServer()
{
    // Built at the first call and shared by all callers, so one server and one feed serve the
    // whole process.
    static PrivateAudioServer server;
    return server;
}

namespace {

// Started before any test runs (not at discovery, which only lists the tests). A server
// that cannot start fails every test (each checks it in its set-up): these tests are
// the proof that the instruments work.
class AudioServerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        QString error;
        // The result is dropped here because start() keeps the reason for startError().
        audioServer().start(&error);
    }
    // Stops the server while the test program is still running, ahead of the static object's
    // destructor.
    void TearDown() override { audioServer().stop(); }
};

// The variable exists only so that the registration runs during static initialisation, before the
// tests start. GoogleTest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AudioServerEnvironment);

} // namespace
