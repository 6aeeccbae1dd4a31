/*
 * Answers the report functions of a formula: the name picks a member, which checks the argument
 * count, evaluates its arguments through the calling evaluator and hands back a result text with
 * its value type. An object lives for one call and holds only the reference to that evaluator, so
 * the error code, the current cell and the opened reports are all the evaluator's state. The
 * reference functions build on each other: dirn checks what dirt cuts from the answer of dir.
 * Functions that read cells must open a report first, because cells are read from the evaluator's
 * current snapshot.
 */
#include "report/designer/ReportFunctions.h"

#include <algorithm>
#include <memory>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"

namespace {

// The characters that cell names and report names are trimmed of.
const char kTrimSet[] = " \n\t\r";

bool IsBlank(const CString& text) { return CCaculate::IsBlankText(text.str()); }

// An empty text passes, since no character fails the test. DirNumber therefore accepts an empty
// last part and answers it with the number type.
bool AllDigits(const CString& text) {
    for (char c : text.str())
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int CReportFunctions::Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result,
                           int& type) {
    CReportFunctions functions(calc);
    return functions.Dispatch(name, args, result, type);
}

int CReportFunctions::Dispatch(const CString& name, const CString& args, CString& result, int& type) {
    // Most members only succeed or fail, which becomes 1 or -1. The two catalogue functions return
    // their code themselves, because bbna can also answer 0.
    auto answer = [](bool ok) { return ok ? 1 : -1; };
    if (name == "bbxh") return CatalogPlace(args, result, type);
    if (name == "dir") return answer(Dir(args, result, type));
    if (name == "bbna") return CatalogName(args, result, type);
    if (name == "dirn") return answer(DirNumber(args, result, type));
    if (name == "dirt") return answer(DirTail(args, result, type));
    // The evaluator counts rows and columns from 0 and formulas count from 1, so column index 2 is
    // answered as 3. The group cell (vert, horz) and the calculated cell (row, col) come from
    // different places and may differ during a sum.
    if (name == "vert") return answer(Position(m_calc.m_nCurRow + 1, args, result, type));
    if (name == "horz") return answer(Position(m_calc.m_nCurCol + 1, args, result, type));
    if (name == "row") return answer(Position(m_calc.m_defaultSnapshot.m_nPosRow + 1, args, result, type));
    if (name == "col") return answer(Position(m_calc.m_defaultSnapshot.m_nPosCol + 1, args, result, type));
    if (name == "char") return answer(Char(args, result, type));
    if (name == "sum") return answer(SumCount(true, args, result, type));
    if (name == "count") return answer(SumCount(false, args, result, type));
    if (name == "get") return answer(Get(args, result, type));
    if (name == "page") return answer(PagePlaceholder('\x14', args, result, type));
    if (name == "totalpage") return answer(PagePlaceholder('\x15', args, result, type));
    return 0;
}

// Always false, so that a bool member can set the code and leave in one statement. Members
// returning int call it and then return -1 themselves.
bool CReportFunctions::Fail(int code) {
    m_calc.SetErrorCode(code);
    return false;
}

bool CReportFunctions::EvaluateText(const CString& raw, CString& result, int* type) {
    return m_calc.EvaluateNested(raw, result, type, false, false);
}

// The value is touched only after the type test, so a failed call leaves the caller's variable as
// it was. Only the leading integer is read: "3.7" gives 3.
bool CReportFunctions::EvaluateInt(const CString& raw, int& value, int fallback) {
    CString text;
    int type = 0;
    if (!EvaluateText(raw, text, &type)) return false;
    if (type != kValueNumber) return Fail(kCalcErrTypeMismatch);
    value = fallback;
    int read = 0;
    if (std::sscanf(text.GetString(), "%d", &read) == 1) value = read;
    return true;
}

bool CReportFunctions::ReadRange(const CString& text, int& c1, int& r1, int& c2, int& r2) {
    return m_calc.ParseCellRange(TrimChars(text, kTrimSet), c1, r1, c2, r2);
}

// Column and row count from 0. Cells lie row after row in one array, so with 5 columns the cell at
// column 2, row 3 has index 3 * 5 + 2 = 17. When the position is outside the grid, text is left
// unchanged.
bool CReportFunctions::CurrentCellText(int column, int row, CString& text) const {
    const CReportSnapshot& snap = m_calc.m_currentSnapshot;
    if (column < 0 || row < 0 || column >= snap.m_nColNum || row >= snap.m_nRowNum) return false;
    text = snap.GetCell(row * snap.m_nColNum + column);
    snap.StripCellFormatting(text);
    return true;
}

bool CReportFunctions::Position(int value, const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentCount(args, 0)) return false;
    result.Format("%d", value);
    type = kValueNumber;
    return true;
}

bool CReportFunctions::Char(const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentCount(args, 1)) return false;
    int n = 1;
    if (!EvaluateInt(CCaculate::GetArgument(args, 0), n, 1)) return false;
    // The formula counts columns from 1 and the helper from 0, so 1 asks for index 0. Zero and
    // negative numbers give an empty text instead of an error.
    result = n > 0 ? ColumnIndexToLetters(n - 1) : CString();
    type = kValueText;
    return true;
}

bool CReportFunctions::PagePlaceholder(char code, const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentCount(args, 0)) return false;
    result = CString(code, 1);
    type = kValueText;
    return true;
}

// The first argument is the number of levels to climb, the second a reference to use instead of
// the default report's name; either may be blank. Zero or negative levels leave the reference
// whole, and climbing stops early once nothing is left.
bool CReportFunctions::Dir(const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 0, 2)) return false;
    int levels = 0;
    const CString levelText = CCaculate::GetArgument(args, 0);
    if (!IsBlank(levelText) && !EvaluateInt(levelText, levels, 0)) return false;
    CString reference = m_calc.m_defaultSnapshot.m_strName;
    const CString referenceText = CCaculate::GetArgument(args, 1);
    if (!IsBlank(referenceText) && !EvaluateText(referenceText, reference)) return false;
    reference.Replace('\\', '/');
    for (int i = 0; i < levels && !reference.IsEmpty(); ++i) reference = GetFolderPart(reference);
    result = reference;
    type = kValueText;
    return true;
}

bool CReportFunctions::DirTail(const CString& args, CString& result, int& type) {
    CString r;
    if (!Dir(args, r, type)) return false;
    const CString folder = GetFolderPart(r);
    int cut = folder.GetLength();
    // The separator after the folder is skipped too: for "a/5/12" with the folder "a/5" the cut is
    // 3 + 1 = 4, which leaves "12". A reference such as "/5" has no folder but still begins with a
    // separator, hence the second test. The minimum below keeps the start inside the text.
    if (!folder.IsEmpty() || (!r.IsEmpty() && r[0] == '/')) ++cut;
    result = r.Mid(std::min(cut, r.GetLength()));
    type = kValueText;
    return true;
}

bool CReportFunctions::DirNumber(const CString& args, CString& result, int& type) {
    if (!DirTail(args, result, type)) return false;
    // Only digits pass, so a sign, a decimal point or a letter in the last part is a type
    // mismatch.
    if (!AllDigits(result)) return Fail(kCalcErrTypeMismatch);
    type = kValueNumber;
    return true;
}

// Gives one level of the report's place below the ledger, counted from 0. The ledger path is
// removed by its length plus one separator, which requires a reference beginning with that path.
// With ledger "d/a" and reference "d/a/5/2" the place is "5/2", so bbxh(0) gives "5" and bbxh(1)
// gives "2".
int CReportFunctions::CatalogPlace(const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 0, 1)) return -1;
    int n = 0;
    const CString nText = CCaculate::GetArgument(args, 0);
    if (!IsBlank(nText) && !EvaluateInt(nText, n, 0)) return -1;
    CString reference;
    if (!Dir(CString(), reference, type)) return -1;
    CString ledger;
    int ledgerType = 0;
    if (!m_calc.CallFunction("zw", CString(), ledger, ledgerType)) return -1;
    ledger.Replace('\\', '/');
    const CString place = reference.Mid(std::min(ledger.GetLength() + 1, reference.GetLength()));
    result = GetField(place, n, '/');
    type = kValueEmptyFormula;
    return 1;
}

// Without an argument the name sought is that of the level above the default report, hence the
// call of Dir with one level. A reference that cannot be split into folder, number and child fails
// without a code set here.
int CReportFunctions::CatalogName(const CString& args, CString& result, int& type) {
    if (CCaculate::CountArguments(args) > 1) return 0;
    CString reference;
    const CString referenceText = CCaculate::GetArgument(args, 0);
    if (IsBlank(referenceText)) {
        if (!Dir("1", reference, type)) return -1;
    } else if (!EvaluateText(referenceText, reference)) {
        return -1;
    }
    CString folder, child;
    int number = 0;
    if (ParseReportPath(reference, folder, number, child) != 1) return -1;
    child.Replace('/', '\\');  // the catalogue keeps "\" between the levels

    IFormulaHost* host = vx::formula::GetFormulaHost();
    CDaoDatabase* db = host ? host->GetYearDatabase() : nullptr;
    if (!db || !db->IsOpen()) {
        Fail(CCaculateChild::kErrorOpenDatabase);
        return -1;
    }
    try {
        // A query of aggregates without grouping gives one row even when nothing matches. The iif
        // then turns the Null of Max into an empty text, so an unknown report has an empty name
        // and is no error.
        result = QueryText(db, FormatString("Select iif(Count(*)>0,Max(sNa),'') From bbinfo7 Where nNo=%d And "
                                            "sSubNo=%s",
                                            number, SqlQuote(child).GetString()));
    } catch (CDaoException&) {
        Fail(CCaculateChild::kErrorSqlStatement);
        return -1;
    }
    type = kValueText;
    return 1;
}

bool CReportFunctions::Get(const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 1, 2)) return false;
    const CString cellText = CCaculate::GetArgument(args, 0);
    // The separators are counted in the raw argument, before evaluation, with the double quote as
    // quoting character. A list is thus refused before any part of it is evaluated; the corner
    // test further down refuses a range of several cells.
    if (CountFields(cellText, ';', '"') > 1) return Fail(CCaculateChild::kErrorCellArea);
    CString cell;
    if (!EvaluateText(cellText, cell)) return false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!ReadRange(cell, c1, r1, c2, r2)) return false;
    if (c1 != c2 || r1 != r2) return Fail(CCaculateChild::kErrorCellArea);

    const CString reportText = CCaculate::GetArgument(args, 1);
    if (CountFields(reportText, ';', '"') > 1) return Fail(CCaculateChild::kErrorTooManyFiles);
    CString report = m_calc.m_defaultSnapshot.m_strName;
    if (!IsBlank(reportText) && !EvaluateText(reportText, report)) return false;
    // This must come before the cell is read, because CurrentCellText looks only at the snapshot
    // of the report opened last.
    if (!m_calc.OpenReport(report)) return false;

    CString text;
    if (!CurrentCellText(c1, r1, text)) return false;  // outside the grid: no message of its own
    // The cell's text decides the type, so the same formula may answer a number for one cell and a
    // text for another. Commas are removed from the formatted number, so that 1,234 goes on as
    // 1234.
    if (IsNumberText(text)) {
        result = FormatNumber(CCaculate::ReadNumber(text.str()), 0, 0, 6, false);
        result.Remove(',');
        type = kValueNumber;
    } else {
        result = text;
        type = kValueText;
    }
    return true;
}

// Visits every cell of every range in every listed report. Nothing is remembered between ranges,
// so a cell covered by two ranges, or a report listed twice, is counted twice. The condition stays
// raw text here, because it has to be evaluated anew for each cell.
bool CReportFunctions::SumCount(bool sum, const CString& args, CString& result, int& type) {
    if (!m_calc.CheckArgumentRange(args, 1, 3)) return false;
    const CString ranges = CCaculate::GetArgument(args, 0);
    const CString reports = CCaculate::GetArgument(args, 1);
    CString condition = CCaculate::GetArgument(args, 2);
    // A copy, not an assignment from the literal: gcc 12 warns falsely (-Wrestrict) on the latter here.
    if (IsBlank(condition)) condition = CString("1");
    const int rangeCount = CountFields(ranges, ';', '"');
    const int reportCount = CountFields(reports, ';', '"');

    std::unique_ptr<CCaculate> tester;  // one copy tests the condition for every cell
    double total = 0;
    for (int p = 0; p < reportCount; ++p) {
        const CString reportField = GetField(reports, p, ';', '"');
        CString report;
        if (!IsBlank(reportField) && !EvaluateText(reportField, report)) return false;
        report = TrimChars(report, kTrimSet);
        for (int q = 0; q < rangeCount; ++q) {
            CString rangeText;
            if (!EvaluateText(GetField(ranges, q, ';', '"'), rangeText)) return false;
            int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
            if (!ReadRange(rangeText, c1, r1, c2, r2)) return false;

            CString name = report;
            if (IsBlank(name)) {
                // A blank report field means the default report, which has to be loaded to have a
                // usable name.
                if (!m_calc.m_defaultSnapshot.m_bLoaded) return Fail(CCaculateChild::kErrorNoDefaultReport);
                name = m_calc.m_defaultSnapshot.m_strName;
            }
            if (!m_calc.OpenReport(name)) return false;
            // Sorting comes before cutting, so a range may be given from any corner. A range
            // wholly outside the grid ends with its start above its end and adds nothing: rows 11
            // to 14 in a grid of 10 rows become 11 to 9. The report must already be open, since
            // the limits are its own.
            if (c1 > c2) std::swap(c1, c2);
            if (r1 > r2) std::swap(r1, r2);
            const CReportSnapshot& snap = m_calc.m_currentSnapshot;
            c1 = std::max(c1, 0);
            r1 = std::max(r1, 0);
            c2 = std::min(c2, snap.m_nColNum - 1);
            r2 = std::min(r2, snap.m_nRowNum - 1);
            for (int r = r1; r <= r2; ++r) {
                for (int c = c1; c <= c2; ++c) {
                    m_calc.m_nCurCol = c;
                    m_calc.m_nCurRow = r;
                    // The text "1" stands for no condition, so a plain sum or count never creates
                    // the tester.
                    if (condition != "1") {
                        if (!tester) {
                            tester = m_calc.CreateNested();
                            if (!tester) return false;
                        }
                        // The cast relies on CreateNested making an evaluator of the caller's
                        // class. The tester is kept for all cells and has its own position, which
                        // must be set before each evaluation so that horz and vert in the
                        // condition mean this cell.
                        auto* child = static_cast<CCaculateChild*>(tester.get());
                        child->m_nCurCol = c;
                        child->m_nCurRow = r;
                        CString value;
                        int valueType = 0;
                        if (!child->Evaluate(condition, value, valueType)) {
                            // The failure is recorded in the tester, so its error is carried over
                            // before leaving; otherwise the caller would fail without the reason.
                            m_calc.TakeErrorFrom(*child);
                            return false;
                        }
                        if (valueType != kValueNumber) return Fail(kCalcErrTypeMismatch);
                        if (CCaculate::ReadNumber(value.str()) == 0) continue;
                    }
                    if (sum) {
                        CString text;
                        // The answer needs no test, because c and r were already cut to this grid.
                        CurrentCellText(c, r, text);
                        total += CCaculate::ReadNumber(text.str());
                    } else {
                        total += 1;
                    }
                }
            }
        }
    }
    result = CCaculate::FormatFixed6(total);
    type = kValueNumber;
    return true;
}
