#pragma once
// A font made from a LOGFONT (face in GBK, height in pixels: negative for the
// character height, positive for the cell height).

#include "platform/base/Gdi.h"
#include "platform/win/GdiObject.h"

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* lf);
    // Height in tenths of a point at the screen's 96 pixels per inch.
    BOOL CreatePointFont(int nPointSize, const char* face);
    int GetLogFont(LOGFONT* lf) const;
    const LOGFONT& LogFont() const { return m_lf; }
    // The program's default dialog font (a Chinese face, 9 points).
    static CFont* GetDefaultGuiFont();

private:
    LOGFONT m_lf;
};
