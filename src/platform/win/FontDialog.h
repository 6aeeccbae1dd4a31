#pragma once
// The font dialog: the desktop's font chooser, asked through the prompt hook.
//
// 1. It opens on *m_cf.lpLogFont when m_cf.Flags holds CF_INITTOLOGFONTSTRUCT,
//    else on the default font; with CF_EFFECTS it offers underline, strikeout
//    and the colour, opening on m_cf.rgbColors.
// 2. After OK the whole chosen font is in *m_cf.lpLogFont (m_lf unless the
//    caller pointed it elsewhere), its size in tenths of a point in
//    m_cf.iPointSize and, with CF_EFFECTS, the colour in m_cf.rgbColors.
// 3. CF_SCREENFONTS and CF_PRINTERFONTS both offer the installed faces: the
//    desktop draws and prints with the same ones.

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/win/WinDefs.h"

class CWnd;
class CDC;

constexpr DWORD CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_BOTH = 0x3, CF_SHOWHELP = 0x4,
                CF_INITTOLOGFONTSTRUCT = 0x40, CF_EFFECTS = 0x100, CF_LIMITSIZE = 0x2000,
                CF_FORCEFONTEXIST = 0x10000, CF_TTONLY = 0x40000;

struct CHOOSEFONT {
    DWORD lStructSize = sizeof(CHOOSEFONT);
    HWND hwndOwner = nullptr;
    CDC* hDC = nullptr;
    LOGFONT* lpLogFont = nullptr;
    int iPointSize = 0;
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    int nSizeMin = 0;
    int nSizeMax = 0;
};

class CFontDialog {
public:
    // With a font given it is the one offered at opening (CF_INITTOLOGFONTSTRUCT is added).
    explicit CFontDialog(const LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    virtual ~CFontDialog() = default;
    CFontDialog(const CFontDialog&) = delete;
    CFontDialog& operator=(const CFontDialog&) = delete;

    // IDOK with the font chosen, or IDCANCEL.
    virtual INT_PTR DoModal();

    void GetCurrentFont(LPLOGFONT lplf) const;
    CString GetFaceName() const;
    // Tenths of a point.
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_cf.lpLogFont->lfWeight; }
    BOOL IsStrikeOut() const { return m_cf.lpLogFont->lfStrikeOut != 0; }
    BOOL IsUnderline() const { return m_cf.lpLogFont->lfUnderline != 0; }
    BOOL IsBold() const { return m_cf.lpLogFont->lfWeight == FW_BOLD; }
    BOOL IsItalic() const { return m_cf.lpLogFont->lfItalic != 0; }

    CHOOSEFONT m_cf;
    LOGFONT m_lf;

private:
    CWnd* m_pParentWnd;
};
