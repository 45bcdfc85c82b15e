#pragma once

#include <QStringList>
#include <QVariantList>

namespace rodad {

struct ProbeSources;

// More devices than any machine has ports for: the rest of a longer list is not read.
inline constexpr qsizetype kMaxDeviceNames = 1000;

// Appends the trimmed, non-empty "_name" of every device in the list, depth first, a
// device before the devices in its "_items". Equal names are all kept; the walk stops
// once names holds kMaxDeviceNames, and each name is cut as profilerName does.
void collectDeviceNames(const QVariantList& devices, QStringList& names);

// The names of the devices on the USB ports: the system profiler's "SPUSBHostDataType",
// then "SPUSBDataType" only when the first gave no name, then the machine's own USB
// tree when neither did. Blocks while the profiler runs: call it off the main thread.
QStringList readUSBDevices(const ProbeSources& sources);

} // namespace rodad
