/*
 * Shows the working template's columns as a grid with check boxes. The sheet's constructor sets
 * m_pDoc and m_pTemplate before the page has a window, and OnInitDialog passes them to the list,
 * which then gets its styles, its columns and last its rows.
 */
#include "docframe/ui/sheet/QxPublicPage2.h"

#include "platform/win/DataExchange.h"
#include "platform/win/ExtendedStyles.h"
#include "res/DocPropertiesResources.h"

IMPLEMENT_DYNCREATE(CQxPublicPage2, CPropertyPage)

CQxPublicPage2::CQxPublicPage2()
    : CPropertyPage((vxres::InstallDocPropertiesResources(), vxres::IDD_SHEET_COLUMNS)) {}

void CQxPublicPage2::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_COLUMN_LIST, m_list);
}

BOOL CQxPublicPage2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list.m_pTemplate = m_pTemplate;
    m_list.m_pDoc = m_pDoc;
    m_list.InitList();
    // Clearing LVS_TYPEMASK first drops whatever view the dialog resource gave the list; column
    // headers appear only in report view.
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    m_list.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const struct {
        UINT width;
        const char* caption;
    } columns[] = {{50, "栏序"},       {100, "栏名称"},     {100, "栏公式"},     {50, "栏类型"},
                   {50, "值类型"},     {60, "对齐方式"},    {60, "显示宽度"},    {60, "编辑宽度"},
                   {75, "至少小数位"}, {75, "至多小数位"}, {75, "放缩因子"},    {70, "合计栏"}};
    CUIntArray widths;
    CStringArray captions;
    // Both arrays grow together, so index i is the same column in each.
    for (const auto& c : columns) {
        widths.Add(c.width);
        captions.Add(c.caption);
    }
    m_list.InsertColumns(widths, captions);
    m_list.FillRows();
    return TRUE;
}
