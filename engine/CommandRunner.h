#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace rodad {

struct CommandResult {
    int status = -1;     // exit status; the signal number for a child ended by a signal
    QByteArray bytes;    // everything the tool wrote

    // The output as text: UTF-8 with every invalid sequence replaced by U+FFFD.
    QString output() const { return QString::fromUtf8(bytes); }

    bool operator==(const CommandResult&) const = default;
};

// Runs a system tool directly (no shell) with LANG and LC_ALL set to en_US.UTF-8,
// standard input from the null device, and standard error merged into the output or
// discarded. At the timeout the child gets SIGTERM; a child (or a grandchild holding
// the pipe) still there a short grace period later is killed, so every call ends.
// (-1, "") when the tool is missing, not executable or cannot be started.
// At most kMaxCommandOutput bytes are kept: a tool that writes more is stopped as on the
// timeout, and what was read up to the cap is returned. The tools read answer in a few
// hundred kilobytes; the cap keeps an endless answer from filling memory.
CommandResult runCommand(const QString& path, const QStringList& arguments, bool mergeStandardError,
                         double timeoutSeconds);

inline constexpr qsizetype kMaxCommandOutput = 4 * 1024 * 1024;

// For the end of the application: every running tool gets the timeout's treatment at once
// (termination request, kill after the grace period), and no tool starts any more.
void stopRunningCommands();

// The runner the readers use; tests hand in fakes that answer from fixtures.
using CommandRunner =
    std::function<CommandResult(const QString& path, const QStringList& arguments,
                                bool mergeStandardError, double timeoutSeconds)>;

// Default timeout of every tool except the hardware query of the system profiler.
inline constexpr double kToolTimeout = 30.0;

// Runs the tool (standard error discarded, 30 s) and parses its output as an XML or
// binary property list. None unless the tool exits with 0 and the top level is a dictionary.
std::optional<QVariantMap> runPlistCommand(const CommandRunner& runner, const QString& path,
                                           const QStringList& arguments);

} // namespace rodad
