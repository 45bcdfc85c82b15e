/*
 * Turns termination signals into an ordinary call on the thread of the event loop. The handler
 * puts a byte into a socket pair, a notifier wakes on the other end, empties it and calls end. The
 * socket and notifier are set up before the handlers, so a signal finds somewhere to write.
 */
#include "app/TerminationSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace rodad {

namespace {

// [0] written by the handler, [1] read on the main thread.
int g_signalSocket[2] = {-1, -1};

extern "C" void onTerminationSignal(int signal)
{
    // write() may change errno under code that was interrupted between a failed call and its
    // check.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    // Non-blocking: should the socket be full, the signals already in it will do.
    [[maybe_unused]] const ssize_t written = ::write(g_signalSocket[0], &number, 1);
    errno = saved;
}

} // namespace

bool endOnTerminationSignals(QObject* context, std::function<void()> end)
{
    if (g_signalSocket[0] >= 0)
        return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSocket) != 0)
        return false;
    auto* notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end)] {
        unsigned char numbers[64];
        // Emptied fully, or the notifier would fire again for the rest. The non-blocking read ends
        // the loop once nothing is left, and several waiting signals give one call of end.
        while (::read(g_signalSocket[1], numbers, sizeof numbers) > 0) {
        }
        end();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool installed = true;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    return installed;
}

} // namespace rodad
