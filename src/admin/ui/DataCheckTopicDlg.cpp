/*
 * Drives the dialog that enters one topic or edits an existing one. Opening it either proposes a
 * fresh number or reads the stored topic into the fields and keeps that record in m_shown. OK goes
 * through CanCloseOK, which hands the fields and m_shown to the store and turns its result into a
 * message, a focus move or a closed dialog. The caller then reads m_nNumber and IsStale to decide
 * what to reload.
 */
#include "admin/ui/DataCheckTopicDlg.h"

#include "admin/DataCheckTopics.h"
#include "admin/ui/DataCheckDlg.h"
#include "core/db/AfterTransaction.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/CheckPrintResources.h"

// The comma expression installs the resources before the base constructor receives the template ID
// that depends on them.
CDataCheckTopicDlg::CDataCheckTopicDlg(int nMode, LONG nNumber, CWnd* pParent)
    : CQxEditDlg((vxres::InstallCheckPrintResources(), vxres::IDD_DATA_CHECK_TOPIC), pParent),
      m_nMode(nMode),
      m_nNumber(nNumber) {}

void CDataCheckTopicDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_TOPIC_NUMBER, m_numberEdit);
    DDX_Control(pDX, vxres::IDC_TOPIC_TEXT, m_topicEdit);
    DDX_Control(pDX, vxres::IDC_TOPIC_FORMULA, m_formulaEdit);
    DDX_Text(pDX, vxres::IDC_TOPIC_NUMBER, m_strNumber);
    DDX_Text(pDX, vxres::IDC_TOPIC_TEXT, m_strTopic);
    DDX_Text(pDX, vxres::IDC_TOPIC_FORMULA, m_strFormula);
}

BOOL CDataCheckTopicDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    m_numberEdit.SetInputFormat("STRING DIGIT", 4, -1);
    m_topicEdit.SetInputFormat("MDBSTRING", CDataCheckTopics::kTextWidth, -1);
    m_formulaEdit.SetInputFormat("MDBSTRING", CDataCheckTopics::kTextWidth, -1);
    CDaoDatabase* db = CDataCheckDlg::YearDatabase();
    if (!db) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    CDataCheckTopics topics(db);
    if (m_nMode == 1) {
        SetWindowText("新增数据关系检测主题");
        // With 7 as the largest stored number the field starts at 8; the user may still overwrite
        // it.
        m_strNumber.Format("%d", topics.GetLargestNumber() + 1);
    } else {
        SetWindowText("修改数据关系检测主题");
        CSysCsTabRecord topic;
        if (!topics.Read(m_nNumber, topic)) {
            AfxMessageBox("无此主题！", MB_ICONERROR);
            EndDialog(IDCANCEL);
            return FALSE;
        }
        m_strNumber.Format("%d", topic.CsN);
        m_strTopic = topic.CsNa;
        m_strFormula = topic.CsVal;
        // Kept unedited, because the store compares against this record and not against what the
        // user has typed since.
        m_shown = topic;
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDataCheckTopicDlg::CanCloseOK() {
    CDaoDatabase* db = CDataCheckDlg::YearDatabase();
    if (!db) return FALSE;
    const LONG number = TextToInt(m_strNumber);
    CString refusal;
    // Takes both the number opened with and the number typed, so a modified topic may be
    // renumbered in the same call.
    switch (CDataCheckTopics(db).Store(m_nMode == 1, m_nNumber, number, m_strTopic, m_strFormula, &m_shown, &refusal)) {
    case CDataCheckTopics::kStale:
        m_bStale = TRUE;
        ShowAfterTransaction(db, refusal, MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return FALSE;
    case CDataCheckTopics::kNumberInUse:
        AfxMessageBox("此序号的主题已存在！", MB_ICONERROR);
        GotoDlgCtrl(&m_numberEdit);
        return FALSE;
    case CDataCheckTopics::kTooLong:
        AfxMessageBox("主题和公式都不能超过200个字符！", MB_ICONERROR);
        // When both texts are too long, the topic gets the focus first.
        GotoDlgCtrl(m_strTopic.GetLength() > CDataCheckTopics::kTextWidth ? &m_topicEdit : &m_formulaEdit);
        return FALSE;
    // From here on m_nNumber names the stored row, which the list selects after the dialog closes.
    default: m_nNumber = number; return TRUE;
    }
}
