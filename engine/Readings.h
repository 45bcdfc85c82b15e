#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace rodad {

// One rule for every value read from the inspected machine (its tools, the registry,
// /sys) and from archive cards: a value of another type than the one expected is
// missing, and so is a number no real Mac can have. A missing value shows as not
// detected; it is never clamped into a value that reads as clear.

// Bounds no real machine reaches, written once.
inline constexpr int kMaxReadingPercent = 150;             // capacity or charge, in percent
inline constexpr int kMaxReadingCycles = 100'000;          // battery charge cycles
inline constexpr int kMaxReadingMilliampHours = 1'000'000; // battery capacities
inline constexpr int kMaxReadingHundredthsCelsius = 15'000;  // battery temperature: 150 °C
inline constexpr int kMaxReadingCores = 1'024;
inline constexpr std::int64_t kMaxReadingBytes = 1'000'000'000'000'000;  // 1 PB: disks and memory

// A text from the machine: trimmed, none when it is not a text, is blank, or holds
// control characters or bidi controls (the rule of outsideTextValue).
std::optional<QString> readingText(const QVariant& value);

// The first decimal number in a text, with its sign and a point or comma: "Maximum 91,5 %"
// → 91.5; none without one.
std::optional<double> firstNumber(const QString& text);

// Each gives the value when a real Mac can have it, none otherwise.
std::optional<int> readingPercent(std::optional<double> percent);  // 0 … 150, rounded half away from zero
std::optional<int> readingCycles(std::optional<std::int64_t> cycles);  // 0 … 100,000
std::optional<int> readingMilliampHours(std::optional<std::int64_t> mAh);  // 1 … 1,000,000
std::optional<std::int64_t> readingBytes(std::optional<std::int64_t> bytes);  // 1 … 1 PB
std::optional<std::int64_t> readingFreeBytes(std::optional<std::int64_t> bytes);  // 0 … 1 PB

} // namespace rodad
