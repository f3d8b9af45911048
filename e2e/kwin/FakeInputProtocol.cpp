// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/kwin/FakeInputProtocol.h"

namespace {

// No request's argument is an object.
wl_interface const* NoObjects[] = { nullptr, nullptr, nullptr };

// Signatures: u a 32-bit unsigned number, f a fixed-point number, s a string;
// a leading number is the version that added the request.
wl_message const Requests[] = {
    { "authenticate", "ss", NoObjects },
    { "pointer_motion", "ff", NoObjects },
    { "button", "uu", NoObjects },
    { "axis", "uf", NoObjects },
    { "touch_down", "2uff", NoObjects },
    { "touch_motion", "2uff", NoObjects },
    { "touch_up", "2u", NoObjects },
    { "touch_cancel", "2", NoObjects },
    { "touch_frame", "2", NoObjects },
    { "pointer_motion_absolute", "3ff", NoObjects },
    { "keyboard_key", "4uu", NoObjects },
};

}

wl_interface const FakeInputInterface = { "org_kde_kwin_fake_input", 4, sizeof Requests / sizeof Requests[0], Requests, 0,
    nullptr };
