/*
 * Turns one line of Markdown into formatted text at a QTextCursor, with md4c reading the inline
 * markup. appendInlineMarkdown sets the leading blanks aside, escapes a leading block marker and
 * runs the parser, whose callbacks share one InlineParse. The span callbacks raise and lower
 * counters in its state, and onText reads them to label each piece of text with a mask of its
 * looks. Only after parsing are the collected runs inserted, with a format built from each mask.
 * The caller must already have placed the cursor in the block that is to receive the text.
 */
#include "app/InlineMarkdown.h"

#include "app/brand/Typography.h"

#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>

#include <md4c.h>

#include <array>
#include <optional>
#include <vector>

namespace rodad {

namespace {

// Only the space and the tab count here, the two blanks that Markdown accepts after a list marker.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// md4c parses whole documents: a line that starts like a block (heading, quote, list,
// rule, fence, link definition) would lose its marker, so the marker is escaped.
QString escapeLeadingBlockMarker(const QString& text)
{
    // Nothing can be escaped in an empty text, and at(0) below needs at least one character.
    if (text.isEmpty())
        return text;
    const QChar first = text.at(0);
    // A rule is the same marker three or more times with nothing but blanks between, so "---" and
    // "* * *" match while "**Nota**" does not and keeps its bold.
    static const QRegularExpression rule(QStringLiteral("^([-*_])(?:[ \\t]*\\1){2,}[ \\t]*$"));
    static const QRegularExpression fence(QStringLiteral("^(```|~~~)"));
    static const QRegularExpression ordered(QStringLiteral("^[0-9]+(?=[.)])"));
    static const QRegularExpression definition(QStringLiteral("^\\[[^\\]]+\\]:"));
    // A bullet needs a blank after its sign or nothing at all: "- voce" and a lone "-" are
    // escaped, while "-5" and "*corsivo*" pass through, the latter still read as emphasis.
    const bool bulletLike = (first == QLatin1Char('-') || first == QLatin1Char('+') || first == QLatin1Char('*'))
                            && (text.size() == 1 || isBlank(text.at(1)));
    if (first == QLatin1Char('#') || first == QLatin1Char('>') || bulletLike || rule.match(text).hasMatch()
        || fence.match(text).hasMatch() || definition.match(text).hasMatch())
        return QLatin1Char('\\') + text;
    // In a numbered line the backslash goes before the punctuation, because Markdown does not let
    // a digit be escaped: "12. Durata" becomes "12\. Durata", which md4c shows as "12. Durata".
    const QRegularExpressionMatch number = ordered.match(text);
    if (number.hasMatch()) {
        QString escaped = text;
        escaped.insert(number.capturedLength(), QLatin1Char('\\'));
        return escaped;
    }
    return text;
}

// md4c hands entities over undecoded, with their "&" and ";". Names are looked up in the table,
// where case matters ("egrave" and "Egrave" differ), and a name that is not there comes back as
// written, so the reader sees the source text instead of a gap.
QString decodeEntity(const QString& entity)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},         {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},       {QStringLiteral("nbsp"), QStringLiteral("\u00A0")},
        {QStringLiteral("copy"), QStringLiteral("\u00A9")},  {QStringLiteral("reg"), QStringLiteral("\u00AE")},
        {QStringLiteral("trade"), QStringLiteral("\u2122")}, {QStringLiteral("hellip"), QStringLiteral("\u2026")},
        {QStringLiteral("mdash"), QStringLiteral("\u2014")}, {QStringLiteral("ndash"), QStringLiteral("\u2013")},
        {QStringLiteral("laquo"), QStringLiteral("\u00AB")}, {QStringLiteral("raquo"), QStringLiteral("\u00BB")},
        {QStringLiteral("euro"), QStringLiteral("\u20AC")},  {QStringLiteral("middot"), QStringLiteral("\u00B7")},
        {QStringLiteral("agrave"), QStringLiteral("à")},     {QStringLiteral("egrave"), QStringLiteral("è")},
        {QStringLiteral("eacute"), QStringLiteral("é")},     {QStringLiteral("igrave"), QStringLiteral("ì")},
        {QStringLiteral("ograve"), QStringLiteral("ò")},     {QStringLiteral("ugrave"), QStringLiteral("ù")},
        {QStringLiteral("Agrave"), QStringLiteral("À")},     {QStringLiteral("Egrave"), QStringLiteral("È")},
        {QStringLiteral("Eacute"), QStringLiteral("É")},     {QStringLiteral("rarr"), QStringLiteral("\u2192")},
    };
    if (entity.size() < 3 || !entity.startsWith(QLatin1Char('&')) || !entity.endsWith(QLatin1Char(';')))
        return entity;
    const QString body = entity.mid(1, entity.size() - 2);
    if (body.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // Numeric forms come in two bases: "&#233;" is read as decimal 233 and "&#xE9;" as
        // hexadecimal E9, and both give "é".
        const bool hex = body.size() > 1 && (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X'));
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        // Zero, values past the end of Unicode and lone surrogates are not characters, so they
        // become the replacement character, as does a number that does not parse.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QStringLiteral("\uFFFD");
        // Code points above U+FFFF take two QChars; fromUcs4 makes the pair, which a cast to QChar
        // could not.
        const char32_t point = code;
        return QString::fromUcs4(&point, 1);
    }
    return named.value(body, entity);
}

// The base font and colour plus how many spans of each kind are open. These are counters, not
// flags, because spans of one kind can nest: when the inner one closes, the count falls from 2 to
// 1 and the text after it keeps the look.
struct InlineState {
    QFont font;
    QColor colour;
    int emphasis = 0;
    int strong = 0;
    int code = 0;
    int strike = 0;
    int link = 0;
};

// Which traits a run shows; runs with equal looks share one format.
int looks(const InlineState& state)
{
    // Each trait has its own bit, so the result lies between 0 (plain) and 31. Bold inside a link
    // gives 2 + 16 = 18. appendInlineMarkdown takes the same bits apart again and sizes its table
    // for 32 values, so a new trait must be added in both places.
    return (state.emphasis > 0 ? 1 : 0) | (state.strong > 0 ? 2 : 0) | (state.code > 0 ? 4 : 0)
           | (state.strike > 0 ? 8 : 0) | (state.link > 0 ? 16 : 0);
}

struct Run {
    QString text;
    int looks;
};

// The parser's texts, joined into runs while their looks stay the same.
struct InlineParse {
    InlineState state;
    std::vector<Run> runs;
};

// Code takes precedence over bold and italic: inside a code span the font is the monospaced one at
// 92% of the base size, whatever else is open. Link colour, underline and strikethrough are added
// on top of the chosen font. Only whether a counter is above zero matters here, so a state rebuilt
// with zeros and ones gives the same format.
QTextCharFormat runFormat(const InlineState& state)
{
    QTextCharFormat format;
    QFont font = state.font;
    if (state.code > 0)
        font = monospacedFont(0.92 * fontPoints(state.font));
    else if (state.strong > 0)
        font = fontAddingTraits(state.font, true, state.emphasis > 0, fontPoints(state.font));
    else if (state.emphasis > 0)
        font = fontAddingTraits(state.font, false, true, fontPoints(state.font));
    format.setFont(font);
    format.setForeground(state.link > 0 ? markdownLinkColour() : state.colour);
    if (state.link > 0)
        format.setFontUnderline(true);
    if (state.strike > 0)
        format.setFontStrikeOut(true);
    return format;
}

// Called with +1 on entering a span and -1 on leaving it. Kinds without a counter, such as images,
// change nothing, so their text takes the looks around it. The result must be 0, since any other
// value makes md4c stop parsing.
int countSpan(MD_SPANTYPE type, InlineState& state, int delta)
{
    switch (type) {
    case MD_SPAN_EM: state.emphasis += delta; break;
    case MD_SPAN_STRONG: state.strong += delta; break;
    case MD_SPAN_CODE: state.code += delta; break;
    case MD_SPAN_DEL: state.strike += delta; break;
    case MD_SPAN_A: state.link += delta; break;
    default: break;
    }
    return 0;
}

// Receives the text between the span callbacks, in source order. The pointer is not
// zero-terminated, so the size must be used. Text that looks like the previous run is appended to
// it: "a &amp; b" arrives in three pieces and ends up as one run.
int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* data)
{
    auto& parse = *static_cast<InlineParse*>(data);
    const QString chunk = QString::fromUtf8(text, static_cast<qsizetype>(size));
    QString shown;
    switch (type) {
    case MD_TEXT_NULLCHAR: shown = QStringLiteral("\uFFFD"); break;
    // A line separator breaks the line inside the same block; a newline would make QTextCursor
    // start a new block.
    case MD_TEXT_BR: shown = QString(QChar::LineSeparator); break;
    case MD_TEXT_SOFTBR: shown = QStringLiteral(" "); break;
    case MD_TEXT_ENTITY: shown = decodeEntity(chunk); break;
    default: shown = chunk; break;
    }
    const int runLooks = looks(parse.state);
    if (!parse.runs.empty() && parse.runs.back().looks == runLooks)
        parse.runs.back().text += shown;
    else
        parse.runs.push_back({shown, runLooks});
    return 0;
}

// md4c calls the block callbacks without checking for null, so they must be set even though the
// block already exists in the document and nothing is to be done.
int onBlock(MD_BLOCKTYPE, void*, void*)
{
    return 0;
}

} // namespace

QFont fontAddingTraits(const QFont& font, bool bold, bool italic, double points)
{
    if (!QFontDatabase::hasFamily(font.family()))
        return systemFont(points, bold ? QFont::Bold : QFont::Normal);
    QFont result = font;
    // The heavier of the two weights wins, so a font already blacker than bold is not made
    // lighter.
    if (bold)
        result.setWeight(std::max(font.weight(), QFont::Bold));
    if (italic)
        result.setItalic(true);
    setFontPoints(result, points);
    return result;
}

QColor markdownLinkColour()
{
    return QColor::fromRgbF(0.0f, 0.4f, 0.85f, 1.0f);
}

void appendInlineMarkdown(QTextCursor& cursor, const QString& text, const QFont& font, const QColor& colour)
{
    const InlineState plain{font, colour};
    // Blanks at the start are kept as written; md4c would drop them.
    qsizetype blanks = 0;
    // With "  ciao" this stops at 2, leaving "ciao" for the parser; a line of blanks alone leaves
    // nothing, and the parser is then skipped.
    while (blanks < text.size() && isBlank(text.at(blanks)))
        ++blanks;
    const QString rest = text.mid(blanks);

    InlineParse parse{plain, {}};
    if (!rest.isEmpty()) {
        const QByteArray source = escapeLeadingBlockMarker(rest).toUtf8();
        MD_PARSER parser{};
        parser.abi_version = 0;
        // HTML tags stay visible as text. No permissive autolink flag is set, so a bare web
        // address remains plain text.
        parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTML | MD_FLAG_NOINDENTEDCODEBLOCKS;
        parser.enter_block = onBlock;
        parser.leave_block = onBlock;
        // md4c takes plain C function pointers, which a lambda without captures converts to; the
        // InlineParse comes back through the user data pointer.
        parser.enter_span = [](MD_SPANTYPE type, void*, void* data) {
            return countSpan(type, static_cast<InlineParse*>(data)->state, 1);
        };
        parser.leave_span = [](MD_SPANTYPE type, void*, void* data) {
            return countSpan(type, static_cast<InlineParse*>(data)->state, -1);
        };
        parser.text = onText;
        // Should the parser fail, the line is shown as written.
        if (md_parse(source.constData(), static_cast<MD_SIZE>(source.size()), &parser, &parse) != 0)
            parse.runs = {{rest, 0}};
    }
    if (blanks > 0) {
        // Blanks may only join a plain first run. For "  **Nota**" they become a run of their own,
        // because prepended to a struck or linked run they would be struck or underlined too.
        if (!parse.runs.empty() && parse.runs.front().looks == 0)
            parse.runs.front().text.prepend(text.left(blanks));
        else
            parse.runs.insert(parse.runs.begin(), {text.left(blanks), 0});
    }

    // One edit block: outside it every insertion lays out the whole line again to place
    // the cursor, which makes a line of many runs quadratic.
    // Each format is made once: finding a font's family is slow.
    std::array<std::optional<QTextCharFormat>, 32> formats;
    cursor.beginEditBlock();
    for (const Run& run : parse.runs) {
        std::optional<QTextCharFormat>& format = formats.at(static_cast<size_t>(run.looks));
        if (!format) {
            InlineState state = plain;
            // The reverse of looks(): 18 sets strong and link to 1 and leaves the others at 0.
            state.emphasis = run.looks & 1;
            state.strong = (run.looks >> 1) & 1;
            state.code = (run.looks >> 2) & 1;
            state.strike = (run.looks >> 3) & 1;
            state.link = (run.looks >> 4) & 1;
            format = runFormat(state);
        }
        cursor.insertText(run.text, *format);
    }
    cursor.endEditBlock();
}

} // namespace rodad
