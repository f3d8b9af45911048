// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wayland/KeyboardMap.h"

#include "e2e/EndToEndFailure.h"

#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

// xkbcommon counts keys from 8, as X11 does; the kernel from 0.
constexpr xkb_keycode_t EvdevOffset = 8;

}

// The layout is compiled once and kept both as a keymap, which the lookups below search, and as
// text for a compositor, so the key codes and modifier masks handed out fit the layout the
// compositor is given.
KeyboardMap::KeyboardMap()
    : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    // Rules, model and layout are named outright, so that XKB_DEFAULT_LAYOUT and its like in the
    // environment cannot change them.
    xkb_rule_names const names { "evdev", "pc105", "us", "", "" };
    m_keymap = m_context ? xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* const text = m_keymap ? xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    // A failure at any of the three steps ends here as a null text. The destructor does not run
    // when a constructor throws, so both references are dropped by hand; xkbcommon ignores a null
    // one.
    if (!text) {
        xkb_keymap_unref(m_keymap);
        xkb_context_unref(m_context);
        throw EndToEndFailure("cannot compile a US keyboard layout (is xkb-data installed?)");
    }
    m_text = text;
    std::free(text);
}

KeyboardMap::~KeyboardMap()
{
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

// "ctrl+shift+s" splits into two modifiers and the key "s". As every '+' separates, the plus key
// itself has to be written "plus".
KeyStroke KeyboardMap::Chord(std::string const& keys) const
{
    std::vector<std::string> names;
    std::istringstream parts(keys);
    for (std::string part; std::getline(parts, part, '+');)
        names.push_back(part);
    std::uint32_t modifiers = 0;
    for (std::size_t index = 0; index + 1 < names.size(); ++index) {
        std::string const& name = names[index];
        if (name != "ctrl" && name != "alt" && name != "shift")
            throw EndToEndFailure("no modifier is named \"" + name + "\"");
        modifiers |= Modifier(name == "ctrl" ? XKB_MOD_NAME_CTRL : name == "alt" ? XKB_MOD_NAME_ALT : XKB_MOD_NAME_SHIFT);
    }
    std::string const& name = names.empty() ? keys : names.back();
    xkb_keysym_t const keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol)
        throw EndToEndFailure("no key is named \"" + name + "\"");
    KeyStroke stroke = ForKeysym(keysym, name);
    // Added to what ForKeysym found, not put in its place: the key "O" already brings Shift of its
    // own.
    stroke.Modifiers |= modifiers;
    return stroke;
}

KeyStroke KeyboardMap::ForCharacter(char character) const
{
    // A plain char may be signed, and a byte above 0x7f would then compare as negative without the
    // cast.
    if (static_cast<unsigned char>(character) >= 0x80)
        throw EndToEndFailure("a US keyboard types no non-ASCII character");
    return ForKeysym(xkb_utf32_to_keysym(static_cast<std::uint32_t>(character)), std::string(1, character));
}

// Searches the first layout's plain and shifted levels from the lowest keycode up, and the first
// match wins. 'A' is on the shifted level of keycode 38, which gives Shift and the kernel's 30
// (KEY_A).
KeyStroke KeyboardMap::ForKeysym(std::uint32_t keysym, std::string const& name) const
{
    for (xkb_keycode_t key = xkb_keymap_min_keycode(m_keymap); key <= xkb_keymap_max_keycode(m_keymap); ++key) {
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            xkb_keysym_t const* syms = nullptr;
            int const count = xkb_keymap_key_get_syms_by_level(m_keymap, key, 0, level, &syms);
            if (std::find(syms, syms + count, keysym) != syms + count)
                return { level == 1 ? Modifier(XKB_MOD_NAME_SHIFT) : 0, key - EvdevOffset };
        }
    }
    throw EndToEndFailure("the US keyboard has no key for \"" + name + "\"");
}

std::vector<KeyCode> KeyboardMap::ModifierKeys(std::uint32_t modifiers) const
{
    std::vector<KeyCode> keys;
    for (auto const& [name, key] : { std::pair { XKB_MOD_NAME_CTRL, KEY_LEFTCTRL }, std::pair { XKB_MOD_NAME_ALT, KEY_LEFTALT },
             std::pair { XKB_MOD_NAME_SHIFT, KEY_LEFTSHIFT } }) {
        // Bits of other modifiers are passed over. Ctrl and Shift together give KEY_LEFTCTRL, then
        // KEY_LEFTSHIFT.
        if ((modifiers & Modifier(name)) != 0)
            keys.push_back(key);
    }
    return keys;
}

std::uint32_t KeyboardMap::Modifier(char const* name) const
{
    return 1u << xkb_keymap_mod_get_index(m_keymap, name);
}
