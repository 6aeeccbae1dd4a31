/*
 * Keeps a pen as three plain values that each creation overwrites, so that one object can be
 * created again with another look.
 */
#pragma once
// A pen: line style, width in pixels and colour.

#include "platform/win/GdiObject.h"
#include "platform/win/WinDefs.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF color) { CreatePen(nPenStyle, nWidth, color); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF color) {
        m_style = nPenStyle;
        m_width = nWidth;
        m_color = color;
        m_created = true;
        return TRUE;
    }
    BOOL CreateStockObject(int nIndex) {
        // The null pen is PS_NULL with width 0. An index other than NULL_PEN and WHITE_PEN ends as
        // a solid black pen one pixel wide.
        if (nIndex == NULL_PEN) return CreatePen(PS_NULL, 0, 0);
        if (nIndex == WHITE_PEN) return CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        return CreatePen(PS_SOLID, 1, 0);
    }
    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
};
