#pragma once
// The page setup of a grid document (dialog 850): sheet width and length, line
// spacing, the four margins, orientation, the frame and table line colours and
// the font and colour of each print region. It edits the caller's copy of the
// print format in place and answers OK or Cancel; comparing, storing and
// repainting after OK are the caller's.
//
//  1. Lengths show in millimetres with one decimal ("%.1lf") and are stored in
//     tenths of a millimetre, truncated toward zero ("12.56" gives 125).
//  2. The page shows as it prints: the print format holds a landscape sheet
//     turned (landscape A4 is 2970 x 2100) and the dialog shows and stores the
//     values as they are, without exchanging width and length on opening, on
//     loading the defaults or on OK.
//  3. A number field is valid only when it is non-empty and holds nothing but
//     digits and '.'; an empty field reads 0 and any other text -1, both
//     refused by OK with the field's message (caption "Vexlor软件-页面设置",
//     error icon, focus to the field to correct).
//  4. A spin step re-reads its own field, then moves it by exactly 0.1 mm
//     within the bounds of its table, else only beeps. The bounds use the
//     values last read: the top and bottom margins are re-read whenever the
//     length field gets the focus, the left and right margins whenever the
//     width field gets it.
//  5. While the font or colour dialog is up, OK, Cancel, 取默认值, 框线 and
//     表线 are disabled.
//  6. OK with the focus on a selected region row edits that region's font and
//     keeps the dialog open.

#include "docframe/ui/grid/PrintRegionList.h"
#include "platform/win/ColorDialog.h"
#include "platform/win/FontDialog.h"
#include "ui/QxDlg.h"

class CQxPrintFormat;

class CFormPageSetupDlg : public CQxDlg {
public:
    // The caption of every refusal.
    static const char* const kCaption;

    CFormPageSetupDlg(CQxPrintFormat* pFormat, int nFlag, CWnd* pParentWnd = nullptr);

    // A field's text as a number (invariant 3): its value, 0 when empty, -1 when not a number.
    static double ParseNumber(const CString& text);
    // Tenths of a millimetre of a value in millimetres, truncated toward zero.
    static int ToTenths(double mm);

    // The selected region's font (one row selected): the font dialog on its font and colour.
    void EditRegionFont();
    // "框线..." and "表线...": the colour dialog on the frame (table line) colour.
    void OnFrameColor();
    void OnLineColor();
    // "可用纸": the printer's papers in a message box.
    void OnPapers();
    // "取默认值(&G)": the defaults of the document type and template key.
    void OnDefaults();
    // A spin step of a field (its edit id); raise for the up arrow. FALSE when refused (beeped).
    BOOL StepField(int nEditID, BOOL bRaise);

    CQxPrintFormat* GetFormat() const { return m_pFormat; }
    CPrintRegionList& GetRegionList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL CanCloseOK() override;
    void OnPaint() override;
    void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnWidthFocus();
    void OnLengthFocus();

    // The fields, swatches and list from the format.
    void ShowFormat();
    void PaintSwatches();
    // Reads a field into its value (the text as it stands in the edit).
    double ReadField(int nEditID);
    double& ValueOf(int nEditID);
    CString& TextOf(int nEditID);
    void EnableActions(BOOL bEnable);
    // The colour dialog on a line colour, which takes the colour chosen.
    void ChooseColor(COLORREF& color);
    BOOL Refuse(const char* message, int nEditID);

    CQxPrintFormat* m_pFormat;
    int m_nFlag;
    double m_dWidth = 0, m_dLength = 0, m_dRow = 0, m_dTop = 0, m_dBottom = 0, m_dLeft = 0, m_dRight = 0;
    CColorDialog m_colorDlg;
    CFontDialog m_fontDlg;
    CPrintRegionList m_list;
    CString m_strWidth, m_strLength, m_strRow, m_strTop, m_strBottom, m_strLeft, m_strRight;

    DECLARE_MESSAGE_MAP()
};
