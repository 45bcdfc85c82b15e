#pragma once

#include <QString>

class QSettings;

namespace rodad {

// QSettings opens its files with a plain blocking open, so a FIFO or device in the place
// of the application's settings file (or of the organisation's, or of their lock files)
// would freeze start-up. Moves such a thing aside to "<name>.not-a-file" before Qt
// opens anything; should that fail, this run keeps its settings in a private folder.
// configFolder is where QSettings keeps the user's files (XDG_CONFIG_HOME).
void setAsideSettingsThatAreNotFiles(const QString& configFolder, const QString& organization,
                                     const QString& application);
// The same for this application's names and the user's configuration folder; called
// once the names are set, before anything reads a setting.
void setAsideSettingsThatAreNotFiles();

// The user's settings file of these settings is there but cannot be read: its values,
// the accepted licence among them, are unknown rather than unset.
bool settingsFileUnreadable(const QSettings& settings);

} // namespace rodad
