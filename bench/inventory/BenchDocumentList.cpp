// The inventory document list (存货单据目录) on a year file of 20,002
// purchases and their 46,000 lines, spread over the twelve months (month 12:
// 1,666 purchases, among them one of 1,000 lines and one of 5,000): the fill
// of the whole year and of month 12 (what the list reads to show its rows and
// tell each apart at a later action: the headers and the file's write number,
// CChDjDeletion::ReadShown), beside the headers alone as the program reads
// them elsewhere (vx::inventory::ReadHeaders); and one action, the deletion
// of the list's first row followed by the list's fill again, as the list does.
//
// The twin is the least a skilled hand writes for the same answer: one
// connection opened without mutexes (SQLITE_OPEN_NOMUTEX) with the file's
// collation, kept as the program keeps a local file (its log synchronised at
// checkpoints, its pages mapped), the statements prepared once and kept: the
// same statements the program runs (the format's item count, the presence of
// the marks' triggers, the headers in number order with the file's write
// number), each text read
// where the engine holds it, trimmed of its trailing white space and copied
// once into the list's one buffer of texts. Its deletion, in one write
// transaction: the operate right, the row read again with its document's
// mark and compared with the row as the fill kept it (texts, and the mark
// not above the fill's write number), the lines' digest (for the open pages
// of the document), the header deleted under the issuer's condition, its
// lines deleted; then its fill again. ListFillHeadersTwin is the twin's fill
// without the write number: the headers alone, read the leanest way.
//
// ListWindowFill is the list window's own fill (CChDjList::Refill on the
// dialog made offscreen): the read and every row put into the list, without
// the drawing.
//
// Each deletion bench works on its own copy of the cached file and deletes
// a fixed number of documents, the same for the program and its twin. The
// timed work is a function of its own for callgrind, e.g.
//   valgrind --tool=callgrind --toggle-collect='*FillList(*'
//       bench_document_list --benchmark_filter='ListFill/0$' --benchmark_min_time=0
// (FillHeaders(, FillTwin(, DeleteShown(, DeleteTwin( likewise).
//
// Figures (release build; callgrind instructions of the timed function, a
// call's mean over three; the machine shared, load average 10-16 on 8 cores):
//  - fill, whole year: 152.0 M; the headers alone as the program reads them
//    elsewhere 296.5 M (0.51x; the fill before, which read and digested every
//    line of every listed document, 1,003 M on the same shape); the twin
//    136.9 M (1.11x), the twin's headers alone 132.4 M (the fill 1.15x that);
//  - fill, month 12: 35.8 M; the headers alone 47.7 M (0.75x); the twin
//    33.9 M (1.06x), its headers alone 33.5 M (1.07x);
//  - one deletion and the fill again, whole year: 136.2 M against the twin's
//    134.2 M (1.01x); month 12: 34.6 M against 33.7 M (1.03x). The deletion
//    alone: 0.78 M against 0.27 M (2.9x: the document store's own checks
//    under its lock and the statements' translation), reading only the
//    document acted on;
//  - the window's fill (ListWindowFill): 882.5 M for the whole year, of which
//    the read 155.2 M and the rows put into the list 727.3 M (with the headers
//    read as before the fill read lines, about 1,024 M); month 12: 96.2 M, the
//    read 35.4 M.
// CPU medians of nine, the same load: fill 15.0 ms (year) and 2.67 ms (month 12)
// against the twin's 12.9 and 3.10 ms; the deletion and fill 19.3 and 6.9 ms
// against 15.9 and 5.3 ms; the window's fill 145 ms (year) and 16.4 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BenchFiles.h"
#include "PurchaseBenchFile.h"
#include "inventory/documents/ChDjDeletion.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/P3Record.h"
#include "inventory/documents/ui/ChDjListDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"
#include "res/InventoryDocumentResources.h"

namespace {

constexpr int kDocuments = 20002;
constexpr int kDeletions = 8;

using purchasebench::SessionScope;

// Purchase d: numbers grow with the dates; two lines, but the last two: 1,000 and 5,000 lines.
void Generate(const std::string& path) {
    purchasebench::Generate(
        path, kDocuments, [](int d) { return d == kDocuments - 2 ? 1000 : d == kDocuments - 1 ? 5000 : 2; },
        [](int d) { return 1 + d * 12 / kDocuments; }, [](int d) { return 1 + d % 28; });
}

const std::string& CachedFile() {
    static const std::string path = vx::bench::CachedFile("document-list-v1.zpf", &Generate);
    return path;
}

// A copy of the file of its own in the run's folder, for a bench that deletes.
std::string WorkingCopy(const char* name) {
    const std::string path = vx::bench::RunFolder() + "/" + name;
    DaoCopyDatabaseFile(CachedFile().c_str(), path.c_str());
    return path;
}

// The list's condition of arg 0 (the whole year) or 12 (month 12), as its month filter writes it.
CString Condition(int64_t month) { return month ? CString(" And PTT='12'") : CString(); }
const char* Label(int64_t month) { return month ? "month 12" : "whole year"; }

// ---------------- the program ----------------

__attribute__((noinline)) size_t FillList(const CString& condition, CChDjShownList& shown, CDaoDatabase* db) {
    shown.clear();
    return static_cast<size_t>(CChDjDeletion::ReadShown(0, condition, shown, db));
}

__attribute__((noinline)) size_t FillHeaders(const CString& condition, CGdDirArray& headers, CDaoDatabase* db) {
    headers.RemoveAll();
    return static_cast<size_t>(vx::inventory::ReadHeaders(0, condition, headers, db));
}

__attribute__((noinline)) bool DeleteShown(const CChDjShown& shown, CDaoDatabase* db) {
    CChDjDeletion deletion(0, CChDjDeletion::kDocument, db);
    CString message;
    return deletion.Delete(shown, message) == CChDjDeletion::kDeleted;
}

// Times fill(database, condition), which answers its count of rows, on the cached file.
void TimeFill(benchmark::State& state, const std::function<size_t(CDaoDatabase&, const CString&)>& fill) {
    SessionScope scope;
    CDaoDatabase db;
    db.Open(CachedFile().c_str());
    const CString condition = Condition(state.range(0));
    size_t count = 0;
    for (auto _ : state) count = fill(db, condition);
    state.SetLabel(std::string(Label(state.range(0))) + ", " + std::to_string(count) + " documents");
    db.Close();
}

void ListFill(benchmark::State& state) {
    CChDjShownList shown;
    TimeFill(state, [&](CDaoDatabase& db, const CString& condition) { return FillList(condition, shown, &db); });
    if (shown.empty() || !shown.front().marked) state.SkipWithError("no marked rows");
}

void ListFillHeaders(benchmark::State& state) {
    CGdDirArray headers;
    TimeFill(state, [&](CDaoDatabase& db, const CString& condition) { return FillHeaders(condition, headers, &db); });
}

void ListDelete(benchmark::State& state) {
    SessionScope scope;
    const std::string path = WorkingCopy("program.zpf");
    {
        CDaoDatabase db;
        db.Open(path.c_str());
        const CString condition = Condition(state.range(0));
        CChDjShownList shown;
        if (FillList(condition, shown, &db) == 0) state.SkipWithError("no rows");
        for (auto _ : state) {
            if (shown.empty() || !DeleteShown(shown.front(), &db)) {
                state.SkipWithError("not deleted");
                break;
            }
            FillList(condition, shown, &db);
        }
        state.SetLabel(std::string(Label(state.range(0))) + ", " + std::to_string(shown.size()) + " documents left");
        db.Close();
    }
    std::remove(path.c_str());
}

// The list window's fill as the user waits for it: the read and the rows put into the list (without
// drawing), CChDjList::Refill on the dialog made offscreen.
__attribute__((noinline)) int RefillWindow(CChDjList& list) {
    list.Refill();
    return list.GetItemCount();
}

void ListWindowFill(benchmark::State& state) {
    SessionScope scope;
    vx::bench::QtRuntimeFolderInRun();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_document_list";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    CDaoDatabase db;
    db.Open(CachedFile().c_str());
    CStringArray params;
    for (const char* p : {"", state.range(0) ? "12" : "", "", "", "0"}) params.Add(p);
    {
        CChDjListDlg dialog(0, "购货单", 0, params, &db);
        dialog.Create(vxres::IDD_CH_DOCUMENT_LIST);
        int rows = 0;
        for (auto _ : state) rows = RefillWindow(dialog.m_list);
        state.SetLabel(std::string(Label(state.range(0))) + ", " + std::to_string(rows) + " rows");
        dialog.DestroyWindow();
    }
    db.Close();
}

// ---------------- by hand ----------------

// The list as the twin keeps it: each row's texts in one buffer, and the file's write number.
struct TwinList {
    int items = 0;               // the header's extra items of the format
    std::string texts;           // every row's texts, one after the other
    std::vector<uint32_t> ends;  // where each text ends, (14 + items) a row
    int64_t readAt = 0;
    size_t Rows() const { return ends.size() / static_cast<size_t>(14 + items); }
    std::string_view Text(size_t row, int column) const {
        const size_t i = row * static_cast<size_t>(14 + items) + static_cast<size_t>(column);
        const uint32_t begin = i ? ends[i - 1] : 0;
        return std::string_view(texts).substr(begin, ends[i] - begin);
    }
};

std::string_view Trimmed(sqlite3_stmt* st, int column) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    size_t n = static_cast<size_t>(sqlite3_column_bytes(st, column));
    while (n > 0 && (t[n - 1] == ' ' || (t[n - 1] >= '\t' && t[n - 1] <= '\r'))) --n;
    return std::string_view(t ? t : "", n);
}

class Twin {
public:
    explicit Twin(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        vx::dao::RegisterJetDialect(m_db);  // the columns' own collation
        sqlite3_busy_timeout(m_db, 5000);
        // The file kept as the program keeps a local one: its log synchronised at checkpoints, its pages mapped.
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL;PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
        m_items = Prepare("SELECT CsVal FROM SysCsTab WHERE Cs=5 AND CsN=40");
        m_triggers = Prepare(
            "SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name IN ('GDDIR_MARK_INSERT',"
            "'GDDIR_MARK_DELETE','GDDIR_MARK_UPDATE','P3_MARK_UPDATE')");
        m_right = Prepare("SELECT 1 FROM PWR WHERE OPNO='001' AND PWR='0724'");
        m_lines = Prepare(
            "SELECT F,Nu,My,Mym,MyPercent,Mys,Tax,Dj,Djm,Djs,mv0,mv1,mv2,mv3,mv4,CNo,KNo,MRY,FNO,mc0,mc1,mc2,mc3,"
            "mc4 FROM P3 WHERE YW='0' AND GNO=? ORDER BY RN");
        m_deleteHeader = Prepare("DELETE FROM GDDIR WHERE YW='0' AND GNO=? AND OP0='001'");
        m_deleteLines = Prepare("DELETE FROM P3 WHERE YW='0' AND GNO=?");
    }
    ~Twin() {
        for (sqlite3_stmt* st : {m_items, m_triggers, m_right, m_lines, m_deleteHeader, m_deleteLines, m_fill, m_one})
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }

    // The list's fill; without marks, the headers alone read the same way.
    __attribute__((noinline)) size_t FillTwin(const std::string& condition, TwinList& list, bool marks = true) {
        const int items = Items();
        if (marks) {
            const bool marked = Step(m_triggers) && sqlite3_column_int(m_triggers, 0) == 4;
            sqlite3_reset(m_triggers);
            if (!marked) return 0;  // the bench's file keeps its marks
        }
        PrepareFill(items, condition, marks);
        list.items = items;
        list.texts.clear();
        list.ends.clear();
        const int columns = 14 + items;
        while (sqlite3_step(m_fill) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                list.texts += Trimmed(m_fill, c);
                list.ends.push_back(static_cast<uint32_t>(list.texts.size()));
            }
            if (marks) list.readAt = sqlite3_column_int64(m_fill, columns);
        }
        sqlite3_reset(m_fill);
        return list.Rows();
    }

    // The deletion of the list's row, in one write transaction.
    __attribute__((noinline)) bool DeleteTwin(const TwinList& list, size_t row, uint64_t& linesDigest) {
        const std::string_view number = list.Text(row, 1);
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bool ok = Step(m_right);
        sqlite3_reset(m_right);
        if (ok) {
            // The row as the list read it, or nothing is deleted.
            sqlite3_bind_text(m_one, 1, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
            ok = Step(m_one);
            for (int c = 0; ok && c < 14 + list.items; ++c) ok = Trimmed(m_one, c) == list.Text(row, c);
            ok = ok && sqlite3_column_type(m_one, 14 + list.items) != SQLITE_NULL &&
                 sqlite3_column_int64(m_one, 14 + list.items) <= list.readAt;
            sqlite3_reset(m_one);
        }
        if (ok) {
            // The lines it goes with, for its open pages.
            uint64_t digest = 14695981039346656037ull;
            sqlite3_bind_text(m_lines, 1, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
            auto add = [&digest](const void* data, size_t bytes) {
                const auto* p = static_cast<const unsigned char*>(data);
                for (size_t i = 0; i < bytes; ++i) digest = (digest ^ p[i]) * 1099511628211ull;
            };
            while (sqlite3_step(m_lines) == SQLITE_ROW) {
                for (int c = 0; c < 15; ++c) {
                    const double number = sqlite3_column_double(m_lines, c);
                    add(&number, sizeof number);
                }
                for (int c = 15; c < 24; ++c) {
                    const std::string_view text = Trimmed(m_lines, c);
                    const uint32_t length = static_cast<uint32_t>(text.size());
                    add(&length, sizeof length);
                    add(text.data(), text.size());
                }
            }
            sqlite3_reset(m_lines);
            linesDigest = digest;
            sqlite3_bind_text(m_deleteHeader, 1, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
            ok = sqlite3_step(m_deleteHeader) == SQLITE_DONE && sqlite3_changes(m_db) == 1;
            sqlite3_reset(m_deleteHeader);
        }
        if (ok) {
            sqlite3_bind_text(m_deleteLines, 1, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
            ok = sqlite3_step(m_deleteLines) == SQLITE_DONE;
            sqlite3_reset(m_deleteLines);
        }
        sqlite3_exec(m_db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

private:
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
        return st;
    }
    static bool Step(sqlite3_stmt* st) { return sqlite3_step(st) == SQLITE_ROW; }
    int Items() {
        int items = 0;
        if (Step(m_items)) items = std::atoi(reinterpret_cast<const char*>(sqlite3_column_text(m_items, 0)));
        sqlite3_reset(m_items);
        return items;
    }
    // The fill's statement and the same narrowed to one number, prepared again only for another
    // format or condition.
    void PrepareFill(int items, const std::string& condition, bool marks) {
        if (m_fill && items == m_preparedItems && condition == m_preparedCondition && marks == m_preparedMarks) return;
        sqlite3_finalize(m_fill);
        sqlite3_finalize(m_one);
        std::string select = "SELECT YW,GNO,PTT,PT,TT,T,CER,STT,ST,SCER,FNO,OP0,OP1,OP2";
        for (int i = 0; i < items; ++i) select += ",NT" + std::to_string(i);
        m_fill = Prepare(select + (marks ? ",(SELECT N FROM MSysVxGdClock)" : "") + " FROM GDDIR WHERE YW='0'" +
                         condition + " ORDER BY GNO");
        m_one = Prepare(select + ",MARK FROM GDDIR LEFT JOIN MSysVxGdMark ON (MGNO=GNO AND MYW=YW) WHERE YW='0' AND GNO=?");
        m_preparedItems = items;
        m_preparedCondition = condition;
        m_preparedMarks = marks;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt *m_items, *m_triggers, *m_right, *m_lines, *m_deleteHeader, *m_deleteLines;
    sqlite3_stmt* m_fill = nullptr;
    sqlite3_stmt* m_one = nullptr;
    int m_preparedItems = -1;
    std::string m_preparedCondition;
    bool m_preparedMarks = false;
};

std::string TwinCondition(int64_t month) { return month ? " AND PTT='12'" : ""; }

void TimeTwinFill(benchmark::State& state, bool marks) {
    Twin twin(CachedFile());
    const std::string condition = TwinCondition(state.range(0));
    TwinList list;
    size_t count = 0;
    for (auto _ : state) count = twin.FillTwin(condition, list, marks);
    if (count == 0) state.SkipWithError("no rows");
    state.SetLabel(std::string(Label(state.range(0))) + ", " + std::to_string(count) + " documents");
}

void ListFillTwin(benchmark::State& state) { TimeTwinFill(state, true); }
// What the write number costs: the twin's fill without it.
void ListFillHeadersTwin(benchmark::State& state) { TimeTwinFill(state, false); }

void ListDeleteTwin(benchmark::State& state) {
    const std::string path = WorkingCopy("twin.zpf");
    {
        Twin twin(path);
        const std::string condition = TwinCondition(state.range(0));
        TwinList list;
        if (twin.FillTwin(condition, list) == 0) state.SkipWithError("no rows");
        uint64_t digest = 0;
        for (auto _ : state) {
            if (list.Rows() == 0 || !twin.DeleteTwin(list, 0, digest)) {
                state.SkipWithError("not deleted");
                break;
            }
            twin.FillTwin(condition, list);
        }
        state.SetLabel(std::string(Label(state.range(0))) + ", " + std::to_string(list.Rows()) + " documents left");
    }
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(ListFill)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(ListFillHeaders)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(ListFillTwin)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(ListFillHeadersTwin)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);
// A fixed count of deletions, the same for the program and its twin.
BENCHMARK(ListDelete)->Arg(0)->Arg(12)->Iterations(kDeletions)->Unit(benchmark::kMillisecond);
BENCHMARK(ListDeleteTwin)->Arg(0)->Arg(12)->Iterations(kDeletions)->Unit(benchmark::kMillisecond);
BENCHMARK(ListWindowFill)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
