/*
 * Builds the list of archived reports as CSV text and stores it in a file the user picks.
 * exportCSV() asks for the path, archiveCSV() turns each entry into fields and each field into
 * quoted text, and writeFileAtomically() puts the bytes in place; a failure comes back as text and
 * is shown through fail(). Field values are treated as untrusted: control characters are dropped
 * and formula starts are defused before quoting.
 */
#include "report/archive/ArchiveCSV.h"

#include "engine/FileNames.h"
#include "platform/Dialogs.h"
#include "platform/FileErrorText.h"
#include "report/archive/ReportArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rodad {

namespace {

const QStringList& headers()
{
    // The order must match fieldsOf() item by item, since nothing else ties a title to its column;
    // a new column needs an entry in both lists.
    static const QStringList names = {
        QStringLiteral("Data"),         QStringLiteral("Numero report"),     QStringLiteral("Modello"),
        QStringLiteral("Numero di serie"), QStringLiteral("Chip"),           QStringLiteral("Memoria"),
        QStringLiteral("Disco"),        QStringLiteral("macOS"),             QStringLiteral("Giudizio"),
        QStringLiteral("Batteria"),     QStringLiteral("Test con difetto"),  QStringLiteral("Test non eseguiti"),
        QStringLiteral("Voci estetiche non verificate"), QStringLiteral("Riferimento"), QStringLiteral("Operatore"),
    };
    return names;
}

// Blanks and invisible marks a spreadsheet may skip before a formula sign.
bool isBlank(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Format;
}

bool isDropped(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n')
           && c != QLatin1Char('\r');
}

// Model, serial and chip come from the inspected machine and the reference is typed:
// spreadsheets run a field as a formula when it starts with one of these, also after
// blanks and line breaks, and some take their compatibility forms too (fullwidth, small
// U+FE66 …): the first mark is compared after compatibility normalisation.
bool looksLikeFormula(const QString& field)
{
    if (field.isEmpty())
        return false;
    // These two count by themselves, whatever follows, so they are tested before the loop, which
    // would skip them as blanks.
    if (field.front() == QLatin1Char('\t') || field.front() == QLatin1Char('\r'))
        return true;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (isBlank(field.at(i)))
            continue;
        // A character outside the basic plane takes two units; both are passed on together, as
        // half a pair cannot be normalised.
        const qsizetype length = field.at(i).isHighSurrogate() && i + 1 < field.size() ? 2 : 1;
        const QString normalised = field.mid(i, length).normalized(QString::NormalizationForm_KC);
        if (normalised.isEmpty())
            return false;
        // Only the first visible character decides: " =1+1" is a formula, "A=1" is not. A
        // fullwidth U+FF1D arrives here as a plain "=".
        switch (normalised.front().unicode()) {
        case '=': case '+': case '-': case '@':
            return true;
        default:
            return false;
        }
    }
    return false;
}

// NUL, ESC and the other control characters of a card would reach the spreadsheet raw;
// tab and line breaks stay, inside the quotes.
QString withoutControlCharacters(const QString& value)
{
    if (std::none_of(value.begin(), value.end(), isDropped))
        return value;
    QString kept;
    kept.reserve(value.size());
    for (const QChar c : value) {
        if (!isDropped(c))
            kept.append(c);
    }
    return kept;
}

void appendField(QString& line, const QString& value)
{
    // An empty line means this is the first field: even an empty value adds its two quotes, so
    // later fields always find something and get their separator.
    if (!line.isEmpty())
        line += QLatin1Char(';');
    line += QLatin1Char('"');
    QString quoted = withoutControlCharacters(value);
    // Tested after the control characters are gone; otherwise an ESC before "=" would hide the
    // sign here and then be removed, leaving a live formula. As an example, =A"B is written as
    // "'=A""B".
    if (looksLikeFormula(quoted))
        line += QLatin1Char('\'');
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += quoted;
    line += QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QString line;
    for (const QString& field : fields)
        appendField(line, field);
    return line;
}

QStringList fieldsOf(const ArchiveEntry& entry, const QLocale& italian)
{
    return {
        italian.toString(entry.date.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm")),
        entry.id,
        entry.model,
        entry.serial,
        entry.chip,
        entry.memory,
        entry.storage,
        entry.macOS,
        entry.gradeTitle,
        entry.battery,
        entry.failedTests.join(QStringLiteral(", ")),
        QString::number(entry.pendingTests),
        QString::number(entry.pendingChecks),
        entry.reference,
        entry.operatorName,
    };
}

// Must be called straight after the failed system call, before another call can overwrite errno.
QString errnoText()
{
    return fileErrorReason(errno);
}

} // namespace

QString archiveCSVFileName()
{
    return proposedFileName(QStringLiteral("Registro verifiche Vexo Rodad.csv"));
}

QByteArray archiveCSV(const std::vector<ArchiveEntry>& entries)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    // Only a guess at 256 characters a line, header included, to spare reallocations; longer lines
    // still fit.
    text.reserve(int(entries.size() + 1) * 256);
    // Becomes the bytes EF BB BF in UTF-8, by which spreadsheets recognise the encoding and show
    // accented letters correctly.
    text += QChar(0xFEFF);
    text += csvLine(headers()) + lineEnd;
    for (const ArchiveEntry& entry : entries)
        text += csvLine(fieldsOf(entry, italian)) + lineEnd;
    return text.toUtf8();
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // Hidden, beside the target, so the rename stays on one file system.
    QByteArray temporary =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp replaces the six X in the buffer itself, so from here on temporary holds the real
    // name that rename and unlink need.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errnoText();
    // mkstemp makes the file private; the list gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::optional<QString> error;
    // The mask can be read only by setting it, hence the pair of calls above. With a mask of 022
    // the file gets 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0)
        error = errnoText();
    qsizetype written = 0;
    // A write may take fewer bytes than asked: if 4096 of 10000 go through, the next turn sends
    // the remaining 5904. An interrupted call is simply repeated.
    while (!error && written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            error = errnoText();
        else
            written += step;
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!error && ::fsync(fd) != 0)
        error = errnoText();
    // The descriptor is closed even after an earlier error, and that first error is the one kept.
    // A close can itself report a failed write, so it also stops the rename.
    if (::close(fd) != 0 && !error)
        error = errnoText();
    if (!error && ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        error = errnoText();
    // The rename is the last step that can fail, so on any error the target is still untouched and
    // only the temporary file has to go.
    if (error)
        ::unlink(temporary.constData());
    return error;
}

void ReportArchive::exportCSV(const std::vector<ArchiveEntry>& entries)
{
    SaveFileRequest request;
    request.proposedName = archiveCSVFileName();
    request.nameFilters = {QStringLiteral("CSV (*.csv)")};
    request.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> target = Dialogs::shared().saveFile(request);
    // With no path chosen the export ends quietly: nothing is written and no error is shown.
    if (!target || target->isEmpty())
        return;
    if (const std::optional<QString> error = writeFileAtomically(*target, archiveCSV(entries)))
        fail(QStringLiteral("Non è stato possibile salvare il file: "), *error);
}

} // namespace rodad
