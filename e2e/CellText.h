// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Cell.h"

#include <string>

// `cell` as a failure report names it: "(column, row)", counted from 0.
std::string CellText(Cell cell);
