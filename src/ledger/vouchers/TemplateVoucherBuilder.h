#pragma once
// CTemplateVoucherBuilder: turns an entry template into voucher lines. It
// reads the template's lines, expands each account text into the lowest-level
// ledger accounts it names, and evaluates every line's amount, quantity and
// summary with the accounting evaluator, whose ledger functions see the
// voucher date ("pzt", and through it "#n" and "#y"), the line's account as
// the current account ("pk") and the debit and credit totals of the lines
// made so far ("p", "dp"). The dialog that shows the work (CTemplateVoucherDlg)
// drives it line by line; the stored template is never changed.
//
// Design notes:
//  1. Expansion: a blank account text drops its line; any other becomes a
//     condition on SUBT.KNO through the evaluator's code-condition builder
//     (each ';' item a code or a wildcard pattern with its descendants, other
//     items evaluated first). A line is replaced by one copy per lowest-level
//     account the condition selects, in the order the database returns them,
//     so a parent gives one line per lowest-level descendant and a code that
//     matches nothing drops the line. The condition selects the descendants
//     of every code it selects, so a code is lowest-level exactly when no
//     other returned code lies below it: that is decided on the returned
//     codes in memory, not by one query per code.
//  2. Passes: the wanted label starts at 0. A line whose amount formula
//     carries another label (one or two digits and a colon) is skipped; the
//     index then moves on, and past the last line it returns to line 0 with
//     the wanted label raised by one. Labels run from 0 to 99, so every line
//     is reached by pass 99 at the latest and the work always ends.
//  3. A line evaluated in its pass is dropped when any of its three formulas
//     fails (the evaluator's message is what is shown), or when the amount is
//     at most 0.001 and the quantity at most 0.0000001 in absolute value
//     while at least one of the two formulas is written. Otherwise it becomes
//     a voucher line (amount rounded to 2 decimals, quantity to 4) and its
//     amount joins the debit total (direction above 0) or the credit total.
//  4. Only the amount formula is filtered by its label; the quantity and the
//     summary are evaluated without the filter. An empty quantity formula is 0.
//  5. The work is finished once as many voucher lines were made as template
//     lines remain; a template whose lines were all dropped is finished at
//     once, with no voucher line.

#include "formula/CaculateChild.h"
#include "ledger/vouchers/EntryTemplateLine.h"
#include "ledger/vouchers/VoucherLine.h"

class CDaoDatabase;

class CTemplateVoucherBuilder {
public:
    // What evaluating the current line came to.
    enum Outcome {
        kSkipped,  // another pass's line: not evaluated
        kDropped,  // evaluated and removed (note 3)
        kMade,     // evaluated into a voucher line
    };

    // The texts shown for the line last evaluated: each result (or the
    // evaluator's message) beside the formula it came from.
    struct CShownLine {
        CString summary, summaryFormula;
        CString account;
        CString direction;  // "借" or "贷"
        CString amount, amountFormula;
        CString quantity, quantityFormula;
    };

    CTemplateVoucherBuilder() = default;
    CTemplateVoucherBuilder(const CTemplateVoucherBuilder&) = delete;
    CTemplateVoucherBuilder& operator=(const CTemplateVoucherBuilder&) = delete;

    // Readies the evaluator for a voucher dated year, month, day: the open
    // year file as its ledger file, the ledger's variables of the file (the
    // ledger's defaults when the file keeps none), script mode and the label
    // filter on, pass 0; the made count and the current index 0.
    void PrepareEngine(CDaoDatabase* pDatabase, int year, int month, int day);
    // Replaces the template lines by the stored lines of the template; their count.
    int LoadLines(const CString& number, CDaoDatabase* pDatabase);
    // Expands template line i (note 1). False, with the message to show, when
    // its account text cannot be turned into a condition; the line is then dropped.
    bool ExpandLine(int i, CDaoDatabase* pDatabase, CString& message);
    // Evaluates the current line (notes 2 to 4); shown is filled unless the line was skipped.
    Outcome EvaluateCurrent(CShownLine& shown);
    // The next line, or line 0 of the next pass after the last one.
    void Advance();

    bool IsStarted() const { return m_nIndex >= 0; }
    // Whether the current index has run past the last line (after a drop there).
    bool IsPastEnd() const { return m_nIndex >= m_lines.GetSize(); }
    // Note 5.
    bool IsFinished() const { return IsStarted() && m_nMade >= m_lines.GetSize(); }
    // "开始(&S)" before the start, "继续(&S)" while lines remain, "确认(&S)" when finished.
    CString GetButtonCaption() const;

    int GetCurrentIndex() const { return m_nIndex; }
    int GetMadeCount() const { return m_nMade; }
    int GetWantedLabel() const { return m_calc.m_nWantedLabel; }
    const CEntryTemplateLineArray& GetTemplateLines() const { return m_lines; }
    const CVoucherLineArray& GetVoucherLines() const { return m_made; }
    CCaculateChild& GetEngine() { return m_calc; }

private:
    // The evaluator's message of its last error.
    CString ErrorMessage();

    CCaculateChild m_calc;
    CEntryTemplateLineArray m_lines;
    CVoucherLineArray m_made;
    int m_nMade = 0;
    int m_nIndex = -1;
};
