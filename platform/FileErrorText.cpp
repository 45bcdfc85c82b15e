/*
 * Turns error numbers into the Italian sentences shown to the operator. The number alone picks the
 * sentence in one overload; the other first decides whether errno or the device's own error kind
 * is the better source, then uses the first.
 */
#include "platform/FileErrorText.h"

#include <cerrno>

namespace rodad {

namespace {

const QString& generalReason()
{
    static const QString text = QStringLiteral("Si è verificato un errore durante la scrittura o la lettura del file.");
    return text;
}

// Only the causes an operator can act on get a reason of their own.
bool isKnown(int error)
{
    // This list has to match the cases of fileErrorReason(int). A number added only there would
    // get its sentence from that overload, but be passed over for a failed QFile.
    switch (error) {
    case ENOSPC: case EDQUOT: case EFBIG: case EACCES: case EPERM: case EROFS: case EINVAL: case ENAMETOOLONG:
    case EILSEQ: case ENOENT: case ENOTDIR: case EISDIR: case ELOOP: case EEXIST: case ETXTBSY: case EBUSY:
        return true;
    default:
        return false;
    }
}

} // namespace

QString fileErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Il disco è pieno.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Non hai i permessi per scrivere o leggere in questa posizione.");
    case EROFS:
        return QStringLiteral("Il disco è di sola lettura.");
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
        return QStringLiteral("Il nome del file non è valido.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Il file o la cartella non esiste più.");
    case EISDIR:
        return QStringLiteral("Al suo posto c'è una cartella.");
    case ELOOP:
        return QStringLiteral("Al suo posto c'è un collegamento, che non viene seguito.");
    case EEXIST:
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("Il file è in uso o esiste già.");
    default:
        return generalReason();
    }
}

// A known errno wins over the device's kind: PermissionsError with ENOSPC says the disk is full,
// while PermissionsError with EIO falls back to the permissions sentence. With NoError, errno is
// not consulted, as it may be left over from another call.
QString fileErrorReason(QFileDevice::FileError error, int lastErrno)
{
    if (error == QFileDevice::NoError)
        return generalReason();
    if (isKnown(lastErrno))
        return fileErrorReason(lastErrno);
    if (error == QFileDevice::PermissionsError)
        return fileErrorReason(EACCES);
    return generalReason();
}

} // namespace rodad
