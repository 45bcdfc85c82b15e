#pragma once

#include <functional>

class QObject;

namespace rodad {

// GStreamer, set up once on a thread of its own. A fresh account has no plug-in registry
// yet, and building it takes seconds: never on the main thread, never in a button's handler.

// Starts the set-up when it has not started yet; returns at once.
void startMediaFramework();

// True once the set-up has ended well; never waits.
bool mediaFrameworkReady();

// Calls done on context's thread once the set-up has ended (true when it went well);
// queued, also when it ended long ago. Starts the set-up if need be.
void whenMediaFrameworkReady(QObject* context, std::function<void(bool)> done);

} // namespace rodad
