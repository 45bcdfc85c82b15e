#pragma once

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

namespace rodad {

// One key of the on-screen keyboard, named by the Mac's virtual key code.
struct KeySpec {
    std::uint16_t code = 0;
    QString label;      // printed on the cap until the key teaches its own character
    double width = 1;   // in key units: 1 is a letter key
};

// The Italian ISO Mac keyboard: six rows, 78 keys, built once.
const std::vector<std::vector<KeySpec>>& keyboardLayout();
// The codes of the layout's 78 keys.
const std::set<std::uint16_t>& keyboardKeyCodes();

} // namespace rodad
