/*
 * Edits one head or tail field of a template, or appends a new one. OnInitDialog unpacks the
 * stored field into the controls and sets the limits of the three spins; CanCloseOK checks the
 * input against those limits and the other fields, then packs it back. The template is written
 * only after the last check has passed, so a refused OK leaves it as it was. The caller sets
 * m_pTemplate, m_pDoc and, for editing, m_nIndex before the dialog runs.
 */
#include "docframe/ui/sheet/HeadNoteEditDlg.h"

#include "docframe/template/FormTemplate.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/SheetControls.h"
#include "platform/win/DataExchange.h"
#include "res/DocPropertiesResources.h"

namespace {

// Limits typing in both texts; the prompt must also pass the tighter kPromptBytes test in
// CanCloseOK.
constexpr int kTextChars = 50;
constexpr int kMaxLine = 15;
constexpr int kNewFieldMaxLength = 10;
constexpr int kLabelMaxLength = 50;

}  // namespace

// The comma expression installs the resources before the base class receives the template ID,
// since base construction comes ahead of anything in the constructor body.
CHeadNoteEditDlg::CHeadNoteEditDlg(BOOL bNew, CWnd* pParent)
    : CQxEditDlg((vxres::InstallDocPropertiesResources(), vxres::IDD_FIELD_EDIT), pParent), m_bNew(bNew) {
    m_contentEdit.SetInputFormat("STRING NOT |[]'", -1, -1);
    m_promptEdit.SetInputFormat("STRING NOT |[]'", -1, -1);
}

// Line, position and length have no text exchange here: they go through the spins, by SetUpDown
// when the dialog opens and UpDownValue on OK.
void CHeadNoteEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_FLD_LINE_SPIN, m_lineSpin);
    DDX_Control(pDX, vxres::IDC_FLD_LENGTH_SPIN, m_lengthSpin);
    DDX_Control(pDX, vxres::IDC_FLD_POSITION_SPIN, m_positionSpin);
    DDX_Control(pDX, vxres::IDC_FLD_CONTENT, m_contentEdit);
    DDX_Control(pDX, vxres::IDC_FLD_PROMPT, m_promptEdit);
    DDX_Text(pDX, vxres::IDC_FLD_PROMPT, m_strPrompt);
    DDV_MaxChars(pDX, m_strPrompt, kTextChars);
    DDX_Text(pDX, vxres::IDC_FLD_CONTENT, m_strContent);
    DDV_MaxChars(pDX, m_strContent, kTextChars);
    DDX_Check(pDX, vxres::IDC_FLD_HEAD, m_bHead);
    DDX_Check(pDX, vxres::IDC_FLD_TAIL, m_bTail);
    DDX_Check(pDX, vxres::IDC_FLD_PRINT, m_bPrint);
    DDX_Check(pDX, vxres::IDC_FLD_NO_PRINT, m_bNoPrint);
}

BOOL CHeadNoteEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    // An index outside the list counts as a new field, so headNotes[m_nIndex] is never read with
    // it.
    const bool editing = !m_bNew && m_pTemplate && m_nIndex >= 0 && m_nIndex < m_pTemplate->headNotes.GetSize();
    int line = 1, position = 0, length = 0;
    int lengthLow = 0, lengthHigh = kNewFieldMaxLength;
    if (!editing) {
        m_strPrompt.Empty();
        m_strContent.Empty();
        for (int id : {vxres::IDC_FLD_LENGTH, vxres::IDC_FLD_LENGTH_SPIN})
            if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
    } else {
        const CFormHeadNote& field = m_pTemplate->headNotes[m_nIndex];
        if (field.bIsSystem) {
            // The defaults are built in a copy, because DefaultHeadFootFields works on the
            // template it is given and must not disturb the fields being edited. Emptying the copy
            // first leaves only what the document puts there.
            CFormTemplate defaults(*m_pTemplate);
            defaults.headNotes.RemoveAll();
            if (m_pDoc) m_pDoc->DefaultHeadFootFields(defaults);
            // Without a default of the same prompt the first default sets the limit; without any
            // defaults the field's own length does.
            const CFormHeadNote* model = defaults.headNotes.GetSize() > 0 ? &defaults.headNotes[0] : nullptr;
            for (const CFormHeadNote& d : defaults.headNotes)
                if (d.sNote == field.sNote) {
                    model = &d;
                    break;
                }
            for (int id : {vxres::IDC_FLD_PROMPT, vxres::IDC_FLD_CONTENT})
                if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
            lengthLow = 1;
            // Dividing by 100 drops the position: a default stored as 1235 allows lengths from 1
            // to 12.
            lengthHigh = model ? model->nColPecent / 100 : field.nColPecent / 100;
        } else {
            for (int id : {vxres::IDC_FLD_LENGTH, vxres::IDC_FLD_LENGTH_SPIN})
                if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
            lengthHigh = kLabelMaxLength;
        }
        m_strPrompt = field.sNote;
        m_strContent = field.sWords;
        m_bTail = field.bIsTail ? 1 : 0;
        // Head and tail, like print and no print, are separate check values for one stored flag,
        // so each pair is set as opposites.
        m_bHead = !m_bTail;
        m_bPrint = field.bIsUse ? 1 : 0;
        m_bNoPrint = !m_bPrint;
        // Rows are stored from 0 and shown from 1; CanCloseOK takes the one off again.
        line = field.nRow + 1;
        position = field.nColPecent % 100;
        length = field.nColPecent / 100;
    }
    vx::sheet::SetUpDown(m_lineSpin, this, vxres::IDC_FLD_LINE, 1, kMaxLine, line);
    vx::sheet::SetUpDown(m_positionSpin, this, vxres::IDC_FLD_POSITION, 0, kMaxPosition, position);
    vx::sheet::SetUpDown(m_lengthSpin, this, vxres::IDC_FLD_LENGTH, lengthLow, lengthHigh, length);
    UpdateData(FALSE);
    return TRUE;
}

// The text members must already hold what was typed, because the UpdateData(FALSE) below writes
// them over the controls. The numbers in the spins' edits are not part of that exchange and
// survive it.
BOOL CHeadNoteEditDlg::CanCloseOK() {
    using vx::sheet::RefuseWith;
    using vx::sheet::UpDownInRange;
    using vx::sheet::UpDownValue;
    if (!m_pTemplate) return FALSE;
    m_strPrompt.TrimRight();
    m_strContent.TrimRight();
    UpdateData(FALSE);
    const int line = UpDownValue(m_lineSpin);
    // The range tested is the one OnInitDialog gave the spin, so the length test further down also
    // enforces a system field's own limit.
    if (!UpDownInRange(m_lineSpin, line)) return RefuseWith(this, "显示行次超界！", vxres::IDC_FLD_LINE);
    const int position = UpDownValue(m_positionSpin);
    if (!UpDownInRange(m_positionSpin, position)) return RefuseWith(this, "栏位置超界！", vxres::IDC_FLD_POSITION);
    const int length = UpDownValue(m_lengthSpin);
    if (!UpDownInRange(m_lengthSpin, length)) return RefuseWith(this, "编辑框长度不合适！", vxres::IDC_FLD_LENGTH);
    // Trailing blanks were trimmed above, so a prompt of blanks alone is refused as empty.
    if (m_strPrompt.IsEmpty()) return RefuseWith(this, "字域提示不能为空，重输！", vxres::IDC_FLD_PROMPT);
    if (m_strPrompt.GetLength() > kPromptBytes)
        return RefuseWith(this, "字域提示不能超过20个字节（10个汉字），重输！", vxres::IDC_FLD_PROMPT);
    if (m_strContent.IsEmpty()) return RefuseWith(this, "显示内容不能为空，重输！", vxres::IDC_FLD_CONTENT);
    const bool editing = !m_bNew && m_nIndex >= 0 && m_nIndex < m_pTemplate->headNotes.GetSize();
    const int tail = m_bTail ? 1 : 0;
    // Runs only for a new field; an edited one may keep or take an occupied place. Length does not
    // count: 1235 and 35 on the same side and line both lie at position 35 and collide.
    for (INT_PTR i = 0; m_bNew && i < m_pTemplate->headNotes.GetSize(); ++i) {
        const CFormHeadNote& n = m_pTemplate->headNotes[i];
        if ((n.bIsTail ? 1 : 0) == tail && n.nRow == line - 1 && n.nColPecent % 100 == position)
            return RefuseWith(this, "该字域的位置已存在!", vxres::IDC_FLD_POSITION_SPIN);
    }
    // The field being edited is skipped, or saving it with its prompt unchanged would be refused.
    // Prompts must stay distinct because OnInitDialog finds a system field's default by prompt.
    for (INT_PTR i = 0; i < m_pTemplate->headNotes.GetSize(); ++i)
        if (!(editing && i == m_nIndex) && m_pTemplate->headNotes[i].sNote == m_strPrompt)
            return RefuseWith(this, "该字域提示已存在!", vxres::IDC_FLD_PROMPT);
    // Length 12 at position 35 gives 1235; the packing can be undone only while the position stays
    // below 100.
    const int colPercent = length * 100 + position;
    if (editing) {
        CFormHeadNote& n = m_pTemplate->headNotes[m_nIndex];
        // An edited field keeps its system flag, while a new one gets 0 and can therefore be
        // deleted from the list later.
        n.Set(tail, line - 1, colPercent, m_bPrint ? 1 : 0, n.bIsSystem, m_strPrompt, m_strContent);
    } else {
        CFormHeadNote n;
        n.Set(tail, line - 1, colPercent, m_bPrint ? 1 : 0, 0, m_strPrompt, m_strContent);
        m_pTemplate->headNotes.Add(n);
    }
    return TRUE;
}
