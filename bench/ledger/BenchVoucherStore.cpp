// The voucher store on a year file of 1,000,000 voucher lines and 2,000
// accounts (LedgerBenchFile.h): saving a 10-line voucher (header and lines
// in one transaction, as the voucher document saves), reviewing it, closing
// a month of about 83,000 lines, and the voucher list's reads and paste. Each bench works on its own copy of
// the cached file and puts the file back as it found it between iterations,
// outside the timing.
//
// Figures of the next voucher number (release build, medians of 5 in one run
// beside the hand twin; the machine shared, load average 15-60 on 8 cores):
// 35.0 us CPU against 20.0 us (1.75x) when the voucher class was resolved by a
// statement of its own; 27.0 us against 18.9 us (1.43x) in one statement read
// straight from the engine. The file is shared (rollback journal), so each
// statement outside a transaction takes and drops the file's read lock: the
// statement spared is system calls. In instructions (callgrind) the one
// statement costs more than the two (54.8 k against 38.3 k a call, the hand
// 17.6 k): its class is worked out by subqueries that the dialect cannot name
// once (it has no derived tables).
// Now the class is checked in the statement that reads the number and kept
// with the file's version that statement read: while no commit and no write of
// the connection touched the classes, the month's highest number is read alone
// (VoucherHeader.cpp). One run, load average 16: 19.1 us CPU (23.6 us wall)
// against 17.1 us (19.0 us), 1.12x CPU, 1.24x wall. Callgrind, the call against
// the hand twin's step, reset and column read: 17.8 k instructions against
// 14.35 k (1.24x; 57.0 k, 3.97x, before).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "LedgerBenchFile.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/vouchers/MonthEndClosing.h"
#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherListFilter.h"
#include "ledger/vouchers/VoucherPaste.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/SqliteDialect.h"

namespace {

class BenchSession : public ILedgerSession {
public:
    CString GetOperatorNo() override { return op; }
    int GetYear() override { return CLedgerBenchFile::kYear; }
    bool HasPreviousYearFile() override { return false; }
    CString op = CLedgerBenchFile::kMaker;
};

// A working copy opened in a workspace of its own, with the bench's session.
class OpenCopy {
public:
    explicit OpenCopy(const char* name) : db(&workspace) {
        previous = vx::ledger::SetLedgerSession(&session);
        CLedgerBenchFile::DeclareUse(db);
        db.Open(CLedgerBenchFile::WorkingCopy(name).c_str());
        // The store checks the rights of its operators in the file: making, review, cancel, closing.
        for (const char* op : {CLedgerBenchFile::kMaker, CLedgerBenchFile::kReviewer})
            for (const char* right : {"0116", "0117", "0118", "0119"})
                db.Execute(CString("Insert Into PWR(OPNO,PWR) Values('") + op + "','" + right + "')");
    }
    ~OpenCopy() {
        db.Close();
        vx::ledger::SetLedgerSession(previous);
    }
    CDaoWorkspace workspace;
    CDaoDatabase db;
    BenchSession session;
    ILedgerSession* previous = nullptr;
};

// Ten balanced lines: nine administrative expenses paid from one bank account.
CVoucherLineArray TenLines() {
    CVoucherLineArray lines;
    double total = 0;
    for (int i = 1; i <= 9; ++i) {
        CVoucherLine l;
        l.summary = "支付管理费用";
        l.account.Format("6602-%02d", i);
        l.direction = 1;
        l.amount = 100.25 * i;
        total += l.amount;
        lines.Add(l);
    }
    CVoucherLine bank;
    bank.summary = "支付管理费用";
    bank.account = "1002-01";
    bank.direction = -1;
    bank.amount = total;
    lines.Add(bank);
    return lines;
}

CVoucherHeader NewHeader(CDaoDatabase& db, const char* month) {
    CVoucherHeader h;
    h.T.Format("%d%s15", CLedgerBenchFile::kYear, month);
    h.TT = month;
    h.OPP = CLedgerBenchFile::kMaker;
    h.CER = h.GetNextNumber(CString(), month, &db);
    return h;
}

// Insert and InsertLines in one transaction, as a voucher is saved.
void Save(CDaoDatabase& db, const CVoucherHeader& h, const CVoucherLineArray& lines) {
    CDaoTransaction save(&db);
    if (h.Insert(h, &db) != 1) std::abort();
    h.InsertLines(h, lines, &db);
    save.Commit();
}

void BM_SaveTenLineVoucher(benchmark::State& state) {
    OpenCopy copy("save.zpf");
    const CVoucherLineArray lines = TenLines();
    const CVoucherHeader h = NewHeader(copy.db, "12");
    for (auto _ : state) {
        Save(copy.db, h, lines);
        state.PauseTiming();
        if (!h.Delete(h.TT, h.CER, 0, &copy.db)) std::abort();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveTenLineVoucher)->Unit(benchmark::kMillisecond);

void BM_NextVoucherNumber(benchmark::State& state) {
    OpenCopy copy("number.zpf");
    CVoucherHeader h;
    for (auto _ : state) benchmark::DoNotOptimize(h.GetNextNumber(CString(), "12", &copy.db));
}
BENCHMARK(BM_NextVoucherNumber)->Unit(benchmark::kMicrosecond);

void BM_FirstFreeVoucherNumber(benchmark::State& state) {
    OpenCopy copy("free.zpf");
    CVoucherHeader h;
    for (auto _ : state) benchmark::DoNotOptimize(h.GetFirstFreeNumber(CString(), "12", &copy.db));
    state.counters["vouchers"] = static_cast<double>(CMonthEndClosing::CountVouchers("12", &copy.db));
}
BENCHMARK(BM_FirstFreeVoucherNumber)->Unit(benchmark::kMicrosecond);

// The cached file read straight through SQLite with the columns' own collation, as the engine reads it.
sqlite3* OpenHandWritten() {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    vx::dao::RegisterJetDialect(h);
    sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
    return h;
}

sqlite3_stmt* Prepare(sqlite3* h, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    return st;
}

// The largest number of month 12 through the month's index, plus one, prepared once.
void BM_NextVoucherNumber_HandWritten(benchmark::State& state) {
    sqlite3* h = OpenHandWritten();
    sqlite3_stmt* st = Prepare(h, "SELECT max(CER) FROM CERDIR WHERE TT='12' AND CER>='0000' AND CER<='9999'");
    for (auto _ : state) {
        long next = 1;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            next = std::atol(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + 1;
        sqlite3_reset(st);
        benchmark::DoNotOptimize(next);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
}
BENCHMARK(BM_NextVoucherNumber_HandWritten)->Unit(benchmark::kMicrosecond);

// The first gap of month 12: the numbers read in order until one is missing, prepared once.
void BM_FirstFreeVoucherNumber_HandWritten(benchmark::State& state) {
    sqlite3* h = OpenHandWritten();
    sqlite3_stmt* st = Prepare(h, "SELECT CER FROM CERDIR WHERE TT='12' AND CER>='0000' AND CER<='9999' ORDER BY CER");
    for (auto _ : state) {
        long expected = 1;
        while (sqlite3_step(st) == SQLITE_ROW &&
               std::atol(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == expected)
            ++expected;
        sqlite3_reset(st);
        benchmark::DoNotOptimize(expected);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
}
BENCHMARK(BM_FirstFreeVoucherNumber_HandWritten)->Unit(benchmark::kMicrosecond);

// The same with the count the file keeps: the largest number, the month's
// count of the range and the numbers sorting before it, prepared once.
void BM_FirstFreeVoucherNumber_KeptCountHandWritten(benchmark::State& state) {
    sqlite3* h = OpenHandWritten();
    sqlite3_stmt* top = Prepare(h, "SELECT max(CER) FROM CERDIR WHERE TT='12' AND CER>='0000' AND CER<='9999'");
    sqlite3_stmt* kept = Prepare(h, "SELECT N FROM MSysVxCerCount WHERE TT='12' AND CLS=''");
    sqlite3_stmt* below = Prepare(h, "SELECT count(*) FROM CERDIR WHERE TT='12' AND CER<'0000'");
    for (auto _ : state) {
        long highest = 0, count = 0, before = 0;
        if (sqlite3_step(top) == SQLITE_ROW && sqlite3_column_text(top, 0))
            highest = std::atol(reinterpret_cast<const char*>(sqlite3_column_text(top, 0)));
        if (sqlite3_step(kept) == SQLITE_ROW) count = sqlite3_column_int(kept, 0);
        if (sqlite3_step(below) == SQLITE_ROW) before = sqlite3_column_int(below, 0);
        sqlite3_reset(top);
        sqlite3_reset(kept);
        sqlite3_reset(below);
        benchmark::DoNotOptimize(count == highest && before == 0 ? highest + 1 : 0);
    }
    sqlite3_finalize(top);
    sqlite3_finalize(kept);
    sqlite3_finalize(below);
    sqlite3_close(h);
}
BENCHMARK(BM_FirstFreeVoucherNumber_KeptCountHandWritten)->Unit(benchmark::kMicrosecond);

void BM_ReviewTenLineVoucher(benchmark::State& state) {
    OpenCopy copy("review.zpf");
    const CVoucherHeader h = NewHeader(copy.db, "12");
    Save(copy.db, h, TenLines());
    copy.session.op = CLedgerBenchFile::kReviewer;
    CString message;
    for (auto _ : state) {
        if (h.Review(message, h.TT, h.CER, &copy.db) != 1) state.SkipWithError(message.GetString());
        state.PauseTiming();
        if (h.CancelReview(message, h.TT, h.CER, &copy.db) != 1) state.SkipWithError(message.GetString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReviewTenLineVoucher)->Unit(benchmark::kMillisecond);

// Closing month 01 (about 83,000 lines, 7,000 vouchers): the checks and the raise of MM in one transaction.
void BM_CloseMonth(benchmark::State& state) {
    OpenCopy copy("close.zpf");
    CString message;
    for (auto _ : state) {
        if (CMonthEndClosing::Close("01", message, &copy.db) != 1) state.SkipWithError(message.GetString());
        state.PauseTiming();
        copy.db.Execute("Update SysTab Set MM=0");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseMonth)->Unit(benchmark::kMillisecond);

// The voucher list's rows: every voucher of the year (about 80,000 headers) as a list without filters
// reads them (argument 0), and the unreviewed vouchers of other makers, 未复核 with 可复核 (argument 1).
void BM_VoucherList(benchmark::State& state) {
    OpenCopy copy("list.zpf");
    CVoucherListFilter filter;
    if (state.range(0)) {
        filter.SetFlag(CVoucherListFilter::kUnreviewed, true);
        filter.SetFlag(CVoucherListFilter::kReviewable, true);
    }
    const CString condition = filter.BuildCondition(CLedgerBenchFile::kReviewer, "00");
    for (auto _ : state) {
        CVoucherHeaderArray headers;
        benchmark::DoNotOptimize(CVoucherHeader().LoadList(condition, headers, &copy.db));
    }
}
BENCHMARK(BM_VoucherList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The voucher list's fill: the rows as the list reads them for its deletion's and review's compare,
// every header with the digest of its lines (CShownVoucher::ReadRows), against the headers alone, the
// fill as it was (Headers), and against the same work by hand (HandWritten: the headers into strings,
// the lines digested as they come). Argument 0: month 12 (about 7,000 vouchers, 83,000 lines);
// 1: the whole year without filters (about 83,500 vouchers, 1,000,000 lines); 2: the unreviewed
// vouchers of other makers, 未复核 with 可复核 (the lines of months 11 and 12 are read, of about
// 4,000 listed vouchers).
// Figures (release build, load average 5; medians of 3 warm runs, each of several calls), the fill
// against the headers alone and against the hand twin:
//   month 12:   53.6 ms against 4.9 ms (11x) and 54.7 ms (0.98x);
//   whole year: 1,089 ms against 126 ms (8.6x) and 1,180 ms (0.92x);
//   the flags:  77.5 ms against 10.3 ms (7.5x) and 77.1 ms (1.01x).
// Callgrind, instructions of one call (FillList, FillListHeaders, HandFillList): month 688 M against
// 66 M and 684 M (1.01x); year 6,886 M against 777 M and 6,552 M (1.05x). The lines cost what the
// engine spends on reading them (the file's text comparisons, the rows' columns); reading them in
// voucher and line order, which a digest in line order would need, cost the year's fill about 40 %
// more (the sort), hence the digest that takes lines in any order (CLineSetDigest).
CString FillCondition(int kind) {
    CVoucherListFilter filter;
    if (kind == 0) filter.header.TT = "12";
    if (kind == 2) {
        filter.SetFlag(CVoucherListFilter::kUnreviewed, true);
        filter.SetFlag(CVoucherListFilter::kReviewable, true);
    }
    return filter.BuildCondition(CLedgerBenchFile::kReviewer, "00");
}

__attribute__((noinline)) size_t FillList(const CString& condition, CDaoDatabase& db) {
    std::vector<CShownVoucher> rows;
    return static_cast<size_t>(CShownVoucher::ReadRows(condition, rows, &db));
}

__attribute__((noinline)) size_t FillListHeaders(const CString& condition, CDaoDatabase& db) {
    CVoucherHeaderArray headers;
    return static_cast<size_t>(CVoucherHeader().LoadList(condition, headers, &db));
}

void BM_VoucherListFill(benchmark::State& state) {
    OpenCopy copy("fill.zpf");
    const CString condition = FillCondition(static_cast<int>(state.range(0)));
    size_t count = 0;
    for (auto _ : state) count = FillList(condition, copy.db);
    state.counters["vouchers"] = static_cast<double>(count);
}
BENCHMARK(BM_VoucherListFill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_VoucherListFill_Headers(benchmark::State& state) {
    OpenCopy copy("fill.zpf");
    const CString condition = FillCondition(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(FillListHeaders(condition, copy.db));
}
BENCHMARK(BM_VoucherListFill_Headers)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// FNV-1a over a line's fields as CLineDigest takes them.
struct HandDigest {
    std::uint64_t value = 14695981039346656037ull;
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    void Text(const unsigned char* text, int size) {
        while (size > 0 && text[size - 1] == ' ') --size;
        const std::uint32_t length = static_cast<std::uint32_t>(size);
        Bytes(&length, sizeof length);
        Bytes(text, static_cast<size_t>(size));
    }
};

struct HandRow {
    std::string texts[8];
    int pn = 0;
    std::uint64_t sum = 0, count = 0;
};

std::string ColumnText(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, i)))
             : std::string();
}

__attribute__((noinline)) size_t HandFillList(sqlite3_stmt* headers, sqlite3_stmt* lines) {
    std::vector<HandRow> rows;
    std::unordered_map<std::string, size_t> place;
    while (sqlite3_step(headers) == SQLITE_ROW) {
        HandRow row;
        for (int i = 0; i < 8; ++i) row.texts[i] = ColumnText(headers, i);
        row.pn = sqlite3_column_int(headers, 8);
        place.emplace(row.texts[1] + "_" + row.texts[2], rows.size());
        rows.push_back(std::move(row));
    }
    sqlite3_reset(headers);
    std::string key;
    HandRow* at = nullptr;
    while (sqlite3_step(lines) == SQLITE_ROW) {
        std::string rowKey = ColumnText(lines, 0) + "_" + ColumnText(lines, 1);
        if (rowKey != key) {
            key = std::move(rowKey);
            const auto found = place.find(key);
            at = found == place.end() ? nullptr : &rows[found->second];
        }
        HandDigest digest;
        const std::int32_t rn = sqlite3_column_int(lines, 2);
        digest.Bytes(&rn, sizeof rn);
        for (int i = 3; i <= 5; ++i) digest.Text(sqlite3_column_text(lines, i), sqlite3_column_bytes(lines, i));
        const std::int32_t f = sqlite3_column_int(lines, 6);
        digest.Bytes(&f, sizeof f);
        for (int i = 7; i <= 8; ++i) {
            const double d = sqlite3_column_double(lines, i);
            digest.Bytes(&d, sizeof d);
        }
        if (at) {
            at->sum += digest.value ^ 1;
            ++at->count;
        }
    }
    sqlite3_reset(lines);
    return rows.size();
}

void BM_VoucherListFill_HandWritten(benchmark::State& state) {
    sqlite3* h = OpenHandWritten();
    const int kind = static_cast<int>(state.range(0));
    const std::string where = kind == 0 ? " WHERE TT='12'"
                              : kind == 2 ? " WHERE OPP<>'102' AND (OPN='' OR OPN IS NULL)"
                                          : "";
    sqlite3_stmt* headers = Prepare(h, ("SELECT trim(T),trim(TT),trim(CER),trim(OPP),trim(OPN),trim(LY),rtrim(MK),"
                                        "rtrim(bz),PN FROM CERDIR" + where + " ORDER BY TT,CER")
                                           .c_str());
    const std::string lineWhere = where.empty() ? " WHERE CER<>''"
                                                : " WHERE TT IN (SELECT TT FROM CERDIR" + where +
                                                      ") AND CER IN (SELECT CER FROM CERDIR" + where + ")";
    sqlite3_stmt* lines = Prepare(h, ("SELECT TT,CER,RN,MRY,KNO,OPNO,F,MY,NU FROM P0" + lineWhere).c_str());
    size_t count = 0;
    for (auto _ : state) count = HandFillList(headers, lines);
    state.counters["vouchers"] = static_cast<double>(count);
    sqlite3_finalize(headers);
    sqlite3_finalize(lines);
    sqlite3_close(h);
}
BENCHMARK(BM_VoucherListFill_HandWritten)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Pasting a ten-line voucher into the same file: it goes into month 12 under the next number.
void BM_PasteVoucherSameFile(benchmark::State& state) {
    OpenCopy copy("paste.zpf");
    const CVoucherHeader h = NewHeader(copy.db, "12");
    Save(copy.db, h, TenLines());
    CVoucherPaste paste(&copy.db, &copy.db, true, CString());
    for (auto _ : state) {
        CString key = CVoucherListFilter::MakeKey(h.TT, h.CER), message;
        if (paste.Paste(key, message) != CVoucherPaste::kPasted) state.SkipWithError("not pasted");
        state.PauseTiming();
        if (!h.Delete(CVoucherListFilter::KeyMonth(key), CVoucherListFilter::KeyNumber(key), 0, &copy.db))
            std::abort();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteVoucherSameFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
