/*
 * Runs a tool as a child process and collects its output through a pipe. A single poll loop waits
 * for output, for the child's exit and for the shared stop event, with the deadline as its
 * timeout. Timeout, full output and stopRunningCommands lead to the same steps: SIGTERM, a grace
 * period, then SIGKILL to the whole group. The normal end needs both end of file and a reaped
 * child.
 */
#include "engine/CommandRunner.h"

#include "platform/PropertyList.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rodad {

namespace {

using Clock = std::chrono::steady_clock;

// How long a child gets between the termination request and the kill.
constexpr auto kKillGrace = std::chrono::seconds(2);

// Set once for good when the application ends; the event descriptor wakes every runner
// waiting in poll(). It is never read, so it stays readable.
std::atomic<bool> stopping{false};

int stopSignal()
{
    // Created once on first use, which the language makes thread-safe for a local static, and
    // shared by every run.
    static const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd;
}

bool isExecutableFile(const QByteArray& path)
{
    struct stat info {};
    // The file type matters because access() also grants X_OK on folders that may be entered.
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.constData(), X_OK) == 0;
}

std::vector<QByteArray> childEnvironment()
{
    std::vector<QByteArray> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray text(*entry);
        // The inherited values are dropped instead of followed by a second entry, since with
        // duplicates it is up to the child which one counts.
        if (text.startsWith("LANG=") || text.startsWith("LC_ALL="))
            continue;
        entries.push_back(text);
    }
    entries.emplace_back("LANG=en_US.UTF-8");
    entries.emplace_back("LC_ALL=en_US.UTF-8");
    return entries;
}

// The pointers borrow the strings' storage, so the vector must stay alive and unchanged until the
// spawn has returned. The closing null is how argv and envp mark their end.
std::vector<char*> pointersTo(std::vector<QByteArray>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (QByteArray& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A signal number is returned as it is, so an exit code of 15 and an end by SIGTERM look the same
// to the caller.
int decodeStatus(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return WTERMSIG(waitStatus);
    return -1;
}

// A pidfd becomes readable when the child exits, which lets poll() wait for exit and output
// together. With -1 the loop falls back to short waits.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Ties the spawn structures to a scope, so each return path frees them; copying is ruled out
// because they must be destroyed exactly once.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

CommandResult runCommand(const QString& path, const QStringList& arguments, bool mergeStandardError,
                         double timeoutSeconds)
{
    const QByteArray nativePath = path.toLocal8Bit();
    if (stopping.load() || nativePath.isEmpty() || !isExecutableFile(nativePath))
        return {};
    const int stopFd = stopSignal();

    int pipeFds[2];
    // Close-on-exec keeps the pipe out of tools started at the same time by other threads; a stray
    // copy of the write end would hold back end of file. The dup2 actions give this child its own
    // copies without that flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const int readFd = pipeFds[0];
    const int writeFd = pipeFds[1];

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, writeFd, STDOUT_FILENO);
    if (mergeStandardError)
        posix_spawn_file_actions_adddup2(&setup.actions, writeFd, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // Own process group, so a kill reaches helpers the tool started; default signal
    // dispositions and an empty mask, whatever the calling thread had.
    sigset_t empty;
    sigset_t all;
    sigemptyset(&empty);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &empty);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<QByteArray> argStrings{nativePath};
    for (const QString& argument : arguments)
        argStrings.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> envStrings = childEnvironment();
    std::vector<char*> argv = pointersTo(argStrings);
    std::vector<char*> envp = pointersTo(envStrings);

    pid_t pid = 0;
    // The parent's write end is closed right after the spawn, whether it worked or not; while it
    // stayed open, reading would never reach end of file.
    const int spawnError =
        ::posix_spawn(&pid, nativePath.constData(), &setup.actions, &setup.attributes, argv.data(), envp.data());
    ::close(writeFd);
    if (spawnError != 0) {
        ::close(readFd);
        return {};
    }

    const int pidFd = openPidFd(pid);
    // Clamped before the conversion: a negative timeout becomes 0, and the cap of 1.0e7 seconds,
    // about 115 days, keeps the clock's integer ticks from overflowing.
    const auto timeout = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, std::min(timeoutSeconds, 1.0e7))));
    const Clock::time_point deadline = Clock::now() + timeout;
    Clock::time_point killAt{};
    bool terminationSent = false;
    bool endOfFile = false;
    bool exited = false;
    int waitStatus = 0;

    auto reapIfExited = [&] {
        if (!exited && ::waitpid(pid, &waitStatus, WNOHANG) == pid)
            exited = true;
    };

    QByteArray output;
    char buffer[65536];
    // Neither condition is enough alone: a tool can close its output and run on, or exit while a
    // helper still holds the pipe.
    while (!(endOfFile && exited)) {
        const Clock::time_point now = Clock::now();
        // Too much output or the application ending: the same way out as the timeout.
        if (!terminationSent && (now >= deadline || output.size() >= kMaxCommandOutput || stopping.load())) {
            // An unreaped child keeps its pid, so checking first makes sure the signal cannot
            // reach another process that has taken over the number.
            reapIfExited();
            if (!exited)
                ::kill(pid, SIGTERM);
            // Set even if the child is already gone, so that a helper holding the pipe gets its
            // grace period and then the group kill.
            terminationSent = true;
            killAt = now + kKillGrace;
        } else if (terminationSent && now >= killAt) {
            ::kill(-pid, SIGKILL);
            if (!exited) {
                ::kill(pid, SIGKILL);
                while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
                }
                exited = true;
            }
            break;
        }

        const Clock::time_point next = terminationSent ? killAt : deadline;
        // The cast rounds down, so 0.4 ms would become 0 and the loop would spin until the
        // deadline; the extra millisecond prevents that.
        auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        if (pidFd < 0 && !exited)
            waitMs = std::min<long long>(waitMs, 20);  // no pidfd: look at the child now and then

        pollfd fds[3];
        nfds_t count = 0;
        int pipeIndex = -1;
        int pidIndex = -1;
        if (!endOfFile) {
            pipeIndex = static_cast<int>(count);
            fds[count++] = {readFd, POLLIN, 0};
        }
        if (!exited && pidFd >= 0) {
            pidIndex = static_cast<int>(count);
            fds[count++] = {pidFd, POLLIN, 0};
        }
        // The stop event stays readable for good; polled during the grace period it would wake the
        // loop without pause.
        if (!terminationSent && stopFd >= 0)
            fds[count++] = {stopFd, POLLIN, 0};
        // The cap keeps the value within an int. Waking early does no harm, as the loop just
        // recomputes the remaining time.
        const int ready = ::poll(fds, count, static_cast<int>(std::min<long long>(waitMs, 60000)));
        if (ready < 0 && errno != EINTR)
            break;
        // Any event counts, not just POLLIN: a closed write end may show up as POLLHUP alone, and
        // the read then returns 0.
        if (ready > 0 && pipeIndex >= 0 && fds[pipeIndex].revents != 0) {
            // The room is never 0 here, because reaching the cap sets endOfFile and takes the pipe
            // out of the poll.
            const auto room = static_cast<size_t>(std::min<qsizetype>(kMaxCommandOutput - output.size(),
                                                                       static_cast<qsizetype>(sizeof buffer)));
            const ssize_t n = ::read(readFd, buffer, room);
            if (n > 0)
                output.append(buffer, static_cast<qsizetype>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                endOfFile = true;
            // At the cap nothing more is read; the tool is stopped at the top of the loop.
            if (output.size() >= kMaxCommandOutput)
                endOfFile = true;
        }
        if (pidIndex < 0 || (ready > 0 && fds[pidIndex].revents != 0))
            reapIfExited();
    }

    ::close(readFd);
    if (pidFd >= 0)
        ::close(pidFd);
    if (!exited) {
        while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
        }
    }
    return {decodeStatus(waitStatus), output};
}

void stopRunningCommands()
{
    // The flag is set before the event, so a runner woken by it finds the flag at the top of its
    // loop.
    stopping.store(true);
    const int fd = stopSignal();
    if (fd >= 0)
        ::eventfd_write(fd, 1);
}

std::optional<QVariantMap> runPlistCommand(const CommandRunner& runner, const QString& path,
                                           const QStringList& arguments)
{
    if (!runner)
        return std::nullopt;
    const CommandResult result = runner(path, arguments, false, kToolTimeout);
    // This also rejects a tool ended by a signal, whose output may be cut off, because its status
    // is the signal number.
    if (result.status != 0)
        return std::nullopt;
    // The raw bytes, so binary property lists survive.
    return parsePropertyListDictionary(result.bytes);
}

} // namespace rodad
