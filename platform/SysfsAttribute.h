#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace rodad {

// One small kernel attribute (sysfs) as trimmed text. None when it is not a regular
// file, cannot be opened without blocking, is larger than a page, or is no value by the
// rule of outsideTextValue (empty, NUL or control bytes): a FIFO, a link loop or binary
// junk in a tree never stalls or confuses a probe.
std::optional<QString> readSysfsAttribute(const QString& path);

// The names in a folder, sorted, without "." and ".."; empty when it cannot be listed.
QStringList sysfsEntries(const QString& folder);

// The last part of a link's target ("…/drivers/btusb" → "btusb"); none for no link.
std::optional<QString> sysfsLinkName(const QString& path);

// Whether a kill-switch folder (rfkillN) blocks its radio: true when "soft" or "hard"
// is not 0, none when either cannot be read.
std::optional<bool> rfkillBlocked(const QString& rfkillFolder);

// The kill-switch folders directly inside a device folder (rfkill0, rfkill3, …).
QStringList rfkillFoldersIn(const QString& deviceFolder);

} // namespace rodad
