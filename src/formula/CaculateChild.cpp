/*
 * Answers the variable names and functions that the base evaluator hands on: table variables,
 * report functions (bb, kvr, bsj, rownum, colnum), ledger functions (zw, co, sql) and, after
 * these, functions of the host application. Variables and function arguments are formulas
 * themselves, so they run through nested evaluators that receive copies of the variable table and
 * report snapshots but not of the database selection. Report functions first make the wanted
 * report the current snapshot and then read from it. Ledger functions first select a database by
 * file name, then check that it is open, then query. The variables "#d" and "#z" supply the
 * default report and default ledger file.
 */
#include "formula/CaculateChild.h"

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "formula/FormulaHostPort.h"
#include "platform/dao/DaoException.h"

namespace {

struct CodeMessage {
    int code;
    const char* message;
};

// The codes this class answers itself, each with its message alone.
const CodeMessage kMessages[] = {
    {-16, "取月末日函数据的年参数出错！"},
    {-17, "取月末日函数据的月参数出错！"},
    {CCaculateChild::kErrorCellArea, "报表区域参数出错！"},
    {CCaculateChild::kErrorNoDefaultReport, "未设置默认报表！"},
    {CCaculateChild::kErrorNoReport, "无此报表！"},
    {CCaculateChild::kErrorTooManyFiles, "文件名参数不能多于两个文件！"},
    {CCaculateChild::kErrorSqlStatement, "SQL语句执行出错！"},
    {CCaculateChild::kErrorOpenDatabase, "打开数据库失败！"},
    {CCaculateChild::kErrorMonth, "月参数出错！"},
    {CCaculateChild::kErrorMonthBlock, "不能使用块参数！"},
    {CCaculateChild::kErrorMonthList, "不能使用并列参数！"},
    {CCaculateChild::kErrorSameEntry, "同类分录出错！"},
    {CCaculateChild::kErrorDefaultReport, "默认表名出错！"},
    {CCaculateChild::kErrorDefaultLedger, "默认账务文件名出错！"},
};

// A variable whose value may have any type.
constexpr int kValueAny = 100;

// These five names share FuncReport, which tells them apart by comparing the name again; a name
// added here needs a branch there too.
bool IsReportFunction(const CString& name) {
    return name == "bb" || name == "kvr" || name == "bsj" || name == "rownum" || name == "colnum";
}

}  // namespace

// Nested evaluators are made by dynamic creation from the concrete class. This registration makes
// them CCaculateChild objects, which the cast in CopyContextTo needs before it can pass on
// variables and reports.
IMPLEMENT_DYNCREATE(CCaculateChild, CCaculate)

CCaculateChild::CCaculateChild() = default;

// The selection may point at one of the two member databases or at the host's, so it is dropped
// before the members close. The host's year database is not closed here.
CCaculateChild::~CCaculateChild() {
    m_pSelectedDatabase = nullptr;
    m_otherDatabase.Close();
    m_defaultDatabase.Close();
}

// Looks up the current code in the table first, so -16 and -17 get the message here without the
// error context. Codes missing from the table go to the base class.
bool CCaculateChild::GetErrorMessage(int& code, CString& message, int& position) {
    for (const CodeMessage& m : kMessages) {
        if (m.code == m_nError) {
            code = m_nError;
            message = m.message;
            position = GetErrorPosition();
            return true;
        }
    }
    return CCaculate::GetErrorMessage(code, message, position);
}

// A variable is stored as an expression and evaluated anew at every use, so its value follows the
// variables it refers to. A name missing from the table gets the base class's unknown-variable
// error.
bool CCaculateChild::GetVariable(const CString& name, CString& result, int& type) {
    const CFormulaVar* var = m_varTable.Find(name);
    if (!var) return CCaculate::GetVariable(name, result, type);
    // The expression and the type copied: the table may change while the expression is evaluated.
    const CString expression = var->m_strExpression;
    const int wanted = var->m_nType;
    int valueType = kValueNumber;
    // Script mode lets the expression carry comments, a note and a label. The nested call also
    // counts a nesting level, which is what stops a variable that refers to itself.
    if (!EvaluateNested(expression, result, &valueType, false, true)) return false;
    // A declared type must match the computed one: a variable declared as number (4) whose
    // expression gives a text (5) fails with -14, while the declared type 100 accepts either.
    if (wanted != kValueAny && wanted != valueType) return Fail(-14);
    type = valueType;
    return true;
}

// Names handled by this class come before the host, so the host cannot replace them. The arguments
// are passed on unevaluated.
bool CCaculateChild::CallFunction(const CString& name, const CString& args, CString& result, int& type) {
    if (name == "day") return FuncDay(args, result, type);
    if (name == "zw") return FuncZw(args, result, type);
    if (IsReportFunction(name)) return FuncReport(name, args, result, type);
    if (name == "co") return FuncCo(args, result, type);
    if (name == "sql") return FuncSql(args, result, type);
    IFormulaHost* host = vx::formula::GetFormulaHost();
    // The host answers 0 for a name it does not know, 1 for success and another value for failure.
    // Without a host the answer is 0, which leads to the base class's unknown-function error.
    const int answer = host ? host->CallFunction(this, name, args, result, type) : 0;
    if (answer == 0) return CCaculate::CallFunction(name, args, result, type);
    return answer == 1;
}

// The selected and opened databases are left out: a nested evaluator selects its own, so
// evaluating an argument cannot change the selection of the function that asked for it. Changes
// made to the copied context are not carried back either.
void CCaculateChild::CopyContextTo(CCaculate& other) {
    auto* child = dynamic_cast<CCaculateChild*>(&other);
    if (!child) return;
    child->m_nCurCol = m_nCurCol;
    child->m_nCurRow = m_nCurRow;
    child->m_varTable = m_varTable;
    child->m_defaultSnapshot = m_defaultSnapshot;
    child->m_currentSnapshot = m_currentSnapshot;
    for (int i = 0; i < kCacheSlots; ++i) child->m_cacheSnapshots[i] = m_cacheSnapshots[i];
}

void CCaculateChild::TakeErrorFrom(const CCaculate& other) { CCaculate::TakeErrorFrom(other); }

// Clears the selection before closing the databases it may point at, so a reused evaluator starts
// without a ledger, as a fresh one does.
void CCaculateChild::ResetForReuse() {
    CCaculate::ResetForReuse();
    m_pSelectedDatabase = nullptr;
    m_otherDatabase.Close();
    m_defaultDatabase.Close();
}

// Overwriting the snapshots with an empty one gives up the shared report cells. The row and column
// numbers may stay, since CopyContextTo overwrites them before the next use.
void CCaculateChild::ReleaseContext() {
    static const CReportSnapshot kReleased;
    m_varTable.RemoveVariables();
    m_defaultSnapshot = kReleased;
    m_currentSnapshot = kReleased;
    for (CReportSnapshot& snapshot : m_cacheSnapshots) snapshot = kReleased;
}

// Loads the default report named by "#d", unless one is loaded already. A name that cannot be
// loaded gives kErrorDefaultReport; a failure in evaluating "#d", other than -6, is replaced by
// kErrorDefaultLedger.
bool CCaculateChild::Prepare() {
    if (!CCaculate::Prepare()) return false;
    if (m_defaultSnapshot.m_bLoaded) return true;
    CString name;
    if (EvaluateNested("#d", name, nullptr, false, false)) {
        if (m_defaultSnapshot.Load(name)) return true;
        return Fail(kErrorDefaultReport);
    }
    // Without a "#d" variable there is no default report; the code stays -6.
    if (m_nError == -6) return true;
    return Fail(kErrorDefaultLedger);
}

// ---------------------------------------------------------------------------
// Ledger databases.

bool CCaculateChild::SelectLedgerDatabase(const CString& file) {
    IFormulaHost* host = vx::formula::GetFormulaHost();
    if (host && file.CompareNoCase(host->GetYearFilePath()) == 0) {
        // This database belongs to the host; the selection borrows the pointer.
        m_pSelectedDatabase = host->GetYearDatabase();
        return true;
    }
    if (m_pSelectedDatabase && m_pSelectedDatabase->IsOpen() && m_pSelectedDatabase->GetName().CompareNoCase(file) == 0)
        return true;
    CString defaultFile;
    if (!EvaluateNested("#z", defaultFile, nullptr, false, false)) {
        // Without a "#z" variable the selection stays as it is.
        if (m_nError == -6) return true;
        return Fail(kErrorOpenDatabase);
    }
    if (file.IsEmpty()) return Fail(kErrorOpenDatabase);
    if (file.CompareNoCase(defaultFile) == 0) {
        // The default ledger has its own database object, opened on first need and left open while
        // other files are selected, so switching back to it costs no new opening.
        if (!m_defaultDatabase.IsOpen() && !OpenDatabase(&m_defaultDatabase, file)) return Fail(kErrorOpenDatabase);
        m_pSelectedDatabase = &m_defaultDatabase;
        return true;
    }
    // One object serves all files other than the default, so choosing another file closes the
    // previous one. Clearing the pointer first means a failed opening leaves no selection of the
    // closed database.
    if (m_pSelectedDatabase == &m_otherDatabase) m_pSelectedDatabase = nullptr;
    m_otherDatabase.Close();
    if (!OpenDatabase(&m_otherDatabase, file)) return Fail(kErrorOpenDatabase);
    m_pSelectedDatabase = &m_otherDatabase;
    return true;
}

// Returns null with the error code already set, so callers can simply return false.
CDaoDatabase* CCaculateChild::RequireSelectedDatabase() {
    if (m_pSelectedDatabase && m_pSelectedDatabase->IsOpen()) return m_pSelectedDatabase;
    Fail(kErrorOpenDatabase);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Functions of this class.

bool CCaculateChild::FuncZw(const CString& args, CString& result, int& type) {
    if (!CheckArgumentCount(args, 0)) return false;
    IFormulaHost* host = vx::formula::GetFormulaHost();
    result = host ? host->GetYearFilePath() : CString();
    type = kValueText;
    return true;
}

// Without an argument the default report is used. OpenReport must succeed before the current
// snapshot is read, because the name, row count and column count come from there.
bool CCaculateChild::FuncReport(const CString& name, const CString& args, CString& result, int& type) {
    if (!CheckArgumentRange(args, 0, 1)) return false;
    CString report = m_defaultSnapshot.m_strName;
    if (!IsBlankText(args.str())) {
        // A report argument names one file: any ";" in it, quoted or not, names a second one.
        if (CountFields(args, ';') > 1) return Fail(kErrorTooManyFiles);
        if (!EvaluateNested(args, report, nullptr, false, false)) return false;
    }
    if (!OpenReport(report)) return false;

    const CString& current = m_currentSnapshot.m_strName;
    type = kValueText;
    if (name == "bb") {
        result = current;
        return true;
    }
    if (name == "rownum" || name == "colnum") {
        result.Format("%d", name == "rownum" ? m_currentSnapshot.m_nRowNum : m_currentSnapshot.m_nColNum);
        type = kValueNumber;
        return true;
    }
    // From here kvr and bsj are answered by the kind of the current file. For a KVR file kvr gives
    // its name and bsj the empty text; for a BSJ file bsj gives its name and kvr looks for the
    // matching report. A name without extension is split: kvr takes the title of its folder part,
    // bsj its own title.
    const bool kvr = name == "kvr";
    const CString ext = GetFileExtension(current);
    if (ext == "KVR") {
        result = kvr ? current : CString();
    } else if (ext == "BSJ") {
        result = kvr ? FindReportFile(current) : current;
    } else if (ext.IsEmpty()) {
        result = kvr ? GetFileTitle(GetFolderPart(current)) : GetFileTitle(current);
    } else {
        return Fail(kErrorDefaultLedger);
    }
    return true;
}

// The first argument chooses the value, the second the ledger file; a blank file means "#z". A
// blank first argument leaves the choice at 0, the first column.
bool CCaculateChild::FuncCo(const CString& args, CString& result, int& type) {
    if (!CheckArgumentRange(args, 0, 2)) return false;
    const CString kindText = GetArgument(args, 0);
    CString fileText = GetArgument(args, 1);
    if (IsBlankText(fileText.str())) fileText = "#z";
    double kind = 0;
    if (!IsBlankText(kindText.str()) && !EvaluateNestedNumber(kindText, kind)) return false;
    CString file;
    if (!EvaluateNested(fileText, file, nullptr, false, false)) return false;
    if (!SelectLedgerDatabase(file)) return false;
    CDaoDatabase* db = RequireSelectedDatabase();
    if (!db) return false;

    result.Empty();
    type = kValueText;
    try {
        QX_Dbset rs(0, 0, 3, db);
        // The three selected expressions have no alias, and the database engine names such columns
        // Expr1000, Expr1001 and so on; the order here must follow the SELECT list.
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        rs.m_TextName[2] = "Expr1002";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT rtrim(NA),rtrim(KJ),rtrim(T1) FROM SYSTAB");
        // Just the first row is read. An empty table leaves the empty text as a successful result,
        // for choice 3 as well.
        if (!rs.IsEOF()) {
            // The choice is truncated from the unrounded number: 1.9999999 gives 1, where rounding
            // to six decimals first would have given 2.
            switch (TruncToInt32(kind)) {
            case 1: result = rs.m_Text[1]; break;
            case 2: result = rs.m_Text[2]; break;
            case 3: {
                IFormulaHost* host = vx::formula::GetFormulaHost();
                result = host ? host->GetOperatorName() : CString();
                break;
            }
            default: result = rs.m_Text[0]; break;
            }
        }
    } catch (CDaoException&) {
        return Fail(kErrorSqlStatement);
    }
    return true;
}

// The arguments are the statement, the result kind and the ledger file, and the statement is
// itself a formula whose value is the SQL text. A missing argument is the empty text, which
// evaluates to itself, so kind then becomes "0" and the file becomes the value of "#z".
bool CCaculateChild::FuncSql(const CString& args, CString& result, int& type) {
    if (!CheckArgumentRange(args, 1, 3)) return false;
    CString statement, kind, file;
    if (!EvaluateNested(GetArgument(args, 0), statement, nullptr, false, false)) return false;
    // A blank statement is a required argument left blank.
    if (IsBlankText(statement.str())) return Fail(-11);
    if (!EvaluateNested(GetArgument(args, 1), kind, nullptr, false, false)) return false;
    if (IsBlankText(kind.str())) kind = "0";
    if (!EvaluateNested(GetArgument(args, 2), file, nullptr, false, false)) return false;
    if (IsBlankText(file.str()) && !EvaluateNested("#z", file, nullptr, false, false)) return false;
    if (!SelectLedgerDatabase(file)) return false;
    CDaoDatabase* db = RequireSelectedDatabase();
    if (!db) return false;

    try {
        // The kind is compared as text: "0" reads an integer, "1" a floating-point number, and
        // another value a text.
        if (kind == "0") {
            result = FormatInteger(QueryLong(db, statement), 0, 0, 0, false);
            // Grouping commas would break the value as a number text, so "1,234" has to become
            // "1234".
            result.Remove(',');
            type = kValueNumber;
        } else if (kind == "1") {
            result = FormatPlainNumber(QueryDouble(db, statement));
            type = kValueNumber;
        } else {
            result = QueryText(db, statement);
            type = kValueText;
        }
    } catch (CDaoException&) {
        return Fail(kErrorSqlStatement);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Report snapshots.

bool CCaculateChild::OpenReport(const CString& name) {
    if (name == m_currentSnapshot.m_strName) {
        // When the current report is also the default, its cells are taken from the default
        // snapshot again, so both show the same content.
        if (name == m_defaultSnapshot.m_strName)
            m_currentSnapshot.SetCells(m_defaultSnapshot.m_strName, m_defaultSnapshot.m_nRowNum,
                                       m_defaultSnapshot.m_nColNum, m_defaultSnapshot.GetCells());
    } else if (name == m_defaultSnapshot.m_strName) {
        m_currentSnapshot.SetCells(m_defaultSnapshot.m_strName, m_defaultSnapshot.m_nRowNum,
                                   m_defaultSnapshot.m_nColNum, m_defaultSnapshot.GetCells());
    } else {
        bool cached = false;
        for (const CReportSnapshot& slot : m_cacheSnapshots) {
            if (slot.m_bLoaded && slot.m_strName == name) {
                m_currentSnapshot = slot;
                cached = true;
                break;
            }
        }
        if (!cached) {
            // Loading replaces the current snapshot, so a loaded one is first put in slot 0. With
            // B current, asking for C moves B there, and a later request under B's stored name
            // needs no file.
            if (m_currentSnapshot.m_bLoaded) m_cacheSnapshots[0] = m_currentSnapshot;
            CString reference = name;
            // The default report's name serves as the base for completing the reference, while the
            // cache above is searched by the name as given.
            BuildReportPath(reference, m_defaultSnapshot.m_strName);
            if (!m_currentSnapshot.Load(reference)) return Fail(kErrorNoReport);
        }
    }
    // Without a default, the first report opened takes that place, so a later bb() without
    // argument answers from it in this evaluator.
    if (!m_defaultSnapshot.m_bLoaded) m_defaultSnapshot = m_currentSnapshot;
    return true;
}
