// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Exception.h"

// Something the end-to-end test expected did not happen; the message says what.
class EndToEndFailure : public Exception {
public:
    using Exception::Exception;
};
