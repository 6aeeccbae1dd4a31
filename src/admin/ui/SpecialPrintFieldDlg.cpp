/*
 * Edits one print field by way of text members that the data exchange moves to and from the
 * controls. OnInitDialog takes m_field from the caller or from the stored row and spreads it over
 * the controls. CanCloseOK builds a second field from them, turns it into a record and passes it
 * to CSpecialPrintFields::Store together with m_shown, the row read at opening. Only a successful
 * store replaces m_field, so the caller can rely on it after IDOK.
 */
#include "admin/ui/SpecialPrintFieldDlg.h"

#include "admin/SpecialPrintFields.h"
#include "core/db/AfterTransaction.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/CheckPrintResources.h"

// The comma expression installs the resources before the base class receives the template number
// that needs them. The order of m_strFaces is also the order of the combo entries, which lets
// CanCloseOK turn an index back into a face name.
CSpecialPrintFieldDlg::CSpecialPrintFieldDlg(CDaoDatabase* pDatabase, LONG nItem, LONG nField, BOOL bNew,
                                             CWnd* pParent)
    : CQxEditDlg((vxres::InstallCheckPrintResources(), vxres::IDD_SPECIAL_PRINT_FIELD), pParent),
      m_strFaces{"宋体", "黑体", "楷体_GB2312", "仿宋_GB2312"},
      m_nItem(nItem),
      m_nField(nField),
      m_bNew(bNew),
      m_pDatabase(pDatabase) {}

void CSpecialPrintFieldDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_SPF_NUMBER, m_numberEdit);
    DDX_Control(pDX, vxres::IDC_SPF_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_SPF_X, m_xEdit);
    DDX_Control(pDX, vxres::IDC_SPF_Y, m_yEdit);
    DDX_Control(pDX, vxres::IDC_SPF_HEIGHT, m_heightEdit);
    DDX_Control(pDX, vxres::IDC_SPF_WEIGHT, m_weightEdit);
    DDX_Control(pDX, vxres::IDC_SPF_WIDTH, m_widthEdit);
    DDX_Control(pDX, vxres::IDC_SPF_FACE, m_faceCombo);
    DDX_Control(pDX, vxres::IDC_SPF_ITALIC, m_italicCheck);
    DDX_Control(pDX, vxres::IDC_SPF_UNDERLINE, m_underlineCheck);
    DDX_Text(pDX, vxres::IDC_SPF_NUMBER, m_strNumber);
    DDX_Text(pDX, vxres::IDC_SPF_NAME, m_strName);
    DDX_Text(pDX, vxres::IDC_SPF_X, m_strX);
    DDX_Text(pDX, vxres::IDC_SPF_Y, m_strY);
    DDX_Text(pDX, vxres::IDC_SPF_HEIGHT, m_strHeight);
    DDX_Text(pDX, vxres::IDC_SPF_WEIGHT, m_strWeight);
    DDX_Text(pDX, vxres::IDC_SPF_WIDTH, m_strWidth);
}

BOOL CSpecialPrintFieldDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches the controls; the input formats
    // and combo entries below need them attached.
    CQxEditDlg::OnInitDialog();
    if (!m_pDatabase) {
        AfxMessageBox("该字域不存在！", MB_OK);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    if (m_bNew) {
        SetWindowText("增加打印字域");
        // Only the number is set here. The other values stay as the caller put them into m_field,
        // which is how a series of new fields carries on from the last one.
        m_field.m_nField = CSpecialPrintFields(m_pDatabase, m_nItem).GetNextUserNumber();
    } else {
        SetWindowText("修改打印字域属性");
        // The row read once: the field shown, and what a change may replace.
        if (CSysCsTabRecord(m_pDatabase).Select(m_nItem, m_nField, m_shown) != 1) {
            AfxMessageBox("该字域不存在！", MB_OK);
            EndDialog(IDCANCEL);
            return FALSE;
        }
        m_field.FromRecord(m_shown);
    }
    m_numberEdit.SetInputFormat("NUMBER 1", 4, 0);
    m_nameEdit.SetInputFormat("MDBSTRING", 50, -1);
    m_xEdit.SetInputFormat("NUMBER 1", 5, 0);
    m_yEdit.SetInputFormat("NUMBER 1", 5, 0);
    m_heightEdit.SetInputFormat("NUMBER 1", 4, 0);
    m_weightEdit.SetInputFormat("NUMBER 100 900", 3, 0);
    m_widthEdit.SetInputFormat("NUMBER 0", 3, 0);
    m_faceCombo.SetExtendedUI(TRUE);
    for (const CString& face : m_strFaces) m_faceCombo.AddString(face);
    for (int i = 0; i < 4; ++i)
        if (m_strFaces[i] == m_field.m_strFace) m_faceCombo.SetCurSel(i);
    m_strNumber.Format("%d", m_field.m_nField);
    m_strName = m_field.m_strCaption;
    m_strX.Format("%d", m_field.m_nX);
    m_strY.Format("%d", m_field.m_nY);
    m_strHeight.Format("%d", m_field.m_nFontSize);
    m_strWeight.Format("%d", m_field.m_nWeight);
    m_strWidth.Format("%d", m_field.m_nCharsPerLine);
    UpdateData(FALSE);
    // The two check boxes have no DDX value of their own, so they are set by hand here and read by
    // hand in CanCloseOK.
    m_italicCheck.SetCheck(m_field.m_nItalic ? 1 : 0);
    m_underlineCheck.SetCheck(m_field.m_nUnderline ? 1 : 0);
    // For a module's field the number and name are locked, and the focus starts on the first value
    // that can be changed. FALSE tells Windows that the focus has been set; TRUE would move it to
    // the first control.
    if (m_field.m_nField < CSpecialPrintFields::kFirstUserField) {
        m_numberEdit.SetReadOnly(TRUE);
        m_nameEdit.SetReadOnly(TRUE);
        GotoDlgCtrl(&m_xEdit);
        return FALSE;
    }
    return TRUE;
}

BOOL CSpecialPrintFieldDlg::CanCloseOK() {
    const LONG number = TextToInt(m_strNumber);
    // For a new field 999 is refused and 1000 accepted, and the dialog stays open at the number.
    if (m_bNew && number < CSpecialPrintFields::kFirstUserField) {
        AfxMessageBox("用户自定义字域的序号应不小于1000！", MB_OK);
        GotoDlgCtrl(&m_numberEdit);
        return FALSE;
    }
    // Starting from a copy keeps the values that have no control here, and leaves m_field
    // untouched if the store refuses.
    CQxPrintField field = m_field;
    field.m_nField = number;
    field.m_nX = TextToInt(m_strX);
    field.m_nY = TextToInt(m_strY);
    field.m_nFontSize = TextToInt(m_strHeight);
    field.m_nWeight = TextToInt(m_strWeight);
    field.m_strCaption = m_strName;
    field.m_nCharsPerLine = TextToInt(m_strWidth);
    const int face = m_faceCombo.GetCurSel();
    // With no entry chosen GetCurSel gives -1, and the face comes from the default font instead.
    field.m_strFace = face >= 0 && face < 4 ? m_strFaces[face] : CString(GetDefaultLogFont().lfFaceName);
    field.m_nItalic = m_italicCheck.GetCheck() ? 1 : 0;
    field.m_nUnderline = m_underlineCheck.GetCheck() ? 1 : 0;
    CSysCsTabRecord row;
    field.ToRecord(row);
    CString refusal;
    // Store gets the number opened with as well as the one in the row, because the user may have
    // renumbered the field. A stale field ends the dialog, since m_shown no longer matches and a
    // second OK could not succeed against it; the number and length refusals leave it open for a
    // correction.
    switch (CSpecialPrintFields(m_pDatabase, m_nItem).Store(m_bNew, m_nField, row, &m_shown, &refusal)) {
    case CSpecialPrintFields::kStale:
        m_bStale = TRUE;
        ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return FALSE;
    case CSpecialPrintFields::kNumberInUse:
        AfxMessageBox("字域序号重复！", MB_OK);
        GotoDlgCtrl(&m_numberEdit);
        return FALSE;
    case CSpecialPrintFields::kTooLong:
        AfxMessageBox("字域名太长，不能超过200个字符！", MB_OK);
        GotoDlgCtrl(&m_nameEdit);
        return FALSE;
    default: m_field = field; return TRUE;
    }
}
