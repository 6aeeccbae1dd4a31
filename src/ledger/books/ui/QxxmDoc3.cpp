/*
 * Computes interest for the chosen accounts over a period and shows one row per result.
 * InitDocument turns the remembered texts into members, QueryOpen lets the user change them in
 * CInterestDlg and has StoreSettings write them back, and LoadData passes them to CalcInterest and
 * copies its results into rows. InitDocument and StoreSettings share one fixed order of texts and
 * have to be changed together. Each row holds its name and figures a second time in extra cells,
 * so they can be read while their columns are hidden.
 */
#include "ledger/books/ui/QxxmDoc3.h"

#include <cstdio>

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "ledger/books/ui/InterestDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/Prompts.h"
#include "ui/ProgressDlg.h"
#include "ui/QxWaitDlg.h"

namespace {

CFormFormula InterestColumn(int type, int width, int decimals, const char* descriptor) {
    CFormFormula f;
    f.Set(type, width, decimals, decimals, descriptor);
    return f;
}

CFormHeadNote InterestField(int tail, int line, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, line, place, 1, 0, prompt, words);
    return n;
}

// Positions 0 to 2 are the start year, month and day, 3 to 5 the end, 6 the account code and 7 the
// rate. Then come direction, method, rate kind, level, include, own book and remove zero, at 8 to
// 14.
constexpr int kInterestSettings = 15;

// A text that does not begin with a number leaves the value at 0, so an empty setting reads as 0.
int ReadInt(const CString& text) {
    int value = 0;
    std::sscanf(text.GetString(), "%d", &value);
    return value;
}

CString Amount(double value) {
    CString text = FormatNumber(value, 0, 2, 2, false);
    text.Remove(',');
    return text;
}

// The progress window over the accounts of a computation.
class ProgressWindow : public IInterestProgress {
public:
    void Start(int accounts) override {
        if (m_dlg.Create(accounts)) m_dlg.Start();
    }
    void Step() override { m_dlg.StepIt(); }
    // Closes the window also when the computation throws: the object lives inside the try block of
    // LoadData, so it is gone before the error message appears.
    ~ProgressWindow() override {
        if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
    }

private:
    CProgressDlg m_dlg;
};

}  // namespace

IMPLEMENT_DYNCREATE(CQxxmDoc3, CQxDoc)

CQxxmDoc3::CQxxmDoc3() = default;
CQxxmDoc3::~CQxxmDoc3() = default;

void CQxxmDoc3::InitDocument() {
    nExtraCells = 3;
    CStringArray& settings = GetSettings();
    CQxWinApp* app = GetTheApp();
    CString year;
    year.Format("%d", app ? app->GetYearFileSession().GetYear() : 0);
    // Texts of any other count cannot be matched to the positions, so the whole set is replaced by
    // the defaults, a period from 01 01 to 12 31.
    if (settings.GetSize() != kInterestSettings) {
        settings.RemoveAll();
        for (const char* text : {"", "01", "01", "", "12", "31", "", "0.3", "1", "1", "0", "0", "0", "1", "0"})
            settings.Add(text);
    }
    // Both years follow the open file even when the texts were remembered, so only month and day
    // survive from an earlier period. With the file year 2024 the defaults give 20240101 and
    // 20241231.
    settings[0] = year;
    settings[3] = year;
    m_strStart = settings[0] + settings[1] + settings[2];
    m_strEnd = settings[3] + settings[4] + settings[5];
    m_strCode = settings[6];
    m_dRate = TextToDouble(settings[7]);
    m_nRateKind = static_cast<int>(TextToDouble(settings[10]));
    m_nDirection = ReadInt(settings[8]);
    m_nMethod = ReadInt(settings[9]);
    m_nLevel = ReadInt(settings[11]);
    m_nInclude = ReadInt(settings[12]);
    m_nOwnBook = ReadInt(settings[13]);
    m_nRemoveZero = ReadInt(settings[14]);
}

// Cuts the dates by position and so needs them as eight characters: 20240131 becomes 2024, 01 and
// 31. The array is emptied first, which keeps the count at the fifteen texts that InitDocument
// accepts.
void CQxxmDoc3::StoreSettings() {
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    for (const CString& text : {m_strStart.Left(4), m_strStart.Mid(4, 2), m_strStart.Right(2), m_strEnd.Left(4),
                                m_strEnd.Mid(4, 2), m_strEnd.Right(2), m_strCode})
        settings.Add(text);
    // Every digit of the daily rate: a monthly or yearly rate (a third or a
    // 360th of it) comes back as typed, and later interest uses the rate typed.
    settings.Add(SqlDouble(m_dRate));
    // The order must stay that of positions 8 to 14. The rate kind stands third here, at position
    // 10, although InitDocument reads it before the direction.
    for (int value : {m_nDirection, m_nMethod, m_nRateKind, m_nLevel, m_nInclude, m_nOwnBook, m_nRemoveZero}) {
        CString text;
        text.Format("%d", value);
        settings.Add(text);
    }
}

void CQxxmDoc3::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "利息计算表";
    form.nOpen = 0;
    form.nTopNum = 1;
}

void CQxxmDoc3::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(InterestColumn(kCode, 1414, 0, "账户代码/CLASSNOSTRING/LEFT"));
    form.formulas.Add(InterestColumn(100 + kName, 4550, 0, "账户名称/MDBSTRING/LEFT"));
    form.formulas.Add(InterestColumn(100 + kProduct, 1515, 2, "积    数/NUMBER/RIGHT"));
    form.formulas.Add(InterestColumn(100 + kInterest, 1515, 2, "利    息/NUMBER/RIGHT"));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

// Only the code column gives 1; the remainder by 100 removes the 100 that DefaultColumns adds to
// the other types.
int CQxxmDoc3::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    return form.formulas[column].nType % 100 == kCode ? 1 : 2;
}

void CQxxmDoc3::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        InterestField(0, 0, 0, "账户代码前导", "账户代码："), InterestField(0, 0, 9, "账户代码", "系统生成"),
        InterestField(0, 1, 0, "账户名称前导", "账户名称："), InterestField(0, 1, 9, "账户名称", "系统生成"),
        InterestField(0, 2, 0, "利率名称", "系统生成"),       InterestField(0, 2, 9, "利率", "系统生成"),
        InterestField(0, 3, 0, "计息方法前导", "计息方法："), InterestField(0, 3, 9, "计息方法", "系统生成"),
        InterestField(0, 3, 38, "时间", "系统生成"),          InterestField(0, 3, 88, "页码", "第 #pp 页"),
        InterestField(0, 3, 89, "套打页码", "#pp"),           InterestField(1, 0, 0, "主管前导", "会计主管："),
        InterestField(1, 0, 10, "主管名", "系统生成"),        InterestField(1, 0, 80, "制表员前导", "制表："),
        InterestField(1, 0, 88, "操作员", ""),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

// The dialog starts from the members, and cancelling returns 0 with members and remembered texts
// unchanged.
int CQxxmDoc3::QueryOpen(int) {
    CInterestDlg dlg(IsLedger() ? 1 : 0, pDatabase, m_strStart, m_strEnd, m_strCode, m_dRate, m_nRateKind,
                     m_nDirection, m_nMethod, m_nLevel, m_nInclude, m_nOwnBook, m_nRemoveZero, AfxGetMainWnd());
    if (dlg.DoModal() != IDOK) return 0;
    m_strCode = dlg.m_conditions.code;
    m_strStart = dlg.m_conditions.StartDate();
    m_strEnd = dlg.m_conditions.EndDate();
    m_nDirection = dlg.m_nDirection;
    m_nMethod = dlg.m_nMethod;
    // The member holds the rate per day, while the rate kind keeps the unit it was entered in. The
    // two belong together and have to be taken over together.
    m_dRate = dlg.DailyRate();
    m_nRateKind = dlg.m_nRateKind;
    m_nLevel = dlg.m_nLevel;
    m_nInclude = dlg.m_nInclude;
    m_nOwnBook = dlg.m_nOwnBook;
    m_nRemoveZero = dlg.m_nRemoveZero;
    StoreSettings();
    return 1;
}

// Finds the cell by field code, so it gives an empty text while that column is hidden. HiddenCell
// reads the extra cells, which do not depend on the shown columns.
CString CQxxmDoc3::RowCell(int row, int code) const {
    const int column = FindColumnOfField(code);
    if (row < 0 || row >= rows.GetSize() || column < 0 || column >= rows[row].GetSize()) return CString();
    return rows[row][column];
}

CString CQxxmDoc3::HiddenCell(int row, int cell) const {
    if (row < 0 || row >= rows.GetSize() || nColCount + cell >= rows[row].GetSize()) return CString();
    return rows[row][nColCount + cell];
}

void CQxxmDoc3::LoadData() {
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    // Declared outside the try block because the loop below also runs after an error, over
    // whatever results were added before it.
    CInterestRowArray results;
    try {
        ProgressWindow progress;
        CalcInterest(m_strCode, m_strStart, m_strEnd, m_dRate, m_nDirection, m_nMethod, m_nLevel, m_nInclude,
                     m_nOwnBook, m_nRemoveZero, results, pDatabase, EntryTable(), &progress);
        m_strName.Empty();
        // A name is looked up only when a single code was given. It is cleared beforehand, so a
        // code without a record does not keep the name of an earlier computation.
        if (!m_strCode.IsEmpty()) {
            CZwSubt account(IsLedger() ? 1 : 0);
            account.KNO() = m_strCode;
            if (account.Load(pDatabase, kQxWhereRecord, false) > 0) m_strName = account.NA();
        }
    } catch (const CDaoException& e) {
        wait.Hide();
        AfxMessageBox("利息计算表未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    const int columns[4] = {FindColumnOfField(kCode), FindColumnOfField(kName), FindColumnOfField(kProduct),
                            FindColumnOfField(kInterest)};
    for (INT_PTR i = 0; i < results.GetSize(); ++i) {
        const CInterestRow& result = results[i];
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        const CString texts[4] = {result.m_strCode, result.m_strName, Amount(result.m_dProduct),
                                  Amount(result.m_dInterest)};
        // A hidden column has a negative index and is skipped; its text still reaches the extra
        // cells below, except for the code, which has none.
        for (int c = 0; c < 4; ++c)
            if (columns[c] >= 0 && columns[c] < row.GetSize()) row[columns[c]] = texts[c];
        // Tests the highest of the three extra offsets, so one check covers all three writes. It
        // relies on the count set in InitDocument.
        if (nColCount + 2 < row.GetSize()) {
            row[nColCount + kNameCell] = texts[1];
            row[nColCount + kProductCell] = texts[2];
            row[nColCount + kInterestCell] = texts[3];
        }
        rows.Add(row);
        rowFlags.Add(flags);
    }
    // Keeps one empty row in the table when the computation finds nothing or fails before its
    // first result.
    if (rows.GetSize() == 0) AppendEmptyRow();
}
