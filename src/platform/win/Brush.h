/*
 * Describes a brush by a colour and two flags, which the drawing code reads back through the
 * accessors. Each Create method sets all three values, so a brush can be created again as another
 * kind with nothing left over, and the two flags are never both set.
 */
#pragma once
// A brush: a solid colour, the null (hollow) brush, or the half-tone pattern.

#include "platform/win/GdiObject.h"
#include "platform/win/WinDefs.h"

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) {
        m_color = color;
        m_null = false;
        m_halftone = false;
        m_created = true;
        return TRUE;
    }
    BOOL CreateStockObject(int nIndex) {
        m_null = nIndex == NULL_BRUSH;
        m_halftone = false;
        // NULL_BRUSH falls through to white as well, so ask IsNullBrush before painting with
        // Color.
        m_color = nIndex == BLACK_BRUSH ? RGB(0, 0, 0)
                  : nIndex == GRAY_BRUSH ? RGB(128, 128, 128)
                  : nIndex == LTGRAY_BRUSH ? RGB(192, 192, 192)
                                           : RGB(255, 255, 255);
        m_created = true;
        return TRUE;
    }
    // The checkered pattern used to draw and erase drag trackers.
    BOOL CreateHalftoneBrush() {
        m_null = false;
        m_halftone = true;
        m_color = RGB(128, 128, 128);
        m_created = true;
        return TRUE;
    }
    BOOL IsNullBrush() const { return m_null; }
    BOOL IsHalftone() const { return m_halftone; }
    COLORREF Color() const { return m_color; }

private:
    COLORREF m_color = RGB(255, 255, 255);
    bool m_null = false;
    bool m_halftone = false;
};
