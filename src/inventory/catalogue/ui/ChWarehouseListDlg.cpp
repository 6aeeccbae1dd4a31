/*
 * Shows the warehouses in a list, lets the user add, change, delete, paste or pick them, and edits
 * one in a dialog of its own. Fill reads the records into m_records and shows them in the same
 * order, and the commands rely on that: row i stands for m_records[i]. The stores do the real
 * checks and report back refusals, stale rows and warehouses in use; the code here shows those
 * messages and reads the list again. In pick mode, opening a row passes its code to the list
 * dialog, which ends with it.
 */
#include "inventory/catalogue/ui/ChWarehouseListDlg.h"

#include <vector>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/db/DbFiles.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/QxTemplateList.h"
#include "inventory/catalogue/ChFormats.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDialogResources.h"
#include "res/ResourceIds.h"
#include "res/SetupDialogResources.h"
#include "ui/ListOperations.h"

using namespace vx::inventory;

namespace {
constexpr int kInventoryModule = 7;
constexpr int kWarehouseFormatGroup = 10;
constexpr UINT kWarehouseRowIcon = 606;
// Completes a sentence that begins with the warehouse code, both after a delete and for rows a
// paste had to keep in the source.
const char kUsedWarehouse[] = "：该代码对应的仓库本年度内已发生业务或有余额，不能删除！";

// Reads decimal digits, so "08" gives 8. Text without leading digits gives 0, which makes 1 the
// next number.
int CodeNumber(const CString& code) { return atoi(code.GetString()); }

CString NextCode(int number) {
    CString text;
    FormatZeroPadded(number, text, 2, true);
    return text;
}

void ReportError(const CString& description) {
    AfxMessageBox("仓库操作未能完成：\n" + description, MB_OK | MB_ICONERROR);
}

// Whether the pasted rows may be read from the path: an existing year data file.
bool IsPasteSource(const CString& path) {
    // Without the application object the data extension is unknown, so the path is not accepted.
    CQxWinApp* app = GetTheApp();
    return app && CQxTemplateList::IsYearDataFile(path, app->GetYearFileSession().GetDataExtension());
}
}  // namespace

// ---- the list ----

void CChWarehouseList::Fill() {
    // Records and rows are cleared together, and rows are added only after the read has finished.
    // If the read throws, the list stays without rows; the callers catch the exception and report
    // it.
    m_records.RemoveAll();
    DeleteAllItems();
    ReadWarehouses(m_records, m_pDatabase);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        CStringArray texts;
        texts.Add(m_records[i].KNO);
        texts.Add(m_records[i].NA);
        // A record may hold fewer values than there are attribute columns: with three columns and
        // two values the third text is empty.
        for (int a = 0; a < m_nAttributes; ++a) texts.Add(a < m_records[i].NT.GetSize() ? m_records[i].NT[a] : "");
        InsertRow(texts, 0);
    }
}

// Expects a filled list, because the index from the database is used as a row number. An unknown
// code selects the first row, and an index past the end the last: index 7 in a list of 5 rows
// selects row 4.
void CChWarehouseList::SelectCode(const CString& code) {
    if (GetItemCount() == 0) return;
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    int row = GetWarehouseIndex(code, m_pDatabase);
    if (row < 0) row = 0;
    if (row >= GetItemCount()) row = GetItemCount() - 1;
    ShowAndSelectRow(this, row);
}

// Opening and modifying pass with nothing selected as well; OnModify, and OnOpen when picking,
// then ask for exactly one row themselves. Commands not named here are allowed without a right.
BOOL CChWarehouseList::IsCommandAllowed(UINT nID) {
    switch (nID) {
    case vxres::ID_NEW:
    case vxres::ID_DELETE:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return HasModuleRight(kInventoryModule, "01");
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return HasModuleRight(kInventoryModule, "01") && GetSelectedCount() <= 1;
    default: return TRUE;
    }
}

UINT CChWarehouseList::GetClipboardFormat() { return kClipboardFormat; }

CString CChWarehouseList::GetDatabasePath() {
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : CString();
}

void CChWarehouseList::GetIcons(CUIntArray& icons) { icons.Add(kWarehouseRowIcon); }

// The captions and the attribute count must be set before DoModal, since the editor lays itself
// out from them when it opens. After OK the row is looked up by the code from the editor, which
// may differ from the one passed in.
void CChWarehouseList::Edit(const CGdLibRecord& record, BOOL bNew) {
    CChWarehouseDlg dialog(m_pDatabase, record, bNew, GetParent());
    dialog.m_captions = m_captions;
    dialog.m_nAttributes = m_nAttributes;
    const bool stored = dialog.DoModal() == IDOK;
    // A cancelled change may have been refused as changed elsewhere: the list reads its rows again.
    if (!stored && bNew) return;
    try {
        Fill();
        SelectCode(stored ? dialog.GetRecord().KNO : record.KNO);
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
}

// Reads the warehouses afresh, so that the proposed code follows the last one now in the database:
// after "07" the number is 8. A selected row lends its name and attributes as a template; only the
// code is replaced.
void CChWarehouseList::OnNew() {
    if (!IsCommandAllowed(vxres::ID_NEW)) return;
    CGdLibRecord record;
    CGdLibArray all;
    try {
        ReadWarehouses(all, m_pDatabase);
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
        return;
    }
    if (all.GetSize() == 0) {
        record.KNO = "01";
    } else {
        const int selected = GetFirstSelectedItem(this);
        if (selected >= 0 && selected < all.GetSize()) record = all[selected];
        record.KNO = NextCode(CodeNumber(all[all.GetSize() - 1].KNO) + 1);
    }
    record.NT.SetSize(m_nAttributes);
    Edit(record, TRUE);
}

// Outside pick mode opening a row means modifying it; in pick mode its code goes to the owning
// dialog, which closes.
void CChWarehouseList::OnOpen() {
    if (!IsCommandAllowed(vxres::ID_OPEN)) return;
    if (!m_bPick) {
        OnModify();
        return;
    }
    const int selected = GetFirstSelectedItem(this);
    if (GetSelectedCount() != 1 || selected < 0 || selected >= m_records.GetSize()) return;
    if (m_pDlg) m_pDlg->Choose(m_records[selected].KNO);
}

void CChWarehouseList::OnModify() {
    if (!IsCommandAllowed(vxres::ID_MODIFY)) return;
    const int selected = GetFirstSelectedItem(this);
    if (GetSelectedCount() != 1 || selected < 0 || selected >= m_records.GetSize()) return;
    CGdLibRecord record = m_records[selected];
    // Gives the old record as many attribute values as the editor puts into the new one, so the
    // two passed to UpdateWarehouse have the same length.
    record.NT.SetSize(m_nAttributes);
    Edit(record, FALSE);
}

void CChWarehouseList::OnDelete() {
    if (!IsCommandAllowed(vxres::ID_DELETE)) return;
    CGdLibArray shown;
    // The selected records are copied before the first deletion. Each goes to the store as it was
    // shown, so a warehouse changed meanwhile can be recognised as stale.
    for (int row = 0; row < GetItemCount() && row < m_records.GetSize(); ++row)
        if (GetItemState(row, LVIS_SELECTED)) shown.Add(m_records[row]);
    CString note = "删除：";
    bool deleted = false, stale = false;
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        const CString& code = shown[i].KNO;
        // Each warehouse is handled by itself: one that is in use, stale or failing is reported
        // and the loop goes on. With 01, 02 and 03 selected and 02 in use, 01 and 03 are deleted
        // and the note becomes "删除：01 03 ".
        try {
            CString refusal;
            const EWarehouseDeletion done = DeleteWarehouse(shown[i], m_pDatabase, &refusal);
            if (done == EWarehouseDeletion::kNoRight) {
                AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
                // A missing right would stop the remaining rows as well, so the loop ends; rows
                // deleted before it are still logged and the list is still read again.
                break;
            }
            if (done == EWarehouseDeletion::kStale) {
                AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
                stale = true;
                continue;
            }
            if (done == EWarehouseDeletion::kUsed) {
                AfxMessageBox(code + kUsedWarehouse);
                continue;
            }
        } catch (const CDaoException& e) {
            ReportError(code + "：" + e.GetDescription());
            continue;
        }
        note += code + " ";
        deleted = true;
    }
    if (!deleted && !stale) return;
    // Read again after a refusal too: a warehouse changed elsewhere shows as it is now.
    try {
        Fill();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    if (deleted) COperationLog(kInventoryModule, CChWarehouseDlg::kLogOperation, note);
}

void CChWarehouseList::OnCut() {
    if (!IsCommandAllowed(ID_EDIT_CUT)) return;
    CQxListCtrl::OnCut();
}

// Takes the codes from the clipboard and lets PasteWarehouses read the rows from their database.
// When the source is this same database, the open connection serves as both source and target;
// otherwise the source is opened here for the length of the paste.
void CChWarehouseList::OnPaste() {
    if (!IsCommandAllowed(ID_EDIT_PASTE)) return;
    CStringArray codes;
    BOOL cut = FALSE;
    if (ReadClipboard(codes, &cut) <= 0) return;
    const CString source = m_strSourceDatabasePath;
    const CString target = GetDatabasePath();
    CDaoDatabase other;
    CDaoDatabase* pSource = m_pDatabase;
    if (source.CompareNoCase(target) != 0) {
        // Rows are read only from a year data file; a cut deletes there.
        if (!IsPasteSource(source)) {
            AfxMessageBox("不能打开复制仓库的数据文件：\n" + source, MB_OK | MB_ICONERROR);
            return;
        }
        try {
            if (!OpenDatabase(&other, source)) {
                AfxMessageBox("不能打开复制仓库的数据文件：\n" + source, MB_OK | MB_ICONERROR);
                return;
            }
        } catch (const CDaoException& e) {
            ReportError(e.GetDescription());
            return;
        }
        pSource = &other;
    }
    // Numbering continues after the code in the last row: "12" gives 13, and an empty list starts
    // at 1.
    const int number = GetItemCount() > 0 ? CodeNumber(GetItemText(GetItemCount() - 1, 0)) + 1 : 1;
    CString note = cut ? "移动：" : "复制：";
    CWarehousePaste paste;
    try {
        paste = PasteWarehouses(codes, pSource, cut != FALSE, number, m_pDatabase);
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    // The source is closed before the messages below, so its file is not held open while they wait
    // for the user.
    if (other.IsOpen()) other.Close();
    // A refusal of the whole paste ends here, without a new read or a log entry. The later
    // messages concern single warehouses or the source, and the pasted rows are still shown and
    // logged.
    if (!paste.refusal.IsEmpty()) {
        AfxMessageBox(paste.refusal, MB_OK | MB_ICONERROR);
        return;
    }
    for (INT_PTR i = 0; i < paste.kept.GetSize(); ++i) AfxMessageBox(paste.kept[i] + kUsedWarehouse);
    for (INT_PTR i = 0; i < paste.stale.GetSize(); ++i) AfxMessageBox(paste.stale[i], MB_OK | MB_ICONERROR);
    if (!paste.sourceRefusal.IsEmpty()) AfxMessageBox(paste.sourceRefusal, MB_OK | MB_ICONERROR);
    const CStringArray& pasted = paste.pasted;
    for (INT_PTR i = 0; i < pasted.GetSize(); ++i) note += pasted[i] + " ";
    try {
        Fill();
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SelectListRowsByTexts(this, pasted);
    COperationLog(kInventoryModule, CChWarehouseDlg::kLogOperation, note);
}

// ---- the list dialog ----

CChWarehouseListDlg::CChWarehouseListDlg(CDaoDatabase* pDatabase, const CString& code, BOOL bPick, CWnd* pParent)
    : CQxDlg((vxres::InstallInventoryDialogResources(), vxres::IDD_CH_WAREHOUSE_LIST), pParent),
      m_pDatabase(pDatabase),
      m_strCode(code),
      m_bPick(bPick) {}

void CChWarehouseListDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_WAREHOUSE_LIST, m_list);
}

// The base call comes first because the exchange attaches m_list to its window. The list then
// needs its database and attribute count before Fill.
BOOL CChWarehouseListDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_list.m_pDlg = this;
    m_list.m_pDatabase = m_pDatabase;
    m_list.m_bPick = m_bPick;
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    try {
        CStringArray names;
        m_nAttributes = GetFormatItemNames(kWarehouseFormatGroup, names, m_pDatabase);
        // The editor has ten attribute fields, so the count is kept within 0..10 for the list and
        // the editor alike.
        if (m_nAttributes > 10) m_nAttributes = 10;
        if (m_nAttributes < 0) m_nAttributes = 0;
        m_list.m_nAttributes = m_nAttributes;
        m_list.m_captions.KNO = "仓库代码";
        m_list.m_captions.NA = "仓库名称";
        m_list.m_captions.NT.RemoveAll();
        // The columns must follow the order in which Fill adds its texts: code, name, then the
        // attributes.
        CUIntArray widths;
        CStringArray captions;
        widths.Add(50);
        captions.Add("代码");
        widths.Add(200);
        captions.Add("名称");
        for (int i = 0; i < m_nAttributes; ++i) {
            m_list.m_captions.NT.Add(names[i]);
            widths.Add(100);
            captions.Add(names[i]);
        }
        m_list.InsertColumns(widths, captions);
        m_list.Fill();
        // Selects the row of the code the dialog was opened with; a code that is not in the list
        // selects nothing.
        for (INT_PTR i = 0; i < m_list.m_records.GetSize(); ++i)
            if (m_list.m_records[i].KNO == m_strCode) ShowAndSelectRow(&m_list, static_cast<int>(i));
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
    }
    return TRUE;
}

// OK does not close the dialog by itself. When picking, it ends through Choose if exactly one row
// is selected; otherwise OK opens the editor for the selected row and the list stays.
void CChWarehouseListDlg::OnOK() { m_list.OnOpen(); }

// The code is stored before the dialog ends, so the caller finds it in place when DoModal returns.
void CChWarehouseListDlg::Choose(const CString& code) {
    m_strCode = code;
    EndDialog(IDOK);
}

// ---- the warehouse editor ----

CChWarehouseDlg::CChWarehouseDlg(CDaoDatabase* pDatabase, CGdLibRecord record, BOOL bNew, CWnd* pParent)
    : CQxEditDlg((vxres::InstallInventoryDialogResources(), vxres::IDD_CH_WAREHOUSE), pParent),
      m_pDatabase(pDatabase),
      m_record(record),
      m_old(record),
      m_bNew(bNew) {}

void CChWarehouseDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_WAREHOUSE_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_WAREHOUSE_NAME, m_nameEdit);
    DDX_Text(pDX, vxres::IDC_WAREHOUSE_CODE, m_strCode);
    DDX_Text(pDX, vxres::IDC_WAREHOUSE_NAME, m_strName);
    // Labels and edits have alternating ids, hence the step of two: attribute 3 is edited in
    // IDC_WAREHOUSE_ATTRIBUTE0 + 6. All ten fields are exchanged, including those that are hidden.
    for (int i = 0; i < 10; ++i) {
        DDX_Control(pDX, static_cast<int>(vxres::IDC_WAREHOUSE_ATTRIBUTE0 + 2 * i), m_valueEdits[i]);
        DDX_Text(pDX, static_cast<int>(vxres::IDC_WAREHOUSE_ATTRIBUTE0 + 2 * i), m_strValues[i]);
    }
}

// Copies the record into the members before the base call, so they are ready for any exchange with
// the controls. Missing attribute values become empty texts.
BOOL CChWarehouseDlg::OnInitDialog() {
    if (m_nAttributes > 10) m_nAttributes = 10;
    if (m_nAttributes < 0) m_nAttributes = 0;
    m_strCode = m_record.KNO;
    m_strName = m_record.NA;
    for (int i = 0; i < 10; ++i) m_strValues[i] = i < m_record.NT.GetSize() ? m_record.NT[i] : CString();
    CQxEditDlg::OnInitDialog();
    SetDlgItemText(vxres::IDC_WAREHOUSE_CODE_LABEL, m_captions.KNO.IsEmpty() ? CString("仓库代码") : m_captions.KNO);
    SetDlgItemText(vxres::IDC_WAREHOUSE_NAME_LABEL, m_captions.NA.IsEmpty() ? CString("仓库名称") : m_captions.NA);
    for (int i = 0; i < 10; ++i) {
        const int label = static_cast<int>(vxres::IDC_WAREHOUSE_ATTRIBUTE_LABEL0 + 2 * i);
        const int edit = label + 1;
        if (i < m_nAttributes) {
            SetDlgItemText(label, i < m_captions.NT.GetSize() ? m_captions.NT[i] : CString());
        } else {
            GetDlgItem(label)->ShowWindow(SW_HIDE);
            GetDlgItem(edit)->ShowWindow(SW_HIDE);
        }
    }
    // With at most seven attributes the buttons come up under the last row shown and the dialog shrinks.
    if (m_nAttributes <= 7) {
        const int lastEdit = m_nAttributes > 0 ? static_cast<int>(vxres::IDC_WAREHOUSE_ATTRIBUTE0 + 2 * (m_nAttributes - 1))
                                               : static_cast<int>(vxres::IDC_WAREHOUSE_NAME);
        const int hiddenEdit = static_cast<int>(vxres::IDC_WAREHOUSE_ATTRIBUTE0 + 2 * m_nAttributes);
        CRect last, first;
        GetDlgItem(lastEdit)->GetWindowRect(&last);
        GetDlgItem(hiddenEdit)->GetWindowRect(&first);
        CRect ok;
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        // The buttons move up to where the first hidden edit stands. With three attributes that is
        // edit 3: if OK is at 400 and that edit at 250, the shift is 150, and the window loses the
        // same 150 in height.
        const int shift = ok.top - first.top;
        (void)last;
        if (shift > 0) {
            for (int id : {IDOK, IDCANCEL}) {
                CRect r;
                GetDlgItem(id)->GetWindowRect(&r);
                // GetWindowRect gives screen coordinates, while moving a button needs those of the
                // dialog's client area. The dialog itself is moved below in screen coordinates.
                ScreenToClient(&r);
                GetDlgItem(id)->MoveWindow(r.left, r.top - shift, r.Width(), r.Height());
            }
            CRect window;
            GetWindowRect(&window);
            MoveWindow(window.left, window.top, window.Width(), window.Height() - shift);
        }
    }
    SetWindowText(m_bNew ? "新增仓库" : "修改仓库属性");
    m_codeEdit.SetInputFormat("STRING DIGIT", 2, -1);
    m_codeEdit.LimitText(2);
    m_nameEdit.SetInputFormat("STRING NOT |[]'", 50, -1);
    m_nameEdit.LimitText(50);
    for (CQxEdit& e : m_valueEdits) {
        e.SetInputFormat("STRING NOT |[]'", 50, -1);
        e.LimitText(50);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CChWarehouseDlg::Refuse(const char* text, unsigned nField) {
    AfxMessageBox(text);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(nField)));
    return FALSE;
}

// Checks the code and the name, then lets the store insert or update. The code is repadded in a
// copy, so a refused one leaves m_strCode as typed; an accepted one is written back to the edit in
// the form that is stored.
BOOL CChWarehouseDlg::CanCloseOK() {
    CString code = m_strCode;
    if (!RepadNumberText(code, 2, false))
        return Refuse("代码的范围应在01至99之间，请重新给定代码！", vxres::IDC_WAREHOUSE_CODE);
    m_strCode = code;
    SetDlgItemText(vxres::IDC_WAREHOUSE_CODE, m_strCode);
    if (m_strName.IsEmpty()) return Refuse("名称不能为空，请重新录入名称！", vxres::IDC_WAREHOUSE_NAME);
    CGdLibRecord record;
    record.KNO = m_strCode;
    record.NA = m_strName;
    // Only the attributes in use are stored; the hidden fields are left out.
    for (int i = 0; i < m_nAttributes; ++i) record.NT.Add(m_strValues[i]);
    try {
        CString refusal;
        // There are three outcomes: a refusal text, false without a text when the code is already
        // taken, and true when stored. An update also passes m_old, the record as the list read
        // it, for the store to compare.
        const bool stored = m_bNew ? InsertWarehouse(record, m_pDatabase, &refusal)
                                   : UpdateWarehouse(m_old, record, m_pDatabase, &refusal);
        if (!refusal.IsEmpty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
            // A warehouse changed or deleted elsewhere since the list read it (or a right taken away)
            // refuses every later OK alike: the editor ends, and the list reads its rows again.
            if (!m_bNew) EndDialog(IDCANCEL);
            // When adding, the editor stays open after a refusal with what was typed.
            return FALSE;
        }
        if (!stored) return Refuse("该代码对应的仓库已存在，请重新给定代码！", vxres::IDC_WAREHOUSE_CODE);
    } catch (const CDaoException& e) {
        ReportError(e.GetDescription());
        return FALSE;
    }
    // Taken over only after the store succeeded, so a failed save leaves the record as it was when
    // the editor opened.
    m_record = record;
    // A change is logged with both codes, as in "修改：03->05", even when the code stayed the same.
    COperationLog(kInventoryModule, kLogOperation,
                  m_bNew ? "增加：" + m_strCode : "修改：" + m_old.KNO + "->" + m_strCode);
    return TRUE;
}
