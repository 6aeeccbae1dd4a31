/*
 * Shows and saves the cashier records of one day across accounts, each row carrying its own
 * account code. The account kinds are known only once rows are loaded, so LoadData and GoToDate
 * load first, then rebuild with the other template and load again if the quantity and rate columns
 * are wrongly present or absent. SwitchTemplate changes the layout without rereading, carrying the
 * rows over in snapshots. AppendRecordRow builds the rows for both routes, and CollectRows turns
 * them back into records for SaveData and HasChanges.
 */
#include "cashbook/ui/QxxmDoc2.h"

#include <cmath>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "cashbook/CashEntryRules.h"
#include "cashbook/CashRecordStore.h"
#include "cashbook/ui/XmByDateDlg.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

IMPLEMENT_DYNCREATE(CQxxmDoc2, CCashEntryDoc)

CQxxmDoc2::CQxxmDoc2() = default;
CQxxmDoc2::~CQxxmDoc2() = default;

void CQxxmDoc2::InitDocument() {
    if (m_bFirstInit) docEntry.nNumber = 0;
    // Must cover the extra texts used below: the account kind, the loaded quantity and the full
    // name.
    nExtraCells = 3;
    SetOpenParamsInFileYear(GetSettings(), "%d");
    m_bFirstInit = false;
}

void CQxxmDoc2::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "按日期录入";
    form.nOpen = 0;
    form.nTopNum = 2;
}

void CQxxmDoc2::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(EntryColumn(kVoucher, 604, 0, 0, "凭证\\号码/STRING 0123456789/MID"));
    form.formulas.Add(EntryColumn(kSummary, 3040, 0, 0, "摘      要/MDBSTRING/LEFT"));
    form.formulas.Add(EntryColumn(kCode, 3014, 0, 0, "账户代码/CLASSNOSTRING/LEFT"));
    form.formulas.Add(EntryColumn(kName, 3050, 0, 0, "账户名称/MDBSTRING/LEFT"));
    // Here nNumber is just 0 or 1, without or with the quantity and rate columns, as
    // HasQuantityOrCurrencyRows returns it; it is not an account kind.
    if (docEntry.nNumber != 0) {
        form.formulas.Add(EntryColumn(kQuantity, 1014, 0, 4, "外币或\\数量/NUMBER/RIGHT"));
        form.formulas.Add(EntryColumn(kRate, 1014, 2, 4, "汇率或\\单价/NUMBER/RIGHT"));
    }
    form.formulas.Add(EntryColumn(kDebit, 1214, 2, 2, "借方金额/NUMBER/RIGHT"));
    form.formulas.Add(EntryColumn(kCredit, 1214, 2, 2, "贷方金额/NUMBER/RIGHT"));
    form.formulas.Add(EntryColumn(kFlag, 601, 0, 0, "对账/STRING 012/LEFT"));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

int CQxxmDoc2::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    switch (form.formulas[column].nType % 100) {
    case kSummary:
    case kCode:
    case kFlag:
    case kVoucher:
    case kDebit:
    case kCredit: return 1;
    case kQuantity:
    case kRate: return docEntry.nNumber != 0 ? 1 : 0;
    // The account name lands here together with unknown codes. It is the one default column that
    // the row code can do without, keeping its text in an extra cell instead.
    default: return 2;
    }
}

void CQxxmDoc2::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        EntryField(0, 0, 0, 0, "主体名", "系统生成"),     EntryField(0, 0, 42, 1, "时间", "系统生成"),
        EntryField(0, 0, 90, 1, "页码", "第 #pp 页"),     EntryField(0, 0, 91, 1, "套打页码", "#pp"),
        EntryField(1, 0, 0, 1, "主管前导", "会计主管："), EntryField(1, 0, 10, 1, "主管名", "系统生成"),
        EntryField(1, 0, 50, 1, "记账员前导", "记账："),  EntryField(1, 0, 56, 1, "操作员(记账)", ""),
        EntryField(1, 0, 82, 1, "出纳员前导", "出纳："),  EntryField(1, 0, 88, 1, "操作员(出纳)", ""),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CQxxmDoc2::QueryOpen(int openMode) {
    CStringArray& settings = GetSettings();
    if (!openMode) {
        // The date is joined from year, month and day, so "2024", "03" and "05" give "20240305".
        // With fewer than three settings the date stays as it was.
        if (settings.GetSize() >= 3) m_strDate = settings[0] + settings[1] + settings[2];
        return 1;
    }
    CXmByDateDlg dlg(pDatabase, settings, AfxGetMainWnd());
    if (dlg.DoModal() != IDOK) return 0;
    m_strDate = dlg.m_strDate;
    settings.RemoveAll();
    settings.Add(m_strDate.Left(4));
    settings.Add(m_strDate.Mid(4, 2));
    settings.Add(m_strDate.Right(2));
    settings.Add(dlg.m_bReadOnly ? "1" : "0");
    return 1;
}

// Reads the kind from the extra text and not from a column, so it works under either template. One
// row of kind "1" or "2" is enough for 1.
int CQxxmDoc2::HasQuantityOrCurrencyRows() const {
    for (int row = 0; row < GetRowCount(); ++row) {
        const CString kind = GetExtra(row, kKind);
        if (kind == "1" || kind == "2") return 1;
    }
    return 0;
}

void CQxxmDoc2::AppendRecordRow(const CCashRecord& r, const CString& name, const CString& kind, char codeFlag) {
    CStringArrayEx row;
    CString flags;
    MakeEmptyRow(row, flags);
    rows.Add(row);
    rowFlags.Add(flags);
    const int n = GetRowCount() - 1;
    // An account that was not found has an empty kind and is treated as a plain one.
    SetExtra(n, kKind, kind.IsEmpty() ? CString("0") : kind);
    SetFieldCell(n, kSummary, r.MRY);
    SetFieldCell(n, kCode, r.KNO);
    const int code = FindColumnOfField(kCode);
    if (code >= 0) rowFlags[n].SetAt(code, codeFlag);
    // The name is kept even when the layout has no name column, so SnapshotRows can read it back
    // and a later layout can show it.
    if (FindColumnOfField(kName) >= 0) SetFieldCell(n, kName, name);
    else SetExtra(n, kFullName, name);
    SetFieldCell(n, kFlag, r.CER);
    SetFieldCell(n, kVoucher, r.DZ);
    if (FindColumnOfField(kQuantity) >= 0) {
        const CString quantity = PlainFigure(r.NU, 6);
        SetFieldCell(n, kQuantity, quantity);
        SetExtra(n, kLoadedQuantity, quantity);
    }
    // The sign of F picks the side: 1 puts the amount under debit, -1 under credit.
    SetFieldCell(n, r.F > 0 ? kDebit : kCredit, PlainFigure(r.MY, 2));
    if (FindColumnOfField(kRate) >= 0 && std::fabs(r.NU) > 1e-6) SetFieldCell(n, kRate, RateFigure(r.MY, r.NU));
}

void CQxxmDoc2::LoadRows() {
    m_strDateTitle = m_strDate.Left(4) + " 年 " + m_strDate.Mid(4, 2) + " 月 " + m_strDate.Right(2) + " 日";
    CCashRecordArray records;
    m_loaded.RemoveAll();
    try {
        LoadCashRecords(CString(), m_strDate, records, pDatabase, 0);
        m_loaded.Append(records);
    } catch (const CDaoException& e) {
        AfxMessageBox("账簿记录未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // Gives an empty day one row to type into; m_loaded has been filled by then and does not
    // contain it.
    if (records.GetSize() == 0) records.Add(CCashRecord());
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        CString name, kind;
        try {
            // A failed lookup leaves name and kind empty, so the record still appears, as a plain
            // account without a name.
            CCashEntryRules::LookUpAccount(pDatabase, records[i].KNO, &name, &kind);
        } catch (const CDaoException&) {
        }
        AppendRecordRow(records[i], name, kind, '0');
    }
    NoteRowsChanged(0);
}

void CQxxmDoc2::LoadData() {
    CQxWaitDlg wait;
    m_bStored = true;
    LoadRows();
    // With nNumber 0 and a foreign-currency row the call gives 1, so the template is rebuilt as 1
    // and the rows are loaded again to fill quantity and rate. LoadRows only appends and relies on
    // BuildFromTemplate to leave no old rows. The same records give the same answer, so one repeat
    // is enough.
    if (HasQuantityOrCurrencyRows() != docEntry.nNumber) {
        docEntry.nNumber = HasQuantityOrCurrencyRows();
        BuildFromTemplate();
        LoadRows();
    }
}

int CQxxmDoc2::GoToDate(const CString& date) {
    // An empty date means reading the current day again.
    if (!date.IsEmpty()) {
        m_strDate = date;
        CStringArray& settings = GetSettings();
        if (settings.GetSize() < 4) settings.SetSize(4);
        settings[0] = date.Left(4);
        settings[1] = date.Mid(4, 2);
        settings[2] = date.Right(2);
    }
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    // The rows go without a question, so a caller has to settle unsaved edits beforehand. Both
    // lists are cleared together because they share the row index.
    rows.RemoveAll();
    rowFlags.RemoveAll();
    LoadRows();
    if (HasQuantityOrCurrencyRows() != docEntry.nNumber) {
        docEntry.nNumber = HasQuantityOrCurrencyRows();
        BuildFromTemplate();
        LoadRows();
    }
    return 1;
}

CCashEntryRules::Outcome CQxxmDoc2::CollectRow(int row, CCashRecord& record, CString* pWhy,
                                               CCashEntryRow* pCells) const {
    const CCashEntryRow cells = RowCells(row, -1, kVoucher, kSummary, kCode, kFlag);
    if (pCells) *pCells = cells;
    // A layout may lack these columns, and a record built without them would lose its text,
    // voucher or account. Each row is then reported as a problem, with the cells already handed
    // out.
    if (FindColumnOfField(kSummary) < 0 || FindColumnOfField(kVoucher) < 0 || FindColumnOfField(kCode) < 0) {
        record.Clear();
        if (pWhy) *pWhy = "本页没有摘要、凭证号码或账户代码栏";
        return CCashEntryRules::kProblem;
    }
    return CCashEntryRules::CollectByDate(cells, m_strDate, pDatabase, record, pWhy);
}

// The result counts only kProblem rows. A row with typed text but no record goes into the list and
// not into the count, so a caller that passes no list hears nothing of it. Exceptions from the
// lookups pass through to the caller.
int CQxxmDoc2::CollectRows(CCashRecordArray& records, CStringArray* pProblems) {
    int problems = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        CCashEntryRow cells;
        CCashRecord record;
        CString why;
        switch (CollectRow(row, record, &why, &cells)) {
        case CCashEntryRules::kRecord: records.Add(record); break;
        case CCashEntryRules::kProblem:
            ++problems;
            if (pProblems) pProblems->Add(ProblemLine(row, why));
            break;
        default:
            if (pProblems && CCashEntryRules::HasTypedText(cells))
                pProblems->Add(ProblemLine(row, why.IsEmpty() ? CString(CCashEntryRules::kNoAmountReason) : why));
            break;
        }
    }
    return problems;
}

int CQxxmDoc2::SaveData(int) {
    RefreshReadOnly();
    if (IsReadOnly()) {
        AfxMessageBox("该文档是只读的，不能存盘！", MB_OK);
        return 1;
    }
    m_bStored = true;
    CCashRecordArray records;
    CStringArray problems;
    try {
        // Collects the whole page before the first write, so a failed lookup leaves the stored day
        // untouched.
        CollectRows(records, &problems);
    } catch (const CDaoException& e) {
        AfxMessageBox("账簿记录未能存盘：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return 0;
    }
    // Asked before anything is written (note 4).
    if (!ConfirmProblems(problems)) return 0;
    if (!ReplaceCashRecords(CString(), m_strDate, records, pDatabase, 0, m_loaded)) return 0;
    COperationLog(2, 2, "修改：" + m_strDateTitle + "的账簿记录");
    return 1;
}

// Goes further than the edit flag: an edit that was undone by hand compares equal to the stored
// day and gives 0. When the rows cannot be collected or the store cannot be read, the answer is 1,
// so that edits are not dropped unasked.
int CQxxmDoc2::HasChanges(CString& prompt) {
    prompt.Empty();
    RefreshReadOnly();
    if (!HasUnsavedEdits()) return 0;
    CCashRecordArray records, stored;
    try {
        // A row that cannot become a record is itself a difference, and the comparison below would
        // not see it.
        if (CollectRows(records) > 0) return 1;
        if (records.GetSize() == 0 && !m_bStored) return 0;
        LoadCashRecords(CString(), m_strDate, stored, pDatabase, 0);
    } catch (const CDaoException&) {
        return 1;
    }
    if (stored.GetSize() != records.GetSize()) return 1;
    // Compared by position, so two rows that changed places count as a change even when the
    // records are otherwise the same.
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        CCashRecord mine = records[i];
        mine.OPNO = stored[i].OPNO;  // the collected rows are the operator's
        if (mine != stored[i]) return 1;
    }
    return 0;
}

void CQxxmDoc2::SnapshotRows(std::vector<RowSnapshot>& out) const {
    out.clear();
    const int code = FindColumnOfField(kCode);
    for (int row = 0; row < GetRowCount(); ++row) {
        RowSnapshot s;
        CCashRecord& r = s.record;
        r.T = m_strDate;
        r.MRY = GetFieldCell(row, kSummary);
        r.DZ = GetFieldCell(row, kVoucher);
        r.CER = GetFieldCell(row, kFlag);
        r.KNO = GetFieldCell(row, kCode);
        r.NU = TextToDouble(FindColumnOfField(kQuantity) >= 0 ? GetFieldCell(row, kQuantity)
                                                                : GetExtra(row, kLoadedQuantity));
        const double debit = TextToDouble(GetFieldCell(row, kDebit));
        const double credit = TextToDouble(GetFieldCell(row, kCredit));
        // Debit is looked at first and by size, so a negative figure counts too: a debit of -50
        // gives F 1 and MY -50, a credit of 250 alone gives F -1 and MY 250. A row with neither
        // gets F 1.
        r.F = std::fabs(debit) > 0.001 ? 1 : std::fabs(credit) > 0.001 ? -1 : 1;
        r.MY = r.F == 1 && std::fabs(debit) > 0.001 ? debit : credit;
        s.name = FindColumnOfField(kName) >= 0 ? GetFieldCell(row, kName) : GetExtra(row, kFullName);
        const CString kind = GetExtra(row, kKind);
        s.kind = kind == "1" || kind == "2" ? kind[0] : '0';
        // The flag of the code cell is carried along because the new rows start with fresh flags;
        // without it the cell would lose its colour on a template switch.
        if (code >= 0 && code < rowFlags[row].GetLength()) s.codeFlag = rowFlags[row][code];
        out.push_back(s);
    }
}

void CQxxmDoc2::RestoreRows(const std::vector<RowSnapshot>& in) {
    // The snapshot has no rate; AppendRecordRow derives it again from amount and quantity where
    // the new layout has the column.
    for (const RowSnapshot& s : in) AppendRecordRow(s.record, s.name, CString(s.kind), s.codeFlag);
    NoteRowsChanged(0);
}

// Works on the cells as they stand, so unsaved typing survives where a reload would lose it. The
// snapshot must be taken before nNumber and the template change, because cells are found through
// the current columns.
void CQxxmDoc2::SwitchTemplate(int number) {
    std::vector<RowSnapshot> snapshot;
    SnapshotRows(snapshot);
    docEntry.nNumber = number;
    BuildFromTemplate();
    RestoreRows(snapshot);
}
