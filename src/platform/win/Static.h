#pragma once
// A static control: a text label, an icon, a picture or a frame.

#include "platform/win/Wnd.h"

class CBitmap;
using HBITMAP = CBitmap*;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const { return m_icon; }
    // Shows a bitmap of the program's resources.
    BOOL SetBitmapResource(UINT nIDResource);
    HBITMAP SetBitmap(HBITMAP hBitmap);

    CString GetClassName() const override { return "Static"; }

protected:
    void ApplyStyle() override;

private:
    HICON m_icon = nullptr;
    HBITMAP m_bitmap = nullptr;
};
