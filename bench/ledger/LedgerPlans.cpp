// The query plans of the statements the ledger runs, on the year file of
// 1,000,000 voucher lines and 2,000 accounts (LedgerBenchFile.h): the books
// (three-column, by month, quantity, multi-column by line and by month), the
// account list, the balance table's period sums, the record search, the
// voucher summary (top level and sub-accounts), the formula functions and the
// electronic-ledger export. Every statement the engine runs is traced; each
// distinct one is listed with its runs, its time and its plan, and one that
// runs longer than the limit (seconds, the first argument; 20 by default) is
// interrupted and marked. Not a figure: a look at what the planner chose,
// where a nested loop over a large table shows at once.
//
//   VEXLOR_BENCH_CACHE=... bench_ledger_plans [limit] > plans.txt
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LedgerBenchFile.h"
#include "core/db/QxDataArray.h"
#include "core/db/QxDbset.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "ledger/accounts/LedgerFunctions.h"
#include "ledger/accounts/LedgerVariables.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerRow.h"
#include "ledger/books/LedgerSearchConditions.h"
#include "ledger/books/LedgerSearchRow.h"
#include "ledger/books/MultiColumnLedger.h"
#include "ledger/vouchers/LedgerExport.h"
#include "ledger/vouchers/VoucherSummary.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/DbConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

// Totals for one distinct SQL text over the whole run. runs and ms grow when SQLite reports a run
// as finished, and interrupted stays set once a single run has passed the limit.
struct Seen {
    int runs = 0;
    double ms = 0;
    bool interrupted = false;
    std::vector<std::string> tasks;
};

// State shared by main, which sets the task name, and the two SQLite callbacks, which receive it
// as their context pointer. It has to outlive the callbacks' registration on the connection.
struct Tracer {
    std::map<std::string, Seen> statements;
    // SQL texts in the order they were first seen. The map sorts by text, so the report walks this
    // list instead.
    std::vector<std::string> order;
    std::string task;
    std::string running;  // the statement whose step is under way
    // Set when a statement starts and read only while running is not empty.
    Clock::time_point deadline;
    double limitSeconds = 20;

    // Finds or creates the entry for a text and notes the current task on it. Comparing with the
    // last task name is enough to avoid repeats, because tasks run one after another. The returned
    // reference stays valid through later inserts, as std::map does not move its elements.
    Seen& Of(const std::string& sql) {
        auto it = statements.find(sql);
        if (it == statements.end()) {
            order.push_back(sql);
            it = statements.emplace(sql, Seen()).first;
        }
        if (it->second.tasks.empty() || it->second.tasks.back() != task) it->second.tasks.push_back(task);
        return it->second;
    }
};

int OnTrace(unsigned type, void* context, void* p, void* x) {
    auto* t = static_cast<Tracer*>(context);
    auto* st = static_cast<sqlite3_stmt*>(p);
    // This is the text as prepared, with parameter placeholders left in, so runs that differ only
    // in bound values share one entry. Values written into the text itself make separate entries.
    const char* sql = sqlite3_sql(st);
    if (!sql) return 0;
    if (type == SQLITE_TRACE_STMT) {
        t->running = sql;
        // The limit is wall-clock time from the start of the statement, so time the caller spends
        // between rows counts too. A limit of 0.5 becomes 500 ms.
        t->deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(t->limitSeconds * 1000));
        t->Of(sql);
    } else if (type == SQLITE_TRACE_PROFILE) {
        Seen& s = t->Of(sql);
        ++s.runs;
        // For a profile event x points to the elapsed time in nanoseconds: 2,500,000 adds 2.5 ms.
        s.ms += static_cast<double>(*static_cast<sqlite3_int64*>(x)) / 1e6;
        t->running.clear();
    }
    return 0;
}

// SQLite calls this periodically while it executes a statement. Returning nonzero makes it abandon
// that statement with an interrupt error; zero lets it go on.
int OnProgress(void* context) {
    auto* t = static_cast<Tracer*>(context);
    if (t->running.empty() || Clock::now() < t->deadline) return 0;
    t->Of(t->running).interrupted = true;
    return 1;
}

// Asks SQLite for the plan without running the statement itself, so parameters can stay unbound.
// Each result row carries its id, its parent's id and, in column 3, the description. A text that
// can no longer be prepared yields a placeholder line.
std::string Plan(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    const std::string explain = "EXPLAIN QUERY PLAN " + sql;
    if (sqlite3_prepare_v2(h, explain.c_str(), -1, &st, nullptr) != SQLITE_OK) return "  (no plan)\n";
    std::map<int, int> depth;
    std::string out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int id = sqlite3_column_int(st, 0), parent = sqlite3_column_int(st, 1);
        // Parents come before their children, so the parent's depth is already known. A row with
        // parent 0 gets depth 1 and two spaces; its child gets depth 2 and four.
        depth[id] = parent == 0 ? 1 : depth[parent] + 1;
        out += std::string(static_cast<size_t>(2 * depth[id]), ' ') +
               reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + "\n";
    }
    sqlite3_finalize(st);
    return out;
}

// The year file as the formula functions see it.
class Host : public IFormulaHost {
public:
    // Registers this object as the host that formula evaluation calls back into. It keeps only a
    // reference to the database, which must therefore outlive it.
    Host(CDaoDatabase& db, const std::string& path) : m_db(db), m_path(path.c_str()) {
        vx::formula::SetFormulaHost(this);
    }
    // Unregisters the host so that no pointer to a destroyed object is left behind.
    ~Host() override { vx::formula::SetFormulaHost(nullptr); }
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result, int& type) override {
        // Ledger functions need the derived calculator; for another kind the call returns 0.
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        return calc ? CLedgerFunctions::Call(*calc, name, args, result, type) : 0;
    }
    CDaoDatabase* GetYearDatabase() override { return &m_db; }
    CString GetYearFilePath() override { return m_path; }
    CString GetOperatorNumber() override { return CLedgerBenchFile::kReviewer; }
    CString GetOperatorName() override { return CString(); }

private:
    CDaoDatabase& m_db;
    CString m_path;
};

// Joins the keys of a month's vouchers into one string with no separator: vouchers 0001 and 0002
// of month 03 give 03_000103_0002. The month goes into the SQL as it is, so it must be plain
// digits.
CString VoucherKeys(CDaoDatabase& db, const char* month) {
    QX_Dbset rs(0, 0, 1, &db);
    // The selected expression has no alias, so the column is read under the name Jet gives to a
    // first unnamed expression.
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, CString("Select TT+'_'+CER From CerDir Where TT='") + month + "' Order By CER");
    CString keys;
    for (; !rs.IsEOF(); rs.MoveNext()) keys += rs.m_Text[0];
    rs.Close();
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    Tracer tracer;
    if (argc > 1) tracer.limitSeconds = std::atof(argv[1]);
    // Works on a copy, so whatever the tasks write never reaches the cached file.
    const std::string path = CLedgerBenchFile::WorkingCopy("plans.zpf");
    CDaoWorkspace workspace;
    CDaoDatabase db(&workspace);
    db.Open(path.c_str());
    sqlite3* h = db.RequireConnection().Handle();
    // Hooked up after the open, so statements run while opening the file stay out of the report.
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, OnTrace, &tracer);
    // The clock is checked about every 100,000 virtual machine instructions, which keeps the cost
    // low; a statement can thus overrun the limit slightly before it is stopped.
    sqlite3_progress_handler(h, 100000, OnProgress, &tracer);

    const CString bank = CLedgerBenchFile::kBankParent;
    // The closures hold references to db, bank and path, so they may run only while these locals
    // exist.
    const std::vector<std::pair<std::string, std::function<void()>>> tasks = {
        {"three-column book of the bank",
         [&] {
             CLedgerRowArray out;
             CLedgerRow("P0").QueryThreeColumnLedger(0, 0, bank, "01", "12", out, &db);
         }},
        {"three-column book of a customer, months 03..05",
         [&] {
             CLedgerRowArray out;
             CLedgerRow("P0").QueryThreeColumnLedger(0, 1, "1122-0001", "03", "05", out, &db);
         }},
        {"book by month of the bank",
         [&] {
             CLedgerRowArray out;
             CLedgerRow("P0").QueryLedgerByMonth(0, 0, bank, "01", "12", out, &db);
         }},
        {"book of an account list with a wildcard",
         [&] {
             CLedgerRowArray out;
             CLedgerRow("P0").QueryThreeColumnLedger(0, 0, "1002-0?;1122-000*", "01", "12", out, &db);
         }},
        {"quantity book",
         [&] {
             CQuantityLedgerRowArray out;
             CLedgerRow().QueryQuantityLedger(0, 0, "1403-01-01", "01", "12", out, &db, "P0");
         }},
        {"multi-column book by line and by month",
         [&] {
             for (int byMonth = 0; byMonth < 2; ++byMonth) {
                 CStringArray codes, names;
                 CArray<int, int> widths;
                 // The loaded codes and the returned value both go into the query below. The
                 // arrays are fresh on each pass, so the second layout starts empty.
                 const int debit = LoadMultiColumnAccounts(1, bank, codes, names, widths, &db);
                 CMultiColumnRowArray out;
                 CLedgerRow().QueryOpeningByLevel(1, 0, 0, bank, codes, debit, "01", "12", out, &db, byMonth);
             }
         }},
        {"account list of the books",
         [&] {
             CStringArray codes;
             codes.Add(bank);
             codes.Add(CLedgerBenchFile::kManyParent);
             CLedgerRow().QueryAccountList(1, 0, 0, 0, codes, &db);
         }},
        {"balance table, every account, and of one parent",
         [&] {
             for (const char* parent : {"", CLedgerBenchFile::kManyParent}) {
                 CZwSubt root(1);
                 root.KNO() = parent;
                 CQxDataArray accounts;
                 // The subtree collected here supplies the accounts for the period sums.
                 root.ListSubtree(&db, accounts);
                 CArray<double, double> sums[6];
                 int kinds = 0;
                 // The dates span the whole of kYear but are written out, so they must change
                 // along with it.
                 CLedgerRow().QueryPeriodSums(0, 0, 0, 0, parent, "20240101", "20241231", "P0", &db, kinds, accounts,
                                              sums);
             }
         }},
        {"record search by summary text, by account and amount",
         [&] {
             CLedgerSearchConditions byText(1), byAccount(1);
             byText.m_strSummary = "管理费";
             byAccount.m_strAccount = CLedgerBenchFile::kManyParent;
             byAccount.m_strFirstAmount = "100";
             byAccount.m_strSecondAmount = "5000";
             for (CLedgerSearchConditions* c : {&byText, &byAccount}) {
                 CLedgerSearchConditions::Field field = CLedgerSearchConditions::kNoField;
                 CLedgerSearchRowArray rows;
                 // The search runs only when Check returns an empty text.
                 if (c->Check(&db, field).IsEmpty())
                     CLedgerSearchRow::Query(c->BuildSearchSql(), rows, &db, c->AccountTable());
             }
         }},
        {"voucher summary of a month, top level and sub-accounts",
         [&] {
             // Fetched inside the task, so the key query is traced and listed as well.
             const CString keys = VoucherKeys(db, "03");
             for (const char* prefix : {"", CLedgerBenchFile::kManyParent}) {
                 CVoucherLineArray lines;
                 CollectAccountTotals(prefix, keys, lines, &db);
             }
         }},
        {"formula functions",
         [&] {
             // The host exists for this task only; it must be in place before the first formula is
             // evaluated.
             Host host(db, path);
             CCaculateChild calc;
             vx::ledger::AppendDefaultVariables(calc.m_varTable);
             // Sets the calculation date to 31 December of the file's year, so the formulas see
             // all twelve months.
             calc.m_currentSnapshot.m_nYear = CLedgerBenchFile::kYear;
             calc.m_currentSnapshot.m_nMonth = 12;
             calc.m_currentSnapshot.m_nDay = 31;
             const std::string fifty = CLedgerBenchFile::kFiftyParent;
             for (const std::string& f : {"yjm(" + fifty + ")", "tjm(" + fifty + ")", "fj(" + fifty + ",1:12)",
                                          "tl(1002," + fifty + ",3)", "kj(" + fifty + ",1002,3)",
                                          std::string("yjm(") + CLedgerBenchFile::kItemParent + ")"}) {
                 CString result;
                 int type = 0;
                 calc.Evaluate(CString(f.c_str()), result, type);
             }
         }},
        {"electronic-ledger export",
         [&] {
             const std::filesystem::path folder = std::filesystem::path(path).parent_path() / "plans-export";
             // An export that threw would have skipped the removal at the end, so leftovers are
             // cleared first.
             std::filesystem::remove_all(folder);
             std::filesystem::create_directories(folder);
             CLedgerExport::Owner owner;
             owner.entityName = "基准公司";
             owner.versionText = "A4.6.1";
             owner.year = CLedgerBenchFile::kYear;
             CLedgerExport::ExportData(CString(folder.string().c_str()), owner, &db);
             std::filesystem::remove_all(folder);
         }},
    };
    for (const auto& [name, run] : tasks) {
        // Must be set before the task runs, since Of files each statement under this name.
        tracer.task = name;
        const auto start = Clock::now();
        std::string failure;
        try {
            run();
        } catch (CDaoException& e) {
            failure = e.GetDescription().str();
        }
        // Wall time of the whole task, including work outside SQL, so it can exceed the sum of its
        // statements.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("== %s: %.1f ms%s%s\n", name.c_str(), ms, failure.empty() ? "" : ", failed: ", failure.c_str());
    }
    // Both hooks come off before the report. Otherwise the EXPLAIN statements that Plan runs would
    // be traced too and would append to tracer.order while the loop below walks it.
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    std::printf("\n");
    for (const std::string& sql : tracer.order) {
        const Seen& s = tracer.statements[sql];
        std::printf("-- %d run(s), %.1f ms%s; in: ", s.runs, s.ms, s.interrupted ? ", INTERRUPTED at the limit" : "");
        for (size_t i = 0; i < s.tasks.size(); ++i) std::printf("%s%s", i ? "; " : "", s.tasks[i].c_str());
        // Uses the same connection as the tasks, so it must come before the close. The plan
        // reflects the database as the tasks left it.
        std::printf("\n%s\n%s\n", sql.c_str(), Plan(h, sql).c_str());
    }
    db.Close();
    return 0;
}
