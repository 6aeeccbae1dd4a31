/*
 * Ties an item box, a field list and a paper box together over one database. The index chosen in
 * the item box is turned into an item number through m_itemNumbers and handed to the list as
 * m_list.m_nItem; FillList then reloads both the list and the paper text from that number. Paper
 * editing is a mode switched by SetPaperEditing, with m_strPaper holding the text to return to.
 * The first FillList has to come after the boxes are filled and the list has its columns.
 */
#include "admin/ui/SpecialPrintDlg.h"

#include "admin/SpecialPrintFields.h"
#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/CheckPrintResources.h"
#include "ui/QxPrintJob.h"

BEGIN_MESSAGE_MAP(CSpecialPrintDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_SP_ITEM, OnItemCloseUp)
    ON_BN_CLICKED(vxres::IDC_SP_PAPER_EDIT, OnPaperButton)
    ON_BN_CLICKED(vxres::IDC_SP_PAPER_CANCEL, OnPaperCancel)
END_MESSAGE_MAP()

CSpecialPrintDlg::CSpecialPrintDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallCheckPrintResources(), vxres::IDD_SPECIAL_PRINT), pParent), m_pDatabase(pDatabase) {
    // Enter has to arrive at CanCloseOK, which opens the selected field.
    m_bEnterMovesFocus = FALSE;
    m_list.m_pDatabase = pDatabase;
}

CSpecialPrintDlg::~CSpecialPrintDlg() = default;

void CSpecialPrintDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_SP_PAPER_EDIT, m_paperButton);
    DDX_Control(pDX, vxres::IDC_SP_PAPER_CANCEL, m_paperCancel);
    DDX_Control(pDX, vxres::IDC_SP_LIST, m_list);
    DDX_Control(pDX, vxres::IDC_SP_ITEM, m_itemCombo);
    DDX_Control(pDX, vxres::IDC_SP_PAPER, m_paperCombo);
}

BOOL CSpecialPrintDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_itemCombo.SetExtendedUI(TRUE);
    CStringArray names;
    // Item -1 asks the modules for their items, not for the fields of one item.
    if (CQxWinApp* app = GetTheApp()) app->GetSpecialPrintItems(0, -1, m_itemNumbers, names, m_pDatabase);
    // Numbers and names are parallel arrays, so the shorter one ends the loop. GetCurrentItem
    // finds a number by its box index, so the entries must stay in the order they are added.
    // Number 12 is padded to five characters, so the names line up in a fixed-pitch font.
    for (INT_PTR i = 0; i < m_itemNumbers.GetSize() && i < names.GetSize(); ++i)
        m_itemCombo.AddString(FormatString("%-5d%s", m_itemNumbers[i], names[i].GetString()));
    m_itemCombo.SetCurSel(0);

    m_paperCombo.SetExtendedUI(TRUE);
    CSpecialPrintFields::GetPaperEntries(m_paperEntries);
    for (INT_PTR i = 0; i < m_paperEntries.GetSize(); ++i) m_paperCombo.AddString(m_paperEntries[i]);

    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const char* const captions[] = {"序号", "字域名称", "打印坐标", "字高", "字粗", "斜体", "下划线", "字样", "打印宽度"};
    const UINT sizes[] = {60, 150, 120, 60, 60, 60, 60, 120, 150};
    CStringArray captionTexts;
    CUIntArray widths;
    for (size_t i = 0; i < std::size(captions); ++i) {
        captionTexts.Add(captions[i]);
        widths.Add(sizes[i]);
    }
    m_list.InsertColumns(widths, captionTexts);

    // With an empty item box the index is -1, GetCurrentItem gives -1 too, and the filling leaves
    // the list empty.
    m_nItemIndex = m_itemCombo.GetCurSel();
    m_list.m_nItem = GetCurrentItem();
    FillList();
    SetPaperEditing(FALSE);
    return TRUE;
}

LONG CSpecialPrintDlg::GetCurrentItem() const {
    const int index = m_itemCombo.GetSafeHwnd() ? m_itemCombo.GetCurSel() : -1;
    return index >= 0 && index < m_itemNumbers.GetSize() ? m_itemNumbers[index] : -1;
}

void CSpecialPrintDlg::FillList() {
    m_list.Fill();
    if (m_list.m_nItem < 0 || !m_pDatabase) return;
    CQxPrintJob job;
    job.LoadPaperSize(m_list.m_nItem, m_pDatabase);
    m_strPaper = CSpecialPrintFields::FormatPaperText(job.m_nPaperWidth, job.m_nPaperLength, m_paperEntries);
    m_paperCombo.SetWindowText(m_strPaper);
}

void CSpecialPrintDlg::OnItemCloseUp() {
    const int index = m_itemCombo.GetCurSel();
    // The box can close on the entry it had. A reload would then only clear the list's selection.
    if (index == m_nItemIndex) return;
    m_nItemIndex = index;
    m_list.m_nItem = GetCurrentItem();
    FillList();
}

void CSpecialPrintDlg::SetPaperEditing(BOOL bEditing) {
    m_bPaperEditing = bEditing;
    // The list's item number is also the key the paper is stored under, so it must not change
    // until the size is confirmed or dropped.
    m_itemCombo.EnableWindow(!bEditing);
    m_list.EnableWindow(!bEditing);
    m_paperCombo.EnableWindow(bEditing);
    m_paperButton.SetWindowText(bEditing ? "确认" : "纸张");
    m_paperCancel.ShowWindow(bEditing ? SW_SHOW : SW_HIDE);
    m_paperCancel.EnableWindow(bEditing);
}

void CSpecialPrintDlg::OnPaperButton() {
    const LONG item = m_list.m_nItem;
    if (!m_bPaperEditing) {
        if (item > 0 && m_pDatabase) SetPaperEditing(TRUE);
        return;
    }
    int width = 0, length = 0;
    // The text is parsed before anything is written; a refusal leaves the editing mode on so that
    // the user can correct it.
    const int read = CSpecialPrintFields::ParsePaperText(m_paperCombo.GetWindowText(), width, length);
    if (read != CSpecialPrintFields::kPaperRead) {
        AfxMessageBox(read == CSpecialPrintFields::kNoPaperWidth ? "未录入有效的纸张宽度！" : "纸张太小！",
                      MB_ICONERROR);
        GotoDlgCtrl(&m_paperCombo);
        return;
    }
    CQxPrintJob job;
    job.m_nPaperWidth = width;
    job.m_nPaperLength = length;
    job.SavePaperSize(item, m_pDatabase);
    // The text is rebuilt from the parsed numbers, so the box shows the stored size in its
    // standard form, and a later cancel returns to it.
    m_strPaper = CSpecialPrintFields::FormatPaperText(width, length, m_paperEntries);
    m_paperCombo.SetWindowText(m_strPaper);
    SetPaperEditing(FALSE);
}

void CSpecialPrintDlg::OnPaperCancel() {
    if (!m_bPaperEditing) return;
    m_paperCombo.SetWindowText(m_strPaper);
    SetPaperEditing(FALSE);
}

BOOL CSpecialPrintDlg::CanCloseOK() {
    // Enter opens the selected field except during paper editing; FALSE keeps the dialog open in
    // both cases.
    if (!m_bPaperEditing) m_list.OnModify();
    return FALSE;
}
