#pragma once
// CTemplateVoucherDlg: makes the lines of a voucher from an entry template
// (template 877) for the voucher being edited, whose date it is given. The
// work is CTemplateVoucherBuilder's; the dialog drives it and shows each
// evaluated line: its summary, account, direction, amount and quantity, each
// result (or the evaluator's message) beside the template's formula.
//
//  1. Opening reads the template's header; a missing template says
//     "无此凭证分录模板！" and ends with IDCANCEL.
//  2. The first press of the button starts: the evaluator is readied on the
//     voucher date, the lines are read ("此模板未定义凭证分录行！" and IDCANCEL
//     when there are none) and expanded from the last to the first, then the
//     lines are evaluated. Each later press goes on evaluating; once every
//     remaining line made its voucher line, the press logs the use of the
//     template and ends with IDOK, the made lines then readable in order.
//  3. With the pause switch 逐条暂停 on, the loop stops after every line that
//     was evaluated (lines of a later pass do not stop it). The button reads
//     "开始(&S)" before the start, "继续(&S)" while lines remain and
//     "确认(&S)" when all are made.
//  4. Cancel ends at any time without a result. A database error while
//     reading the template is shown and ends the dialog with IDCANCEL.

#include "ledger/vouchers/EntryTemplate.h"
#include "ledger/vouchers/TemplateVoucherBuilder.h"
#include "platform/win/ListCtrl.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CTemplateVoucherDlg : public CQxDlg {
public:
    // The result list's rows (1, 3, 5 and 7 stay empty).
    enum : int { kSummaryRow = 0, kAccountRow = 2, kDirectionRow = 4, kAmountRow = 6, kQuantityRow = 8, kRows = 9 };

    CTemplateVoucherDlg(const CString& number, int year, int month, int day, CDaoDatabase* pDatabase,
                        CWnd* pParent = nullptr);

    // The voucher lines made, in order (complete after IDOK).
    const CVoucherLineArray& GetVoucherLines() const { return m_builder.GetVoucherLines(); }
    const CEntryTemplate& GetTemplate() const { return m_template; }
    BOOL IsPaused() const { return m_bPause; }
    const CTemplateVoucherBuilder& GetBuilder() const { return m_builder; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // ---- own virtual operations, in this order ----
    // Reads and expands the template's lines; false (the dialog ended) without lines.
    virtual BOOL LoadAndExpandLines();
    // Expands line i, showing the message of an unusable account text.
    virtual void ExpandLine(int i);
    virtual void PrepareEngine();
    // Readies the evaluator and the lines; false when the dialog ended.
    virtual BOOL Start();
    virtual void SetButtonCaption();
    virtual void Advance();
    // Evaluates the current line and shows it; false when it was skipped for its label.
    virtual BOOL EvaluateCurrentLine();
    virtual void TogglePause();

    DECLARE_MESSAGE_MAP()

private:
    // Evaluates until every line is made, or after one line with the pause switch on.
    void RunLoop();
    void ShowLine(const CTemplateVoucherBuilder::CShownLine& shown);
    void SetRow(int row, const CString& item, const CString& result, const CString& formula);

    CListCtrl m_list;
    CString m_strNumber;
    CDaoDatabase* m_pDatabase;
    BOOL m_bPause = FALSE;
    int m_nYear, m_nMonth, m_nDay;
    CEntryTemplate m_template;
    CTemplateVoucherBuilder m_builder;
};
