// A report of 900 rows and 60 columns (every cell a short text, a fetch
// formula in one cell of ten, grey grid lines as a new grid has them) saved
// and loaded as a ".KVR" file and in the report tables of a year file, and
// saved after one column width changed; each beside the same work written
// by hand (stdio for the file, prepared SQLite statements in one transaction
// for the tables, writing the rows the database layer stores and reading the
// tables the load reads).
#include "BenchFiles.h"
#include "core/db/DbFiles.h"
#include "formula/FormulaVarTable.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"
#include "report/grid/QxbbData.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The statement for bbInfo in BM_TablesSaveByHand repeats both sizes as the literals -900 and -60,
// so a change here has to be made there too.
constexpr int kRows = 900;
constexpr int kColumns = 60;

// The run's folder, removed with its files when the run ends, however it ends.
const std::string& Folder() { return vx::bench::RunFolder(); }

// Built on the first call and then shared by the benches as a constant. A bench that needs to
// change or save it works on a copy.
const CQxbbData& Grid() {
    static CQxbbData grid = [] {
        CQxbbData g;
        g.sNa = "bench";
        g.nRowNum = kRows;
        g.nColNum = kColumns;
        // There are 54,000 cells but 901 x 61 = 54,961 points, because grid lines meet at the
        // corners of cells and each direction has one more corner than cells.
        const int cells = kRows * kColumns, points = (kRows + 1) * (kColumns + 1);
        g.arCellText.SetSize(cells);
        g.arBackColor.SetSize(cells);
        g.arAlign.SetSize(cells);
        g.arSpanStart.SetSize(cells);
        g.arSpanEnd.SetSize(cells);
        g.arNumFormat.SetSize(cells);
        for (int i = 0; i < cells; ++i) {
            // Cell 123 becomes "123.23". Every tenth cell has a second layer after the byte 1:
            // cell 120 holds "120", the separator and "sum(A1:A20)". Both formats take the same
            // two integers.
            g.arCellText[i].Format(i % 10 ? "%d.%02d" : "%d\x01sum(A1:A%d)", i, i % 100);
            g.arBackColor[i] = 0xFFFFFF;
            g.arNumFormat[i] = CQxbbData::Pair{2, 2};
        }
        g.arLineStyle.SetSize(points);
        g.arLineColor.SetSize(points);
        for (int i = 0; i < points; ++i) {
            g.arLineStyle[i] = CQxbbData::Pair{1, 1};
            g.arLineColor[i] = CQxbbData::Pair{0xC0C0C0, 0xC0C0C0};
        }
        g.arRowHeight.SetSize(kRows);
        g.arColWidth.SetSize(kColumns);
        for (int i = 0; i < kRows; ++i) g.arRowHeight[i] = 70;
        // BM_TablesSaveOneWidthChanged counts up from this width, so its first change is 301.
        for (int i = 0; i < kColumns; ++i) g.arColWidth[i] = 300;
        g.varTable.Add("#a", "1", 4, "");
        return g;
    }();
    return grid;
}

// One database serves all the table benches. The library's benches use report number 1 and the
// hand-written ones number 2, so neither side overwrites the other. The object is not deleted, so
// its destructor does not run at exit.
CDaoDatabase& Db() {
    static CDaoDatabase* db = [] {
        auto* d = new CDaoDatabase;
        // Nothing can be measured without the database, so a failure ends the run.
        if (!CreateDatabase(d, (Folder() + "/2024.cwd").c_str())) std::abort();
        d->Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        CQxbbData::CreateTables(d);
        return d;
    }();
    return *db;
}

// ---- the report file ----

void BM_KvrSave(benchmark::State& state) {
    const CString path = (Folder() + "/R.KVR").c_str();
    CQxbbData g = Grid();
    g.varTable = Grid().varTable;
    for (auto _ : state)
        if (!g.SaveFile(path)) state.SkipWithError("save failed");
}
BENCHMARK(BM_KvrSave)->Unit(benchmark::kMillisecond);

void BM_KvrLoad(benchmark::State& state) {
    const CString path = (Folder() + "/R.KVR").c_str();
    CQxbbData g = Grid();
    g.varTable = Grid().varTable;
    // Writes the file before timing, so this bench does not depend on BM_KvrSave having run.
    g.SaveFile(path);
    for (auto _ : state) {
        // A new object each time, so that each load starts without arrays left over from the one
        // before.
        CQxbbData back;
        if (!back.LoadFile(path, FALSE)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(back.arCellText.GetSize());
    }
}
BENCHMARK(BM_KvrLoad)->Unit(benchmark::kMillisecond);

// By hand: the same bytes through one stdio buffer.
void Put(std::string& b, int v) { b.append(reinterpret_cast<const char*>(&v), 4); }
// One length byte and then the characters without a terminator: "bench" takes six bytes. A byte
// holds lengths up to 255; the longest cell text of this grid has 17 characters.
void Put(std::string& b, const CString& s) {
    b += static_cast<char>(s.GetLength());
    b.append(s.GetString(), static_cast<size_t>(s.GetLength()));
}

void BM_KvrSaveByHand(benchmark::State& state) {
    const CQxbbData& g = Grid();
    const std::string path = Folder() + "/H.KVR";
    for (auto _ : state) {
        // The whole file is collected in memory and written with one call. The buffer starts empty
        // in each iteration, so its growth is timed as well.
        std::string b;
        Put(b, g.sFormatMark);
        Put(b, g.sWritePsd);
        Put(b, g.sReadPsd);
        // The column count comes before the row count. The order of all these writes is the file's
        // layout and cannot be changed freely.
        Put(b, g.nColNum);
        Put(b, g.nRowNum);
        for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i) Put(b, g.arCellText[i]);
        // Three arrays are interleaved by cell: alignment, span start and span end of one cell, 24
        // bytes together, then those of the next. Writing one array after the other would give a
        // different file of the same size.
        for (INT_PTR i = 0; i < g.arAlign.GetSize(); ++i) {
            for (const auto* p : {&g.arAlign[i], &g.arSpanStart[i], &g.arSpanEnd[i]}) {
                Put(b, p->first);
                Put(b, p->second);
            }
        }
        for (INT_PTR i = 0; i < g.arBackColor.GetSize(); ++i) Put(b, g.arBackColor[i]);
        for (INT_PTR i = 0; i < g.arNumFormat.GetSize(); ++i) {
            Put(b, g.arNumFormat[i].first);
            Put(b, g.arNumFormat[i].second);
        }
        // Here the arrays are not interleaved: all the style pairs come first, then all the colour
        // pairs, each block 54,961 x 8 = 439,688 bytes.
        for (const auto* a : {&g.arLineStyle, &g.arLineColor})
            for (INT_PTR i = 0; i < a->GetSize(); ++i) {
                Put(b, (*a)[i].first);
                Put(b, (*a)[i].second);
            }
        // Widths go before heights, the reverse of the order in WriteLineSizesByHand.
        for (INT_PTR i = 0; i < g.arColWidth.GetSize(); ++i) Put(b, g.arColWidth[i]);
        for (INT_PTR i = 0; i < g.arRowHeight.GetSize(); ++i) Put(b, g.arRowHeight[i]);
        for (int i = 0; i < 30; ++i) Put(b, 0);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
}
BENCHMARK(BM_KvrSaveByHand)->Unit(benchmark::kMillisecond);

// ---- the report tables ----

void BM_TablesSave(benchmark::State& state) {
    CQxbbData g = Grid();
    g.varTable = Grid().varTable;
    // Each save uses the same report number, so from the second iteration on it meets the rows of
    // the one before.
    for (auto _ : state) g.SaveToDatabase(1, "", TRUE, &Db());
}
// A fixed five iterations, in place of a count the benchmark library would choose by running time.
BENCHMARK(BM_TablesSave)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TablesLoad(benchmark::State& state) {
    CQxbbData g = Grid();
    g.varTable = Grid().varTable;
    // Stores the report before timing, so the load has its rows whichever benches were selected.
    g.SaveToDatabase(1, "", TRUE, &Db());
    for (auto _ : state) {
        CQxbbData back;
        if (!back.LoadFromDatabase(1, "", FALSE, &Db())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(back.arCellText.GetSize());
    }
}
BENCHMARK(BM_TablesLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps two states: saved is what the tables held before the loop, g is the copy that gets the new
// width. SaveChangesToDatabase receives both.
void BM_TablesSaveOneWidthChanged(benchmark::State& state) {
    CQxbbData saved = Grid();
    saved.varTable = Grid().varTable;
    saved.SaveToDatabase(1, "", TRUE, &Db());
    CQxbbData g = saved;
    g.varTable = saved.varTable;
    int width = 300;
    for (auto _ : state) {
        // Index 7 is the eighth column. The width is 301, 302 and so on, so each save has a
        // difference from the stored value to write.
        g.arColWidth[7] = ++width;
        g.SaveChangesToDatabase(saved, TRUE, 1, "", &Db());
    }
}
BENCHMARK(BM_TablesSaveOneWidthChanged)->Unit(benchmark::kMillisecond);

// By hand: the same rows through prepared statements, in one transaction.
// The rows are the ones the database layer stores: a CHAR(n) value blank-padded
// to n bytes (the texts here are ASCII), so that both write the same file.
std::string Char(const char* text, size_t width) {
    // The width counts bytes, and a longer text is not cut: "bench" at 60 gets 55 blanks.
    std::string value(text);
    if (value.size() < width) value.append(width - value.size(), ' ');
    return value;
}

// Ties a prepared statement to a block. The blocks in the benches below end before COMMIT, so each
// statement is finalized by then.
struct Statement {
    Statement(sqlite3* h, const char* sql) { sqlite3_prepare_v2(h, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    // For statements without result rows. The reset allows the next run and keeps the bindings, so
    // a value that does not change need not be bound again.
    void Run() {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_stmt* st = nullptr;
};

// Replaces all 960 size rows of report 2, even if a single width changed. The callers hold a
// transaction around it; without one every insert would be committed separately.
void WriteLineSizesByHand(sqlite3* h, const CQxbbData& g) {
    sqlite3_exec(h, "DELETE FROM bbInfo3 WHERE nNo=2", nullptr, nullptr, nullptr);
    // The report number is in the text, so the first parameter is the flag: "1" for a row height,
    // "0" for a column width.
    Statement ins(h, "INSERT INTO bbInfo3(nNo,sFlg,nxy,nValue) VALUES(2,?,?,?)");
    for (INT_PTR i = 0; i < g.arRowHeight.GetSize(); ++i) {
        sqlite3_bind_text(ins.st, 1, "1", -1, SQLITE_STATIC);
        // Positions are stored from 1: array index 7 becomes 8. BM_TablesLoadByHand takes the 1
        // off again.
        sqlite3_bind_int(ins.st, 2, static_cast<int>(i + 1));
        sqlite3_bind_int(ins.st, 3, g.arRowHeight[i]);
        ins.Run();
    }
    for (INT_PTR i = 0; i < g.arColWidth.GetSize(); ++i) {
        sqlite3_bind_text(ins.st, 1, "0", -1, SQLITE_STATIC);
        sqlite3_bind_int(ins.st, 2, static_cast<int>(i + 1));
        sqlite3_bind_int(ins.st, 3, g.arColWidth[i]);
        ins.Run();
    }
}

void BM_TablesSaveByHand(benchmark::State& state) {
    const CQxbbData& g = Grid();
    sqlite3* h = Db().RequireConnection().Handle();
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start and not at the first delete.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // bbInfo3 is not in the list because WriteLineSizesByHand clears it itself. bbInfo2 is
        // cleared and gets no new rows.
        for (const char* t : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo4", "bbInfo5", "bbInfo7"})
            sqlite3_exec(h, (std::string("DELETE FROM ") + t + " WHERE nNo=2").c_str(), nullptr, nullptr, nullptr);
        {
            Statement ins(h, "INSERT INTO bbInfo VALUES(2,?,?,?,?,-900,-60)");
            const std::string texts[] = {Char("bench", 60), Char("Qxbb-> 1.0", 10), Char("", 20), Char("", 20)};
            // SQLite counts parameters from 1, the array from 0. The length -1 reads up to the
            // terminator, so the padding blanks are stored.
            for (int i = 0; i < 4; ++i) sqlite3_bind_text(ins.st, i + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
            ins.Run();
        }
        {
            Statement ins(h, "INSERT INTO bbInfo1 VALUES(2,?,?,?,0,100,100)");
            const std::string texts[] = {Char("200 250 200 200", 30), Char("1 2 1 1", 30), Char("2100 2970", 12)};
            for (int i = 0; i < 3; ++i) sqlite3_bind_text(ins.st, i + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
            ins.Run();
        }
        {
            Statement ins(h, "INSERT INTO bbInfo7 VALUES(2,?,?,?)");
            const std::string texts[] = {Char("", 15), Char("bench", 60), Char("", 20)};
            for (int i = 0; i < 3; ++i) sqlite3_bind_text(ins.st, i + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
            ins.Run();
        }
        WriteLineSizesByHand(h, g);
        {
            // Writes one row per grid point, 54,961 in all, with the colours only; the line styles
            // get no rows here.
            Statement ins(h, "INSERT INTO bbInfo4(nNo,sFlg,nx,ny,sValue) VALUES(2,'1',?,?,?)");
            char value[32];
            for (int r = 0; r <= kRows; ++r)
                for (int c = 0; c <= kColumns; ++c) {
                    // Points lie row by row, 61 to a row: r = 2, c = 3 is index 125 and is stored
                    // as nx 4, ny 3.
                    const CQxbbData::Pair& p = g.arLineColor[r * (kColumns + 1) + c];
                    // The grey 0xC0C0C0 is 12632256 in decimal, so the text is "12632256
                    // 12632256", 17 characters, padded to 30 below.
                    std::snprintf(value, sizeof value, "%d %d", p.first, p.second);
                    const std::string stored = Char(value, 30);
                    sqlite3_bind_int(ins.st, 1, c + 1);
                    sqlite3_bind_int(ins.st, 2, r + 1);
                    sqlite3_bind_text(ins.st, 3, stored.c_str(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
                    ins.Run();
                }
        }
        {
            // One row per layer that has text: 54,000 first layers and 5,400 formulas make 59,400
            // rows.
            Statement ins(h, "INSERT INTO bbInfo5(nNo,sFlg,nx,ny,sValue) VALUES(2,?,?,?,?)");
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) {
                    const CString& cell = g.arCellText[r * kColumns + c];
                    const int sep = cell.Find('\x01');
                    // The text before the separator is layer 0 and the rest layer 1: cell 120
                    // gives "120" and "sum(A1:A20)". Without a separator the whole text is layer 0
                    // and layer 1 stays empty.
                    const CString layers[2] = {sep < 0 ? cell : cell.Left(sep), sep < 0 ? CString() : cell.Mid(sep + 1)};
                    for (int k = 0; k < 2; ++k) {
                        if (layers[k].IsEmpty()) continue;
                        // The layer number as a one-digit text. The buffer lives for one pass
                        // only, hence the copy made by SQLITE_TRANSIENT.
                        const char flag[2] = {static_cast<char>('0' + k), 0};
                        sqlite3_bind_text(ins.st, 1, flag, -1, SQLITE_TRANSIENT);
                        sqlite3_bind_int(ins.st, 2, c + 1);
                        sqlite3_bind_int(ins.st, 3, r + 1);
                        const std::string stored = Char(layers[k].GetString(), 250);
                        sqlite3_bind_text(ins.st, 4, stored.c_str(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
                        ins.Run();
                    }
                }
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_TablesSaveByHand)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reads report 2, which BM_TablesSaveByHand stores. That bench is registered earlier and has to
// run first for the rows to be there.
void BM_TablesLoadByHand(benchmark::State& state) {
    sqlite3* h = Db().RequireConnection().Handle();
    for (auto _ : state) {
        // The small tables the load reads as well: header, page, breaks, sizes, catalogue row.
        std::vector<std::string> small;
        for (const char* sql : {"SELECT rtrim(sNa),rtrim(sCopyRight),rtrim(sWritePsd),rtrim(sReadPsd),nRowNum,nColNum "
                                "FROM bbInfo WHERE nNo=2",
                                "SELECT rtrim(rectBound),rtrim(rectStatic),rtrim(sizePaper),bIsRowFirst,nScrFact,nLpFact "
                                "FROM bbInfo1 WHERE nNo=2",
                                "SELECT rtrim(sFlg),rtrim(sValue) FROM bbInfo2 WHERE nNo=2",
                                "SELECT rtrim(sNa),rtrim(srptNo) FROM bbInfo7 WHERE nNo=2 AND sSubNo=''"}) {
            Statement sel(h, sql);
            // Only the first column is copied out, as a sample of each small table.
            while (sqlite3_step(sel.st) == SQLITE_ROW)
                small.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(sel.st, 0)));
        }
        std::vector<int> heights(kRows), widths(kColumns);
        {
            Statement sel(h, "SELECT rtrim(sFlg),nxy,nValue FROM bbInfo3 WHERE nNo=2");
            while (sqlite3_step(sel.st) == SQLITE_ROW) {
                const long long n = sqlite3_column_int64(sel.st, 1);
                // The flag chooses the target as in WriteLineSizesByHand: "1" is a height,
                // anything else a width.
                std::vector<int>& sizes = sqlite3_column_text(sel.st, 0)[0] == '1' ? heights : widths;
                // Positions outside the array are skipped, so a stray row cannot write past its
                // end.
                if (n >= 1 && n <= static_cast<long long>(sizes.size()))
                    sizes[static_cast<size_t>(n - 1)] = sqlite3_column_int(sel.st, 2);
            }
        }
        std::vector<std::string> cells(static_cast<size_t>(kRows) * kColumns);
        std::vector<CQxbbData::Pair> colors(static_cast<size_t>(kRows + 1) * (kColumns + 1));
        {
            Statement sel(h, "SELECT rtrim(sValue),nx,ny FROM bbInfo4 WHERE nNo=2 ORDER BY nx,ny");
            while (sqlite3_step(sel.st) == SQLITE_ROW) {
                // The reverse of the save: nx 4, ny 3 gives (3 - 1) * 61 + 4 - 1 = 125. As the
                // place is computed from the row itself, the order of the rows does not affect the
                // result.
                const long long i = (sqlite3_column_int64(sel.st, 2) - 1) * (kColumns + 1) + sqlite3_column_int64(sel.st, 1) - 1;
                if (i < 0 || i >= static_cast<long long>(colors.size())) continue;
                std::sscanf(reinterpret_cast<const char*>(sqlite3_column_text(sel.st, 0)), "%d%d",
                            &colors[static_cast<size_t>(i)].first, &colors[static_cast<size_t>(i)].second);
            }
        }
        // A separator is added to every cell before layers 1 and 2, whether or not the layer has a
        // row for it, so a text's position tells its layer. Cell 120 ends as "120", separator,
        // "sum(A1:A20)", separator; cell 123 as "123.23" and two separators.
        for (int k = 0; k < 3; ++k) {
            for (auto& c : cells)
                if (k) c += '\x01';
            Statement sel(h, (std::string("SELECT rtrim(sValue),nx,ny FROM bbInfo5 WHERE nNo=2 AND sFlg='") +
                              static_cast<char>('0' + k) + "'").c_str());
            while (sqlite3_step(sel.st) == SQLITE_ROW) {
                // Cells have 60 to a row, against 61 for the points above.
                const long long i = (sqlite3_column_int64(sel.st, 2) - 1) * kColumns + sqlite3_column_int64(sel.st, 1) - 1;
                if (i < 0 || i >= static_cast<long long>(cells.size())) continue;
                cells[static_cast<size_t>(i)] += reinterpret_cast<const char*>(sqlite3_column_text(sel.st, 0));
            }
        }
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(small.data());
        benchmark::DoNotOptimize(heights.data());
    }
}
BENCHMARK(BM_TablesLoadByHand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TablesSaveOneWidthChangedByHand(benchmark::State& state) {
    // Grid returns a constant, so the width is changed in a copy.
    CQxbbData g = Grid();
    sqlite3* h = Db().RequireConnection().Handle();
    int width = 300;
    for (auto _ : state) {
        g.arColWidth[7] = ++width;
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // All the sizes are written again for the one that changed, within a single transaction.
        WriteLineSizesByHand(h, g);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_TablesSaveOneWidthChangedByHand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the benchmarks run. It answers each message box with OK, so a message
    // from the report code does not stop the run to wait for a user.
    vx::SetMessageBoxHandler([](const CString&, UINT) { return vx::kIdOk; });
    benchmark::Initialize(&argc, argv);
    // An unknown option ends the program with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
