#include "app/InlineMarkdown.h"

#include "app/brand/Typography.h"

#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>

#include <md4c.h>

namespace rodad {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// md4c parses whole documents: a line that starts like a block (heading, quote, list,
// rule, fence, link definition) would lose its marker, so the marker is escaped.
QString escapeLeadingBlockMarker(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.at(0);
    static const QRegularExpression rule(QStringLiteral("^([-*_])(?:[ \\t]*\\1){2,}[ \\t]*$"));
    static const QRegularExpression fence(QStringLiteral("^(```|~~~)"));
    static const QRegularExpression ordered(QStringLiteral("^[0-9]+(?=[.)])"));
    static const QRegularExpression definition(QStringLiteral("^\\[[^\\]]+\\]:"));
    const bool bulletLike = (first == QLatin1Char('-') || first == QLatin1Char('+') || first == QLatin1Char('*'))
                            && (text.size() == 1 || isBlank(text.at(1)));
    if (first == QLatin1Char('#') || first == QLatin1Char('>') || bulletLike || rule.match(text).hasMatch()
        || fence.match(text).hasMatch() || definition.match(text).hasMatch())
        return QLatin1Char('\\') + text;
    const QRegularExpressionMatch number = ordered.match(text);
    if (number.hasMatch()) {
        QString escaped = text;
        escaped.insert(number.capturedLength(), QLatin1Char('\\'));
        return escaped;
    }
    return text;
}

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
        const bool hex = body.size() > 1 && (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X'));
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QStringLiteral("\uFFFD");
        const char32_t point = code;
        return QString::fromUcs4(&point, 1);
    }
    return named.value(body, entity);
}

struct InlineState {
    QTextCursor* cursor;
    QFont font;
    QColor colour;
    int emphasis = 0;
    int strong = 0;
    int code = 0;
    int strike = 0;
    int link = 0;
};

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

int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* data)
{
    auto& state = *static_cast<InlineState*>(data);
    const QString chunk = QString::fromUtf8(text, static_cast<qsizetype>(size));
    QString shown;
    switch (type) {
    case MD_TEXT_NULLCHAR: shown = QStringLiteral("\uFFFD"); break;
    case MD_TEXT_BR: shown = QString(QChar::LineSeparator); break;
    case MD_TEXT_SOFTBR: shown = QStringLiteral(" "); break;
    case MD_TEXT_ENTITY: shown = decodeEntity(chunk); break;
    default: shown = chunk; break;
    }
    state.cursor->insertText(shown, runFormat(state));
    return 0;
}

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
    InlineState state{&cursor, font, colour};
    // Blanks at the start are kept as written; md4c would drop them.
    qsizetype blanks = 0;
    while (blanks < text.size() && isBlank(text.at(blanks)))
        ++blanks;
    if (blanks > 0)
        cursor.insertText(text.left(blanks), runFormat(state));
    const QString rest = text.mid(blanks);
    if (rest.isEmpty())
        return;

    const QByteArray source = escapeLeadingBlockMarker(rest).toUtf8();
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTML | MD_FLAG_NOINDENTEDCODEBLOCKS;
    parser.enter_block = onBlock;
    parser.leave_block = onBlock;
    parser.enter_span = [](MD_SPANTYPE type, void*, void* data) {
        return countSpan(type, *static_cast<InlineState*>(data), 1);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* data) {
        return countSpan(type, *static_cast<InlineState*>(data), -1);
    };
    parser.text = onText;

    const int position = cursor.position();
    if (md_parse(source.constData(), static_cast<MD_SIZE>(source.size()), &parser, &state) != 0) {
        // Whatever the parser managed to insert is replaced by the line as written.
        cursor.setPosition(position);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.insertText(rest, runFormat(InlineState{&cursor, font, colour}));
    }
}

} // namespace rodad
