// The third grid layer: the fixed parts of a page and the head and foot
// labels with their built-in prompts and page numbers.
#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/grid/ThirdView.h"
#include "platform/win/DC.h"

namespace {

// The prompt starts with the word (its first occurrence is at position 0).
bool PromptBegins(const CString& prompt, const char* word) { return prompt.Find(word) == 0; }

}  // namespace

// Draws nothing when no template is loaded or when less than one line fits on the page. The count
// is asked for the paper or for the screen, depending on the device context.
void CThirdView::DrawFixedParts(CDC* pDC) {
    if (!m_bTemplateLoaded || GetLinesPerPage(pDC->IsPrinting() ? 1 : 0) < 1) return;
    OutputCellText(0, pDC, m_template.sFna, "MID", "TOPIC");
    DrawHeadFootFields(pDC);
    DrawHeaderBlocks(pDC, m_template, "FORMHEAD", "MID");
}

void CThirdView::DrawExtras(CDC* pDC) {
    if (m_bTemplateLoaded) DrawHeadFootFields(pDC);
}

void CThirdView::DrawHeadFootFields(CDC* pDC) {
    const bool paper = pDC->IsPrinting() != FALSE;
    for (int i = 0; i < m_template.headNotes.GetSize(); ++i) {
        CFormHeadNote field = m_template.headNotes[i];
        // The prompt is filled in before GetFieldValue runs, and emptiness is tested after both. A
        // page field that FormatPageNumber left empty on the screen therefore drops out at the
        // next test.
        SubstituteFieldText(pDC, field);
        GetFieldValue(field);
        if (field.sWords.IsEmpty() || field.bIsSystem) continue;
        if (paper && m_bOverprint && !field.bIsUse) continue;
        // The per-cent column wraps at 100 and is scaled by ten: 35 gives 350, 135 also gives 350,
        // and 100 gives 0.
        OutputItemText(field.nRow, (field.nColPecent % 100) * 10, pDC, field.sWords, "PERCENT",
                       field.bIsTail ? "FOOT" : "HEAD", 0);
    }
}

// The first matching prompt wins, and a note that matches none leaves the words as they are.
// Without a session the name prompts give an empty text.
void CThirdView::SubstituteFieldText(CDC* pDC, CFormHeadNote& field) {
    const CString& prompt = field.sNote;
    CYearFileSession* session = m_pSession;
    if (PromptBegins(prompt, "页码") || PromptBegins(prompt, "套打页码")) {
        FormatPageNumber(pDC, field);
    } else if (PromptBegins(prompt, "主体名")) {
        field.sWords = session ? session->GetEntityName() : CString();
    } else if (PromptBegins(prompt, "主管名")) {
        field.sWords = session ? session->GetSupervisor() : CString();
    } else if (PromptBegins(prompt, "操作员")) {
        field.sWords = session ? session->GetOperatorName() + "(" + session->GetOperatorNo() + ")" : CString();
    } else if (PromptBegins(prompt, "当前时间")) {
        CString text = ReplaceAll(field.sWords, "#yy", CQxWinApp::FormatNow("%Y"));
        text = ReplaceAll(text, "#mm", CQxWinApp::FormatNow("%m"));
        text = ReplaceAll(text, "#dd", CQxWinApp::FormatNow("%d"));
        CString year;
        year.Format("%d", session ? session->GetYear() : 0);
        // #fy takes the session's year, not the clock's, and becomes 0 without a session.
        field.sWords = ReplaceAll(text, "#fy", year);
    }
}

void CThirdView::FormatPageNumber(CDC* pDC, CFormHeadNote& field) {
    const CString saved = field.sWords;
    // Emptied first, so that both early returns leave no unfilled placeholder to be drawn.
    field.sWords.Empty();
    if (!pDC || !pDC->IsPrinting()) return;
    const bool overprint = m_bOverprint != 0;
    if (!PromptBegins(field.sNote, overprint ? "套打页码" : "页码")) return;
    const int lines = GetLinesPerPage(1);
    int page = lines, count = 0;
    if (lines >= 1) {
        page = GetFirstVisibleLine(pDC) / lines + 1;
        count = (m_nRows - 1) / lines + 1;
    }
    CString text = saved;
    if (text.IsEmpty()) text = overprint ? "#pp" : "第 #pp 页";
    CString number;
    number.Format("%d", page);
    text = ReplaceAll(text, "#pp", number);
    number.Format("%d", count);
    field.sWords = ReplaceAll(text, "#pt", number);
}
