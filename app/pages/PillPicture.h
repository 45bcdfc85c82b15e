#pragma once

#include "engine/RodadStatus.h"

#include <QColor>
#include <QPixmap>
#include <QString>

namespace rodad {

// A status pill on an opaque background, as a picture taken from a real StatusPill once
// per status, colour, text, background and pixel ratio, for rows that show a pill among
// painted text without a widget for each pill.
QPixmap pillPicture(RodadStatus status, const QString& text, const QColor& background, qreal pixelRatio);

} // namespace rodad
