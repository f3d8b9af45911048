// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wayland/VirtualInputProtocols.h"

namespace {

// A message's argument types: its interface for an object, nothing for a number.
wl_interface const* NoObjects[] = { nullptr, nullptr, nullptr, nullptr, nullptr };
wl_interface const* CreatePointerTypes[] = { &wl_seat_interface, &VirtualPointerInterface };
wl_interface const* CreateKeyboardTypes[] = { &wl_seat_interface, &VirtualKeyboardInterface };

// Signatures: u a 32-bit unsigned number, i a signed one, f a fixed-point
// number, h a file descriptor, o an object ("?o" one that may be null), n a
// new object.
wl_message const PointerManagerRequests[] = {
    { "create_virtual_pointer", "?on", CreatePointerTypes },
};

wl_message const PointerRequests[] = {
    { "motion", "uff", NoObjects },
    { "motion_absolute", "uuuuu", NoObjects },
    { "button", "uuu", NoObjects },
    { "axis", "uuf", NoObjects },
    { "frame", "", NoObjects },
    { "axis_source", "u", NoObjects },
    { "axis_stop", "uu", NoObjects },
    { "axis_discrete", "uufi", NoObjects },
    { "destroy", "", NoObjects },
};

wl_message const KeyboardManagerRequests[] = {
    { "create_virtual_keyboard", "on", CreateKeyboardTypes },
};

wl_message const KeyboardRequests[] = {
    { "keymap", "uhu", NoObjects },
    { "key", "uuu", NoObjects },
    { "modifiers", "uuuu", NoObjects },
    { "destroy", "", NoObjects },
};

template <std::size_t Count>
constexpr int CountOf(wl_message const (&)[Count])
{
    return static_cast<int>(Count);
}

}

wl_interface const VirtualPointerManagerInterface = { "zwlr_virtual_pointer_manager_v1", 1,
    CountOf(PointerManagerRequests), PointerManagerRequests, 0, nullptr };
wl_interface const VirtualPointerInterface = { "zwlr_virtual_pointer_v1", 1, CountOf(PointerRequests), PointerRequests,
    0, nullptr };
wl_interface const VirtualKeyboardManagerInterface = { "zwp_virtual_keyboard_manager_v1", 1,
    CountOf(KeyboardManagerRequests), KeyboardManagerRequests, 0, nullptr };
wl_interface const VirtualKeyboardInterface = { "zwp_virtual_keyboard_v1", 1, CountOf(KeyboardRequests),
    KeyboardRequests, 0, nullptr };
