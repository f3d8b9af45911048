// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct xkb_context;
struct xkb_keymap;

// One key of a keyboard, as the kernel numbers it (an evdev code).
using KeyCode = std::uint32_t;

// A key pressed while modifiers are held.
struct KeyStroke {
    // The modifiers held, as a mask of the layout's modifier indexes.
    std::uint32_t Modifiers = 0;
    KeyCode Key = 0;
};

// A US keyboard's layout (xkbcommon's "us" on a pc105), as text for a
// compositor and as the keys that give a character or a named key.
class KeyboardMap {
public:
    // Throws EndToEndFailure when the layout cannot be compiled.
    KeyboardMap();
    ~KeyboardMap();
    KeyboardMap(KeyboardMap const&) = delete;
    KeyboardMap& operator=(KeyboardMap const&) = delete;

    // The layout in xkbcommon's text format.
    std::string const& Text() const { return m_text; }

    // `keys` named as X11 names them: a key ("Return", "F4", "o") after any
    // modifiers ("ctrl+", "alt+", "shift+"). Throws EndToEndFailure for a
    // name the layout lacks.
    KeyStroke Chord(std::string const& keys) const;
    // What types `character`: its key, with Shift where it needs it.
    KeyStroke ForCharacter(char character) const;
    // The keys that hold `modifiers` (a mask as in KeyStroke), the left-hand
    // Ctrl, Alt and Shift, for a compositor that works the modifiers out
    // from the keys pressed.
    std::vector<KeyCode> ModifierKeys(std::uint32_t modifiers) const;

private:
    // The key giving `keysym`, with Shift when it is on the shifted level.
    KeyStroke ForKeysym(std::uint32_t keysym, std::string const& name) const;
    // The mask of the layout's modifier named `name` (xkbcommon's names).
    std::uint32_t Modifier(char const* name) const;

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    std::string m_text;
};
