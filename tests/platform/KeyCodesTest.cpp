#include "platform/KeyCodes.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <limits>

using namespace rodad;

namespace {

// X11 and Wayland hand over the kernel's key code + 8.
constexpr std::uint32_t x11(std::uint32_t evdev)
{
    return evdev + 8;
}

TEST(KeyCodes, MapsThisMachinesKeysToTheMacsKeyCodes)
{
    const struct {
        const char* key;
        std::uint32_t scanCode;
        int qtKey;
        std::optional<std::uint16_t> mac;
    } cases[] = {
        // letters and digits by their place, whatever the layout prints on them
        {"A", x11(30), Qt::Key_A, 0},
        {"Q", x11(16), Qt::Key_Q, 12},
        {"M", x11(50), Qt::Key_M, 46},
        {"5", x11(6), Qt::Key_5, 23},
        {"ò", x11(39), Qt::Key_Ograve, 41},
        {"ù, left of return on ISO", x11(43), Qt::Key_Ugrave, 42},
        {"space", x11(57), Qt::Key_Space, 49},
        // the two keys only ISO keyboards have
        {"left of 1", x11(41), Qt::Key_Backslash, 10},
        {"right of left Shift", x11(86), Qt::Key_Less, 50},
        // modifiers, left and right
        {"left Shift", x11(42), Qt::Key_Shift, 56},
        {"right Shift", x11(54), Qt::Key_Shift, 60},
        {"left Control", x11(29), Qt::Key_Control, 59},
        {"right Control", x11(97), Qt::Key_Control, 62},
        {"left Alt = Option", x11(56), Qt::Key_Alt, 58},
        {"AltGr = right Option", x11(100), Qt::Key_AltGr, 61},
        {"left Super = Command", x11(125), Qt::Key_Meta, 55},
        {"right Super = right Command", x11(126), Qt::Key_Meta, 54},
        {"Caps Lock", x11(58), Qt::Key_CapsLock, 57},
        // the function row, plain and with its media meanings
        {"Esc", x11(1), Qt::Key_Escape, 53},
        {"F1", x11(59), Qt::Key_F1, 122},
        {"F12", x11(88), Qt::Key_F12, 111},
        {"brightness down on F1", x11(224), Qt::Key_MonBrightnessDown, 122},
        {"brightness up on F2", x11(225), Qt::Key_MonBrightnessUp, 120},
        {"F3", x11(61), Qt::Key_F3, 99},
        {"F6", x11(64), Qt::Key_F6, 97},
        // F3 to F6 carry no media meaning: only their own key events mark them
        {"mission control", x11(120), Qt::Key_LaunchA, std::nullopt},
        {"launchpad", x11(204), Qt::Key_LaunchB, std::nullopt},
        {"keyboard light down", x11(229), Qt::Key_KeyboardBrightnessDown, std::nullopt},
        {"keyboard light up", x11(230), Qt::Key_KeyboardBrightnessUp, std::nullopt},
        {"mission control, symbol only", 0, Qt::Key_LaunchA, std::nullopt},
        {"keyboard light up, symbol only", 0, Qt::Key_KeyboardBrightnessUp, std::nullopt},
        {"previous track on F7", x11(165), Qt::Key_MediaPrevious, 98},
        {"rewind on F7", x11(168), Qt::Key_AudioRewind, 98},
        {"play/pause on F8", x11(164), Qt::Key_MediaTogglePlayPause, 100},
        {"next track on F9", x11(163), Qt::Key_MediaNext, 101},
        {"fast forward on F9", x11(208), Qt::Key_AudioForward, 101},
        {"mute on F10", x11(113), Qt::Key_VolumeMute, 109},
        {"volume down on F11", x11(114), Qt::Key_VolumeDown, 103},
        {"volume up on F12", x11(115), Qt::Key_VolumeUp, 111},
        // media keys from a source without scan codes: by their key symbol
        {"volume down, symbol only", 0, Qt::Key_VolumeDown, 103},
        {"previous, symbol only", 0, Qt::Key_MediaPrevious, 98},
        {"brightness up, symbol only", 0, Qt::Key_MonBrightnessUp, 120},
        // the place decides over the symbol
        {"F1 whatever its symbol", x11(59), Qt::Key_VolumeUp, 122},
        // arrows
        {"left arrow", x11(105), Qt::Key_Left, 123},
        {"up arrow", x11(103), Qt::Key_Up, 126},
        {"down arrow", x11(108), Qt::Key_Down, 125},
        {"right arrow", x11(106), Qt::Key_Right, 124},
        // a keypad key is known, though the on-screen keyboard does not draw it
        {"keypad 1", x11(79), Qt::Key_1, 83},
        // unknown keys are ignored
        {"letter without scan code", 0, Qt::Key_A, std::nullopt},
        {"unknown scan code", x11(247), Qt::Key_unknown, std::nullopt},
        {"scan code below the offset", 3, Qt::Key_unknown, std::nullopt},
        {"scan code past the table", 5000, Qt::Key_unknown, std::nullopt},
        {"largest scan code", std::numeric_limits<std::uint32_t>::max(), Qt::Key_unknown, std::nullopt},
        {"unmapped key beside a known symbol", x11(247), Qt::Key_Launch0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macKeyCode(c.scanCode, c.qtKey), c.mac) << c.key;
}

} // namespace
