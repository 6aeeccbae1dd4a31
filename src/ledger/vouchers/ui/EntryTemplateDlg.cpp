/*
 * Runs a dialog with two lists, the entry templates and the lines of the selected template. A
 * change of selection in the template list reloads or clears the line list and its heading. One of
 * the lists is the active one: the buttons and OK act on it, and a marker picture shows which it
 * is. Whatever changes the active list or a selection has to refresh the buttons as well.
 */
#include "ledger/vouchers/ui/EntryTemplateDlg.h"

#include "app/Rights.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "res/EntryTemplateResources.h"
#include "res/ResourceIds.h"
#include "res/YearDialogResources.h"
#include "ui/ListOperations.h"

namespace {
constexpr int kMarkerSize = 29;

// The row icons of both lists are the program's shared pictures 600 and 609.
unsigned InstallTemplateDialogResources() {
    // This runs while the argument of the base constructor is worked out, so the resources are
    // installed before the base receives the dialog's number.
    vxres::InstallAdminResources();
    vxres::InstallYearDialogResources();
    vxres::InstallEntryTemplateResources();
    return vxres::IDD_ENTRY_TEMPLATE;
}

void AddTemplateColumn(CUIntArray& widths, CStringArray& captions, unsigned width, const char* caption) {
    // Both arrays grow together, so one index means the same column in each.
    widths.Add(width);
    captions.Add(caption);
}
}  // namespace

BEGIN_MESSAGE_MAP(CEntryTemplateDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_TEMPLATE_NEW, OnNewEntry)
    ON_BN_CLICKED(vxres::IDC_TEMPLATE_MODIFY, OnModifyEntry)
    ON_BN_CLICKED(vxres::IDC_TEMPLATE_DELETE, OnDeleteEntry)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_TEMPLATE_LIST, OnTemplateChanged)
END_MESSAGE_MAP()

CEntryTemplateDlg::CEntryTemplateDlg(CDaoDatabase* pDatabase, BOOL bChoose, CWnd* pParent)
    : CQxDlg(InstallTemplateDialogResources(), pParent), m_pDatabase(pDatabase), m_bChoose(bChoose) {
    m_bEnterMovesFocus = FALSE;
    // The lists get the dialog and the database here because OnInitDialog already reads through
    // them.
    m_lineList.m_pDlg = this;
    m_lineList.m_pDatabase = pDatabase;
    m_templateList.m_pDlg = this;
    m_templateList.m_pDatabase = pDatabase;
    m_templateList.m_bChoose = bChoose;
}

void CEntryTemplateDlg::ReportError(const CString& description) {
    AfxMessageBox("分录模板操作未能完成：\n" + description, MB_OK | MB_ICONERROR);
}

void CEntryTemplateDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_TEMPLATE_LINE_LIST, m_lineList);
    DDX_Control(pDX, vxres::IDC_TEMPLATE_LIST, m_templateList);
}

BOOL CEntryTemplateDlg::OnInitDialog() {
    // The base comes first, because the list calls below need the controls that DoDataExchange
    // attaches.
    CQxDlg::OnInitDialog();
    m_bEditRight = HasModuleRight(kLogModule, "22");
    m_templateList.m_bEditRight = m_bEditRight;
    m_lineList.m_bEditRight = m_bEditRight;

    CUIntArray widths;
    CStringArray captions;
    AddTemplateColumn(widths, captions, 50, "序号");
    AddTemplateColumn(widths, captions, 150, "摘   要");
    AddTemplateColumn(widths, captions, 150, "会计科目");
    AddTemplateColumn(widths, captions, 50, "借/贷");
    AddTemplateColumn(widths, captions, 110, "金额取数公式");
    AddTemplateColumn(widths, captions, 120, "取数量外币数公式");
    m_lineList.InitList();
    m_lineList.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_lineList.InsertColumns(widths, captions);
    // The arrays are used again, and without clearing them the template list would also get the
    // six columns of the line list.
    widths.RemoveAll();
    captions.RemoveAll();
    AddTemplateColumn(widths, captions, 80, "模板序号");
    AddTemplateColumn(widths, captions, 280, "模板名称");
    AddTemplateColumn(widths, captions, 140, "取数标志");
    m_templateList.InitList();
    m_templateList.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_templateList.InsertColumns(widths, captions);
    try {
        m_templateList.Reload();
        if (m_templateList.GetItemCount() > 0) ShowAndSelectRow(&m_templateList, 0);
    } catch (const CDaoException& e) {
        AfxMessageBox("凭证分录模板未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // This direct call sets the heading and the lines even when the template list is empty or
    // could not be read.
    FollowSelectedTemplate();
    if (CWnd* place = GetDlgItem(vxres::IDC_TEMPLATE_MARKER)) {
        CRect rect;
        place->GetWindowRect(&rect);
        // DrawMarker paints in client coordinates, while GetWindowRect gives screen coordinates.
        ScreenToClient(&rect);
        m_ptMarker = rect.TopLeft();
    }
    DrawMarker();
    UpdateButtons();
    return TRUE;
}

void CEntryTemplateDlg::FollowSelectedTemplate() {
    const CEntryTemplate* selected = m_templateList.GetSingleSelected();
    if (selected) {
        // The list can report several item changes for one click, so the lines are read again when
        // the template number differs from the one shown.
        if (selected->N != m_lineList.m_strTemplate) {
            // The number is set before Reload, which takes no argument. It stays after a failed
            // read, so further notices for the same row do not repeat the message.
            m_lineList.m_strTemplate = selected->N;
            try {
                m_lineList.Reload();
            } catch (const CDaoException& e) {
                ReportError(e.GetDescription());
            }
        }
        m_strHeading.Format("(%s)%s的分录：", selected->N.GetString(), selected->NA.GetString());
    } else {
        // Forgetting the number makes a later selection of the same template load its lines again.
        m_lineList.m_strTemplate.Empty();
        m_strHeading.Empty();
        m_lineList.m_lines.RemoveAll();
        m_lineList.DeleteAllItems();
    }
    SetDlgItemText(vxres::IDC_TEMPLATE_HEADING, m_strHeading);
}

CQxListCtrl& CEntryTemplateDlg::ActiveList() {
    if (m_nActiveList) return m_templateList;
    return m_lineList;
}

void CEntryTemplateDlg::SetActiveList(int nActive) {
    // The value is brought to 0 or 1 because other methods compare it with 1.
    m_nActiveList = nActive ? 1 : 0;
    DrawMarker();
    UpdateButtons();
}

UINT CEntryTemplateDlg::GetMarkerBitmap() const {
    return m_nActiveList ? vxres::IDB_TEMPLATES_ACTIVE : vxres::IDB_TEMPLATE_LINES_ACTIVE;
}

void CEntryTemplateDlg::UpdateButtons() {
    if (!GetSafeHwnd()) return;
    CQxListCtrl& list = ActiveList();
    const UINT selected = list.GetSelectedCount();
    // A new template can always be added, but a new line needs exactly one selected template to
    // belong to.
    const BOOL add = m_nActiveList == 1 || m_templateList.GetSelectedCount() == 1;
    if (CWnd* button = GetDlgItem(vxres::IDC_TEMPLATE_NEW)) button->EnableWindow(m_bEditRight && add);
    if (CWnd* button = GetDlgItem(vxres::IDC_TEMPLATE_MODIFY)) button->EnableWindow(m_bEditRight && selected == 1);
    if (CWnd* button = GetDlgItem(vxres::IDC_TEMPLATE_DELETE)) button->EnableWindow(m_bEditRight && selected > 0);
}

void CEntryTemplateDlg::DrawMarker() {
    if (!GetSafeHwnd()) return;
    CBitmap picture;
    // The picture is loaded before the device context is fetched, so this return has nothing to
    // release.
    if (!picture.LoadBitmap(GetMarkerBitmap())) return;
    CDC* dc = GetDC();
    if (!dc) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&picture);
    dc->BitBlt(m_ptMarker.x, m_ptMarker.y, kMarkerSize, kMarkerSize, &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected
    // into a device context.
    memory.SelectObject(old);
    ReleaseDC(dc);
}

void CEntryTemplateDlg::OnPaint() {
    CQxDlg::OnPaint();
    // The marker is drawn after the base has painted, which could otherwise cover it.
    DrawMarker();
}

// OK closes the dialog when it was opened for choosing, the template list is active and one
// template is selected; its number is then kept in m_strChosen. In the other cases with one
// selected row OK means modify, and the dialog stays open.
BOOL CEntryTemplateDlg::CanCloseOK() {
    if (ActiveList().GetSelectedCount() != 1) return FALSE;
    if (m_bChoose && m_nActiveList == 1) {
        const CEntryTemplate* chosen = m_templateList.GetSingleSelected();
        if (!chosen) return FALSE;
        m_strChosen = chosen->N;
        return TRUE;
    }
    OnModifyEntry();
    return FALSE;
}

void CEntryTemplateDlg::OnNewEntry() {
    ActiveList().OnNew();
    UpdateButtons();
}

void CEntryTemplateDlg::OnModifyEntry() {
    ActiveList().OnModify();
    UpdateButtons();
}

void CEntryTemplateDlg::OnDeleteEntry() {
    ActiveList().OnDelete();
    UpdateButtons();
}

void CEntryTemplateDlg::OnTemplateChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    // The line list follows first, because reloading or clearing it can change the selection count
    // that UpdateButtons reads.
    FollowSelectedTemplate();
    UpdateButtons();
}
