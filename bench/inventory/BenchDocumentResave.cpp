// The re-save of a stored purchase of 1,000 and of 5,000 lines from its page
// (CChDjCore::Save: the stored header and lines read again under the lock and
// compared with those the page loaded, the old version deleted, the header
// and the lines inserted, the page then holding what the file holds), beside
// the same work written by hand for SQLite on the same file: in one write
// transaction the header and the lines read and compared with the page's,
// header and lines deleted, the header and every line inserted through one
// prepared statement. Each re-save changes the first line's amount, so the
// file changes every time. The year file holds 20,000 other purchases of two
// lines each, generated once into the bench cache and copied into the run's
// folder for each run (BenchFiles.h).
// The timed work is a function of its own for callgrind, e.g.
//   valgrind --tool=callgrind --toggle-collect='*ResavePage(*'
//       bench_document_resave --benchmark_filter='Resave/1000$' --benchmark_min_time=0
// (ResaveByHand( likewise).
//
// Figures (release build; the machine shared, load average 6-26 on 8 cores, so
// callgrind's instructions of the timed function are the measure), per re-save:
//   1,000 lines: 166.1 M instructions against the twin's 134.3 M (1.24x);
//   5,000 lines: 821.2 M against 672.7 M (1.22x).
// The save as it was, which read the stored lines into an array to compare them
// and read the inserted lines back into another: 200.9 M (1.50x) and 1,000.0 M
// (1.49x). CPU times beside the twin, medians of 3-5 at load 6-8: 67 ms against
// 63 ms (1.07x) and 260-302 ms against 253-261 ms (1.01-1.16x); those of the
// save as it was lay in the same band (1.08-1.19x), the time being mostly the
// engine's writing of pages in both.
// With a format's item count read by one statement of its own (ChFormats.cpp)
// and the documents' marks kept by the file (ChTables.h note 7): 153.8 M
// against 134.3 M (1.15x) and 769.1 M against 672.8 M (1.14x); the same on a
// file without the marks, which cost a re-save nothing measurable.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "PurchaseBenchFile.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/documents/ChDjCore.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqliteDialect.h"

namespace {

constexpr int kOtherDocuments = 20000;

using purchasebench::BenchSession;

// The year file: the other purchases of March, then 020001 of 1,000 lines and 020002 of 5,000.
void Generate(const std::string& path) {
    purchasebench::Generate(
        path, kOtherDocuments + 2,
        [](int d) { return d == kOtherDocuments ? 1000 : d == kOtherDocuments + 1 ? 5000 : 2; },
        [](int) { return 3; }, [](int d) { return 1 + d % 31; });
}

// Generated once into the bench cache; each run re-saves in a copy of its own.
struct BenchFile {
    BenchFile() {
        path = vx::bench::RunFolder() + "/2024.zpf";
        DaoCopyDatabaseFile(vx::bench::CachedFile("document-resave-v2.zpf", &Generate).c_str(), path.c_str());
    }
    std::string path;
};

BenchFile& File() {
    static BenchFile file;
    return file;
}

CString NumberOf(int lines) { return lines == 1000 ? "020001" : "020002"; }

// The page's lines with the first amount changed: a re-save that changes the file each time.
void Change(CP3Array& lines, int round) { lines[0].MY = 100 + round % 2; }

__attribute__((noinline)) bool ResavePage(CChDjCore& page, const CP3Array& lines) {
    CString message;
    return page.Save(lines, message) == CChDjCore::kSaved;
}

void Resave(benchmark::State& state) {
    BenchSession session;
    IInventorySession* previous = vx::inventory::SetInventorySession(&session);
    CDaoDatabase db;
    db.Open(File().path.c_str());
    CChDjCore page;
    page.Bind(0, &db);
    if (!page.Load(NumberOf(static_cast<int>(state.range(0))))) state.SkipWithError("no document");
    CP3Array lines;
    lines.Copy(page.m_loadedLines);
    int round = 0;
    for (auto _ : state) {
        Change(lines, ++round);
        if (!ResavePage(page, lines)) {
            state.SkipWithError("refused");
            break;
        }
    }
    state.SetLabel(std::to_string(page.m_loadedLines.GetSize()) + " lines");
    db.Close();
    vx::inventory::SetInventorySession(previous);
}

// ---------------- by hand ----------------

struct HandLine {
    int f;
    double numbers[14];  // Nu, My, Mym, MyPercent, Mys, Tax, Dj, Djm, Djs, mv0..mv4
    std::string texts[9];  // CNo, KNo, MRY, FNO, mc0..mc4, as the file holds them
    bool operator==(const HandLine& o) const {
        for (int i = 0; i < 14; ++i)
            if (numbers[i] != o.numbers[i]) return false;
        for (int i = 0; i < 9; ++i)
            if (texts[i] != o.texts[i]) return false;
        return f == o.f;
    }
};

struct HandPage {
    std::vector<std::string> header;  // the 14 header texts
    std::vector<HandLine> lines;      // as loaded
};

sqlite3* OpenByHand() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(File().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    vx::dao::RegisterJetDialect(db);  // the columns' own collation
    sqlite3_busy_timeout(db, 5000);
    return db;
}

const char kLineColumns[] =
    "F,Nu,My,Mym,MyPercent,Mys,Tax,Dj,Djm,Djs,mv0,mv1,mv2,mv3,mv4,CNo,KNo,MRY,FNO,mc0,mc1,mc2,mc3,mc4";
const char kHeaderColumns[] = "YW,GNO,PTT,PT,TT,T,CER,STT,ST,SCER,FNO,OP0,OP1,OP2";

// A text as the file holds it (a Char column's padding kept): what is read is written back alike.
std::string Text(sqlite3_stmt* st, int column) {
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, column)))
             : std::string();
}

struct HandStatements {
    explicit HandStatements(sqlite3* db) {
        auto prepare = [db](const std::string& sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            return st;
        };
        header = prepare(std::string("SELECT ") + kHeaderColumns + " FROM GdDir WHERE YW='0' AND GNO=?");
        lines = prepare(std::string("SELECT ") + kLineColumns + " FROM P3 WHERE YW='0' AND GNO=? ORDER BY RN");
        deleteHeader = prepare("DELETE FROM GdDir WHERE YW='0' AND GNO=?");
        deleteLines = prepare("DELETE FROM P3 WHERE YW='0' AND GNO=?");
        insertHeader = prepare(std::string("INSERT INTO GdDir(") + kHeaderColumns + ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        insertLine = prepare(std::string("INSERT INTO P3(RN,") + kLineColumns + "," +
                             "YW,GNO,PTT,PT,TT,T,CER,OP0,OP1,OP2) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                             "?,?,?,?,?,?,?,?,?,?)");
    }
    ~HandStatements() {
        for (sqlite3_stmt* st : {header, lines, deleteHeader, deleteLines, insertHeader, insertLine}) sqlite3_finalize(st);
    }
    sqlite3_stmt *header, *lines, *deleteHeader, *deleteLines, *insertHeader, *insertLine;
};

HandLine ReadLine(sqlite3_stmt* st) {
    HandLine l;
    l.f = sqlite3_column_int(st, 0);
    for (int i = 0; i < 14; ++i) l.numbers[i] = sqlite3_column_double(st, 1 + i);
    for (int i = 0; i < 9; ++i) l.texts[i] = Text(st, 15 + i);
    return l;
}

// The page's header and lines as loaded.
bool LoadByHand(HandStatements& s, const std::string& number, HandPage& page) {
    sqlite3_bind_text(s.header, 1, number.c_str(), -1, SQLITE_STATIC);
    bool found = sqlite3_step(s.header) == SQLITE_ROW;
    page.header.clear();
    for (int i = 0; found && i < 14; ++i) page.header.push_back(Text(s.header, i));
    sqlite3_reset(s.header);
    sqlite3_bind_text(s.lines, 1, number.c_str(), -1, SQLITE_STATIC);
    page.lines.clear();
    while (sqlite3_step(s.lines) == SQLITE_ROW) page.lines.push_back(ReadLine(s.lines));
    sqlite3_reset(s.lines);
    return found;
}

// The same re-save by hand: compare, delete, insert, in one write transaction.
__attribute__((noinline)) bool ResaveByHand(sqlite3* db, HandStatements& s, HandPage& page,
                                            const std::vector<HandLine>& lines) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const std::string& number = page.header[1];
    // The stored header and lines, compared with the page's as they are read.
    sqlite3_bind_text(s.header, 1, number.c_str(), -1, SQLITE_STATIC);
    bool same = sqlite3_step(s.header) == SQLITE_ROW;
    for (int i = 0; same && i < 14; ++i) same = Text(s.header, i) == page.header[static_cast<size_t>(i)];
    sqlite3_reset(s.header);
    sqlite3_bind_text(s.lines, 1, number.c_str(), -1, SQLITE_STATIC);
    size_t at = 0;
    while (same && sqlite3_step(s.lines) == SQLITE_ROW) same = at < page.lines.size() && ReadLine(s.lines) == page.lines[at++];
    same = same && at == page.lines.size();
    sqlite3_reset(s.lines);
    if (!same) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    for (sqlite3_stmt* st : {s.deleteHeader, s.deleteLines}) {
        sqlite3_bind_text(st, 1, number.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    for (int i = 0; i < 14; ++i) sqlite3_bind_text(s.insertHeader, 1 + i, page.header[static_cast<size_t>(i)].c_str(), -1, SQLITE_STATIC);
    sqlite3_step(s.insertHeader);
    sqlite3_reset(s.insertHeader);
    for (size_t r = 0; r < lines.size(); ++r) {
        const HandLine& l = lines[r];
        sqlite3_stmt* st = s.insertLine;
        sqlite3_bind_int(st, 1, static_cast<int>(r + 1));
        sqlite3_bind_int(st, 2, l.f);
        for (int i = 0; i < 14; ++i) sqlite3_bind_double(st, 3 + i, l.numbers[i]);
        for (int i = 0; i < 9; ++i) sqlite3_bind_text(st, 17 + i, l.texts[i].c_str(), -1, SQLITE_STATIC);
        // The document's columns: YW, GNO, PTT, PT, TT, T, CER, OP0, OP1, OP2.
        const int fields[] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 13};
        for (int i = 0; i < 10; ++i)
            sqlite3_bind_text(st, 26 + i, page.header[static_cast<size_t>(fields[i])].c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_reset(st);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        sqlite3_reset(st);
    }
    const bool done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The page holds what it stored.
    page.lines = lines;
    return done;
}

void ResaveTwin(benchmark::State& state) {
    sqlite3* db = OpenByHand();
    {
        HandStatements s(db);
        HandPage page;
        const std::string number = NumberOf(static_cast<int>(state.range(0))).GetString();
        if (!LoadByHand(s, number, page)) state.SkipWithError("no document");
        std::vector<HandLine> lines = page.lines;
        int round = 0;
        for (auto _ : state) {
            lines[0].numbers[1] = 100 + (++round) % 2;
            if (!ResaveByHand(db, s, page, lines)) {
                state.SkipWithError("refused");
                break;
            }
        }
        state.SetLabel(std::to_string(page.lines.size()) + " lines");
    }
    sqlite3_close(db);
}

}  // namespace

// A fixed count of re-saves, the same for the program and its twin: the file's log grows with
// every save and is folded back at its checkpoints, so that runs of another length differ.
BENCHMARK(Resave)->Arg(1000)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(ResaveTwin)->Arg(1000)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(Resave)->Arg(5000)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(ResaveTwin)->Arg(5000)->Iterations(6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
