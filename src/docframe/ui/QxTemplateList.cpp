/*
 * Shows one module's document entries as rows and lets the operator add, delete, copy, export and
 * import the stored templates behind them. Refill first brings the templates' entry lists into
 * line with the open year file and then builds the rows, with two parallel arrays giving each row
 * its document type and entry number. Adding, pasting, exporting and importing load a whole
 * template, give it new keys or another database, and write it through StoreTemplate in one
 * transaction. A change to the year file shows only after the next Refill, so rows are selected
 * after it. Structure files pass through a temporary database in a private folder.
 */
#include "docframe/ui/QxTemplateList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "app/AdminPort.h"
#include "app/OperationLog.h"
#include "app/QxMainFrm.h"
#include "app/QxWinApp.h"
#include "app/YearFileName.h"
#include "core/db/AfterTransaction.h"
#include "core/db/DbFiles.h"
#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/ExtendedStyles.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "res/TemplateIconResources.h"
#include "ui/QxPrintFormat.h"
#include "ui/QxWaitDlg.h"

namespace {

const char kCopyPrefix[] = "复件_";
// In GBK the two Chinese characters take two bytes each and the underscore one: 2 + 2 + 1 = 5.
constexpr int kCopyPrefixBytes = 5;

// Stored lengths of the template tables, in GBK bytes.
constexpr int kTitleBytes = 200;
constexpr int kFormulaBytes = 200;
constexpr int kTopWordBytes = 100;
constexpr int kNoteBytes = 20;
constexpr int kNoteWordsBytes = 200;

// Reads a key "%d %d" of two integers; false for anything else.
bool ParseKey(const CString& key, int& nFlag, int& nForm) {
    // strtol skips leading blanks, so the second pass steps over the separator by itself: "309 4"
    // gives 309 and 4, while "309" alone fails because the second pass finds no digits.
    const char* p = key.GetString();
    long values[2] = {0, 0};
    for (long& v : values) {
        char* end = nullptr;
        errno = 0;
        v = std::strtol(p, &end, 10);
        // Where long is wider than int, a number too big for int raises no ERANGE, so the range is
        // compared as well.
        if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    if (*p) return false;
    // The outputs are written only once the whole text has been accepted; a refused key leaves the
    // caller's values as they were.
    nFlag = static_cast<int>(values[0]);
    nForm = static_cast<int>(values[1]);
    return true;
}

// A title shorter than the prefix comes back whole from Left and simply compares unequal.
bool HasCopyPrefix(const CString& title) { return title.Left(kCopyPrefixBytes) == CString(kCopyPrefix); }

// Loads the stored template with every part and its print settings; FALSE without a list row.
BOOL LoadWhole(CDaoDatabase* pDb, int nFlag, int nForm, CFormTemplate& tmpl, CQxPrintFormat& format) {
    // The keys go in first because the loads below take no arguments and work on the template's
    // own database, type and number.
    tmpl.SetKeys(pDb, nFlag, nForm);
    if (!tmpl.LoadListRow()) return FALSE;
    tmpl.LoadFormulas();
    tmpl.LoadTopWords();
    tmpl.LoadHeadNotes();
    // The print settings are keyed by the document type and the entry number as text, the same key
    // StoreTemplate saves them under.
    format.Load(pDb, nFlag, FormatString("%d", nForm));
    return TRUE;
}

}  // namespace

IMPLEMENT_DYNAMIC(CQxTemplateList, CQxListCtrl)

BEGIN_MESSAGE_MAP(CQxTemplateList, CQxListCtrl)
    ON_COMMAND(CQxTemplateList::ID_CLOSE_BOX, OnCloseBox)
    ON_COMMAND(CQxTemplateList::ID_RENAME_MODULE, OnRenameModule)
    ON_COMMAND(CQxTemplateList::ID_PROPERTIES, OnProperties)
    ON_COMMAND(CQxTemplateList::ID_ADD_TEMPLATE, OnAddTemplate)
    ON_COMMAND(CQxTemplateList::ID_EXPORT_STRUCTURE, OnExportStructure)
    ON_COMMAND(CQxTemplateList::ID_IMPORT_STRUCTURE, OnImportStructure)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemChanging)
END_MESSAGE_MAP()

CQxTemplateList::CQxTemplateList() = default;
CQxTemplateList::~CQxTemplateList() {
    // The folder name is still set only when an export or import did not reach its own clean-up,
    // since DeleteTempDatabase empties it.
    if (!m_strTempFolder.IsEmpty()) DeleteTempDatabase();
}

BOOL CQxTemplateList::InitList(CWnd* pParent, int nModule) {
    m_nModule = nModule;
    if (!Create(WS_CHILD, CRect(), pParent, kControlId)) return FALSE;
    // The entries' pictures before the image lists are built from them.
    vxres::InstallTemplateIcons();
    // The base's set-up without its image lists: Refill builds them from the
    // rows' own icons, so building them here as well only doubled the work.
    m_nClipboardFormat = GetClipboardFormat();
    m_strDatabasePath = GetDatabasePath();
    // Clearing the type bits leaves the icon view, whose style value is 0; a stored pane style is
    // applied later. The selection stays visible without the focus because the menu commands work
    // on it.
    ModifyStyle(LVS_TYPEMASK, LVS_SHOWSELALWAYS);
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // The check boxes only display whether an entry may be opened; OnItemChanging refuses changes
    // made by the user.
    AddExtendedStyle(LVS_EX_CHECKBOXES);
    CUIntArray widths;
    CStringArray captions;
    // The column order must match the order in which Refill adds a row's texts: title, document
    // type, entry number, menu text.
    const struct {
        UINT width;
        const char* caption;
    } columns[] = {{250, "文档模板"}, {60, "模板号"}, {40, "序号"}, {600, "功能说明"}};
    for (const auto& c : columns) {
        widths.Add(c.width);
        captions.Add(c.caption);
    }
    InsertColumns(widths, captions);
    return TRUE;
}

// Looked up by module number at each call and not kept; null when there is no application or the
// module's descriptor is of another class, and callers then do nothing.
CFormDataType* CQxTemplateList::GetDataType() const {
    CQxWinApp* app = GetTheApp();
    return app ? dynamic_cast<CFormDataType*>(app->FindDataType(m_nModule)) : nullptr;
}

CDaoDatabase* CQxTemplateList::GetYearDatabase() {
    CQxWinApp* app = GetTheApp();
    if (!app) return nullptr;
    CDaoDatabase* db = app->GetCurrentDatabase();
    return db && db->IsOpen() ? db : nullptr;
}

// ---- rows ----

void CQxTemplateList::Refill() {
    // While this is set OnItemChanging lets the check marks through; without it the SetCheck calls
    // below would be vetoed.
    m_bBusy = 1;
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = GetYearDatabase();
    std::vector<CQxDocTemplate*> templates;
    if (app)
        for (int i = 0; i < app->GetDocTemplateCount(); ++i) {
            auto* t = dynamic_cast<CQxDocTemplate*>(app->GetDocTemplateAt(i));
            if (t && t->m_nModule == m_nModule) templates.push_back(t);
        }
    for (CQxDocTemplate* t : templates) {
        // Templates that take no user copies keep their entry list unchanged; only their rows are
        // rebuilt.
        if (!t->m_bMultiTemplate) continue;
        // Runs backwards because RemoveAt moves the later entries down, which would make a forward
        // loop skip one.
        for (INT_PTR i = t->m_entries.GetSize() - 1; i >= 0; --i)
            if (t->m_entries[i].bUserTemplate) t->m_entries.RemoveAt(i);
        // Without an open year file only the entries that are not user templates remain. An empty
        // list offers no model to build the stored entries from.
        if (!db || t->m_entries.GetSize() == 0) continue;
        // A copy and not a reference, since Add below may move the array. The last remaining entry
        // lends its icon and flags to each stored template; number, title and menu text are then
        // replaced.
        const CDocEntry model = t->m_entries[t->m_entries.GetSize() - 1];
        QX_Dbset rs(1, 0, 1, db);
        rs.m_LongName[0] = "nForm";
        rs.m_TextName[0] = "sTitle";
        // Rows with nOpen 0 are left out: ImportTemplates stores a replaced built-in entry that
        // way, so its title in the box stays. The order by nForm appends new entries in rising
        // number, and the copy commands take the last number plus one.
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("SELECT Trim(sFna) AS sTitle,nForm FROM QxFormList WHERE nFlag=%d And nOpen<>0 ORDER BY nForm",
                             t->m_nDocType));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            CFormTemplate stored;
            // The stored title also carries the page-total mark as a leading tab; this call
            // separates it into sFna and bPageTotal.
            stored.SetStoredTitle(rs.m_Text[0]);
            CDocEntry entry(model);
            entry.nNumber = rs.m_Long[0];
            entry.sTitle = entry.sMenuText = stored.sFna;
            entry.bUserTemplate = 1;
            INT_PTR at = -1;
            for (INT_PTR i = 0; i < t->m_entries.GetSize() && at < 0; ++i)
                if (t->m_entries[i].nNumber == entry.nNumber) at = i;
            // A number already in the list is replaced in place and keeps its user flag. With
            // built-in entries 0 to 3 and stored rows 2 and 4, entry 2 takes the stored title but
            // still cannot be deleted, while 4 is appended as a user template.
            if (at >= 0) {
                entry.bUserTemplate = t->m_entries[at].bUserTemplate;
                t->m_entries[at] = entry;
            } else {
                t->m_entries.Add(entry);
                at = t->m_entries.GetSize() - 1;
            }
            // An assignment keeps the target's page-total flag: set it afterwards.
            t->m_entries[at].bPageTotal = stored.bPageTotal;
        }
    }
    // Comes after the entries are final, because GetIcons walks the same templates and entries in
    // the same order as the rows inserted below.
    BuildImageLists();
    m_strDatabasePath = GetDatabasePath();
    DeleteAllItems();
    m_rowDocTypes.RemoveAll();
    m_rowEntries.RemoveAll();
    for (CQxDocTemplate* t : templates)
        for (INT_PTR i = 0; i < t->m_entries.GetSize(); ++i) {
            CDocEntry& e = t->m_entries[i];
            CStringArray texts;
            texts.Add(e.sTitle);
            texts.Add(FormatString("%d", t->m_nDocType));
            texts.Add(FormatString("%d", e.nNumber));
            texts.Add(e.sMenuText);
            // The array size before the additions is the new row's index, which keeps rows and
            // both key arrays in step.
            const int row = static_cast<int>(m_rowDocTypes.GetSize());
            InsertRow(texts, row);
            m_rowDocTypes.Add(t->m_nDocType);
            m_rowEntries.Add(e.nNumber);
            // Written through the reference into the template's own entry, so later lookups by
            // IsCommandAllowed find the same answer as the check mark shows.
            e.bEnabled = CQxDocTemplate::MayOpenEntry(e) ? 1 : 0;
            SetCheck(row, e.bEnabled);
        }
    m_bBusy = 0;
}

void CQxTemplateList::OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // For a check-box list, state image 1 (0x1000) means unchecked and 2 (0x2000) checked. A
    // nonzero result vetoes the change, so clicks cannot alter the marks, while selection and
    // focus changes carry no state image and pass.
    const UINT image = change->uNewState & LVIS_STATEIMAGEMASK;
    *pResult = !m_bBusy && (image == 0x1000 || image == 0x2000) ? 1 : 0;
}

void CQxTemplateList::ShowSelected(int row, BOOL bFocus) {
    // Rows outside the list, negative ones included, are ignored, so callers can pass a lookup's
    // answer straight in. The row is added to the selection; the others are not cleared.
    if (row < 0 || row >= GetItemCount()) return;
    EnsureVisible(row, FALSE);
    const UINT states = bFocus ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED;
    SetItemState(row, states, states);
}

// ---- the base's hooks ----

int CQxTemplateList::GetSelectedTexts(CStringArray& texts) {
    // Each selected row becomes the text "type number", for example "309 4", which OnPaste reads
    // back with ParseKey. Only keys are handed on; the contents are loaded from the source
    // database at paste time.
    texts.RemoveAll();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (row < m_rowDocTypes.GetSize()) texts.Add(FormatString("%d %d", m_rowDocTypes[row], m_rowEntries[row]));
    return static_cast<int>(texts.GetSize());
}

void CQxTemplateList::AddMenuItems(CMenu* pPopup) {
    pPopup->DeleteMenu(vxres::ID_MODIFY, MF_BYCOMMAND);
    const struct {
        UINT id;
        const char* text;
    } items[] = {{ID_ADD_TEMPLATE, "增加文档模板(&A)"},
                 {ID_PROPERTIES, "文档属性 ..."},
                 {ID_EXPORT_STRUCTURE, "卸出文档结构 ..."},
                 {ID_IMPORT_STRUCTURE, "载入文档结构 ..."},
                 {0, nullptr},
                 {ID_RENAME_MODULE, "修改模块标签标题 ..."},
                 {ID_CLOSE_BOX, "关闭文档模板框(&X)"},
                 {0, nullptr}};
    // Each item goes in directly before the Cut command, so the menu shows them in the table's
    // order. Cut serves as the anchor and can be removed only after the loop.
    for (const auto& item : items) {
        if (item.text)
            pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, item.id, item.text);
        else
            pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    }
    pPopup->DeleteMenu(ID_EDIT_CUT, MF_BYCOMMAND);
}

BOOL CQxTemplateList::IsCommandAllowed(UINT nID) {
    CFormDataType* type = GetDataType();
    // The module's descriptor can refuse a command before the box's own rules are looked at, but
    // it cannot allow one that they refuse.
    if (type && !type->IsTemplateCommandEnabled(nID)) return FALSE;
    const int n = static_cast<int>(GetSelectedCount());
    const int first = GetNextItem(-1, LVNI_SELECTED);
    CDocEntry e;
    int nDocType = 0;
    CQxDocTemplate* t = type && first >= 0 ? type->GetDocEntryAt(first, nDocType, e) : nullptr;
    switch (nID) {
    case vxres::ID_NEW:
        // A new document needs exactly one selected row, whose entry is enabled and not limited to
        // opening.
        return n == 1 && t && e.bEnabled && !e.bNoNew;
    case vxres::ID_OPEN:
    case ID_PROPERTIES:
    case ID_EDIT_COPY:
        // Judged by the first selected row alone, whatever the number of selected rows.
        return t && e.bEnabled;
    case vxres::ID_DELETE:
        // A multiple selection is let through even when it contains built-in entries; OnDelete
        // sorts them out row by row and keeps them selected.
        return n > 1 || (n == 1 && t && e.bUserTemplate);
    case ID_ADD_TEMPLATE:
        return n == 1 && t && t->m_bMultiTemplate;
    case ID_EXPORT_STRUCTURE:
        return n > 0;
    case ID_EDIT_CUT:
        return FALSE;
    default:
        return TRUE;
    }
}

UINT CQxTemplateList::GetClipboardFormat() { return kClipboardFormat; }

CString CQxTemplateList::GetDatabasePath() {
    CDaoDatabase* db = GetYearDatabase();
    return db ? db->GetName() : CString();
}

void CQxTemplateList::GetIcons(CUIntArray& icons) {
    CQxWinApp* app = GetTheApp();
    if (!app) return;
    // Must visit templates and entries in the same order as Refill, with one icon for each entry,
    // or pictures and rows would no longer correspond.
    for (int i = 0; i < app->GetDocTemplateCount(); ++i) {
        auto* t = dynamic_cast<CQxDocTemplate*>(app->GetDocTemplateAt(i));
        if (!t || t->m_nModule != m_nModule) continue;
        for (const CDocEntry& e : t->m_entries) icons.Add(static_cast<UINT>(e.nIconId));
    }
}

void CQxTemplateList::OnNew() {
    if (CFormDataType* type = GetDataType()) type->OnFileNew();
}

void CQxTemplateList::OnOpen() {
    if (CFormDataType* type = GetDataType()) type->OnFileOpen();
}

// ---- the box's commands ----

void CQxTemplateList::OnCloseBox() {
    // The command toggles the bar; chosen from the visible box it therefore closes it.
    if (CQxWinApp* app = GetTheApp()) app->ShowTemplateBar(!app->IsTemplateBarVisible());
}

void CQxTemplateList::OnRenameModule() {
    CQxWinApp* app = GetTheApp();
    if (auto* frame = app ? dynamic_cast<CQxMainFrm*>(app->m_pMainWnd) : nullptr) frame->GetTemplateBox().OnRenameModule();
}

void CQxTemplateList::OnProperties() {
    if (CFormDataType* type = GetDataType()) type->EditTemplateProperties();
}

void CQxTemplateList::OnAddTemplate() {
    CFormDataType* type = GetDataType();
    CDaoDatabase* db = GetYearDatabase();
    const int first = GetNextItem(-1, LVNI_SELECTED);
    CDocEntry selected;
    int nFlag = 0;
    CQxDocTemplate* t = type && db && first >= 0 ? type->GetDocEntryAt(first, nFlag, selected) : nullptr;
    if (!t || t->m_entries.GetSize() == 0) return;
    // The copy is made from the last entry of the selected row's document type, not from the
    // selected entry itself. If the last number is 4, the copy is proposed as 5.
    const int last = t->m_entries[t->m_entries.GetSize() - 1].nNumber;
    CFormTemplate tmpl;
    CQxPrintFormat format;
    if (!LoadWhole(db, nFlag, last, tmpl, format)) return;
    tmpl.nForm = last + 1;
    // A copy of a copy keeps its single prefix instead of gaining another.
    if (!HasCopyPrefix(tmpl.sFna)) tmpl.sFna = kCopyPrefix + tmpl.sFna;
    tmpl.nOpen = 1;
    // Another workstation may have taken the number since the box was filled: the copy takes the next free one.
    if (!StoreTemplate(tmpl, format, CFormTemplate::EKey::kNewNumber)) return;
    // The new row exists only after the refill. The number is read from tmpl again because storing
    // may have moved it past the proposed one.
    Refill();
    ShowSelected(type->IndexOfDocEntry(nFlag, tmpl.nForm), TRUE);
    COperationLog::WriteEntry(kLogCode, "增加文档模板：" + tmpl.sFna);
}

void CQxTemplateList::OnDelete() {
    if (AfxMessageBox("真的要删除文档模扳吗？", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CFormDataType* type = GetDataType();
    CDaoDatabase* db = GetYearDatabase();
    if (!type || !db) return;
    CArray<int, int> keep;
    int deleted = 0;
    // The entry lists stay unchanged until the Refill after the loop, so the row numbers keep
    // pointing at the right entries while templates are being deleted.
    for (int row = 0; row < GetItemCount(); ++row) {
        if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        CDocEntry e;
        int nFlag = 0;
        // The template as the box showed it: the store deletes it only while it is stored so.
        CString refusal;
        if (type->GetDocEntryAt(row, nFlag, e) && e.bUserTemplate &&
            CFormTemplate::DeleteListed(nFlag, e.nNumber, ShownStoredTitle(e), db, &refusal)) {
            COperationLog::WriteEntry(kLogCode, "删除文档模板：" + e.sTitle);
            ++deleted;
        } else {
            // The refusal text is empty for a built-in entry, which is kept without a message;
            // only a refused delete is reported.
            if (!refusal.IsEmpty()) ShowAfterTransaction(db, refusal, MB_OK | MB_ICONWARNING);
            // Holds the row's position after the refill. With rows 3, 4 and 6 selected and only 4
            // deleted, the kept ones are 3 - 0 = 3 and 6 - 1 = 5.
            keep.Add(row - deleted);
        }
    }
    Refill();
    for (INT_PTR i = 0; i < keep.GetSize(); ++i) ShowSelected(keep[i], TRUE);
}

// ---- storing ----

BOOL CQxTemplateList::TemplateFits(const CFormTemplate& tmpl) {
    // Measured on the stored form of the title, because a page-total mark takes one byte of the
    // 200 as well.
    if (tmpl.GetStoredTitle().GetLength() > kTitleBytes) return FALSE;
    for (const CFormFormula& f : tmpl.formulas)
        if (f.sFormula.GetLength() > kFormulaBytes) return FALSE;
    for (const CFormTopWord& w : tmpl.topWords)
        if (w.sWords.GetLength() > kTopWordBytes) return FALSE;
    for (const CFormHeadNote& h : tmpl.headNotes)
        if (h.sNote.GetLength() > kNoteBytes || h.sWords.GetLength() > kNoteWordsBytes) return FALSE;
    return TRUE;
}

BOOL CQxTemplateList::StoreTemplate(CFormTemplate& tmpl, const CQxPrintFormat& format, CFormTemplate::EKey expected,
                                    const CString& shownStoredTitle) {
    // Checked before the transaction starts, so a template that is too long changes nothing and
    // its message box holds no transaction open.
    if (!TemplateFits(tmpl)) {
        AfxMessageBox(FormatString("文档模板〔%s〕的内容超出存储长度，不能存入！", tmpl.sFna.GetString()),
                      MB_ICONERROR);
        return FALSE;
    }
    CDaoTransaction transaction(tmpl.pDatabase);
    CString refusal;
    // The claim decides whether the key may be written and, for a new number, can change
    // tmpl.nForm; the steps below must therefore use the template's number, not the caller's. A
    // refusal returns before Commit.
    if (!tmpl.ClaimKey(expected, shownStoredTitle, &refusal)) {
        ShowAfterTransaction(tmpl.pDatabase, refusal, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // The earlier contents under the key go first, so that a replacement with fewer formulas or
    // notes does not keep leftovers of the old one.
    CFormTemplate::DeleteEverywhere(tmpl.nFlag, tmpl.nForm, tmpl.pDatabase);
    tmpl.Store();
    format.Save(tmpl.pDatabase, tmpl.nFlag, FormatString("%d", tmpl.nForm));
    transaction.Commit();
    return TRUE;
}

CString CQxTemplateList::ShownStoredTitle(const CDocEntry& entry) {
    // Puts the tab back that SetStoredTitle took off in Refill, giving the title as it stood in
    // the table when the box was filled. ClaimKey and DeleteListed compare on this form.
    return entry.bPageTotal ? "\t" + entry.sTitle : entry.sTitle;
}

BOOL CQxTemplateList::IsYearDataFile(const CString& path, const CString& dataExtension) {
    if (path.IsEmpty() || !vx::FileExists(path.GetString())) return FALSE;
    // Takes the later of the two separator kinds. With neither present the result is -1, and
    // Mid(0) uses the whole text as the file name.
    int slash = path.ReverseFind('/');
    slash = std::max(slash, path.ReverseFind('\\'));
    return IsYearFileName(path.Mid(slash + 1), dataExtension);
}

// ---- paste ----

void CQxTemplateList::OnPaste() {
    CStringArray keys;
    if (ReadClipboard(keys, nullptr) <= 0 || keys.GetSize() == 0) return;
    CQxWinApp* app = GetTheApp();
    CFormDataType* type = GetDataType();
    CDaoDatabase* target = GetYearDatabase();
    if (!app || !type || !target) return;
    const CString source = m_strSourceDatabasePath;
    const BOOL same = source.CompareNoCase(target->GetName()) == 0;
    CDaoDatabase other;
    CDaoDatabase* pSource = target;
    if (!same) {
        // The source path comes with the clipboard data, so it must name an existing file with a
        // year file's name before it is opened.
        if (!IsYearDataFile(source, app->GetYearFileSession().GetDataExtension())) return;
        if (!OpenDatabase(&other, source)) return;
        pSource = &other;
    }
    // Each key is overwritten with the one its template was stored under, or emptied when it was
    // not pasted; the selection loop below skips the empty ones.
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        int nFlag = 0, nForm = 0;
        if (!ParseKey(keys[i], nFlag, nForm)) {
            keys[i].Empty();
            continue;
        }
        int number = -1;
        // Caught for each template separately, so a database error in one does not stop the rest
        // from being pasted.
        try {
            number = PasteTemplate(pSource, nFlag, nForm);
        } catch (const CDaoException& e) {
            AfxMessageBox(e.GetDescription(), MB_ICONERROR);
        }
        keys[i] = number >= 0 ? FormatString("%d %d", nFlag, number) : CString();
    }
    if (other.IsOpen()) other.Close();
    // Selecting waits until all templates are pasted, because each successful paste refills the
    // list and drops the rows selected before.
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        int nFlag = 0, nForm = 0;
        if (ParseKey(keys[i], nFlag, nForm))
            ShowSelected(type->IndexOfDocEntry(nFlag, nForm), FALSE);
    }
}

int CQxTemplateList::PasteTemplate(CDaoDatabase* pSource, int nFlag, int nForm) {
    CFormDataType* type = GetDataType();
    CDaoDatabase* target = GetYearDatabase();
    if (!type || !target) return -1;
    CFormTemplate tmpl;
    CQxPrintFormat format;
    if (!LoadWhole(pSource, nFlag, nForm, tmpl, format)) {
        AfxMessageBox(FormatString("源文档模板(%d-%d)尚未存在盘，无法粘帖！", nFlag, nForm), MB_ICONERROR);
        return -1;
    }
    const BOOL same = pSource->GetName().CompareNoCase(target->GetName()) == 0;
    CDocEntry existing;
    int number = nForm;
    // What the box showed under the key decides what the store may replace there.
    CFormTemplate::EKey expected = same ? CFormTemplate::EKey::kNewNumber : CFormTemplate::EKey::kFree;
    // A paste from another year file keeps the template's number and asks before replacing. A
    // paste within the same file goes to the other branch and makes a copy under a new number.
    if (!same && type->FindDocEntry(existing, nFlag, nForm)) {
        if (AfxMessageBox(FormatString("〔%s〕已存在，覆盖吗？", existing.sTitle.GetString()),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return -1;
        expected = existing.bUserTemplate ? CFormTemplate::EKey::kShown : CFormTemplate::EKey::kAny;
    } else {
        CDocEntry first;
        // Entry 0 stands in for the document type here: it is looked up to learn whether this
        // module has the type and whether that type takes copies.
        CQxDocTemplate* t = type->FindDocEntry(first, nFlag, 0);
        if (!t) {
            AfxMessageBox(FormatString("系统不能接受该种文档模扳：%d-%d！", nFlag, nForm), MB_ICONERROR);
            return -1;
        }
        if (!t->m_bMultiTemplate) {
            AfxMessageBox(FormatString("系统不能产生该种文档模扳(%d-%d)的复件！", nFlag, nForm), MB_ICONERROR);
            return -1;
        }
        if (same) {
            if (t->m_entries.GetSize() == 0) {
                AfxMessageBox("文档模扳异常！", MB_ICONERROR);
                return -1;
            }
            // Pasting "309 4" back into its own file, where the last entry of 309 is 6, proposes
            // number 7.
            number = t->m_entries[t->m_entries.GetSize() - 1].nNumber + 1;
        }
    }
    // Redirects the loaded template from the source to the target database; the parts already read
    // stay in memory and are written there by StoreTemplate.
    tmpl.SetKeys(target, nFlag, number);
    if (same && !HasCopyPrefix(tmpl.sFna)) tmpl.sFna = kCopyPrefix + tmpl.sFna;
    // Refill reads only rows with a nonzero nOpen, so the pasted template would otherwise not be
    // taken from the table.
    tmpl.nOpen = 1;
    if (!StoreTemplate(tmpl, format, expected, ShownStoredTitle(existing))) return -1;
    Refill();
    COperationLog::WriteEntry(kLogCode, "从" + m_strSourceDatabasePath + "粘贴文档模板：" + tmpl.sFna);
    // Returns the template's own number and not the local one, since the claim may have moved a
    // new copy to a later free number.
    return tmpl.nForm;
}

// ---- structure files ----

CString CQxTemplateList::StructureExtension() {
    CQxWinApp* app = GetTheApp();
    return (app ? app->GetYearFileSession().GetDataExtension() : CString()) + "templ";
}

CString CQxTemplateList::GetTempDatabasePath() const {
    if (m_strTempFolder.IsEmpty()) return CString();
    CQxWinApp* app = GetTheApp();
    const CString ext = (app ? app->GetYearFileSession().GetDataExtension() : CString()) + "tmp";
    return m_strTempFolder + "/FormTemplMDB." + ext;
}

CString CQxTemplateList::RememberedPath(LONG csN) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetParamDatabase()->IsOpen()) return CString();
    CSysCsTabRecord record(app->GetParamDatabase());
    CSysCsTabRecord row;
    try {
        // A missing row and a database error both give an empty path, and the dialogs then propose
        // their default location.
        if (!record.Select(kPathGroup, csN, row)) return CString();
    } catch (const CDaoException&) {
        return CString();
    }
    CString value = row.CsVal;
    value.Trim();
    return value;
}

void CQxTemplateList::RememberPath(LONG csN, const CString& path) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetParamDatabase()->IsOpen()) return;
    CDaoDatabase* db = app->GetParamDatabase();
    CSysCsTabRecord record(db);
    CSysCsTabRecord row;
    row.Set(kPathGroup, csN, "文档结构文件", path);
    // The old row is deleted and the new one inserted in one transaction, so a failed insert does
    // not lose the path remembered earlier.
    CDaoTransaction transaction(db);
    record.Delete(kPathGroup, csN);
    record.Insert(row);
    transaction.Commit();
}

BOOL CQxTemplateList::CreateTempDatabase(CDaoDatabase& temp) {
    if (m_strTempFolder.IsEmpty()) m_strTempFolder = vx::MakePrivateTempFolder("vexlor-templ");
    const CString path = GetTempDatabasePath();
    CQxWinApp* app = GetTheApp();
    BOOL made = !path.IsEmpty() && app && CreateDatabase(&temp, path);
    if (made) {
        try {
            // The temporary database gets the year file's tables, so templates can be loaded and
            // stored there with the same code as in a year file. It is then closed and reopened
            // through OpenDatabase.
            app->CreateYearTables(&temp);
            temp.Close();
            made = OpenDatabase(&temp, path);
        } catch (const CDaoException&) {
            made = FALSE;
        }
    }
    // A failed attempt closes the database but leaves the folder; the calling command removes it
    // through DeleteTempDatabase.
    if (!made) {
        if (temp.IsOpen()) temp.Close();
        AfxMessageBox(FormatString("建立临时数据库“%s”失败！", path.GetString()), MB_ICONERROR);
    }
    return made;
}

void CQxTemplateList::DeleteTempDatabase() {
    const CString path = GetTempDatabasePath();
    if (path.IsEmpty() || !DeleteFile(path))
        AfxMessageBox(FormatString("删除临时数据库“%s”失败！", path.GetString()), MB_ICONERROR);
    // The file has to go first because a directory must be empty to be removed. The name is
    // cleared afterwards in either case, so the destructor does not repeat the attempt.
    if (!m_strTempFolder.IsEmpty()) RemoveDirectory(m_strTempFolder);
    m_strTempFolder.Empty();
}

BOOL CQxTemplateList::ExportTemplates(CDaoDatabase* pSource, CDaoDatabase* pTemp) {
    int exported = 0;
    for (int row = 0; row < GetItemCount() && row < m_rowDocTypes.GetSize(); ++row) {
        if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        CFormTemplate tmpl;
        CQxPrintFormat format;
        // An entry without a stored list row has nothing to export and is skipped; the export
        // fails only when no selected row could be stored.
        if (!LoadWhole(pSource, m_rowDocTypes[row], m_rowEntries[row], tmpl, format)) continue;
        // Type and number stay the same and only the database changes, so the structure file
        // carries the original keys for the import to match.
        tmpl.SetKeys(pTemp, tmpl.nFlag, tmpl.nForm);
        if (!StoreTemplate(tmpl, format)) continue;
        ++exported;
    }
    if (exported == 0) {
        AfxMessageBox("没有卸出文档结构！", MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CQxTemplateList::ImportTemplates(CDaoDatabase* pTemp, CDaoDatabase* pTarget) {
    std::vector<std::pair<int, int>> keys;
    {
        QX_Dbset rs(2, 0, 0, pTemp);
        rs.m_LongName[0] = "nFlag";
        rs.m_LongName[1] = "nForm";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT nFlag,nForm FROM QxFormList Order by nFlag,nForm");
        // The keys are collected and the recordset is left before any template is loaded, so no
        // cursor stays open on the temporary database during the message boxes and stores.
        for (; !rs.IsEOF(); rs.MoveNext()) keys.emplace_back(rs.m_Long[0], rs.m_Long[1]);
    }
    if (keys.empty()) {
        AfxMessageBox("没有可载入的文档结构！", MB_ICONERROR);
        return FALSE;
    }
    CFormDataType* type = GetDataType();
    for (const auto& [nFlag, nForm] : keys) {
        CFormTemplate tmpl;
        CQxPrintFormat format;
        if (!LoadWhole(pTemp, nFlag, nForm, tmpl, format)) continue;
        int number = nForm;
        CDocEntry existing;
        CQxDocTemplate* t = type ? type->FindDocEntry(existing, nFlag, nForm) : nullptr;
        // What the box showed under the key decides what the store may replace there.
        CFormTemplate::EKey expected = CFormTemplate::EKey::kFree;
        // Yes replaces the entry, No stores a copy under a new number, and Cancel skips this
        // template only. A key the module does not know is stored under its own number without a
        // question.
        if (t) {
            const int answer = AfxMessageBox(
                FormatString("%s\n\n　　已存在，覆盖吗？", existing.sTitle.GetString()), MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL) continue;
            if (answer == IDYES) {
                // A replaced user template stays listed from the table, while a built-in entry
                // gets 0 so that Refill keeps the built-in title.
                tmpl.nOpen = existing.bUserTemplate ? 1 : 0;
                expected = existing.bUserTemplate ? CFormTemplate::EKey::kShown : CFormTemplate::EKey::kAny;
            } else {
                if (!t->m_bMultiTemplate) {
                    AfxMessageBox(FormatString("%s\n\n　　系统不能产生该种文档模扳的复件！", existing.sTitle.GetString()),
                                  MB_ICONINFORMATION);
                    continue;
                }
                if (t->m_entries.GetSize() == 0) {
                    AfxMessageBox(FormatString("%s\n\n　　文档模扳异常！", existing.sTitle.GetString()),
                                  MB_ICONINFORMATION);
                    continue;
                }
                CDocEntry copy = t->m_entries[t->m_entries.GetSize() - 1];
                copy.nNumber += 1;
                number = copy.nNumber;
                // The entry is added at once so that the next copy of this type counts on from it:
                // with 6 as the last number, two answers of No propose 7 and then 8.
                t->m_entries.Add(copy);
                tmpl.nOpen = 1;
                expected = CFormTemplate::EKey::kNewNumber;
            }
        }
        tmpl.SetKeys(pTarget, nFlag, number);
        // A refused store is reported by StoreTemplate itself, and the loop goes on with the next
        // template.
        StoreTemplate(tmpl, format, expected, ShownStoredTitle(existing));
    }
    Refill();
    return TRUE;
}

void CQxTemplateList::OnExportStructure() {
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* source = GetYearDatabase();
    if (!app || !source) return;
    const CString ext = StructureExtension();
    CString folder = "A:";
    char separator = '\\';
    const CString last = RememberedPath(kExportPath);
    if (!last.IsEmpty()) {
        // Only the folder of the last export is reused, together with its kind of separator; the
        // file name is built anew from the entity name. A last path of "D:\bak\x" gives the folder
        // "D:\bak".
        const int at = std::max(last.ReverseFind('/'), last.ReverseFind('\\'));
        if (at >= 0) {
            separator = last[at];
            folder = last.Left(at);
        }
    }
    const CString name = FormatString("%s%c%s文档结构.%s", folder.GetString(), separator,
                                      app->GetYearFileSession().GetEntityName().GetString(), ext.GetString());
    const CString filter = FormatString("文档结构文件(*.%s)|*.%s||", ext.GetString(), ext.GetString());
    CFileDialog dlg(FALSE, ext, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    {
        CQxWaitDlg wait;
        CDaoDatabase temp;
        try {
            // The selected templates are first gathered in the temporary database, and the backup
            // set then writes that database to the chosen file. The year file itself is only read.
            if (CreateTempDatabase(temp) && ExportTemplates(source, &temp)) {
                IAdminServices* services = app->GetAdminServices();
                std::unique_ptr<IBackupSet> set = services ? services->CreateBackupSet(&temp) : nullptr;
                if (set && set->Backup(path)) {
                    // The wait window is hidden before a message box opens, so that it does not
                    // stay up while the operator answers.
                    wait.Hide();
                    AfxMessageBox(FormatString("已成功地将文档结构卸出到文件：%s！", path.GetString()),
                                  MB_ICONINFORMATION);
                }
            }
        } catch (const CDaoException& e) {
            wait.Hide();
            AfxMessageBox(e.GetDescription(), MB_ICONERROR);
        }
        // The database must be closed before its file can be deleted, also after an exception.
        if (temp.IsOpen()) temp.Close();
        DeleteTempDatabase();
    }
    // Reached whether or not the export succeeded; only cancelling the dialog keeps the earlier
    // path.
    RememberPath(kExportPath, path);
}

void CQxTemplateList::OnImportStructure() {
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* target = GetYearDatabase();
    if (!app || !target) return;
    const CString ext = StructureExtension();
    CString name = RememberedPath(kImportPath);
    if (name.IsEmpty())
        name = FormatString("A:\\%s文档结构.%s", app->GetYearFileSession().GetEntityName().GetString(), ext.GetString());
    const CString filter = FormatString("文档结构文件(*.%s)|*.%s||", ext.GetString(), ext.GetString());
    CFileDialog dlg(TRUE, ext, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    {
        CQxWaitDlg wait;
        CDaoDatabase temp;
        try {
            if (CreateTempDatabase(temp)) {
                IAdminServices* services = app->GetAdminServices();
                std::unique_ptr<IBackupSet> set = services ? services->CreateBackupSet(&temp) : nullptr;
                // The chosen file is restored into the temporary database and not into the year
                // file; ImportTemplates then carries the templates over one by one, asking where a
                // key is already taken.
                if (set && set->Restore(path, 2) && ImportTemplates(&temp, target)) {
                    wait.Hide();
                    AfxMessageBox(FormatString("已成功地从文件：%s中载入文档结构！", path.GetString()),
                                  MB_ICONINFORMATION);
                }
            }
        } catch (const CDaoException& e) {
            wait.Hide();
            AfxMessageBox(e.GetDescription(), MB_ICONERROR);
        }
        // Runs on success, refusal and database error alike: the temporary copy is closed and
        // removed before the chosen path is remembered.
        if (temp.IsOpen()) temp.Close();
        DeleteTempDatabase();
    }
    RememberPath(kImportPath, path);
}
