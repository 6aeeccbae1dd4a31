#pragma once
// System colours for the logic layers, which cannot ask the window toolkit.
//
// vx::SysColor(index) answers with the indexes of the window system's colour
// table (5 window, 8 window text, 13 highlight, 15 button face ...). Until the
// window layer installs its source (the desktop palette) the classic default
// colours answer; an unknown index gives black.

#include "platform/base/Types.h"

namespace vx {

constexpr int kSysColorWindow = 5;
constexpr int kSysColorWindowText = 8;

using SysColorSource = COLORREF (*)(int index);

// Installs the source of the system colours; null restores the defaults.
void SetSysColorSource(SysColorSource source);

COLORREF SysColor(int index);

// The classic default colour of an index (black when unknown).
COLORREF DefaultSysColor(int index);

}  // namespace vx
