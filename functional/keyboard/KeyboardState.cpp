/*
 * Keeps the set of pressed key codes and, beside it, the labels learnt from what those keys typed.
 * A press goes into the set first, then its text is filtered down to a label or to nothing. The
 * answer tells the caller whether either store changed, so a repeated key costs no repaint.
 */
#include "functional/keyboard/KeyboardState.h"

#include "functional/keyboard/KeyboardLayout.h"

#include <QTextBoundaryFinder>

namespace rodad {

namespace {

// Separators, controls, format characters, private-use and unassigned code points fall to the
// default, so the space bar teaches no label.
bool isPrintable(char32_t scalar)
{
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// One user-perceived character: "ò" typed as o + combining grave counts as one.
bool isOneCharacter(const QString& text)
{
    // The first boundary after the start must be the end of the text: o plus a combining grave
    // gives 2 of 2, while "ab" gives 1 of 2.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    return finder.toNextBoundary() == text.size();
}

} // namespace

std::optional<QString> learntLabel(const QString& text)
{
    if (text.isEmpty() || !isOneCharacter(text))
        return std::nullopt;
    // Only the first code point is judged. It is enough to refuse a carriage return plus line
    // feed, which counts as one grapheme but starts with a control character.
    const QChar first = text.front();
    char32_t scalar = first.unicode();
    if (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        scalar = QChar::surrogateToUcs4(first, text.at(1));
    else if (first.isSurrogate())
        return std::nullopt; // a broken pair is no character
    if (!isPrintable(scalar))
        return std::nullopt;
    return text.toUpper();
}

bool KeyboardState::press(std::uint16_t code, const QString& text)
{
    bool changed = m_pressed.insert(code).second;
    // A text that teaches nothing leaves an earlier label in place. A learnt label is never empty,
    // so the first one always differs from the empty default; typing "1" and then "!" on one key
    // changes it again.
    if (const std::optional<QString> label = learntLabel(text); label && m_labels.value(code) != *label) {
        m_labels.insert(code, *label);
        changed = true;
    }
    return changed;
}

void KeyboardState::reset()
{
    m_pressed.clear();
    m_labels.clear();
}

int KeyboardState::testedCount() const
{
    int count = 0;
    // Walks the layout rather than the pressed set, so a key outside the layout is remembered but
    // not counted.
    for (std::uint16_t code : keyboardKeyCodes())
        count += isPressed(code) ? 1 : 0;
    return count;
}

} // namespace rodad
