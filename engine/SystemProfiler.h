#pragma once

#include "engine/CommandRunner.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace rodad {

// Runs the system profiler with "-json" and the data types (standard error discarded)
// and parses its answer. Empty when the tool is missing, times out or does not answer
// with a JSON object.
QVariantMap queryProfiler(const CommandRunner& run, const QStringList& dataTypes, double timeoutSeconds);

// One hardware/software/power query of the system profiler, parsed from its JSON answer.
// Empty when the tool is missing, times out or does not answer with a JSON object.
QVariantMap runSystemProfiler(const CommandRunner& run);

// More objects and lists, or more members and items, than any machine's answer holds;
// both several times what kMaxDeviceNames devices take.
inline constexpr qsizetype kMaxProfilerContainers = 65536;
inline constexpr qsizetype kMaxProfilerElements = 262144;

// The JSON text of a profiler answer as a dictionary; empty unless it is a JSON object
// no larger than the runner ever keeps, complete, and within the bounds above (checked
// before anything is built).
QVariantMap parseProfilerAnswer(const QByteArray& json);

// The items of one data type; empty when the key is missing or not a list of dictionaries.
QVariantList profilerItems(const QString& dataType, const QVariantMap& answer);

// First item of a data type, or an empty dictionary.
QVariantMap firstProfilerItem(const QString& dataType, const QVariantMap& answer);

// A trimmed, non-empty text under the rule of readingText; none otherwise (a number too).
std::optional<QString> profilerText(const QVariant& value);

// The longest name of a device or chip kept from an answer; a longer one is cut and ends in "…".
inline constexpr qsizetype kMaxProfilerNameLength = 200;

// A device or chip name: a text trimmed of white space and line breaks, none when nothing
// remains, it is no text or it breaks the rule of readingText; cut to kMaxProfilerNameLength.
std::optional<QString> profilerName(const QVariant& value);

// "proc 10:4:6" → "10 core (4 performance, 6 efficienza)"; 8 → "8 core". None when a count
// is one no Mac has (no core, or more than kMaxReadingCores).
std::optional<QString> coresText(const QVariant& value);

} // namespace rodad
