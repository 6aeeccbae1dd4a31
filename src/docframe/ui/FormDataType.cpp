#include "docframe/ui/FormDataType.h"

#include "app/QxWinApp.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Menu.h"
#include "platform/win/Wnd.h"

CFormDataType::CFormDataType() = default;
CFormDataType::~CFormDataType() = default;

BOOL CFormDataType::CreatePane(CWnd* pParent) {
    m_pPane = nullptr;
    m_pTemplateList = std::make_unique<CQxTemplateList>();
    if (!m_pTemplateList->Create(pParent, m_nModule)) {
        m_pTemplateList.reset();
        return FALSE;
    }
    m_pPane = m_pTemplateList.get();
    return TRUE;
}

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
