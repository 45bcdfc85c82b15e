#pragma once

#include <cstdint>
#include <optional>

namespace rodad {

// The Mac's virtual key code of one key event of this machine, so that the keyboard
// test can name keys by their place on a Mac keyboard.
//
// X11 and Wayland report the kernel's (evdev) scan code + 8 as the native scan code; it
// names the key's place whatever the layout. Media keys of the function row (brightness,
// media, mute, volume) give their own codes and key symbols here: they map to the
// function key they sit on. F3 to F6 count only as themselves: mission control,
// launchpad and keyboard-light keys mark nothing. A source without scan
// codes still reaches the media keys through their Qt key symbol (qtKey, a Qt::Key).
// None for a key the table does not know: the caller ignores it.
std::optional<std::uint16_t> macKeyCode(std::uint32_t nativeScanCode, int qtKey);

} // namespace rodad
