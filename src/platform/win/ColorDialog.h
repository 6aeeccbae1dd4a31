#pragma once
// The colour dialog: the desktop's colour chooser, asked through the prompt
// hook. It opens on m_cc.rgbResult when m_cc.Flags holds CC_RGBINIT, else on
// black; after OK the chosen colour is in m_cc.rgbResult (GetColor).

#include "platform/base/Gdi.h"
#include "platform/win/WinDefs.h"

class CWnd;

constexpr DWORD CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4, CC_SHOWHELP = 0x8,
                CC_SOLIDCOLOR = 0x80, CC_ANYCOLOR = 0x100;

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
};

class CColorDialog {
public:
    // A colour other than 0 is offered at opening (CC_RGBINIT is added).
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    virtual ~CColorDialog() = default;
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    // IDOK with the colour chosen, or IDCANCEL.
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }

    CHOOSECOLOR m_cc;

private:
    CWnd* m_pParentWnd;
};
