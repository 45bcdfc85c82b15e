/*
 * Converts Markdown text to a QTextDocument in one pass over its lines. Each line is classified by
 * the first test that matches, gets a paragraph from DocumentWriter with the spacing of its kind,
 * and is then filled, mostly through appendInlineMarkdown. The only state carried from line to
 * line is whether a code fence is open and whether the writer has used the document's first block.
 */
#include "app/MarkdownRenderer.h"

#include "app/InlineMarkdown.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <array>

namespace rodad {

namespace {

// Tabs and the Unicode space separators; line ends are not blanks here.
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedLine(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isBlank(line.at(start)))
        ++start;
    while (end > start && isBlank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

// Takes both indents from the edge of the text, and makes the first line hang when its indent is
// the smaller: a head indent of 40 with a first line at 24 gives a left margin of 40 and a text
// indent of -16.
QTextBlockFormat paragraphStyle(double before, double after, double headIndent, double firstLineIndent)
{
    QTextBlockFormat format;
    format.setLineHeight(2, QTextBlockFormat::LineDistanceHeight);
    format.setTopMargin(before);
    format.setBottomMargin(after);
    format.setLeftMargin(headIndent);
    // Qt measures the first line's indent from the left margin.
    format.setTextIndent(firstLineIndent - headIndent);
    return format;
}

// Without a colour the foreground stays unset, which is enough for blank lines.
QTextCharFormat plainFormat(const QFont& font, std::optional<QColor> colour)
{
    QTextCharFormat format;
    format.setFont(font);
    if (colour)
        format.setForeground(*colour);
    return format;
}

// Holds the one cursor that writes the whole document. paragraph() returns it standing in the new,
// still empty block, so the text must be inserted before the next call. The document must outlive
// the writer.
class DocumentWriter {
public:
    explicit DocumentWriter(QTextDocument& document) : m_cursor(&document) {}

    // Starts the next paragraph; the first one reuses the document's empty block.
    QTextCursor& paragraph(const QTextBlockFormat& block, const QTextCharFormat& characters)
    {
        if (m_started) {
            m_cursor.insertBlock(block, characters);
        } else {
            // A new QTextDocument already has one block; inserting another would leave an empty
            // line at the top. The character format is set for the block and for the cursor, as
            // insertBlock does in the other branch.
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(characters);
            m_cursor.setCharFormat(characters);
            m_started = true;
        }
        return m_cursor;
    }

private:
    QTextCursor m_cursor;
    bool m_started = false;
};

} // namespace

std::optional<int> markdownHeadingLevel(const QString& line)
{
    int hashes = 0;
    while (hashes < line.size() && line.at(hashes) == QLatin1Char('#'))
        ++hashes;
    // Seven or more hashes are ordinary text, which also keeps the result within the six entries
    // of the heading scale.
    if (hashes == 0 || hashes > 6)
        return std::nullopt;
    // A blank must follow the hashes unless the line ends there: "#" alone is an empty heading of
    // level 1, while "#tag" is text.
    if (hashes < line.size() && line.at(hashes) != QLatin1Char(' '))
        return std::nullopt;
    return hashes;
}

// Expects a line without indentation, since the markers are looked for at its very start.
std::optional<MarkdownListItem> parseListItem(const QString& line)
{
    struct Prefix {
        const char* text;
        const char16_t* marker;
    };
    // Order matters, because the first match wins. The task forms come before the plain bullets;
    // otherwise "- [x] Fatto" would match "- " and show a bullet followed by "[x] Fatto".
    static constexpr std::array<Prefix, 12> prefixes{{
        {"- [ ] ", u"\u2610"}, {"* [ ] ", u"\u2610"}, {"+ [ ] ", u"\u2610"},
        {"- [x] ", u"\u2611"}, {"- [X] ", u"\u2611"}, {"* [x] ", u"\u2611"},
        {"* [X] ", u"\u2611"}, {"+ [x] ", u"\u2611"}, {"+ [X] ", u"\u2611"},
        {"- ", u"\u2022"},     {"* ", u"\u2022"},     {"+ ", u"\u2022"},
    }};
    for (const Prefix& prefix : prefixes) {
        const QLatin1String start(prefix.text);
        if (line.startsWith(start))
            return MarkdownListItem{QString::fromUtf16(prefix.marker), line.mid(start.size())};
    }
    qsizetype digits = 0;
    while (digits < line.size() && line.at(digits).isNumber())
        ++digits;
    if (digits == 0)
        return std::nullopt;
    const QStringView rest = QStringView(line).mid(digits);
    if (!rest.startsWith(QLatin1String(". ")) && !rest.startsWith(QLatin1String(") ")))
        return std::nullopt;
    // The number is kept as written, not counted again, and both separators end as a full stop:
    // "3) Durata" gives the marker "3." and the text "Durata".
    return MarkdownListItem{line.left(digits) + QLatin1Char('.'), rest.mid(2).toString()};
}

int markdownListLevel(const QString& rawLine)
{
    int width = 0;
    for (QChar c : rawLine) {
        if (c == QLatin1Char(' '))
            width += 1;
        else if (c == QLatin1Char('\t'))
            width += 2;
        else
            break;
    }
    return width / 2;
}

std::unique_ptr<QTextDocument> renderMarkdown(const QString& text, const QFont& baseFont, const QPalette& palette)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(baseFont);
    DocumentWriter writer(*document);

    const double size = fontPoints(baseFont);
    const QFont codeFont = monospacedFont(0.9 * size);
    const QColor textColour = palette.color(QPalette::Text);
    const QColor secondaryColour = secondaryTextColor(palette);
    static constexpr std::array<double, 6> headingScale{1.9, 1.5, 1.3, 1.15, 1.05, 1.0};

    QString source = text;
    // A carriage return is not a blank for trimmedLine, so one left at the end of a line would
    // keep "---" from being recognised as a rule.
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    bool inCode = false;
    for (const QString& line : source.split(QLatin1Char('\n'))) {
        const QString trimmed = trimmedLine(line);
        // Tested before the code branch so that the closing fence is seen. The fence line itself
        // makes no paragraph, and a fence that is never closed leaves the rest of the text as
        // code.
        if (trimmed.startsWith(QLatin1String("```"))) {
            inCode = !inCode;
            continue;
        }
        // The untrimmed line is inserted, without inline parsing, so indentation and asterisks in
        // code stay as they are.
        if (inCode) {
            writer.paragraph(paragraphStyle(0, 0, 14, 14), plainFormat(codeFont, QColor::fromRgbF(0.2f, 0.2f, 0.2f)))
                .insertText(line);
            continue;
        }
        // Blank lines become empty paragraphs in half-size type, a smaller gap than a full line.
        if (trimmed.isEmpty()) {
            writer.paragraph(QTextBlockFormat(), plainFormat(systemFont(0.5 * size), std::nullopt));
            continue;
        }
        if (const std::optional<int> level = markdownHeadingLevel(trimmed)) {
            // Levels start at 1 and the array at 0. With a base of 13 points, level 2 gives 1.5 *
            // 13 = 19.5 points.
            const QFont font = fontAddingTraits(baseFont, true, false, headingScale.at(*level - 1) * size);
            QTextCursor& cursor =
                writer.paragraph(paragraphStyle(0.9 * size, 0.4 * size, 0, 0), plainFormat(font, textColour));
            appendInlineMarkdown(cursor, trimmedLine(trimmed.mid(*level)), font, textColour);
            continue;
        }
        // Only exactly three signs make a rule; a longer row such as "-----" goes on to the
        // ordinary paragraph, where its signs stay text.
        if (trimmed == QLatin1String("---") || trimmed == QLatin1String("***") || trimmed == QLatin1String("___")) {
            writer.paragraph(paragraphStyle(4, 4, 0, 0),
                             plainFormat(systemFont(0.8 * size), QColor::fromRgbF(0.75f, 0.75f, 0.75f)))
                .insertText(QString(40, QChar(0x2500)));
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('>'))) {
            const QFont font = fontAddingTraits(baseFont, false, true, size);
            QTextCursor& cursor =
                writer.paragraph(paragraphStyle(0, 0.35 * size, 18, 18), plainFormat(font, secondaryColour));
            appendInlineMarkdown(cursor, trimmedLine(trimmed.mid(1)), font, secondaryColour);
            continue;
        }
        if (const std::optional<MarkdownListItem> item = parseListItem(trimmed)) {
            // The level needs the raw line, as trimming has removed the indentation. Two leading
            // spaces give level 1: text at 18 + 22 = 40, marker at 18 + 6 = 24, and the tab stop
            // 16 further on meets the text at 40.
            const int level = markdownListLevel(line);
            QTextBlockFormat style = paragraphStyle(0, 2, 18.0 * level + 22, 18.0 * level + 6);
            // One tab stop at the hanging indent, so wrapped lines line up with the item's
            // text. Qt measures tab stops from where the first line starts.
            style.setTabPositions({QTextOption::Tab(16, QTextOption::LeftTab)});
            QTextCursor& cursor = writer.paragraph(style, plainFormat(baseFont, textColour));
            cursor.insertText(item->marker + QLatin1Char('\t'), plainFormat(baseFont, textColour));
            appendInlineMarkdown(cursor, item->text, baseFont, textColour);
            continue;
        }
        QTextCursor& cursor = writer.paragraph(paragraphStyle(0, 0.35 * size, 0, 0), plainFormat(baseFont, textColour));
        appendInlineMarkdown(cursor, trimmed, baseFont, textColour);
    }
    return document;
}

} // namespace rodad
