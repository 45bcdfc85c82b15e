#pragma once

#include "PhotoLikeImage.h"

#include <QString>
#include <QVariant>

// Every test of this area runs with HOME and the XDG folders in a temporary folder, set
// before the application starts, so settings and the logo never touch the real profile.

// Removes every "shop.*" setting and the stored logo.
void resetShopSettings();
void setShopSetting(const QString& key, const QVariant& value);

// A folder in which nothing can be created, even by root.
QString unwritableFolder();
