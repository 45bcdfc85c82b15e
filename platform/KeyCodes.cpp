#include "platform/KeyCodes.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <utility>

namespace rodad {

namespace {

// X11 keycodes are the kernel's codes shifted by 8; Wayland keeps the same offset.
constexpr std::uint32_t kScanCodeOffset = 8;

struct KeyPair {
    std::uint16_t evdev;
    std::uint16_t mac;
};

// Kernel key code → Mac virtual key code, by the key's place on the keyboard.
constexpr KeyPair kByPlace[] = {
    // typing rows
    {1, 53},                                                              // Esc
    {41, 10},                                                             // left of 1 (ISO)
    {2, 18}, {3, 19}, {4, 20}, {5, 21}, {6, 23}, {7, 22}, {8, 26}, {9, 28}, {10, 25}, {11, 29}, // 1 … 0
    {12, 27}, {13, 24}, {14, 51},                                         // ' ì ⌫ on the Italian layout
    {15, 48},                                                             // tab
    {16, 12}, {17, 13}, {18, 14}, {19, 15}, {20, 17}, {21, 16}, {22, 32}, {23, 34}, {24, 31}, {25, 35},
    {26, 33}, {27, 30}, {28, 36},                                         // è + ↩
    {30, 0}, {31, 1}, {32, 2}, {33, 3}, {34, 5}, {35, 4}, {36, 38}, {37, 40}, {38, 37},
    {39, 41}, {40, 39}, {43, 42},                                         // ò à ù
    {86, 50},                                                             // right of left Shift (ISO)
    {44, 6}, {45, 7}, {46, 8}, {47, 9}, {48, 11}, {49, 45}, {50, 46},
    {51, 43}, {52, 47}, {53, 44},                                         // , . -
    {57, 49},                                                             // space
    // modifiers, left and right
    {42, 56}, {54, 60},                                                   // Shift
    {29, 59}, {97, 62},                                                   // Control
    {56, 58}, {100, 61},                                                  // Option = Alt, AltGr
    {125, 55}, {126, 54},                                                 // Command = Super
    {58, 57},                                                             // Caps Lock
    {464, 63},                                                            // fn, where a keyboard reports it
    // function row
    {59, 122}, {60, 120}, {61, 99}, {62, 118}, {63, 96}, {64, 97},
    {65, 98}, {66, 100}, {67, 101}, {68, 109}, {87, 103}, {88, 111},
    {183, 105}, {184, 107}, {185, 113}, {186, 106}, {187, 64}, {188, 79}, {189, 80}, {190, 90}, // F13 … F20
    // the function row's media meanings, on the key that carries them; F3 to F6 count
    // only as themselves
    {224, 122}, {225, 120},                                               // brightness: F1 F2
    {165, 98}, {168, 98},                                                 // previous, rewind: F7
    {164, 100}, {200, 100}, {201, 100},                                   // play/pause: F8
    {163, 101}, {208, 101},                                               // next, fast forward: F9
    {113, 109}, {114, 103}, {115, 111},                                   // mute F10, volume F11 F12
    // arrows and the navigation block
    {105, 123}, {106, 124}, {108, 125}, {103, 126},
    {110, 114}, {138, 114}, {102, 115}, {104, 116}, {111, 117}, {107, 119}, {109, 121},
    {127, 110},                                                           // menu
    {99, 105}, {70, 107}, {119, 113},                                     // print screen, scroll lock, pause
    // numeric keypad
    {69, 71}, {117, 81}, {98, 75}, {55, 67}, {74, 78}, {78, 69}, {96, 76}, {83, 65},
    {82, 82}, {79, 83}, {80, 84}, {81, 85}, {75, 86}, {76, 87}, {77, 88}, {71, 89}, {72, 91}, {73, 92},
};

constexpr std::size_t kTableSize = 512;
constexpr std::uint16_t kNone = 0xFFFF;

constexpr std::array<std::uint16_t, kTableSize> makeLookup()
{
    std::array<std::uint16_t, kTableSize> lookup{};
    for (auto& entry : lookup)
        entry = kNone;
    for (const KeyPair& pair : kByPlace) {
        if (pair.evdev >= kTableSize || lookup[pair.evdev] != kNone)
            throw "a kernel key code listed twice or out of range"; // stops the build
        lookup[pair.evdev] = pair.mac;
    }
    return lookup;
}

constexpr std::array<std::uint16_t, kTableSize> kLookup = makeLookup();

// Media keys by their key symbol, for sources that give no scan code.
std::optional<std::uint16_t> mediaKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_MonBrightnessDown: return 122;
    case Qt::Key_MonBrightnessUp: return 120;
    case Qt::Key_MediaPrevious:
    case Qt::Key_AudioRewind: return 98;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause: return 100;
    case Qt::Key_MediaNext:
    case Qt::Key_AudioForward: return 101;
    case Qt::Key_VolumeMute: return 109;
    case Qt::Key_VolumeDown: return 103;
    case Qt::Key_VolumeUp: return 111;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<std::uint16_t> macKeyCode(std::uint32_t nativeScanCode, int qtKey)
{
    if (nativeScanCode >= kScanCodeOffset && nativeScanCode - kScanCodeOffset < kTableSize) {
        const std::uint16_t mac = kLookup[nativeScanCode - kScanCodeOffset];
        if (mac != kNone)
            return mac;
    }
    return mediaKeyCode(qtKey);
}

} // namespace rodad
