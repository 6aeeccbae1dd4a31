/*
 * Gives a module descriptor its base behaviour: a tab label kept per user in the registry, the
 * hand-over of document templates to the application, and neutral answers for modules that
 * override nothing. Initialize calls the virtual Register, so an override can set number and
 * default label before it calls the base version. Reading and saving the label both build the
 * value name from m_nModule, so they meet only while that number stays the same.
 */
#include "app/QxDataType.h"

#include "app/QxWinApp.h"
#include "core/util/RegKey.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Menu.h"

CQxDataType::CQxDataType() = default;
CQxDataType::~CQxDataType() = default;

void CQxDataType::Initialize() { Register(); }

CString CQxDataType::TabLabelKey() {
    CQxWinApp* app = GetTheApp();
    CString key;
    key.Format("Software\\DaVediv\\%s\\%s", app ? app->m_strInternalName.GetString() : "",
               app ? app->m_strEditionLabel.GetString() : "");
    return key;
}

void CQxDataType::Register() {
    // Module 2 reads "tablabel_2"; a call before the number is set would look for "tablabel_-1".
    CString name;
    name.Format("tablabel_%d", m_nModule);
    CRegistryKey key;
    // The value is read into a local, so a failed read leaves the default label of the module in
    // place.
    CString label;
    if (key.ReadValue(HKEY_CURRENT_USER, TabLabelKey(), name, label)) m_strTabLabel = label;
}

void CQxDataType::SaveTabLabel() {
    CString name;
    name.Format("tablabel_%d", m_nModule);
    CRegistryKey key;
    key.WriteValue(HKEY_CURRENT_USER, TabLabelKey(), name, m_strTabLabel);
}

// Without an application object the descriptor is not listed, and the template is destroyed with
// the parameter on return.
void CQxDataType::RegisterDocTemplate(std::unique_ptr<CDocTemplate> pTemplate) {
    if (CQxWinApp* app = GetTheApp()) app->AddDataType(this, std::move(pTemplate));
}

// Both lists grow in the same step, so equal indexes match afterwards only if the lists were
// equally long on entry.
void CQxDataType::AppendNumberedNames(const NumberedName* items, std::size_t count, CLongArray& numbers,
                                      CStringArray& names) {
    for (std::size_t i = 0; i < count; ++i) {
        numbers.Add(items[i].number);
        names.Add(items[i].name);
    }
}

// TRUE here comes without a window: m_pPane stays null, so callers must test the pointer before
// using a pane.
BOOL CQxDataType::CreatePane(CWnd*) { return TRUE; }
void CQxDataType::RefreshPane() {}
void CQxDataType::LoadPaneStyle() {}
void CQxDataType::SavePaneStyle() {}
void CQxDataType::UpgradeDatabase(CDaoDatabase*) {}
void CQxDataType::InitNewDatabase(CDaoDatabase*, int) {}
void CQxDataType::GetRightItems(CStringArray&, CStringArray&) {}
void CQxDataType::GetSharedRightItems(CStringArray&, CStringArray&) {}
void CQxDataType::GetCodeReferences(const CString&, CStringArray&, CStringArray&, CStringArray&) {}
void CQxDataType::GetDefaultPrintFormat(int, const CString&, CQxPrintFormat&) {}
void CQxDataType::CopyExtraTables(CDaoDatabase*, CDaoDatabase*) {}
void CQxDataType::GetTableGroups(CLongArray&, CStringArray&, CStringArray&) {}
void CQxDataType::CopyTableGroup(int, int, CDaoDatabase*, CDaoDatabase*, CCopyStatusSink*) {}
// Consent is the default, so a module without an opinion does not block the change.
BOOL CQxDataType::CheckPeriodChange(int, const CString&, const CString&) { return TRUE; }
void CQxDataType::ApplyPeriodChange(int, const CString&, const CString&) {}
// 0 disclaims the function and leaves result and type untouched.
int CQxDataType::CallFunction(CCaculate*, const CString&, const CString&, CString&, int&) { return 0; }
void CQxDataType::GetSpecialPrintItems(int, int, CLongArray&, CStringArray&, CDaoDatabase*) {}
CString CQxDataType::GetExportFormat() { return CString(); }
void CQxDataType::ExportData() {}
void CQxDataType::GetDefaultVariables(CFormulaVarTable&) {}
std::unique_ptr<CMenu> CQxDataType::GetSettingsMenu() { return nullptr; }
int CQxDataType::OpenLogView() { return 0; }
void CQxDataType::OnFileNew() {}
void CQxDataType::OnFileOpen() {}
void CQxDataType::GetSystemLogOperations(CLongArray&, CStringArray&) {}
void CQxDataType::GetLogOperations(CLongArray&, CStringArray&) {}
void CQxDataType::Notify(int, const CString&) {}

IMPLEMENT_DYNCREATE(CQxDataType, CObject)
