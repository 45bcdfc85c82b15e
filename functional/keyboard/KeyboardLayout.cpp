/*
 * Builds the table of keys once and derives from it the set of their codes. Both are handed out as
 * references to function-local statics, made at the first call and kept until the program ends.
 * The set is read from the table, so a key added to a row joins it without a second list to
 * maintain.
 */
#include "functional/keyboard/KeyboardLayout.h"

namespace rodad {

namespace {

KeySpec key(std::uint16_t code, const char* label, double width = 1)
{
    return KeySpec{code, QString::fromUtf8(label), width};
}

std::vector<std::vector<KeySpec>> makeLayout()
{
    // Rows need not be equally wide: the second adds up to 13 + 1.5 = 14.5 key units, the last to
    // 15.8, the widest. Keys that share a label, such as the two ⇧ (56 and 60), have codes of
    // their own, so each is tested separately.
    return {
        {key(53, "esc", 1.4), key(122, "F1"), key(120, "F2"), key(99, "F3"), key(118, "F4"), key(96, "F5"),
         key(97, "F6"), key(98, "F7"), key(100, "F8"), key(101, "F9"), key(109, "F10"), key(103, "F11"),
         key(111, "F12")},
        {key(10, "\\"), key(18, "1"), key(19, "2"), key(20, "3"), key(21, "4"), key(23, "5"), key(22, "6"),
         key(26, "7"), key(28, "8"), key(25, "9"), key(29, "0"), key(27, "'"), key(24, "ì"), key(51, "⌫", 1.5)},
        {key(48, "⇥", 1.5), key(12, "Q"), key(13, "W"), key(14, "E"), key(15, "R"), key(17, "T"), key(16, "Y"),
         key(32, "U"), key(34, "I"), key(31, "O"), key(35, "P"), key(33, "è"), key(30, "+"), key(36, "↩")},
        {key(57, "⇪", 1.8), key(0, "A"), key(1, "S"), key(2, "D"), key(3, "F"), key(5, "G"), key(4, "H"),
         key(38, "J"), key(40, "K"), key(37, "L"), key(41, "ò"), key(39, "à"), key(42, "ù", 1.7)},
        {key(56, "⇧", 1.3), key(50, "<"), key(6, "Z"), key(7, "X"), key(8, "C"), key(9, "V"), key(11, "B"),
         key(45, "N"), key(46, "M"), key(43, ","), key(47, "."), key(44, "-"), key(60, "⇧", 2.6)},
        {key(63, "fn"), key(59, "⌃"), key(58, "⌥"), key(55, "⌘", 1.3), key(49, "", 5.2), key(54, "⌘", 1.3),
         key(61, "⌥"), key(123, "←"), key(126, "↑"), key(125, "↓"), key(124, "→")},
    };
}

} // namespace

const std::vector<std::vector<KeySpec>>& keyboardLayout()
{
    static const std::vector<std::vector<KeySpec>> layout = makeLayout();
    return layout;
}

const std::set<std::uint16_t>& keyboardKeyCodes()
{
    static const std::set<std::uint16_t> codes = [] {
        std::set<std::uint16_t> all;
        for (const auto& row : keyboardLayout())
            for (const KeySpec& spec : row)
                all.insert(spec.code);
        return all;
    }();
    return codes;
}

} // namespace rodad
