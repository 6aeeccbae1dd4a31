#pragma once
// A font made from a LOGFONT (face in GBK, height in device units: negative for
// the character height, positive for the cell height).
//
// The Chinese face names of the program draw in installed faces of their kind
// (CDC::MakeQFont): 宋体 and its relatives in a Ming (serif) face, 黑体 in a sans
// face, 楷体 in a Kai face.

#include "platform/base/Gdi.h"
#include "platform/win/GdiObject.h"

class CDC;

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* lf);
    // Height in tenths of a point on the device (its LOGPIXELSY), or on the
    // screen's 96 pixels per inch without one.
    BOOL CreatePointFont(int nPointSize, const char* face, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* lf) const;
    const LOGFONT& LogFont() const { return m_lf; }
    // The program's default dialog font (a Chinese face, 9 points).
    static CFont* GetDefaultGuiFont();

private:
    LOGFONT m_lf;
};
