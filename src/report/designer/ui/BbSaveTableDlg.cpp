/*
 * Edits the numbers, names and upload numbers of a mother table and its child table. The mode
 * decides which texts are proposed, which fields are enabled and which checks run. OnInitDialog
 * prepares m_texts, data exchange carries them to the edits and back, and CanCloseOK builds
 * m_mother and m_child from them. The two modify modes also rename the catalogue entry before the
 * dialog may close, while the other modes leave the database work to the caller.
 */
#include "report/designer/ui/BbSaveTableDlg.h"

#include <cstdlib>

#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/ReportResources.h"

namespace {

// The values index m_texts, m_edits and kFormats alike and are also the offsets from the first
// control id, so all four must keep the same order.
enum Field { kMotherNo, kMotherName, kMotherUpload, kChildNo, kChildName, kChildUpload };

struct FieldFormat {
    const char* format;
    int length;
};
const FieldFormat kFormats[6] = {{"STRING DIGIT", 4},          {"MDBSTRING", 60}, {"MDBSTRING", 20},
                                 {"STRING 0123456789\\", 15}, {"MDBSTRING", 60}, {"STRING 0123456789\\", 15}};

// Indexed by mode, so the order must follow the Mode enum.
const char* const kTitles[5] = {"保存母表", "新增母、子表", "新增子表", "修改母表", "修改子表"};

}  // namespace

CBbSaveTableDlg::CBbSaveTableDlg(int mode, int motherNo, const CString& childNo, CWnd* pParent,
                                 CDaoDatabase* pDatabase)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_SAVE_TABLE), pParent),
      m_nMode(mode),
      m_nMotherNo(motherNo),
      m_strChildNo(childNo),
      m_pDatabase(pDatabase) {
    if (!m_pDatabase)
        if (CQxWinApp* app = GetTheApp()) m_pDatabase = app->GetCurrentDatabase();
}

void CBbSaveTableDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i) {
        DDX_Control(pDX, vxres::IDC_REPORT_MOTHER_NO + i, m_edits[i]);
        DDX_Text(pDX, vxres::IDC_REPORT_MOTHER_NO + i, m_texts[i]);
    }
}

BOOL CBbSaveTableDlg::OnInitDialog() {
    // The texts are filled before the base OnInitDialog below, whose data exchange puts them into
    // the edits; set later, they would not appear.
    for (int i = 0; i < 6; ++i) m_texts[i].Empty();
    m_texts[kMotherNo].Format("%d", m_nMotherNo);
    m_texts[kChildNo] = m_strChildNo;
    if (m_nMode == kSaveMother || m_nMode == kNewMotherAndChild)
        m_texts[kMotherNo].Format("%d", CBbCatalogEntry::NextReportNo(m_pDatabase));
    // Read back from the text because the two modes above may have replaced the number passed in.
    // The child proposals must belong to the number now shown.
    const int motherNo = std::atoi(m_texts[kMotherNo].GetString());
    if (m_nMode == kNewMotherAndChild || m_nMode == kNewChild) {
        m_texts[kChildName] = "月";
        m_texts[kChildNo] = CBbCatalogEntry::NextChildNo(motherNo, m_strChildNo, m_pDatabase);
    }
    if (m_nMode == kNewChild) {
        const CString name = CBbCatalogEntry::GreatestSiblingName(motherNo, m_strChildNo, m_pDatabase);
        if (!name.IsEmpty()) m_texts[kChildName] = name;
    }
    // Looks up the number passed to the constructor, not a newly proposed one. Without such an
    // entry the mother name and upload number stay empty.
    CBbCatalogEntry entry;
    if (entry.Load(m_nMotherNo, CString(), m_pDatabase)) {
        m_texts[kMotherName] = entry.sNa;
        m_texts[kMotherUpload] = entry.srptNo;
    }
    if (m_nMode == kModifyChild && entry.Load(m_nMotherNo, m_strChildNo, m_pDatabase)) {
        m_texts[kChildName] = entry.sNa;
        m_texts[kChildUpload] = entry.srptNo;
    }
    CQxDlg::OnInitDialog();
    for (int i = 0; i < 6; ++i) {
        m_edits[i].SetInputFormat(kFormats[i].format, kFormats[i].length, -1);
        m_edits[i].LimitText(kFormats[i].length);
    }
    if (m_nMode >= 0 && m_nMode < 5) SetWindowText(kTitles[m_nMode]);
    const bool motherOff = m_nMode == kNewChild || m_nMode == kModifyChild;
    const bool childOff = m_nMode == kSaveMother || m_nMode == kModifyMother;
    // The first three fields belong to the mother and the next three to the child, hence i + 3.
    for (int i = 0; i < 3; ++i) {
        m_edits[i].EnableWindow(!motherOff);
        m_edits[i + 3].EnableWindow(!childOff);
    }
    return TRUE;
}

// Always returns FALSE, so a check in CanCloseOK can report, set the focus and keep the dialog
// open in one statement.
BOOL CBbSaveTableDlg::Refuse(const CString& message, int index) {
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    GotoDlgCtrl(&m_edits[index]);
    return FALSE;
}

BOOL CBbSaveTableDlg::CanCloseOK() {
    const int motherNo = std::atoi(m_texts[kMotherNo].GetString());
    // Both entries are rebuilt at each attempt, before the checks, so they hold meaningful results
    // only after the dialog closes with IDOK.
    m_mother = CBbCatalogEntry(motherNo, CString(), m_texts[kMotherName], m_texts[kMotherUpload]);
    m_child = CBbCatalogEntry(motherNo, m_texts[kChildNo], m_texts[kChildName], m_texts[kChildUpload]);
    if (m_nMode == kSaveMother || m_nMode == kNewMotherAndChild || m_nMode == kModifyMother) {
        if (m_texts[kMotherNo].IsEmpty()) return Refuse("母表号不能为空！", kMotherNo);
        // atoi gives 0 for text that does not start with a number, so this also refuses such
        // input.
        if (motherNo <= 0) return Refuse("母表号应为大于 0 的数！", kMotherNo);
        if (m_texts[kMotherName].IsEmpty()) return Refuse("母表名不能为空！", kMotherName);
    }
    if (m_nMode == kNewMotherAndChild || m_nMode == kNewChild || m_nMode == kModifyChild) {
        const CString message = CBbCatalogEntry::CheckChildNo(motherNo, m_texts[kChildNo], m_pDatabase);
        if (!message.IsEmpty()) return Refuse(message, kChildNo);
    }
    if (m_nMode != kModifyMother && m_nMode != kModifyChild) return TRUE;
    try {
        // The entry is found under the number the dialog was opened with, since the text may now
        // hold a different one.
        if (m_nMode == kModifyMother) return m_mother.Rename(CBbCatalogEntry(m_nMotherNo, CString()), m_pDatabase);
        return m_child.Rename(CBbCatalogEntry(m_nMotherNo, m_strChildNo), m_pDatabase);
    } catch (const CDaoException& e) {
        // A database error is shown and keeps the dialog open, so the input can be changed and
        // tried again.
        AfxMessageBox(e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
}
