/*
 * Turns template lines into voucher lines in two stages: ExpandLine replaces account texts by
 * concrete accounts, then EvaluateCurrent works on the line at m_nIndex, one call at a time. Made
 * lines stay in m_lines and dropped ones leave it, so comparing its size with m_nMade tells when
 * the work is done. Expansion does not adjust m_nIndex and therefore belongs before the first
 * evaluation. The evaluator's snapshot carries the date, the current account and the running
 * totals from line to line.
 */
#include "ledger/vouchers/TemplateVoucherBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/util/NumberFormat.h"
#include "formula/FormulaHostPort.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/VoucherEntryGrid.h"
#include "platform/dao/DaoException.h"

namespace {

constexpr int kTemplateVariablesModule = 1;

// The code in capitals: Like compares codes without regard to ASCII case.
std::string Folded(const CString& code) {
    CString folded = code;
    folded.MakeUpper();
    return folded.str();
}

// The codes that have no other code of the list below them (note 1), in list order.
std::vector<CString> LowestLevel(const std::vector<CString>& codes) {
    std::vector<std::string> sorted;
    sorted.reserve(codes.size());
    for (const CString& code : codes) sorted.push_back(Folded(code));
    std::sort(sorted.begin(), sorted.end());
    std::vector<CString> lowest;
    for (const CString& code : codes) {
        // The hyphen keeps siblings apart: 10010 does not count as lying below 1001.
        const std::string prefix = Folded(code) + "-";
        // The first code not less than the prefix begins with it if any code does. From 1001,
        // 1001-01 and 1002, the search for "1001-" lands on 1001-01, so 1001 is left out; "1002-"
        // finds nothing, so 1002 is kept.
        const auto below = std::lower_bound(sorted.begin(), sorted.end(), prefix);
        if (below == sorted.end() || below->compare(0, prefix.size(), prefix) != 0) lowest.push_back(code);
    }
    return lowest;
}

}  // namespace

void CTemplateVoucherBuilder::PrepareEngine(CDaoDatabase* pDatabase, int year, int month, int day) {
    // Without a formula host the evaluator keeps whatever ledger database it had.
    if (IFormulaHost* host = vx::formula::GetFormulaHost()) m_calc.SelectLedgerDatabase(host->GetYearFilePath());
    m_calc.m_currentSnapshot.m_nYear = year;
    m_calc.m_currentSnapshot.m_nMonth = month;
    m_calc.m_currentSnapshot.m_nDay = day;
    // Slot 0 is the debit total and slot 1 the credit total; both must restart at zero, since
    // EvaluateCurrent only adds to them.
    m_calc.m_currentSnapshot.m_dContextAmounts[0] = 0;
    m_calc.m_currentSnapshot.m_dContextAmounts[1] = 0;
    m_calc.m_varTable.RemoveAll();
    m_calc.m_varTable.nSoft = kTemplateVariablesModule;
    m_calc.m_varTable.nNo = 0;
    m_calc.m_varTable.Load(pDatabase);
    if (m_calc.m_varTable.GetSize() == 0) m_calc.m_varTable.LoadDefaults();
    m_calc.m_bScriptMode = 1;
    m_calc.m_bLabelFilter = 1;
    m_calc.m_nWantedLabel = 0;
    // Only the results are cleared; the template lines in m_lines stay.
    m_made.RemoveAll();
    m_nMade = 0;
    m_nIndex = 0;
    m_calc.Prepare();  // a default report only matters to formulas that read one
}

int CTemplateVoucherBuilder::LoadLines(const CString& number, CDaoDatabase* pDatabase) {
    m_lines.RemoveAll();
    return LoadTemplateLines(number, m_lines, pDatabase);
}

bool CTemplateVoucherBuilder::ExpandLine(int i, CDaoDatabase* pDatabase, CString& message) {
    if (i < 0 || i >= m_lines.GetSize()) return true;
    const CEntryTemplateLine line = m_lines[i];
    // Removed before anything can fail, so a blank text, an error and a condition without matches
    // all leave no line behind. The copy above keeps its fields for the new lines.
    m_lines.RemoveAt(i);
    if (CCaculate::IsBlankText(line.KNO.str())) return true;

    CString condition = line.KNO;
    std::vector<CString> codes;
    // The builder rewrites condition in place, from the account text to SQL; line.KNO keeps the
    // original for the message.
    bool ok = m_calc.BuildCodeCondition(condition, "KNO", "-");
    if (ok) {
        try {
            vx::ledger::ForEachRow(pDatabase, "SELECT DISTINCT TRIM(KNO) FROM SUBT WHERE " + condition, 1, {},
                                   [&](const QX_Dbset& rs) { codes.push_back(rs.m_Text[0]); });
        } catch (CDaoException&) {
            // A condition the database rejects is reported like an account text that could not be
            // built, not passed on as an exception.
            ok = false;
        }
    }
    if (!ok) {
        message = "科目“" + line.KNO + "”出错！";
        return false;
    }
    int inserted = 0;
    for (const CString& code : LowestLevel(codes)) {
        CEntryTemplateLine copy = line;
        copy.KNO = code;
        m_lines.InsertAt(i + inserted, copy);
        ++inserted;
    }
    return true;
}

CTemplateVoucherBuilder::Outcome CTemplateVoucherBuilder::EvaluateCurrent(CShownLine& shown) {
    // Past the end nothing is evaluated and the index does not move; the caller has to call
    // Advance to begin the next pass.
    if (m_nIndex < 0 || m_nIndex >= m_lines.GetSize()) return kSkipped;
    const CEntryTemplateLine line = m_lines[m_nIndex];
    CVoucherLine made;
    made.account = line.KNO;
    made.direction = line.F;
    m_calc.m_currentSnapshot.m_strContext = line.KNO;

    m_calc.m_bLabelFilter = 1;
    double amount = 0;
    const bool amountOk = m_calc.EvaluateNumber(line.FML, amount);
    // The label is tested before amountOk, so a line that belongs to another pass is not dropped
    // as a failure.
    if (m_calc.m_nLineLabel != m_calc.m_nWantedLabel) {
        Advance();
        return kSkipped;
    }
    shown = CShownLine();
    shown.amountFormula = line.FML;
    if (amountOk) {
        made.amount = RoundDouble(amount, 2);
        shown.amount = CVoucherEntryGrid::NumberText(made.amount, 2);
    } else {
        // Fetched at once, because the evaluator reports only its last error and the next
        // evaluation may replace it.
        shown.amount = ErrorMessage();
    }

    m_calc.m_bLabelFilter = 0;
    double quantity = 0;
    const bool quantityOk = m_calc.EvaluateNumber(line.FMLNU, quantity);
    shown.quantityFormula = line.FMLNU;
    if (quantityOk) {
        made.quantity = RoundDouble(quantity, 4);
        shown.quantity = CVoucherEntryGrid::NumberText(made.quantity, 4);
    } else {
        shown.quantity = ErrorMessage();
    }

    CString summary;
    int type = kValueText;
    const bool summaryOk = m_calc.Evaluate(line.MRY, summary, type);
    made.summary = summaryOk ? summary : ErrorMessage();
    shown.summary = made.summary;
    shown.summaryFormula = line.MRY;
    shown.account = line.KNO;
    shown.direction = line.F > 0 ? "借" : "贷";

    const bool written = !line.FML.IsEmpty() || !line.FMLNU.IsEmpty();
    // The rounded values are tested: an amount of 0.004 has become 0.00 and, with no quantity, the
    // line is dropped. A line with neither formula written is kept even at zero.
    const bool empty = std::fabs(made.amount) <= 0.001 && std::fabs(made.quantity) <= 0.0000001;
    if (!amountOk || !quantityOk || !summaryOk || (empty && written)) {
        // The next line slides into this index, so Advance is not called; calling it would skip
        // that line. After a drop at the end, the index equals the size.
        m_lines.RemoveAt(m_nIndex);
        return kDropped;
    }
    // Added only once the line is certain to be made, so dropped lines never reach the totals that
    // later formulas read.
    m_calc.m_currentSnapshot.m_dContextAmounts[made.direction > 0 ? 0 : 1] += made.amount;
    m_made.Add(made);
    ++m_nMade;
    Advance();
    return kMade;
}

void CTemplateVoucherBuilder::Advance() {
    // With three lines the index runs 0, 1, 2 and back to 0. An index already past the end also
    // returns to 0 and raises the label.
    if (m_nIndex < m_lines.GetSize() - 1) {
        ++m_nIndex;
        return;
    }
    m_nIndex = 0;
    ++m_calc.m_nWantedLabel;
}

CString CTemplateVoucherBuilder::GetButtonCaption() const {
    if (!IsStarted()) return "开始(&S)";
    return IsFinished() ? "确认(&S)" : "继续(&S)";
}

CString CTemplateVoucherBuilder::ErrorMessage() {
    int code = 0, position = 0;
    CString message;
    m_calc.GetErrorMessage(code, message, position);
    return message;
}
