#pragma once
// CFormLineItem: one item of a head or foot line of the grid: its position in
// thousandths of the usable width between the margins, and its width in
// character cells.

struct CFormLineItem {
    int nPosition = 0;
    int nWidth = 0;
};
