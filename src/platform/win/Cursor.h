#pragma once
// Mouse cursors: the standard ones (arrow, I-beam, sizing arrows, wait) and
// the program's cursor resources, and SetCursor, which gives the window of the
// mouse message being handled (else the window holding the capture) its
// cursor, as the system does while the mouse is over that window.
//
// 1. A cursor is a shared, never destroyed object; LoadCursor of an id that no
//    resource table registered answers null, and SetCursor(null) shows the arrow.
// 2. GetCursor answers the last cursor set, whatever window took it.

#include "platform/base/Types.h"

struct VxCursor;
using HCURSOR = const VxCursor*;

// Standard cursors (the system's numbers).
constexpr int IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_SIZEWE = 32644,
              IDC_SIZENS = 32645, IDC_SIZEALL = 32646;

namespace vx::win {
// The pictures a cursor can have.
enum class CursorShape { Arrow, IBeam, Wait, Cross, SizeWE, SizeNS, SizeAll, RowArrow, ColumnArrow };
// Resource tables register their cursors under their ids.
void RegisterCursor(UINT nIDResource, CursorShape shape);
CursorShape ShapeOf(HCURSOR cursor);
}  // namespace vx::win

// A cursor of the program's resources; null when none has that id.
HCURSOR AfxLoadCursor(UINT nIDResource);
// A standard cursor (IDC_...); the arrow for an unknown number.
HCURSOR AfxLoadStandardCursor(int nIDCursor);
// Shows the cursor over the window of the mouse message being handled; the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
