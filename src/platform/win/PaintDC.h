#pragma once
// The device context of a window's painting (inside OnPaint).

#include "platform/win/DC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};
