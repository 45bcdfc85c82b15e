// Loaded into a program with LD_PRELOAD: writes the moment its first frame has been painted
// and flushed (CLOCK_MONOTONIC, nanoseconds) and its resident size half a second later to
// the descriptor named by RODAD_FIRST_FRAME_FD, then ends the program. The same probe goes
// into the application and into the bare window it is compared with.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstFrame final : public QObject {
public:
    explicit FirstFrame(int fd) : m_fd(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued: the frame's flush follows its paint events in the same turn of the loop.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const long long paintedAt = monotonicNanoseconds();
                    QTimer::singleShot(500, this, [this, paintedAt] { report(paintedAt); });
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report(long long paintedAt)
    {
        char line[64];
        const int length = std::snprintf(line, sizeof line, "RESULT %lld %ld\n", paintedAt, residentKilobytes());
        if (length > 0)
            (void)::write(m_fd, line, size_t(length));
        // Ends here: a first-run sheet would refuse a normal quit.
        std::_Exit(0);
    }

    int m_fd;
    bool m_seen = false;
};

void installProbe()
{
    const char* fd = std::getenv("RODAD_FIRST_FRAME_FD");
    if (!fd)
        return;
    // A program that never paints must not hold the benchmark.
    alarm(30);
    qApp->installEventFilter(new FirstFrame(std::atoi(fd)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
