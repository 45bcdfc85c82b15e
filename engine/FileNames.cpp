/*
 * Turns free text into a name that can be offered for a file, in a fixed order: replace refused
 * characters, drop trailing dots and spaces, then shorten if the UTF-8 form is too long. The limit
 * counts bytes while QString counts UTF-16 units, so lengths are measured after encoding.
 */
#include "engine/FileNames.h"

namespace rodad {

namespace {

constexpr qsizetype kLongestNameBytes = 255;

// The Unicode categories add invisible characters to the reserved signs, among them zero-width and
// direction marks and the line and paragraph separators.
bool refused(QChar c)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    return reserved.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
           || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

void dropTrailingDotsAndSpaces(QString& text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace()))
        text.chop(1);
}

// The longest start of the text that fits the bytes, never splitting a surrogate pair.
QString fitted(const QString& text, qsizetype bytes)
{
    // With 5 bytes allowed, "a" (1) and "é" (2) fit, and a following emoji (4) would make 7, so
    // the loop stops at 3.
    QString kept;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype size = text.mid(i, length).toUtf8().size();
        if (used + size > bytes)
            break;
        kept += text.mid(i, length);
        used += size;
        i += length;
    }
    return kept;
}

} // namespace

QString withoutRefusedCharacters(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text)
        safe += refused(c) ? QLatin1Char('-') : c;
    return safe;
}

QString proposedFileName(const QString& name)
{
    QString safe = withoutRefusedCharacters(name);
    dropTrailingDotsAndSpaces(safe);
    if (safe.toUtf8().size() <= kLongestNameBytes)
        return safe;

    // A short last suffix ("pdf", "csv") is kept whole; the stem gives way.
    const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
    // The 16 units include the dot. A dot in first place starts no extension, so such a name is
    // shortened as a whole.
    const QString extension = dot > 0 && safe.size() - dot <= 16 ? safe.mid(dot) : QString();
    QString stem = fitted(safe.left(safe.size() - extension.size()), kLongestNameBytes - extension.toUtf8().size());
    // The cut may have left a new space or dot at the end of the stem. With ".pdf" the stem has at
    // most 251 bytes.
    dropTrailingDotsAndSpaces(stem);
    return stem + extension;
}

} // namespace rodad
