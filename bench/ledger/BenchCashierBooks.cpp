// The cashier's books of one account on the year file of 1,000,000 cashier
// rows (LedgerBenchFile.h), each beside the same work written by hand for
// SQLite:
//
//  - the bank reconciliation statement of the cash account 1001 (the
//    cashier's busiest) over the year: the book balance, the four sums of the
//    unmatched items and their two lists;
//  - the month book of that account, as the entry page by account reads it:
//    the month's rows in date order and the balance before the month.
//
// Reads only; each bench opens the cached file and makes one untimed call
// before the timed ones (warm figures).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LedgerBenchFile.h"
#include "cashbook/CashRecordStore.h"
#include "cashbook/ReconcileStatement.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"

namespace {

constexpr const char* kAccount = "1001";
constexpr const char* kStart = "20240101";
constexpr const char* kEnd = "20241231";
constexpr const char* kMonth = "202406";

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

void Bind(sqlite3_stmt* st, int n, const std::string& text) {
    sqlite3_bind_text(st, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Text(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? reinterpret_cast<const char*>(t) : "";
}

void BM_Reconcile_Year(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    CReconcileStatement statement;
    statement.Compute(&db, kAccount, kStart, kEnd, 0);
    for (auto _ : state) {
        statement = CReconcileStatement();
        statement.Compute(&db, kAccount, kStart, kEnd, 0);
        benchmark::DoNotOptimize(statement.m_lines.data());
    }
    state.counters["lines"] = static_cast<double>(statement.m_lines.size());
    state.counters["book"] = statement.m_dBookBalance;
    state.counters["add"] = statement.m_dOtherAdd;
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
            Bind(st, 1, kAccount);
            Bind(st, 2, kStart);
            Bind(st, 3, kEnd);
        };
        start(m_name);
        if (sqlite3_step(m_name) == SQLITE_ROW) name = Text(m_name, 0);
        start(m_balance);
        if (sqlite3_step(m_balance) == SQLITE_ROW) book = sqlite3_column_double(m_balance, 0);
        double sums[4] = {};
        int at = 0;
        for (const char* mark : {"1", "0"})
            for (int direction : {1, -1}) {
                start(m_sums);
                sqlite3_bind_int(m_sums, 4, direction);
                Bind(m_sums, 5, mark);
                if (sqlite3_step(m_sums) == SQLITE_ROW) sums[at] = sqlite3_column_double(m_sums, 0);
                ++at;
            }
        add = sums[2];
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
    double book = 0, add = 0;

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
    state.counters["add"] = hand.add;
}
BENCHMARK(BM_Reconcile_Year_Hand)->Unit(benchmark::kMillisecond);

void BM_CashMonthBook(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    double opening = 0;
    long rows = 0;
    for (auto _ : state) {
        CCashRecordArray records;
        LoadCashRecords(kAccount, kMonth, records, &db, 1);
        opening = GetCashOpeningBalance(kAccount, kMonth, &db);
        rows = static_cast<long>(records.GetSize());
        benchmark::DoNotOptimize(records.GetData());
    }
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
        const std::string first = std::string(kMonth) + "00", last = std::string(kMonth) + "99";
        for (sqlite3_stmt* st : {m_rows, m_opening}) {
            sqlite3_reset(st);
            Bind(st, 1, kAccount);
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
