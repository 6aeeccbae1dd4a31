/*
 * Connects one module's document templates with the list pane the user picks from.
 * ForEachDocTemplate walks the application's templates of a module, and the lookups number their
 * entries through in that order, so a selected row of the pane leads to an entry and its template,
 * which then opens the document. The operation log is a template of module 0, shared by all
 * modules. The pane's view style is kept in the parameter database, and loading or saving it does
 * nothing while that database is closed.
 */
#include "docframe/ui/FormDataType.h"

#include <cstdio>
#include <vector>

#include "app/QxWinApp.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/log/QxLogDoc.h"
#include "docframe/ui/log/QxLogView.h"
#include "res/LogViewResources.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/Wnd.h"

CFormDataType::CFormDataType() = default;
CFormDataType::~CFormDataType() = default;

void CFormDataType::Initialize() {
    Register();
    RegisterLogTemplate();
}

int CFormDataType::IsTemplateCommandEnabled(UINT) { return 1; }

// Visits the module's templates in the application's order until f returns false. Templates of
// another class or module are skipped, and without an application f is not called at all.
template <class F>
void CFormDataType::ForEachDocTemplate(int nModule, F f) const {
    CQxWinApp* app = GetTheApp();
    if (!app) return;
    for (int i = 0; i < app->GetDocTemplateCount(); ++i) {
        auto* t = dynamic_cast<CQxDocTemplate*>(app->GetDocTemplateAt(i));
        if (t && t->m_nModule == nModule && !f(t)) return;
    }
}

CQxDocTemplate* CFormDataType::FindDocTemplate(int nDocType) const {
    CQxDocTemplate* found = nullptr;
    ForEachDocTemplate(m_nModule, [&](CQxDocTemplate* t) {
        if (t->m_nDocType == nDocType) found = t;
        return !found;
    });
    return found;
}

// Several templates may share a document type, so the search goes on until one holds the entry
// number. `entry` receives a copy and stays untouched when nothing matches.
CQxDocTemplate* CFormDataType::FindDocEntry(CDocEntry& entry, int nDocType, int nEntry) const {
    CQxDocTemplate* found = nullptr;
    ForEachDocTemplate(m_nModule, [&](CQxDocTemplate* t) {
        if (t->m_nDocType != nDocType) return true;
        for (const CDocEntry& e : t->m_entries)
            if (e.nNumber == nEntry) {
                entry = e;
                found = t;
                return false;
            }
        return true;
    });
    return found;
}

// Turns a position counted through all entries of the module into a template and entry. With
// templates of 3 and 2 entries, n = 4 passes the first (index becomes 3) and takes entry 1 of the
// second. A negative or too large n gives nullptr.
CQxDocTemplate* CFormDataType::GetDocEntryAt(int n, int& nDocType, CDocEntry& entry) const {
    CQxDocTemplate* found = nullptr;
    int index = 0;
    ForEachDocTemplate(m_nModule, [&](CQxDocTemplate* t) {
        const int count = static_cast<int>(t->m_entries.GetSize());
        if (n >= index && n < index + count) {
            nDocType = t->m_nDocType;
            entry = t->m_entries[n - index];
            found = t;
            return false;
        }
        index += count;
        return true;
    });
    return found;
}

// The reverse of GetDocEntryAt: entries of other document types are counted too, so the result is
// a position in the whole module, or -1.
int CFormDataType::IndexOfDocEntry(int nDocType, int nEntry) const {
    int result = -1;
    int index = 0;
    ForEachDocTemplate(m_nModule, [&](CQxDocTemplate* t) {
        for (const CDocEntry& e : t->m_entries) {
            if (t->m_nDocType == nDocType && e.nNumber == nEntry) {
                result = index;
                return false;
            }
            ++index;
        }
        return true;
    });
    return result;
}

CQxDoc* CFormDataType::OpenDocument(int nDocType, int nEntry, const CStringArrayEx& params) {
    CDocEntry entry;
    CQxDocTemplate* t = FindDocEntry(entry, nDocType, nEntry);
    if (!t || !entry.bEnabled) return nullptr;
    return t->OpenTableDocumentWith(entry, params, TRUE);
}

// Does nothing once a template of module 0 exists, so each module may call it through Initialize.
void CFormDataType::RegisterLogTemplate() {
    CQxWinApp* app = GetTheApp();
    if (!app) return;
    bool registered = false;
    ForEachDocTemplate(0, [&](CQxDocTemplate*) {
        registered = true;
        return false;
    });
    if (registered) return;
    vxres::InstallDocFrameResources();
    vxres::InstallLogViewResources();
    auto log = std::make_unique<CQxDocTemplate>(vxres::IDR_LOG, RUNTIME_CLASS(CQxLogDoc),
                                                RUNTIME_CLASS(CFormChildFrm), RUNTIME_CLASS(CQxLogView), kLogDocType, 1);
    // This 0 is what the check above and OpenLogView search for. It is set before AddDocTemplate
    // because the move leaves log empty.
    log->m_nModule = 0;
    log->AddDocEntry(0, "操作日志", "操作日志查询", 1, "0001", vxres::IDI_OPERATION_LOG, 0);
    app->AddDocTemplate(std::move(log));
}

// An empty entry list or a failed opening ends the walk, and other document types are passed over.
// app needs no check inside the callback, which does not run without an application. The result is
// 1 in every case.
int CFormDataType::OpenLogView() {
    CQxWinApp* app = GetTheApp();
    ForEachDocTemplate(0, [&](CQxDocTemplate* t) {
        if (t->m_entries.GetSize() == 0) return false;
        if (t->m_nDocType != kLogDocType) return true;
        if (!t->OpenTableDocument(t->m_entries[0], 1, TRUE, 0)) return false;
        app->ShowTemplateBar(FALSE);
        return true;
    });
    return 1;
}

// m_pPane only points at the list that m_pTemplateList owns. It is cleared first, so a failed
// InitList leaves both null, and it is set before LoadPaneStyle, which returns at once without it.
BOOL CFormDataType::CreatePane(CWnd* pParent) {
    m_pPane = nullptr;
    m_pTemplateList = std::make_unique<CQxTemplateList>();
    if (!m_pTemplateList->InitList(pParent, m_nModule)) {
        m_pTemplateList.reset();
        return FALSE;
    }
    m_pPane = m_pTemplateList.get();
    LoadPaneStyle();
    // Without a year file (the panes are made at start, before the log-in)
    // the rows wait for the refresh that follows the opening of one: filling
    // them here only delayed the log-in dialog.
    if (CQxTemplateList::GetYearDatabase()) m_pTemplateList->Refill();
    return TRUE;
}

void CFormDataType::RefreshPane() {
    if (m_pTemplateList && m_pTemplateList->GetSafeHwnd()) m_pTemplateList->Refill();
}

void CFormDataType::LoadPaneStyle() {
    CQxWinApp* app = GetTheApp();
    if (!m_pPane || !app || !app->GetParamDatabase()->IsOpen()) return;
    CSysCsTabRecord record(app->GetParamDatabase());
    CSysCsTabRecord row;
    if (!record.Select(kPaneStyleGroup, m_nModule, row)) return;
    int style = 0;
    if (std::sscanf(row.CsVal.GetString(), "%d", &style) != 1) return;
    // The two lowest bits are the list view type (icon, report, small icon, list), so a stored 5
    // becomes 1, report. The mask keeps a stored value from switching other style bits.
    m_pPane->ModifyStyle(LVS_TYPEMASK, static_cast<DWORD>(style) & 3);
}

// Mode 0 creates and mode 1 opens; only mode 0 is stopped by an entry's bNoNew.
void CFormDataType::OnFileNew() { OpenSelectedTemplate(0, 0); }
void CFormDataType::OnFileOpen() { OpenSelectedTemplate(1, 0); }
void CFormDataType::EditTemplateProperties() { OpenSelectedTemplate(1, 1); }

// Returns 1 after opening and 0 on failure or refusal. When the selection is not exactly one row,
// nothing opens and the number of selected rows comes back, such as 3.
int CFormDataType::OpenSelectedTemplate(int openMode, int bTemplateRequest) {
    if (!m_pTemplateList || !m_pPane) return 0;
    const int selected = static_cast<int>(m_pTemplateList->GetSelectedCount());
    if (selected != 1) return selected;
    CDocEntry entry;
    int nDocType = 0;
    // The row number serves as the position among the module's entries, so the list has to show
    // them in the order of ForEachDocTemplate.
    CQxDocTemplate* t = GetDocEntryAt(m_pTemplateList->GetNextItem(-1, LVNI_SELECTED), nDocType, entry);
    if (!t || !entry.bEnabled) return 0;
    if (openMode == 0 && entry.bNoNew) {
        SayNotCreatable(entry, this);
        return 0;
    }
    if (!t->OpenTableDocument(entry, openMode, TRUE, bTemplateRequest)) return 0;
    if (CQxWinApp* app = GetTheApp()) {
        app->ShowTemplateBar(FALSE);
        app->m_strBoundTypes.Empty();
    }
    return 1;
}

std::vector<CString> CFormDataType::CreatableEntryTitles() const {
    std::vector<CString> titles;
    ForEachDocTemplate(m_nModule, [&](CQxDocTemplate* t) {
        for (const CDocEntry& e : t->m_entries)
            if (!e.bNoNew && CQxDocTemplate::MayOpenEntry(e)) titles.push_back(e.sTitle);
        return true;
    });
    return titles;
}

// Tells the user what can be created instead: the entries of this tab if there are any, otherwise
// the tabs that have some. A null pModule gives no titles, so the search then covers every tab.
void CFormDataType::SayNotCreatable(const CDocEntry& entry, const CFormDataType* pModule) {
    CString message = "“" + entry.sTitle + "”只能打开，不能新建。";
    const std::vector<CString> titles = pModule ? pModule->CreatableEntryTitles() : std::vector<CString>();
    if (!titles.empty()) {
        const CString tab = "“" + pModule->m_strTabLabel + "”";
        message += "\n可以新建的是" + tab + "标签中的：\n";
        for (const CString& title : titles) message += "    " + title + "\n";
        message += "在“文档模板目录”的" + tab + "标签中选中其中一项，再选“文件→新建”。";
    } else {
        if (pModule) message += "\n“" + pModule->m_strTabLabel + "”标签中没有您可以新建的文档";
        CString others;
        if (CQxWinApp* app = GetTheApp())
            for (int i = 0; i < app->GetDataTypeCount(); ++i) {
                auto* other = dynamic_cast<CFormDataType*>(app->GetDataTypeAt(i));
                if (other && other != pModule && !other->CreatableEntryTitles().empty())
                    others += (others.IsEmpty() ? "“" : "、“") + other->m_strTabLabel + "”";
            }
        // With a module, the semicolon continues the sentence begun above about its tab; without
        // one the hint starts on a new line. If no other tab helps, only the full stop is added.
        if (!others.IsEmpty()) message += (pModule ? "；" : "\n") + CString("可以在") + others + "标签中新建。";
        else if (pModule) message += "。";
    }
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
}

// Replaces the row LoadPaneStyle reads, under the same group and module. The transaction keeps the
// old row if the insert fails.
void CFormDataType::SavePaneStyle() {
    CQxWinApp* app = GetTheApp();
    if (!m_pPane || !app || !app->GetParamDatabase()->IsOpen()) return;
    CDaoDatabase* db = app->GetParamDatabase();
    CSysCsTabRecord record(db);
    CSysCsTabRecord row;
    row.Set(kPaneStyleGroup, m_nModule, CString(), FormatString("%d", static_cast<int>(m_pPane->GetStyle() & 3)));
    CDaoTransaction transaction(db);
    record.Delete(kPaneStyleGroup, m_nModule);
    record.Insert(row);
    transaction.Commit();
}

// Gives nullptr when the menu resource or its first submenu is missing; otherwise the caller owns
// the new popup. Items are read by position because separators have no command number to find them
// by.
std::unique_ptr<CMenu> CFormDataType::GetSettingsMenu() {
    CMenu loaded;
    if (!loaded.LoadMenu(m_nMenuId)) return nullptr;
    CMenu* popup = loaded.GetSubMenu(0);
    if (!popup) return nullptr;
    auto menu = std::make_unique<CMenu>();
    menu->CreatePopupMenu();
    UINT count = popup->GetMenuItemCount();
    for (UINT pos = 0; pos < count; ++pos) {
        UINT state = popup->GetMenuState(pos, MF_BYPOSITION);
        CString text;
        popup->GetMenuString(pos, text, MF_BYPOSITION);
        if (state & MF_POPUP) {
            menu->AppendMenu(state, reinterpret_cast<UINT_PTR>(popup->GetSubMenu(static_cast<int>(pos))), text);
        } else if (state & MF_SEPARATOR) {
            menu->AppendMenu(MF_SEPARATOR);
        } else {
            menu->AppendMenu(state, popup->GetMenuItemID(static_cast<int>(pos)), text);
        }
    }
    return menu;
}

IMPLEMENT_DYNCREATE(CFormDataType, CQxDataType)
