#pragma once
// Screen and cursor facts the windows ask for.

#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"

constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXICON = 11, SM_CYICON = 12, SM_CXSMICON = 49,
              SM_CYSMICON = 50;
constexpr UINT SPI_GETWORKAREA = 0x0030;

// Sizes of the primary screen and of standard parts, in pixels.
int GetSystemMetrics(int nIndex);
// SPI_GETWORKAREA: the primary screen less task bars and panels, into *pvParam (a RECT).
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
// The mouse position in screen coordinates (that of the mouse message being handled, if any).
BOOL GetCursorPos(LPPOINT lpPoint);

// The sound of a refused input (any type: the desktop's own beep).
BOOL MessageBeep(UINT uType);

namespace vx::win {
// How often MessageBeep sounded since the program started (tests read it).
int MessageBeepCount();
}  // namespace vx::win
