#pragma once
// The dock bar that the main frame puts on each of its sides: it lays out the
// bars docked on it in rows or columns, neighbouring bars overlapping by two
// pixels (tool bars by none), and wraps a bar that would start past the end.

#include "platform/win/DockBar.h"

class CQxDockBar : public CDockBar {
    DECLARE_DYNAMIC(CQxDockBar)
public:
    CQxDockBar() : CDockBar(FALSE) {}
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
};
