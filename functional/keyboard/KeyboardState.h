#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>

namespace rodad {

// What the keyboard test has seen: the keys pressed since it started or was reset, and
// the characters the keys taught their caps.
class KeyboardState {
public:
    // Records one key press; text is what the key typed. True when the caps change.
    bool press(std::uint16_t code, const QString& text);
    void reset();

    bool isPressed(std::uint16_t code) const { return m_pressed.count(code) > 0; }
    // The learnt label of the key, or fallback when it taught none.
    QString label(std::uint16_t code, const QString& fallback) const { return m_labels.value(code, fallback); }
    // How many of the layout's keys were pressed.
    int testedCount() const;
    bool isEmpty() const { return m_pressed.empty() && m_labels.isEmpty(); }

private:
    std::set<std::uint16_t> m_pressed;
    QHash<std::uint16_t, QString> m_labels;
};

// The cap label a typed text teaches: one printable character (letter, mark, digit,
// punctuation or symbol), in upper case; none for empty text, control and private-use
// characters and text of more than one character.
std::optional<QString> learntLabel(const QString& text);

} // namespace rodad
