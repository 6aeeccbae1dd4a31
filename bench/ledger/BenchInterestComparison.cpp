// The interest table and the comparison of cashier records with the ledger on
// the year file of 1,000,000 voucher lines and as many cashier rows
// (LedgerBenchFile.h), each beside the same work written by hand for SQLite:
//
//  - the interest table at the level of every sub-account over the year:
//    the cashier's 200 accounts on PX, and the ledger's 211 accounts under
//    kQuantityParent on P0. The hand version sums each account's products in
//    one statement over its code range, the days counted by julianday; the
//    one-scan hand version reads the rows once and adds each product to its
//    account and every account above it;
//  - the comparison of the bank accounts (kBankParent with its twelve
//    sub-accounts) in month 03: both sides' lines, the four balances and the
//    merge by voucher number. The hand version reads the same rows with its
//    own statements and merges them with the same routine;
//  - the bank reconciliation statement of the cash account 1001 (the
//    cashier's busiest) over the year: the book balance, the four sums of the
//    unmatched items and their two lists; by hand each one statement on the
//    (KNO, T) index;
//  - the month book of that account, as the entry page by account reads it:
//    the month's rows in date order and the balance before the month.
//
// Reads only; each bench opens the cached file and makes one untimed call
// before the timed ones (warm figures).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "LedgerBenchFile.h"
#include "cashbook/CashRecordStore.h"
#include "cashbook/LedgerComparison.h"
#include "cashbook/ReconcileStatement.h"
#include "ledger/books/Interest.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"

namespace {

constexpr const char* kStart = "20240101";
constexpr const char* kEnd = "20241231";
constexpr double kDailyRate = 0.3;  // per mille

// The sum of the products, a counter that shows both versions did the same work.
double g_product = 0;

// The library's interest table of every account under code, level 1.
long LibraryInterest(CDaoDatabase& db, const char* code, const char* table) {
    CInterestRowArray rows;
    CalcInterest(code, kStart, kEnd, kDailyRate, 1, 0, 1, 0, 0, 0, rows, &db, table);
    benchmark::DoNotOptimize(rows.GetData());
    g_product = 0;
    for (const CInterestRow& row : rows) g_product += row.m_dProduct;
    return static_cast<long>(rows.GetSize());
}

void BM_Interest_Cashier(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    long rows = LibraryInterest(db, "", "PX");
    for (auto _ : state) rows = LibraryInterest(db, "", "PX");
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
    db.Close();
}
BENCHMARK(BM_Interest_Cashier)->Unit(benchmark::kMillisecond);

void BM_Interest_Ledger(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    long rows = LibraryInterest(db, CLedgerBenchFile::kQuantityParent, "P0");
    for (auto _ : state) rows = LibraryInterest(db, CLedgerBenchFile::kQuantityParent, "P0");
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
    db.Close();
}
BENCHMARK(BM_Interest_Ledger)->Unit(benchmark::kMillisecond);

// The file opened for SQLite as the engine opens a local file for reading.
class HandFile {
public:
    HandFile() {
        if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            std::abort();
        vx::dao::RegisterJetDialect(h);  // the columns' own collation
        sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
    }
    ~HandFile() {
        for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
        sqlite3_close(h);
    }
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
        statements.push_back(st);
        return st;
    }
    sqlite3* h = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

std::string Text(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? reinterpret_cast<const char*>(t) : "";
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void Bind(sqlite3_stmt* st, int n, const std::string& text) {
    sqlite3_bind_text(st, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The interest rows by hand: the accounts below the code (all for an empty
// code) in code order, which is depth first for these codes, then per account one sum of F*MY weighted by the
// days from the line's date to the end, the whole period for the opening rows
// and the lines before the start.
struct HandInterestRow {
    std::string code, name;
    double product = 0, interest = 0;
};

class HandInterest {
public:
    HandInterest(const char* table, const char* accountTable, const std::string& code) {
        const std::string under = code.empty() ? "" : " Where KNO>=?1 And KNO<?2";
        m_accounts = m_file.Prepare(std::string("Select KNO,NA From ") + accountTable + under + " Order By KNO");
        m_product = m_file.Prepare(
            std::string("Select Sum(F*MY*Case When Trim(CER)='' Or T<?1 Then ?2 Else julianday(?3)-julianday("
                        "substr(T,1,4)||'-'||substr(T,5,2)||'-'||substr(T,7,2)) End) From ") +
            table + " Where KNO>=?4 And KNO<?5 And (Trim(CER)='' Or (T<=?6 And MK='4'))");
        m_code = code;
    }
    long Run() {
        std::vector<HandInterestRow> rows;
        sqlite3_reset(m_accounts);
        if (!m_code.empty()) {  // the code's subtree without the code itself
            Bind(m_accounts, 1, m_code + "-");
            Bind(m_accounts, 2, m_code + ".");
        }
        while (sqlite3_step(m_accounts) == SQLITE_ROW)
            rows.push_back({TrimRight(Text(m_accounts, 0)), TrimRight(Text(m_accounts, 1))});
        const double whole = 365;  // 2024-01-01 to 2024-12-31
        for (HandInterestRow& row : rows) {
            sqlite3_reset(m_product);
            Bind(m_product, 1, kStart);
            sqlite3_bind_double(m_product, 2, whole);
            Bind(m_product, 3, "2024-12-31");
            Bind(m_product, 4, row.code);
            Bind(m_product, 5, row.code + ".");
            Bind(m_product, 6, kEnd);
            if (sqlite3_step(m_product) == SQLITE_ROW) row.product = sqlite3_column_double(m_product, 0);
            row.interest = row.product * kDailyRate * 0.001;
        }
        benchmark::DoNotOptimize(rows.data());
        g_product = 0;
        for (const HandInterestRow& row : rows) g_product += row.product;
        return static_cast<long>(rows.size());
    }

private:
    HandFile m_file;
    sqlite3_stmt* m_accounts = nullptr;
    sqlite3_stmt* m_product = nullptr;
    std::string m_code;
};

void BM_Interest_Cashier_Hand(benchmark::State& state) {
    HandInterest hand("PX", "XM", "");
    long rows = hand.Run();
    for (auto _ : state) rows = hand.Run();
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
}
BENCHMARK(BM_Interest_Cashier_Hand)->Unit(benchmark::kMillisecond);

void BM_Interest_Ledger_Hand(benchmark::State& state) {
    HandInterest hand("P0", "SUBT", CLedgerBenchFile::kQuantityParent);
    long rows = hand.Run();
    for (auto _ : state) rows = hand.Run();
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
}
BENCHMARK(BM_Interest_Ledger_Hand)->Unit(benchmark::kMillisecond);

// The interest rows in one scan by hand: the accounts in code order, then
// every row of the table once (the opening rows, the posted lines up to the
// end), its product added to its own account and every listed one above it.
class HandInterestOneScan {
public:
    explicit HandInterestOneScan(const char* table, const char* accountTable) {
        m_accounts = m_file.Prepare(std::string("Select KNO,NA From ") + accountTable + " Order By KNO");
        m_rows = m_file.Prepare(
            std::string("Select KNO,F*MY*Case When Trim(CER)='' Or T<?1 Then ?2 Else julianday(?3)-julianday("
                        "substr(T,1,4)||'-'||substr(T,5,2)||'-'||substr(T,7,2)) End From ") +
            table + " Where Trim(CER)='' Or (T<=?4 And MK='4')");
    }
    long Run() {
        std::vector<HandInterestRow> rows;
        std::unordered_map<std::string, size_t> listed;
        sqlite3_reset(m_accounts);
        while (sqlite3_step(m_accounts) == SQLITE_ROW) {
            rows.push_back({TrimRight(Text(m_accounts, 0)), TrimRight(Text(m_accounts, 1))});
            listed.emplace(rows.back().code, rows.size() - 1);
        }
        sqlite3_reset(m_rows);
        Bind(m_rows, 1, kStart);
        sqlite3_bind_double(m_rows, 2, 365);
        Bind(m_rows, 3, "2024-12-31");
        Bind(m_rows, 4, kEnd);
        std::string owner;
        while (sqlite3_step(m_rows) == SQLITE_ROW) {
            const double product = sqlite3_column_double(m_rows, 1);
            owner = TrimRight(Text(m_rows, 0));
            for (;;) {
                const auto at = listed.find(owner);
                if (at != listed.end()) rows[at->second].product += product;
                const size_t dash = owner.rfind('-');
                if (dash == std::string::npos) break;
                owner.resize(dash);
            }
        }
        for (HandInterestRow& row : rows) row.interest = row.product * kDailyRate * 0.001;
        benchmark::DoNotOptimize(rows.data());
        g_product = 0;
        for (const HandInterestRow& row : rows) g_product += row.product;
        return static_cast<long>(rows.size());
    }

private:
    HandFile m_file;
    sqlite3_stmt* m_accounts = nullptr;
    sqlite3_stmt* m_rows = nullptr;
};

void BM_Interest_Cashier_OneScan_Hand(benchmark::State& state) {
    HandInterestOneScan hand("PX", "XM");
    long rows = hand.Run();
    for (auto _ : state) rows = hand.Run();
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
}
BENCHMARK(BM_Interest_Cashier_OneScan_Hand)->Unit(benchmark::kMillisecond);

CComparisonConditions BankMonth() {
    CComparisonConditions cond;
    cond.month = "03";
    cond.ledgerCode = CLedgerBenchFile::kBankParent;
    cond.cashCode = CLedgerBenchFile::kBankParent;
    return cond;
}

CLedgerComparison::Shown AllShown() {
    CLedgerComparison::Shown shown;
    shown.fill(true);
    return shown;
}

void BM_Comparison_BankMonth(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    const CComparisonConditions cond = BankMonth();
    std::vector<CComparisonRow> rows = CLedgerComparison::Build(&db, cond, AllShown());
    for (auto _ : state) {
        rows = CLedgerComparison::Build(&db, cond, AllShown());
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    // The cashier side's closing balance, a counter that shows both versions read the same rows.
    const CComparisonRow& closing = rows.back();
    const double amount = std::atof(closing.cells[CComparisonRow::kCashAmount].GetString());
    const bool credit = closing.cells[CComparisonRow::kCashDir] == CLedgerComparison::Direction(-1);
    state.counters["closing"] = credit ? -amount : amount;
    db.Close();
}
BENCHMARK(BM_Comparison_BankMonth)->Unit(benchmark::kMillisecond);

// The comparison by hand: the lines of both sides in voucher order, the four
// balances, and the same merge.
class HandComparison {
public:
    HandComparison() {
        const std::string accounts = " KNO>=?1 And KNO<?2 ";
        m_lines[0] = m_file.Prepare("Select F,MY,T,CER,MRY From P0 Where TT=?3 And Trim(CER)<>'' And" + accounts +
                                    "Order By CER,T,RN");
        m_lines[1] = m_file.Prepare("Select F,MY,T,DZ,MRY From PX Where TT=?3 And Trim(CER)<>'' And" + accounts +
                                    "And Trim(CER) In ('0','2') Order By DZ,T,RN");
        m_balance[0] = m_file.Prepare("Select Sum(Case When TT<?3 Or Trim(CER)='' Then F*MY Else 0 End),Sum(F*MY) "
                                      "From P0 Where TT<=?3 And" + accounts);
        m_balance[1] = m_file.Prepare("Select Sum(Case When TT<?3 Or Trim(CER)='' Then F*MY Else 0 End),Sum(F*MY) "
                                      "From PX Where TT<=?3 And" + accounts + "And Trim(CER) In ('','0','2')");
    }
    long Run(const CComparisonConditions& cond) {
        const std::string code = cond.ledgerCode.GetString(), month = cond.month.GetString();
        std::vector<CComparisonLine> lines[2];
        double balances[2][2] = {};
        for (int side = 0; side < 2; ++side) {
            sqlite3_stmt* st = m_lines[side];
            sqlite3_reset(st);
            Bind(st, 1, code);
            Bind(st, 2, code + ".");
            Bind(st, 3, month);
            while (sqlite3_step(st) == SQLITE_ROW)
                lines[side].push_back({sqlite3_column_int(st, 0), sqlite3_column_double(st, 1),
                                       vx::Utf8ToGbk(TrimRight(Text(st, 2))).c_str(),
                                       vx::Utf8ToGbk(TrimRight(Text(st, 3))).c_str(),
                                       vx::Utf8ToGbk(TrimRight(Text(st, 4))).c_str()});
            st = m_balance[side];
            sqlite3_reset(st);
            Bind(st, 1, code);
            Bind(st, 2, code + ".");
            Bind(st, 3, month);
            if (sqlite3_step(st) == SQLITE_ROW) {
                balances[side][0] = sqlite3_column_double(st, 0);
                balances[side][1] = sqlite3_column_double(st, 1);
            }
        }
        std::vector<CComparisonRow> rows = CLedgerComparison::Merge(lines[0], lines[1], AllShown(), false);
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(balances);
        cashClosing = balances[1][1];
        return static_cast<long>(rows.size()) + 2;
    }

    double cashClosing = 0;

private:
    HandFile m_file;
    sqlite3_stmt* m_lines[2] = {};
    sqlite3_stmt* m_balance[2] = {};
};

void BM_Comparison_BankMonth_Hand(benchmark::State& state) {
    HandComparison hand;
    const CComparisonConditions cond = BankMonth();
    long rows = hand.Run(cond);
    for (auto _ : state) rows = hand.Run(cond);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["closing"] = hand.cashClosing;
}
BENCHMARK(BM_Comparison_BankMonth_Hand)->Unit(benchmark::kMillisecond);

// The cashier's books of one account: the cash account 1001 (the busiest),
// the year and month 06.
constexpr const char* kCashAccount = "1001";
constexpr const char* kCashMonth = "202406";
// The four sums of unmatched items: receipts and payments of the marks "1" and "0".
constexpr const char* kSumNames[4] = {"add1", "deduct1", "add0", "deduct0"};

void BM_Reconcile_Year(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    CReconcileStatement statement;
    statement.Compute(&db, kCashAccount, kStart, kEnd, 0);
    for (auto _ : state) {
        statement = CReconcileStatement();
        statement.Compute(&db, kCashAccount, kStart, kEnd, 0);
        benchmark::DoNotOptimize(statement.m_lines.data());
    }
    // The detail lines (those with a date) and the five sums, as the hand version counts them.
    long details = 0;
    for (const CXmReconcileRow& row : statement.m_lines)
        details += (row.leftDate.IsEmpty() ? 0 : 1) + (row.rightDate.IsEmpty() ? 0 : 1);
    state.counters["lines"] = static_cast<double>(details);
    state.counters["book"] = statement.m_dBookBalance;
    const double sums[4] = {statement.m_dBookAdd, statement.m_dBookDeduct, statement.m_dOtherAdd,
                            statement.m_dOtherDeduct};
    for (int k = 0; k < 4; ++k) state.counters[kSumNames[k]] = sums[k];
    db.Close();
}
BENCHMARK(BM_Reconcile_Year)->Unit(benchmark::kMillisecond);

// The statement by hand: the name, the book balance, the four sums and the
// two lists, each one statement on the (KNO, T) index.
class HandReconcile {
public:
    HandReconcile() {
        m_name = m_file.Prepare("Select RTrim(NA) From XM Where KNO=?1");
        m_balance = m_file.Prepare("Select Sum(F*MY) From PX Where KNO=?1 And T<=?3 And Trim(CER)<>'1'");
        const std::string range = " From PX Where KNO=?1 And T>=?2 And T<=?3 And RN>0";
        m_sums = m_file.Prepare("Select Sum(MY),Count(*)" + range + " And F=?4 And Trim(CER)=?5");
        m_list = m_file.Prepare("Select T,RTrim(MRY),MY" + range + " And Trim(CER)=?5 Order By -1*F,T");
    }
    long Run() {
        auto start = [&](sqlite3_stmt* st) {
            sqlite3_reset(st);
            Bind(st, 1, kCashAccount);
            Bind(st, 2, kStart);
            Bind(st, 3, kEnd);
        };
        start(m_name);
        if (sqlite3_step(m_name) == SQLITE_ROW) name = Text(m_name, 0);
        start(m_balance);
        if (sqlite3_step(m_balance) == SQLITE_ROW) book = sqlite3_column_double(m_balance, 0);
        int at = 0;
        for (const char* mark : {"1", "0"})
            for (int direction : {1, -1}) {
                start(m_sums);
                sqlite3_bind_int(m_sums, 4, direction);
                Bind(m_sums, 5, mark);
                sums[at] = sqlite3_step(m_sums) == SQLITE_ROW ? sqlite3_column_double(m_sums, 0) : 0;
                ++at;
            }
        long lines = 0;
        for (const char* mark : {"1", "0"}) {
            start(m_list);
            Bind(m_list, 5, mark);
            while (sqlite3_step(m_list) == SQLITE_ROW) {
                details.push_back({Text(m_list, 0), Text(m_list, 1), sqlite3_column_double(m_list, 2)});
                ++lines;
            }
        }
        benchmark::DoNotOptimize(details.data());
        details.clear();
        return lines;
    }

    std::string name;
    double book = 0, sums[4] = {};

private:
    struct Detail {
        std::string date, summary;
        double amount;
    };
    HandFile m_file;
    sqlite3_stmt* m_name = nullptr;
    sqlite3_stmt* m_balance = nullptr;
    sqlite3_stmt* m_sums = nullptr;
    sqlite3_stmt* m_list = nullptr;
    std::vector<Detail> details;
};

void BM_Reconcile_Year_Hand(benchmark::State& state) {
    HandReconcile hand;
    long lines = hand.Run();
    for (auto _ : state) lines = hand.Run();
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["book"] = hand.book;
    for (int k = 0; k < 4; ++k) state.counters[kSumNames[k]] = hand.sums[k];
}
BENCHMARK(BM_Reconcile_Year_Hand)->Unit(benchmark::kMillisecond);

void BM_CashMonthBook(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    double opening = 0;
    long rows = 0;
    auto read = [&] {
        CCashRecordArray records;
        LoadCashRecords(kCashAccount, kCashMonth, records, &db, 1);
        opening = GetCashOpeningBalance(kCashAccount, kCashMonth, &db);
        rows = static_cast<long>(records.GetSize());
        benchmark::DoNotOptimize(records.GetData());
    };
    read();
    for (auto _ : state) read();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["opening"] = opening;
    db.Close();
}
BENCHMARK(BM_CashMonthBook)->Unit(benchmark::kMillisecond);

// The month book by hand: the rows of the month on the (KNO, T) index and the
// posted balance before it.
class HandMonthBook {
public:
    HandMonthBook() {
        m_rows = m_file.Prepare(
            "Select F,NU,MY,RTrim(T),RTrim(KNO),RTrim(MRY),RTrim(CER),RTrim(OPNO),RTrim(DZ) From PX "
            "Where KNO=?1 And RN>0 And T>=?2 And T<=?3 Order By T,RN");
        m_opening = m_file.Prepare(
            "Select Sum(F*MY) From PX Where MK='4' And KNO=?1 And (T<?2 Or T>=?2 And T<=?3 And RN=0)");
    }
    long Run() {
        struct Row {
            int f;
            double nu, my;
            std::string texts[6];
        };
        std::vector<Row> rows;
        const std::string first = std::string(kCashMonth) + "00", last = std::string(kCashMonth) + "99";
        for (sqlite3_stmt* st : {m_rows, m_opening}) {
            sqlite3_reset(st);
            Bind(st, 1, kCashAccount);
            Bind(st, 2, first);
            Bind(st, 3, last);
        }
        while (sqlite3_step(m_rows) == SQLITE_ROW) {
            Row r{sqlite3_column_int(m_rows, 0), sqlite3_column_double(m_rows, 1), sqlite3_column_double(m_rows, 2), {}};
            for (int c = 0; c < 6; ++c) r.texts[c] = Text(m_rows, 3 + c);
            rows.push_back(std::move(r));
        }
        if (sqlite3_step(m_opening) == SQLITE_ROW) opening = sqlite3_column_double(m_opening, 0);
        benchmark::DoNotOptimize(rows.data());
        return static_cast<long>(rows.size());
    }
    double opening = 0;

private:
    HandFile m_file;
    sqlite3_stmt* m_rows = nullptr;
    sqlite3_stmt* m_opening = nullptr;
};

void BM_CashMonthBook_Hand(benchmark::State& state) {
    HandMonthBook hand;
    long rows = hand.Run();
    for (auto _ : state) rows = hand.Run();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["opening"] = hand.opening;
}
BENCHMARK(BM_CashMonthBook_Hand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
