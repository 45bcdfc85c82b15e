#pragma once

#include <functional>

namespace rodad {

// The thread reports are written on. Qt keeps font engines, glyph caches and shaping
// data per thread, so the first report a thread draws pays for all of them; a thread
// kept for printing pays once, and can pay during the idle time after start-up.

// Runs work on the print thread and waits for it, once the thread has warmed up. Before
// that, and while it is busy (warming up, or another caller's report), work runs on the
// calling thread instead, at once.
void runOnPrintThread(const std::function<void()>& work);

// Writes a sample report in memory on the print thread, so that the first real report
// finds its fonts, glyphs and PDF engine ready; once per process, never on the caller's
// thread. Needs a GUI application and the report fonts added.
void warmUpPrintThread();

// True when the warm-up has finished.
bool printThreadWarm();

} // namespace rodad
