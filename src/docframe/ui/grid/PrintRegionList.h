#pragma once
// The region list of the grid page-setup dialog: one row for each of the four
// print regions (title, page head, body, page foot) with its font and colour,
// read from the print format the dialog edits.
//
//  1. Columns: region, face, style, size, strikeout, underline, colour name.
//     The style is "斜体" (italic at weight 400), "粗斜" (italic at any other
//     weight), "常规" (weight 400) or "粗体"; the size is |lfHeight|; the
//     colour is named for the sixteen standard colours, any other value is
//     "自定义色".
//  2. New, delete, cut, copy, paste and select all are neither offered nor
//     allowed; modify (also open: double click and Enter) edits the selected
//     region's font through the dialog.
//  3. Every row shows icon 686.

#include "platform/base/Gdi.h"
#include "ui/QxListCtrl.h"

class CQxPrintFormat;
class CFormPageSetupDlg;

class CPrintRegionList : public CQxListCtrl {
public:
    static constexpr int kRegions = 4;
    static const char* const kRegionNames[kRegions];

    CPrintRegionList();

    // Refills the four rows from the format.
    void Fill();
    // The colour of a region (0 title ... 3 page foot) in the format.
    static COLORREF& RegionColor(CQxPrintFormat& format, int nRegion);
    static CString ColorName(COLORREF color);
    static CString StyleName(const LOGFONT& font);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;
    void OnOpen() override;
    void OnModify() override;
    // Enter opens the selected row here instead of going to the dialog.
    BOOL WantsDialogKey(UINT nChar) const override;

    CQxPrintFormat* m_pFormat = nullptr;
    CFormPageSetupDlg* m_pDialog = nullptr;
};
