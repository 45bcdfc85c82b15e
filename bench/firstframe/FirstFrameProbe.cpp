// Loaded into a program with LD_PRELOAD: writes the moment its first frame has been painted
// and flushed (CLOCK_MONOTONIC, nanoseconds), its resident size half a second later and the
// number of shared objects mapped at the first frame to the descriptor named by
// RODAD_FIRST_FRAME_FD, one "LIBRARY <path>" line for each of those, then ends the program. The same probe goes
// into the application and into the bare window it is compared with.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSet>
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

// Every shared object with a mapping in the process, this probe included, once each.
QByteArrayList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList libraries;
    QSet<QByteArray> seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0)
            continue;
        const QByteArray file = line.mid(path);
        if (file.contains(".so") && !seen.contains(file)) {
            seen.insert(file);
            libraries << file;
        }
    }
    return libraries;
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
                    m_libraries = mappedLibraries();
                    QTimer::singleShot(500, this, [this, paintedAt] { report(paintedAt); });
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report(long long paintedAt)
    {
        char line[96];
        const int length = std::snprintf(line, sizeof line, "RESULT %lld %ld %lld\n", paintedAt, residentKilobytes(),
                                         static_cast<long long>(m_libraries.size()));
        QByteArray text(line, length > 0 ? length : 0);
        for (const QByteArray& library : m_libraries)
            text += "LIBRARY " + library + '\n';
        for (qsizetype written = 0; written < text.size();) {
            const ssize_t got = ::write(m_fd, text.constData() + written, size_t(text.size() - written));
            if (got <= 0)
                break;
            written += got;
        }
        // Ends here: a first-run sheet would refuse a normal quit.
        std::_Exit(0);
    }

    int m_fd;
    bool m_seen = false;
    QByteArrayList m_libraries;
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
