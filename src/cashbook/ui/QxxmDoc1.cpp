/*
 * Loads one account's cashier records for a month into grid rows and turns the rows back into
 * records on a save. OpenWithParams or QueryOpen fixes the period and code; LoadData then reads
 * the account, whose kind picks the template, and only after BuildFromTemplate fills the rows,
 * because cells are found by column. CollectRow is the single way from a row to a record. The
 * operator text kept beside each row decides which rows SaveData passes over, while the month-end
 * balance still counts them.
 */
#include "cashbook/ui/QxxmDoc1.h"

#include <cmath>
#include <cstdlib>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "cashbook/CashEntryRules.h"
#include "cashbook/CashRecordStore.h"
#include "cashbook/ui/XmByAccountDlg.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// Without an application object the number is empty, and LoadData then treats each record that
// carries an operator as another operator's.
CString SessionOperator() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetOperatorNo() : CString();
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxxmDoc1, CCashEntryDoc)

CQxxmDoc1::CQxxmDoc1() = default;
CQxxmDoc1::~CQxxmDoc1() = default;

void CQxxmDoc1::InitDocument() {
    if (m_bFirstInit) {
        docEntry.nNumber = 0;
        m_bFirstInit = false;
    }
    // Must cover the highest extra index in use, kOtherOperator, which is 1.
    nExtraCells = 2;
    SetOpenParamsInFileYear(GetSettings(), nullptr);
}

void CQxxmDoc1::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "按户数据录入";
    form.nOpen = 0;
    form.nTopNum = 2;
}

void CQxxmDoc1::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(EntryColumn(kDay, 202, 0, 0, "日/STRING 0123456789/MID"));
    form.formulas.Add(EntryColumn(kVoucher, 404, 0, 0, "凭证\\号码/STRING 0123456789/MID"));
    form.formulas.Add(EntryColumn(kSummary, 3040, 0, 0, "摘      要/MDBSTRING/LEFT"));
    // The columns depend on nNumber, so it has to hold the account's kind before a template is
    // built; LoadData sets it just ahead of BuildFromTemplate.
    if (docEntry.nNumber != 0) {
        form.formulas.Add(EntryColumn(kQuantity, 1014, 0, 4, "外币或\\数量/NUMBER/RIGHT"));
        form.formulas.Add(EntryColumn(kRate, 1014, 2, 4, "汇率或\\单价/NUMBER/RIGHT"));
    }
    form.formulas.Add(EntryColumn(kDebit, 1214, 2, 2, "借方金额/NUMBER/RIGHT"));
    form.formulas.Add(EntryColumn(kCredit, 1214, 2, 2, "贷方金额/NUMBER/RIGHT"));
    form.formulas.Add(EntryColumn(kFlag, 401, 0, 0, "对账/STRING 012/LEFT"));
    // Runs after the last Add so that the figure columns are all present when it works on the
    // form.
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

int CQxxmDoc1::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    // The code sits in the last two digits of nType; the quantity and rate answer changes with the
    // template number, the other known fields do not.
    switch (form.formulas[column].nType % 100) {
    case kDay:
    case kSummary:
    case kFlag:
    case kVoucher:
    case kDebit:
    case kCredit: return 1;
    case kQuantity:
    case kRate: return docEntry.nNumber != 0 ? 1 : 0;
    default: return 2;
    }
}

void CQxxmDoc1::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        EntryField(0, 0, 1, 1, "账户代码前导", "账户代码："), EntryField(0, 0, 10, 1, "账户代码", "系统生成"),
        EntryField(0, 1, 1, 1, "账户名称前导", "账户名称："), EntryField(0, 1, 10, 1, "账户名称", "系统生成"),
        EntryField(0, 2, 1, 1, "辅助核算前导", "辅助核算："), EntryField(0, 2, 10, 1, "辅助核算", "系统生成"),
        EntryField(0, 2, 44, 1, "时间", "系统生成"),           EntryField(0, 2, 90, 1, "页码", "第 #pp 页"),
        EntryField(0, 2, 91, 1, "套打页码", "#pp"),            EntryField(1, 0, 0, 1, "主管前导", "会计主管："),
        EntryField(1, 0, 10, 1, "主管名", "系统生成"),         EntryField(1, 0, 20, 1, "记账员前导", "记账："),
        EntryField(1, 0, 26, 1, "操作员(记账)", ""),           EntryField(1, 0, 40, 1, "出纳员前导", "出纳："),
        EntryField(1, 0, 46, 1, "操作员(出纳)", ""),           EntryField(1, 0, 60, 1, "月初余额", "系统生成"),
        EntryField(1, 0, 80, 1, "月末余额", "系统生成"),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CQxxmDoc1::OpenWithParams(CStringArrayEx params) {
    if (params.GetSize() != 2) return 0;
    const CString period = params[0], code = params[1];
    CQxWinApp* app = GetTheApp();
    const int year = app ? app->GetYearFileSession().GetYear() : 0;
    // With the file year 2024, "202403" splits into 2024 and "03" and passes, as do periods of
    // 2023 and 2025, while one of 2022 is refused. A missing application gives year 0, which
    // refuses any ordinary period.
    if (period.GetLength() < 5 || std::abs(std::atoi(period.Left(4).GetString()) - year) > 1) return 0;
    const CString month = period.Mid(4);
    if (month < "01" || month > "12") return 0;
    try {
        if (!CCashEntryRules::LookUpAccount(pDatabase, code)) return 0;
    } catch (const CDaoException&) {
        return 0;
    }
    // Set only after every check has passed, so a refused open leaves the former period and code
    // in place.
    m_strPeriod = period;
    m_strCode = code;
    return 1;
}

int CQxxmDoc1::QueryOpen(int openMode) {
    // No dialog in this case, so m_strPeriod and m_strCode must already be set, as OpenWithParams
    // does.
    if (!openMode) return 1;
    CXmByAccountDlg dlg(pDatabase, GetSettings(), AfxGetMainWnd());
    if (dlg.DoModal() != IDOK) return 0;
    CStringArray& settings = GetSettings();
    // The list is rebuilt whole in the fixed order year, month, code, read-only flag, since it is
    // read by position and handed to the dialog at the next open.
    settings.RemoveAll();
    settings.Add(dlg.m_strYear);
    settings.Add(dlg.m_strMonth);
    settings.Add(dlg.m_strCode);
    settings.Add(dlg.m_bReadOnly ? "1" : "0");
    m_strPeriod = dlg.m_strPeriod;
    m_strCode = dlg.m_strCode;
    return 1;
}

// Computed from the cells at each call, so unsaved edits count at once. An opening balance of 1000
// with one counted row of 300 debit and one of 120 credit gives 1180.
double CQxxmDoc1::GetMonthEndBalance() const {
    double balance = m_dOpening;
    for (int row = 0; row < GetRowCount(); ++row)
        if (IsRowCounted(row))
            balance += TextToDouble(GetFieldCell(row, kDebit)) - TextToDouble(GetFieldCell(row, kCredit));
    return balance;
}

CCashEntryRules::Outcome CQxxmDoc1::CollectRow(int row, CCashRecord& record, CString* pWhy,
                                               CCashEntryRow* pCells) const {
    const CCashEntryRow cells = RowCells(row, kDay, kVoucher, kSummary, -1, kFlag);
    if (pCells) *pCells = cells;
    return CCashEntryRules::CollectByAccount(cells, m_strPeriod, m_strCode, m_nKind != 0, pDatabase, record, pWhy);
}

// The operator test comes first, so such a row counts whatever CollectRow would make of it. The
// view's total line and GetMonthEndBalance both ask here and so agree on the rows.
bool CQxxmDoc1::IsRowCounted(int row) const { return IsOtherOperatorsRow(row) || CCashEntryDoc::IsRowCounted(row); }

void CQxxmDoc1::LoadData() {
    CQxWaitDlg wait;
    CCashRecordArray records;
    m_loaded.RemoveAll();
    try {
        CZwSubt account(0);
        account.KNO() = m_strCode;
        if (account.Load(pDatabase, kQxWhereRecord, false) > 0) {
            m_strName = account.NA();
            m_nKind = std::atoi(account.FZ().GetString());
            m_strAux = account.FZ() == "1"   ? account.FZN()
                       : account.FZ() == "2" ? GetCurrencyName(account.FZN(), pDatabase)
                                             : CString();
        }
        LoadCashRecords(m_strCode, m_strPeriod, records, pDatabase, 1);
        // Copied before the blank starting row is added below, so that row is never passed to
        // ReplaceCashRecords as one that was loaded.
        m_loaded.Append(records);
        m_dOpening = GetCashOpeningBalance(m_strCode, m_strPeriod, pDatabase);
    } catch (const CDaoException& e) {
        wait.Hide();
        AfxMessageBox("账户记录未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // An empty month still gets one row to type into.
    if (records.GetSize() == 0) records.Add(CCashRecord());
    // The number comes before BuildFromTemplate because it selects the layout, and the rows come
    // after it because FindColumnOfField and SetFieldCell need the new columns.
    docEntry.nNumber = m_nKind;
    BuildFromTemplate();
    const CString me = SessionOperator();
    const int day = FindColumnOfField(kDay);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CCashRecord& r = records[i];
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        rows.Add(row);
        rowFlags.Add(flags);
        const int n = GetRowCount() - 1;
        // The blank starting row has an empty operator, so even when it differs from the session's
        // the stored text is empty and the row counts as one's own.
        if (r.OPNO != me) SetExtra(n, kOtherOperator, r.OPNO);
        const CString dayText = r.T.GetLength() >= 2 ? r.T.Right(2) : CString();
        SetFieldCell(n, kDay, dayText);
        // A record without a day gets its day cell flagged, which the view shows in blue.
        if (dayText.IsEmpty() && day >= 0) rowFlags[n].SetAt(day, '1');
        SetFieldCell(n, kSummary, r.MRY);
        SetFieldCell(n, kFlag, r.CER);
        SetFieldCell(n, kVoucher, r.DZ);
        const CString quantity = PlainFigure(r.NU, 6);
        SetFieldCell(n, kQuantity, quantity);
        SetExtra(n, kLoadedQuantity, quantity);
        SetFieldCell(n, r.F >= 1 ? kDebit : kCredit, PlainFigure(r.MY, 2));
        // The rate is worked out from amount and quantity; a quantity of practically zero is left
        // out, as there is nothing to divide by.
        if (std::abs(r.NU) > 1e-6) SetFieldCell(n, kRate, RateFigure(r.MY, r.NU));
    }
    NoteRowsChanged(0);
}

int CQxxmDoc1::SaveData(int) {
    RefreshReadOnly();
    if (IsReadOnly()) {
        AfxMessageBox("该文档是只读的，不能存盘！", MB_OK);
        return 1;
    }
    CCashRecordArray records;
    CStringArray problems;
    try {
        for (int row = 0; row < GetRowCount(); ++row) {
            // The store keeps these rows, so collecting them would enter them a second time under
            // the session's operator.
            if (IsOtherOperatorsRow(row)) continue;
            // Done before CollectRow reads the cell, so the page shows the voucher number in the
            // same form as the record gets it.
            SetFieldCell(row, kVoucher, CCashEntryRules::VoucherNumber(GetFieldCell(row, kVoucher)));
            CCashEntryRow cells;
            CCashRecord record;
            CString why;
            switch (CollectRow(row, record, &why, &cells)) {
            case CCashEntryRules::kRecord: records.Add(record); break;
            case CCashEntryRules::kProblem: problems.Add(ProblemLine(row, why)); break;
            // A row that yields no record is passed over silently when nothing was typed in it;
            // with typed text it is listed, so the user learns that it will not be stored.
            default:
                if (CCashEntryRules::HasTypedText(cells))
                    problems.Add(ProblemLine(row, why.IsEmpty() ? CString(CCashEntryRules::kNoAmountReason) : why));
                break;
            }
        }
    } catch (const CDaoException& e) {
        AfxMessageBox("账户记录未能存盘：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return 0;
    }
    // Asked before anything is written (note 4).
    if (!ConfirmProblems(problems)) return 0;
    // The records as loaded go along with the new ones; a failure here returns before the log
    // entry, so only a completed save is logged.
    if (!ReplaceCashRecords(m_strCode, m_strPeriod, records, pDatabase, 1, m_loaded)) return 0;
    COperationLog(2, 2, "修改账户：" + m_strName + "(" + m_strCode + ")" + m_strPeriod.Left(4) + "年" +
                            m_strPeriod.Mid(4, 2) + "月的账簿记录");
    return 1;
}

int CQxxmDoc1::HasChanges(CString& prompt) {
    prompt.Empty();
    RefreshReadOnly();
    return HasUnsavedEdits() ? 1 : 0;
}
