/*
 * Shows the working template's column-header blocks in a three-column list. The base OnInitDialog
 * binds m_list to its control through DoDataExchange, so the pointers, style, columns and rows are
 * set up only after that call.
 */
#include "docframe/ui/sheet/QxPublicPage3.h"

#include "platform/win/DataExchange.h"
#include "res/DocPropertiesResources.h"

IMPLEMENT_DYNCREATE(CQxPublicPage3, CPropertyPage)

CQxPublicPage3::CQxPublicPage3()
    : CPropertyPage((vxres::InstallDocPropertiesResources(), vxres::IDD_SHEET_BLOCKS)) {}

void CQxPublicPage3::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_BLOCK_LIST, m_list);
}

BOOL CQxPublicPage3::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list.m_pDoc = m_pDoc;
    m_list.m_pTemplate = m_pTemplate;
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    // Each width pairs by position with the caption added right after it.
    widths.Add(250);
    captions.Add("栏名");
    widths.Add(100);
    captions.Add("左上角(栏,行)");
    widths.Add(100);
    captions.Add("右下角(栏,行)");
    m_list.InsertColumns(widths, captions);
    m_list.FillRows();
    return TRUE;
}
