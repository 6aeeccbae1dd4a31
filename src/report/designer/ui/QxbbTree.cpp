/*
 * Shows the report catalogue of the year file as a tree and runs the commands on its tables.
 * FillTree reads the mother tables and, level by level, their child tables; a table is known
 * afterwards only by the number in parentheses in its item text, from which GetItemPath and
 * SplitPath rebuild the report number and child number. Commands that change the catalogue leave
 * the work to CBbCatalogEntry, a dialog or other modules and then refill the whole tree. Since a
 * refill destroys the items, the selection survives as m_rememberedPath, which has to be set
 * before FillTree runs.
 */
#include "report/designer/ui/QxbbTree.h"

#include <cstdlib>

#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/db/AfterTransaction.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApp.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/designer/ui/BbDataType.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "report/designer/ui/BbSaveTableDlg.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/grid/QxbbData.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"

namespace {

constexpr DWORD kTrackSelect = 0x200;  // the item under the mouse is underlined
// The values follow the order of the ids in GetIconIds, kChildImage 3 going with the fourth one;
// keep the two in step.
constexpr int kRootImage = 0, kMotherImage = 1, kOpenMotherImage = 2, kChildImage = 3;

// The number between an item text's "(" and ")"; false without a ")".
bool NumberOfItem(const CString& text, CString& number) {
    // The first ")" and the first "(" count, so parentheses in the table's name do no harm:
    // "(12)Costs (old)" gives "12".
    const int close = text.Find(')');
    if (close < 0) return false;
    const int open = text.Find('(');
    number = text.Mid(open + 1, close - open - 1);
    return true;
}

void ShowTreeError(const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

void ShowCatalogueError(const CDaoException& e) {
    CString text = e.GetDescription();
    // An error without a description still gets a message, with its number.
    if (text.IsEmpty()) text.Format("数据库错误：%ld", e.GetErrorCode());
    ShowTreeError(text);
}

// Only the child number passes through SqlLikeLiteral; the tail is added after it, so the * in the
// tail stays a wildcard. Child number "2" with the tail "\*" matches "2\1" and also "2\1\3".
CString LikeBelow(const CString& childNo, const char* tail) { return SqlQuote(SqlLikeLiteral(childNo) + tail); }

}  // namespace

IMPLEMENT_DYNAMIC(CQxbbTree, CQxTreeCtrl)

BEGIN_MESSAGE_MAP(CQxbbTree, CQxTreeCtrl)
    ON_COMMAND(CQxbbTree::kCmdMonthChildren, OnMonthChildren)
    ON_COMMAND(CQxbbTree::kCmdQuarterChildren, OnQuarterChildren)
    ON_COMMAND(CQxbbTree::kCmdUnitChildren, OnUnitChildren)
    ON_COMMAND(CQxbbTree::kCmdOpenFile, OnOpenFile)
    ON_COMMAND(CQxbbTree::kCmdPasteStructure, OnPasteStructure)
    ON_COMMAND(CQxbbTree::kCmdRefresh, OnRefresh)
    ON_COMMAND(vxres::ID_RENAME_MODULE, OnRenameTab)
    ON_COMMAND(vxres::ID_VIEW_TEMPLATE_BOX, OnToggleTabBar)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
    ON_COMMAND(CQxbbTree::kCmdExport, OnExportReports)
    ON_COMMAND(CQxbbTree::kCmdImport, OnImportReports)
END_MESSAGE_MAP()

CQxbbTree::CQxbbTree() = default;
CQxbbTree::~CQxbbTree() = default;

BOOL CQxbbTree::Create(CWnd* pParent) {
    return CTreeCtrl::Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                 TVS_SHOWSELALWAYS | kTrackSelect,
                             CRect(), pParent, kId);
}

// ---- the base tree's operations ----

UINT CQxbbTree::GetClipboardFormat() { return kClipboardFormat; }

// Empty without an open database. The paste commands compare this path with that of the copied
// table to tell whether a second database has to be opened.
CString CQxbbTree::GetDatabasePath() {
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : CString();
}

void CQxbbTree::GetIconIds(CUIntArray& first, CUIntArray& second) {
    for (UINT id : {vxres::IDR_REPORT, 600u, 601u, 625u}) {
        first.Add(id);
        second.Add(id);
    }
}

// Entries already in the popup are removed first, always at position 0 because the rest move up,
// so the menu holds just the table below.
void CQxbbTree::AddMenuItems(CMenu* pPopup) {
    while (pPopup->GetMenuItemCount() > 0) pPopup->RemoveMenu(0, MF_BYPOSITION);
    // The unit children are offered only when PRG has at least one KNO beginning with 9, such as
    // "901"; without the table or an open database the item is left out.
    bool unitChildren = false;
    if (m_pDatabase && m_pDatabase->IsOpen() && TableExists(m_pDatabase, "PRG")) {
        try {
            unitChildren = QueryLong(m_pDatabase, "Select Count(*) From Prg Where KNO Like '9*'") > 0;
        } catch (const CDaoException&) {
            unitChildren = false;  // a table PRG of another shape offers nothing
        }
    }
    // An id of 0 stands for a separator. An id with a null text is skipped, which lets the unit
    // children item drop out while the table keeps its fixed order.
    struct Item {
        UINT id;
        const char* text;
    };
    const Item items[] = {
        {vxres::ID_NEW, "新增(&N)...\tCtrl+N"},
        {vxres::ID_OPEN, "打开(&O)...\tCtrl+O"},
        {vxres::ID_MODIFY, "修改(&S)...\tCtrl+M"},
        {vxres::ID_DELETE, "删除(&R)\tDelete"},
        {0, nullptr},
        {kCmdMonthChildren, "产生当前报表的月子表"},
        {kCmdQuarterChildren, "产生当前报表的季子表"},
        {kCmdUnitChildren, unitChildren ? "产生当前报表的单位子表" : nullptr},
        {0, nullptr},
        {vxres::ID_RENAME_MODULE, "修改模块标签标题 ..."},
        {0, nullptr},
        {kCmdOpenFile, "用文件对话框打开 ..."},
        {0, nullptr},
        {vxres::ID_VIEW_TEMPLATE_BOX, "关闭文档模板框(&X)"},
        {0, nullptr},
        {ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
        {kCmdPasteStructure, "粘贴子表结构 ..."},
        {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
        {0, nullptr},
        {kCmdRefresh, "刷新"},
        {0, nullptr},
        {kCmdExport, "导出报表 ..."},
        {kCmdImport, "载入报表 ..."},
        {0, nullptr},
        {ID_HELP, "帮助(&H)\tF1"},
        {vxres::ID_CALCULATOR, "计算器(&B)\tF12"},
    };
    for (const Item& item : items) {
        if (item.id == 0)
            pPopup->AppendMenu(MF_SEPARATOR);
        else if (item.text)
            pPopup->AppendMenu(MF_STRING, item.id, item.text);
    }
}

BOOL CQxbbTree::IsCommandAllowed(UINT nID) {
    // These three come before the operator test, so they stay available to operator "101", who is
    // refused everything else.
    if (nID == vxres::ID_CALCULATOR || nID == kCmdRefresh || nID == ID_HELP) return TRUE;
    CQxWinApp* app = GetTheApp();
    if (app && app->GetYearFileSession().GetOperatorNo() == "101") return FALSE;
    CStringArray path;
    // -1 means no usable selection, 0 the root, 1 a mother table and 2 or more a child table.
    // Commands on a table therefore need 1, while a new report can also start from the root.
    const int levels = GetItemPath(path);
    switch (nID) {
    case kCmdMonthChildren:
    case kCmdQuarterChildren:
    case kCmdUnitChildren:
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE:
    case ID_EDIT_COPY: return levels >= 1;
    case vxres::ID_NEW: return levels >= 0;
    case kCmdPasteStructure: return levels >= 1 && IsClipboardFormatAvailable(m_nClipboardFormat);
    case kCmdExport: return HasModuleRight(3, "03");
    case kCmdImport: return HasModuleRight(3, "04");
    case ID_EDIT_CUT: return FALSE;
    // Commands not listed pass here, ID_EDIT_PASTE among them; OnPaste checks the clipboard
    // content itself.
    default: return TRUE;
    }
}

// Returns the number of levels below the root, or -1 without a selection or when an item on the
// way has no number; texts is then empty, never half filled. Without hItem the selected item is
// taken.
int CQxbbTree::GetItemPath(CStringArray& texts, HTREEITEM hItem) {
    texts.RemoveAll();
    if (!hItem) hItem = GetSelectedItem();
    if (!hItem) return -1;
    // The walk goes upwards and stops before the root, whose text has no number. Inserting at the
    // front puts the mother table first: item (3) below (2) below (15) gives "15", "2", "3" and
    // the result 3.
    for (HTREEITEM h = hItem; h && GetParentItem(h); h = GetParentItem(h)) {
        CString number;
        if (!NumberOfItem(GetItemText(h), number)) {
            texts.RemoveAll();
            return -1;
        }
        texts.InsertAt(0, number);
    }
    return static_cast<int>(texts.GetSize());
}

// ---- the remembered path ----

void CQxbbTree::SplitPath(const CStringArray& path, int& nNo, CString& childNo) {
    // The path "15", "2", "3" becomes report number 15 and child number "2\3". A path of one
    // number leaves the child number empty, which means the mother table; an empty path gives -1.
    childNo.Empty();
    nNo = path.GetSize() > 0 ? std::atoi(path[0].GetString()) : -1;
    for (INT_PTR i = 1; i < path.GetSize(); ++i) {
        if (i > 1) childNo += "\\";
        childNo += path[i];
    }
}

// The reverse of SplitPath: 15 and "2\3" are stored as "15", "2", "3". An empty child number
// leaves just the report number.
void CQxbbTree::SetRememberedPath(int nNo, const CString& childNo) {
    m_rememberedPath.RemoveAll();
    m_rememberedPath.Add(FormatString("%d", nNo));
    for (CString rest = childNo; !rest.IsEmpty();) {
        const int cut = rest.Find('\\');
        m_rememberedPath.Add(cut < 0 ? rest : rest.Left(cut));
        rest = cut < 0 ? CString() : rest.Mid(cut + 1);
    }
}

// Call it before FillTree, which deletes the items this reads. With the root or nothing selected
// the path becomes empty, and the refill then selects the first mother table.
void CQxbbTree::RememberSelectedPath() {
    CStringArray path;
    if (GetItemPath(path) < 0) path.RemoveAll();
    m_rememberedPath.Copy(path);
}

// FALSE for the root or no selection; nNo and childNo then keep the caller's values.
BOOL CQxbbTree::GetSelectedTable(int& nNo, CString& childNo) {
    CStringArray path;
    if (GetItemPath(path) < 1) return FALSE;
    SplitPath(path, nNo, childNo);
    return TRUE;
}

// ---- filling ----

void CQxbbTree::FillTree() {
    // The tree takes no input while its items are deleted and rebuilt. Database errors are caught
    // inside this method, so the enabling at the end is still reached.
    EnableWindow(FALSE);
    DeleteAllItems();
    m_strDatabasePath = GetDatabasePath();
    SetImageList(m_pFirstImages, TVSIL_NORMAL);
    HTREEITEM root = InsertItem("我的报表", kRootImage, kRootImage);
    // m_shown collects the rows of this fill, mother tables here and child tables in AddChildren;
    // OnDelete later passes them on as what the user saw.
    m_shown.RemoveAll();
    if (m_pDatabase && m_pDatabase->IsOpen()) {
        try {
            CBbCatalogArray mothers;
            CBbCatalogEntry::LoadCatalog("Where sSubNo='' Order by nNo", mothers, m_pDatabase);
            m_shown.Append(mothers);
            for (INT_PTR i = 0; i < mothers.GetSize(); ++i) {
                const CBbCatalogEntry& e = mothers[i];
                HTREEITEM item = InsertItem(FormatString("(%d)%s", e.nNo, e.sNa.GetString()), kMotherImage,
                                            kMotherImage, root);
                AddChildren(item, e.nNo, CString());
            }
        } catch (const CDaoException& e) {
            // Items inserted before the error stay in the tree, and the selection below works on
            // whatever was read.
            ShowCatalogueError(e);
        }
    }
    SelectRememberedPath();
    // Enabling has to come before SetFocus, as a disabled window cannot take the focus.
    EnableWindow(TRUE);
    SetFocus();
}

// Adds the tables directly below parentNo, or below the mother table when it is empty, then calls
// itself for each; a table without children ends the recursion. For parent "2", Like '2\*' takes
// everything below it and Not Like '2\*\*' drops the deeper levels. The order goes by the value of
// the last part, so 10 follows 9; Mid counts from 1, so that part of "2\10" starts at position 1 +
// 2 = 3.
void CQxbbTree::AddChildren(HTREEITEM hParent, int nNo, const CString& parentNo) {
    CBbCatalogArray rows;
    if (parentNo.IsEmpty())
        CBbCatalogEntry::LoadCatalog(
            FormatString("Where nNo=%d And sSubNo <>'' And sSubNo Not Like '*\\*' Order by val(sSubNo)", nNo), rows,
            m_pDatabase);
    else
        CBbCatalogEntry::LoadCatalog(
            FormatString("Where nNo=%d And sSubNo Like %s And sSubNo Not Like %s Order by val(Mid(sSubNo,%d,15))", nNo,
                         LikeBelow(parentNo, "\\*").GetString(), LikeBelow(parentNo, "\\*\\*").GetString(),
                         parentNo.GetLength() + 2),
            rows, m_pDatabase);
    m_shown.Append(rows);
    // Here Mid counts from 0: for parent "2" the cut is 2, and "2\10" is shown as "(10)".
    // GetItemPath relies on each item showing only its own part.
    const int cut = parentNo.IsEmpty() ? 0 : parentNo.GetLength() + 1;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const CBbCatalogEntry& e = rows[i];
        HTREEITEM item = InsertItem(FormatString("(%s)%s", e.sSubNo.Mid(cut).GetString(), e.sNa.GetString()),
                                    kChildImage, kChildImage, hParent);
        // The full child number goes down, not the shortened one in the item text, because the
        // queries compare whole numbers.
        AddChildren(item, nNo, e.sSubNo);
    }
}

void CQxbbTree::SetMotherImage(HTREEITEM hItem, BOOL bExpanded) {
    const int image = bExpanded ? kOpenMotherImage : kMotherImage;
    // The normal and the selected image are the same, so selecting a table does not change its
    // icon.
    SetItemImage(hItem, image, image);
}

// Selects the remembered table or, when it is gone, a neighbour on the deepest level reached.
// Without mother tables the root is selected.
void CQxbbTree::SelectRememberedPath() {
    HTREEITEM root = GetRootItem();
    if (!root) return;
    Expand(root, TVE_EXPAND);
    HTREEITEM item = GetChildItem(root);
    if (!item) {
        SelectItem(root);
        return;
    }
    if (m_rememberedPath.GetSize() == 0) {
        SelectItem(item);
        return;
    }
    INT_PTR level = 0;
    // Item is always on the level that m_rememberedPath[level] names. A match goes down to the
    // first child, or ends the search at the last remembered number or at a table without
    // children.
    while (item) {
        CString text;
        NumberOfItem(GetItemText(item), text);
        const int number = std::atoi(text.GetString());
        const int wanted = std::atoi(m_rememberedPath[level].GetString());
        if (number == wanted) {
            HTREEITEM child = GetChildItem(item);
            if (level + 1 >= m_rememberedPath.GetSize() || !child) break;
            Expand(item, TVE_EXPAND);
            if (GetParentItem(item) == root) SetMotherImage(item, TRUE);
            item = child;
            ++level;
            continue;
        }
        HTREEITEM next = GetNextSiblingItem(item);
        // Siblings stand in ascending order, so a larger number proves that the wanted one is
        // missing. Looking for 2 among 1 and 3 stops at 3; looking for 5 there stops at 3 as well,
        // the last sibling.
        if (!next || wanted < number) break;
        item = next;
    }
    SelectItem(item);
    EnsureVisible(item);
}

void CQxbbTree::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    HTREEITEM item = tv->itemNew.hItem;
    // Only mother tables, the items directly below the root, change their image; the root and
    // child tables keep theirs.
    if (!item || GetParentItem(item) != GetRootItem() || GetItemText(item).Left(1) != "(") return;
    SetMotherImage(item, (tv->action & TVE_EXPAND) ? TRUE : FALSE);
}

// ---- opening, new, modify, delete ----

void CQxbbTree::OnOpen() {
    int no = -1;
    CString childNo;
    // The null path with TRUE means the year file, and the last FALSE a writable opening.
    if (IsCommandEnabled(vxres::ID_OPEN) && GetSelectedTable(no, childNo)) CBbDataType::OpenReport(nullptr, TRUE, no, childNo, FALSE);
}

void CQxbbTree::OnNew() {
    if (!IsCommandEnabled(vxres::ID_NEW)) return;
    CStringArray path;
    const int levels = GetItemPath(path);
    // On the root a new mother table is begun: number -1 makes OpenReport start an empty report
    // instead of reading one.
    if (levels == 0) {
        CBbDataType::OpenReport(nullptr, TRUE, -1, CString(), FALSE);
        return;
    }
    if (levels < 1) return;
    int no = -1;
    CString childNo;
    SplitPath(path, no, childNo);
    // On a table the new report becomes a child of it; the dialog settles its number and name
    // before a window opens.
    CBbSaveTableDlg dlg(CBbSaveTableDlg::kNewChild, no, childNo, this, m_pDatabase);
    if (dlg.DoModal() != IDOK) {
        SetFocus();
        return;
    }
    // The name and srptNo are put into the edited grid after the opening; a null document, from a
    // failed or refused opening, leaves nothing to fill.
    if (CQxbbDoc* doc = CBbDataType::OpenReport(nullptr, TRUE, dlg.m_child.nNo, dlg.m_child.sSubNo, FALSE)) {
        doc->Grid().sTitle = dlg.m_child.sNa;
        doc->Grid().srptNo = dlg.m_child.srptNo;
    }
}

// The header is read by report number alone, so a child table asks for the write password of its
// mother table. A report without one asks nothing.
BOOL CQxbbTree::PassWritePassword(int nNo) {
    CQxbbData header;
    if (!header.ReadHeader(nNo, m_pDatabase) || header.sWritePsd.IsEmpty()) return TRUE;
    CBbPasswordDlg dlg(header.sNa, header.sWritePsd, this);
    return dlg.DoModal() == IDOK;
}

void CQxbbTree::OnModify() {
    int no = -1;
    CString childNo;
    if (!IsCommandEnabled(vxres::ID_MODIFY) || !GetSelectedTable(no, childNo)) return;
    try {
        if (!PassWritePassword(no)) {
            SetFocus();
            return;
        }
        CBbSaveTableDlg dlg(childNo.IsEmpty() ? CBbSaveTableDlg::kModifyMother : CBbSaveTableDlg::kModifyChild, no,
                            childNo, this, m_pDatabase);
        if (dlg.DoModal() != IDOK) {
            SetFocus();
            return;
        }
        // The numbers are taken from the dialog, not from the old selection, so that the refill
        // finds the table even if its number was changed.
        if (childNo.IsEmpty())
            SetRememberedPath(dlg.m_mother.nNo, CString());
        else
            SetRememberedPath(dlg.m_child.nNo, dlg.m_child.sSubNo);
    } catch (const CDaoException& e) {
        ShowCatalogueError(e);
    }
    FillTree();
}

void CQxbbTree::OnDelete() {
    int no = -1;
    CString childNo;
    if (!IsCommandEnabled(vxres::ID_DELETE) || !GetSelectedTable(no, childNo)) return;
    try {
        if (!PassWritePassword(no)) {
            SetFocus();
            return;
        }
        // The question comes after the password, and a refusal of either leaves the catalogue and
        // the tree untouched.
        if (AfxMessageBox("真的要删除此表吗？", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            SetFocus();
            return;
        }
        // The table as the catalogue showed it, with the tables below it.
        CString refusal;
        // The deletion gets the rows of the last fill. When it is refused, the reason comes back
        // in refusal and is shown through ShowAfterTransaction.
        if (!CBbCatalogEntry::DeleteShownTable(no, childNo, m_shown, m_pDatabase, &refusal))
            ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONWARNING);
    } catch (const CDaoException& e) {
        ShowCatalogueError(e);
    }
    // The deleted table's item is still in the tree here, so its number is remembered and the
    // refill moves to a neighbour: after deleting 2 of 1, 2 and 3, table 3 is selected.
    RememberSelectedPath();
    FillTree();
}

// ---- children ----

void CQxbbTree::MakePeriodChildren(BOOL bMonths) {
    int no = -1;
    CString childNo;
    if (!GetSelectedTable(no, childNo)) return;
    if (!IsCommandEnabled(bMonths ? kCmdMonthChildren : kCmdQuarterChildren)) return;
    try {
        CBbCatalogEntry::MakePeriodChildren(no, childNo, bMonths, m_pDatabase);
    } catch (const CDaoException& e) {
        ShowCatalogueError(e);
    }
    // Also reached after a database error, so the tree again shows what the catalogue really
    // holds, with the same table selected.
    RememberSelectedPath();
    FillTree();
}

void CQxbbTree::OnMonthChildren() { MakePeriodChildren(TRUE); }
void CQxbbTree::OnQuarterChildren() { MakePeriodChildren(FALSE); }

// Makes no children itself: the modules are notified with the report number, a space and the child
// number, for example "15 2\3", and the tree is then read again.
void CQxbbTree::OnUnitChildren() {
    int no = -1;
    CString childNo;
    if (!IsCommandEnabled(kCmdUnitChildren) || !GetSelectedTable(no, childNo)) return;
    {
        CWaitCursor wait;
        if (CQxWinApp* app = GetTheApp())
            app->NotifyModules(1, FormatString("%d %s", no, childNo.GetString()));
    }
    FillTree();
}

// ---- clipboard ----

void CQxbbTree::OnPaste() {
    if (!IsCommandEnabled(ID_EDIT_PASTE)) return;
    CStringArray path;
    BOOL cut = FALSE;
    // Only a path of one number, a mother table, is pasted here; a copied child table such as
    // "15", "2" is left to OnPasteStructure.
    if (!ReadClipboard(path, &cut) || path.GetSize() != 1) return;
    int sourceNo = -1;
    CString sourceChildNo;
    SplitPath(path, sourceNo, sourceChildNo);
    CDaoDatabase other;
    CDaoDatabase* source = m_pDatabase;
    // A table copied from this same database is read through m_pDatabase; a second database is
    // opened only for a different path.
    if (m_strSourceDatabasePath != GetDatabasePath()) {
        if (!OpenDatabase(&other, m_strSourceDatabasePath)) {
            ShowTreeError("打开源数据库：" + m_strSourceDatabasePath + " 失败！");
            return;
        }
        source = &other;
    }
    int newNo = -1;
    CString newChildNo;
    BOOL copied = FALSE;
    try {
        copied = CBbCatalogEntry::CopyReport(sourceNo, sourceChildNo, newNo, newChildNo, m_pDatabase, source);
    } catch (const CDaoException& e) {
        // The source is closed before the message, so it is not held open while the user reads it.
        if (other.IsOpen()) other.Close();
        ShowCatalogueError(e);
        return;
    }
    if (other.IsOpen()) other.Close();
    if (!copied) {
        ShowTreeError("源报表已不存在！");
        return;
    }
    // CopyReport hands back the numbers given to the copy, and the refill selects it.
    SetRememberedPath(newNo, newChildNo);
    FillTree();
}

void CQxbbTree::OnPasteStructure() {
    if (!IsCommandEnabled(kCmdPasteStructure)) return;
    int targetNo = -1;
    CString targetChildNo;
    // Unlike OnPaste, this needs a selected table as the target, and the source may be a mother or
    // a child table.
    if (!GetSelectedTable(targetNo, targetChildNo)) return;
    CStringArray path;
    BOOL cut = FALSE;
    if (!ReadClipboard(path, &cut) || path.GetSize() < 1) return;
    int sourceNo = -1;
    CString sourceChildNo;
    SplitPath(path, sourceNo, sourceChildNo);
    CDaoDatabase other;
    CDaoDatabase* source = m_pDatabase;
    if (m_strSourceDatabasePath != GetDatabasePath()) {
        if (!OpenDatabase(&other, m_strSourceDatabasePath)) {
            ShowTreeError("打开源数据库：" + m_strSourceDatabasePath + " 失败！");
            return;
        }
        source = &other;
    }
    try {
        CBbCatalogEntry::PasteChildStructure(sourceNo, sourceChildNo, targetNo, targetChildNo, m_pDatabase, source);
    } catch (const CDaoException& e) {
        if (other.IsOpen()) other.Close();
        ShowCatalogueError(e);
        return;
    }
    if (other.IsOpen()) other.Close();
    // The target, not the source, is selected after the refill.
    SetRememberedPath(targetNo, targetChildNo);
    FillTree();
}

// ---- the other commands ----

void CQxbbTree::OnOpenFile() {
    if (IsCommandEnabled(kCmdOpenFile)) CBbDataType::ShowReportOpenDialog();
}

void CQxbbTree::OnRefresh() {
    // The path has to be read before FillTree deletes the items.
    RememberSelectedPath();
    FillTree();
}

void CQxbbTree::OnRenameTab() {
    if (!IsCommandEnabled(vxres::ID_RENAME_MODULE)) return;
    // The tree only checks the command and passes the same id on; the main window carries it out
    // before SendMessage returns.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, vxres::ID_RENAME_MODULE, 0);
}

void CQxbbTree::OnToggleTabBar() {
    if (!IsCommandEnabled(vxres::ID_VIEW_TEMPLATE_BOX)) return;
    // Passed on to the main window in the same way as in OnRenameTab.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, vxres::ID_VIEW_TEMPLATE_BOX, 0);
}
