#pragma once

#include <functional>

class QObject;

namespace rodad {

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C in a terminal) call end on the
// main thread, through the event loop, as the quit command would be: the handler itself
// only writes the signal's number to a socket, which is all a handler may safely do.
// Once per process; false when the socket or a handler cannot be set up.
bool endOnTerminationSignals(QObject* context, std::function<void()> end);

} // namespace rodad
