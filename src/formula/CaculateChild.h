#pragma once
// CCaculateChild: the evaluator of every accounting formula (report cells and
// audits, payroll items, grid column formulas, voucher templates, data-check
// topics). It adds to CCaculate the formula variables, the report functions
// (bb, kvr, bsj, rownum, colnum), zw, co and sql on a ledger file, the
// forwarding of every other function name to the modules, and the argument
// helpers that module functions share (cell names, month and code lists,
// amount kinds).
//
//  1. Name resolution: "#name" is a variable of the variable table; a
//     function is a built-in of CCaculate, then one of this class, then the
//     modules' through the application (FormulaHostPort.h); 0 from every
//     module is -7.
//  2. Context: every nested evaluation runs in a CCaculateChild as fresh as a
//     new one (kept for the walk and reset, Caculate.h) that receives the
//     current cell, the variable table and all seven report snapshots; the
//     ledger databases and the selection are not handed on.
//  3. A variable evaluates its expression in script mode one nesting level
//     deeper, so a variable that uses itself ends in CCaculate's nesting
//     limit (-1), never in a stack overflow.
//  4. SQL: month and code lists become conditions whose values are digits
//     the evaluator wrote itself or quoted patterns (SqlQuote), so an
//     evaluated item can only ever be a pattern. `sql` runs one Select on the
//     selected ledger file (the database layer refuses anything else); an
//     engine error fails the function with -204.
//  5. The application's open year file is used as it is; other ledger files
//     are opened on demand, the default ("#z") one for the evaluator's
//     lifetime, any other until a different one is asked for.

#include "formula/Caculate.h"
#include "formula/FormulaVarTable.h"
#include "formula/ReportSnapshot.h"
#include "platform/dao/DaoDatabase.h"

class CCaculateChild : public CCaculate {
    DECLARE_DYNCREATE(CCaculateChild)

public:
    // Error codes of this class (its messages carry no token prefix).
    enum : int {
        kErrorCellArea = -200,       // "报表区域参数出错！"
        kErrorNoDefaultReport = -201,
        kErrorNoReport = -202,       // "无此报表！"
        kErrorTooManyFiles = -203,   // "文件名参数不能多于两个文件！"
        kErrorSqlStatement = -204,   // "SQL语句执行出错！": the engine refused a statement
        kErrorOpenDatabase = -206,   // "打开数据库失败！"
        kErrorMonth = -207,          // "月参数出错！"
        kErrorMonthBlock = -208,     // "不能使用块参数！"
        kErrorMonthList = -209,      // "不能使用并列参数！"
        kErrorSameEntry = -210,
        kErrorDefaultReport = -211,  // "默认表名出错！"
        kErrorDefaultLedger = -212,  // "默认账务文件名出错！"
    };
    static constexpr int kCacheSlots = 5;

    CCaculateChild();
    ~CCaculateChild() override;

    bool GetErrorMessage(int& code, CString& message, int& position) override;
    bool GetVariable(const CString& name, CString& result, int& type) override;
    bool CallFunction(const CString& name, const CString& args, CString& result, int& type) override;
    void CopyContextTo(CCaculate& other) override;
    void TakeErrorFrom(const CCaculate& other) override;
    // Loads the default report from the variable "#d" unless it is loaded.
    bool Prepare() override;
    void ResetForReuse() override;
    void ReleaseContext() override;

    // Selects the database of a ledger file: the open year file's, the
    // default ("#z") one or another; -206 when it cannot be opened.
    bool SelectLedgerDatabase(const CString& file);
    // The database the last selection chose; null before any.
    CDaoDatabase* GetSelectedDatabase() const { return m_pSelectedDatabase; }
    // Makes an open database the evaluator's own (a computation over one year file).
    void SetSelectedDatabase(CDaoDatabase* pDatabase) { m_pSelectedDatabase = pDatabase; }
    // Makes the named report the current snapshot; -202 when it cannot be read.
    bool OpenReport(const CString& name);

    // Argument helpers for module functions.
    // A cell name (B12: column 1, row 11); -200 when it is not one.
    bool ParseCellName(const CString& text, int& column, int& row);
    // A cell or two joined by ":"; a single cell gives the same cell twice.
    bool ParseCellRange(const CString& text, int& column1, int& row1, int& column2, int& row2);
    // A month or two joined by ":", smaller first; -207 when it is not one.
    bool ParseMonthRange(const CString& text, int& first, int& last);
    // Replaces a month list by its condition on the month column: mode 0 the
    // months listed (and, with a second column, not the opening rows), 1
    // before a month (with a second column, the month's opening rows too), 2
    // up to a month.
    bool BuildRangeCondition(CString& list, int mode, const CString& column, const CString& secondColumn);
    // Replaces a code list by its condition on the code column; with a
    // separator a code selects itself and its sub-codes.
    bool BuildCodeCondition(CString& list, const CString& column, const CString& separator);
    // -1 for an invalid amount kind; else the code normalised and lower-cased,
    // and 1 when it was given in lower case, 0 when not.
    static int ParseAmountKind(CString& code);
    // The fixed form of an amount kind ("yjm", "fd"...); false when invalid.
    static bool NormalizeAmountKind(CString& code, bool lowerCaseExpected = true);
    // Splits the text at its first decimal digit; false when the part from
    // that digit on is not all digits.
    static bool SplitTrailingDigits(CString& text, CString& digits);

    // Context, set by owners before evaluating (and handed to nested evaluations).
    CFormulaVarTable m_varTable;
    CReportSnapshot m_defaultSnapshot;
    CReportSnapshot m_cacheSnapshots[kCacheSlots];
    CReportSnapshot m_currentSnapshot;
    int m_nCurCol = 0;  // the group cell (the cell sum and count visit), from 0
    int m_nCurRow = 0;

protected:
    bool FuncReport(const CString& name, const CString& args, CString& result, int& type);
    bool FuncZw(const CString& args, CString& result, int& type);
    bool FuncCo(const CString& args, CString& result, int& type);
    bool FuncSql(const CString& args, CString& result, int& type);
    // The selected ledger database when open; -206 otherwise.
    CDaoDatabase* RequireSelectedDatabase();

private:
    CDaoDatabase m_defaultDatabase;
    CDaoDatabase m_otherDatabase;
    CDaoDatabase* m_pSelectedDatabase = nullptr;
};
