/*
 * Shows the working template's head and tail fields in a grid. Once the base OnInitDialog has
 * bound m_list, the list receives the document and template the sheet put into the page, then its
 * columns, then its rows.
 */
#include "docframe/ui/sheet/QxPublicPage4.h"

#include "platform/win/DataExchange.h"
#include "res/DocPropertiesResources.h"

IMPLEMENT_DYNCREATE(CQxPublicPage4, CPropertyPage)

CQxPublicPage4::CQxPublicPage4()
    : CPropertyPage((vxres::InstallDocPropertiesResources(), vxres::IDD_SHEET_FIELDS)) {}

void CQxPublicPage4::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_FIELD_LIST, m_list);
}

BOOL CQxPublicPage4::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list.m_pDoc = m_pDoc;
    m_list.m_pTemplate = m_pTemplate;
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const struct {
        UINT width;
        const char* caption;
    } columns[] = {{100, "字域提示"}, {75, "显示内容"}, {50, "头或尾"}, {40, "行次"},
                   {50, "栏位置"},   {75, "编辑框长度"}, {50, "套打吗"}};
    CUIntArray widths;
    CStringArray captions;
    // One table feeds both arrays, which keeps a width and its caption at the same index.
    for (const auto& c : columns) {
        widths.Add(c.width);
        captions.Add(c.caption);
    }
    m_list.InsertColumns(widths, captions);
    m_list.FillRows();
    return TRUE;
}
