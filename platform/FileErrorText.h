#pragma once

#include <QFileDevice>
#include <QString>

namespace rodad {

// The Italian reason shown to the operator for a failed file operation, from the system's
// error number: "Il disco è pieno." and a few other common causes, else a general one.
// The system's own (English) message never reaches an alert.
QString fileErrorReason(int error);

// The same for a QFile or QSaveFile that failed: lastErrno is errno read right after the
// failure, when the system said why; the device's own error kind decides otherwise.
QString fileErrorReason(QFileDevice::FileError error, int lastErrno);

} // namespace rodad
