// The fourth grid layer on a table document of 100,000 rows read from a table
// of a real year file: 12 shown columns (debit and credit summed, the balance
// computed from them with a total across the total line), 2 total rows, in a
// 1280 x 800 window drawing on an offscreen image.
//  - BM_ForthOpen100k: OpenTableDocument (load, recompute, format) and the first paint;
//  - BM_ForthPageDown100k: a page down and the full repaint with the totals;
//  - BM_ForthFullDraw100k: a full repaint with the totals;
//  - BM_ForthEditAndDraw/<rows>: a cell edited through the view and the
//    repaint (the totals moved by the edited row's difference), on the first
//    1,000, 10,000 and 100,000 rows of the table (flat in rows);
//  - BM_ForthEditTotals/<rows>: the edit and the total line alone, beside
//    BM_HandEditTotals/<rows>, the same written by hand (a cell text replaced
//    in a vector of rows and two double totals moved by the difference);
//  - BM_ForthTotalsPass100k: RedrawTotals, the full pass a paint would cost
//    if the totals were not kept.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "platform/base/FileSystem.h"
#include "platform/base/RuntimeClass.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DC.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/WinApp.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"

namespace {

constexpr int kRows = 100000;
constexpr int kWidth = 1280, kHeight = 800;
constexpr int kDocType = 70;

CFormFormula Column(int type, int fact, int more, const char* descriptor) {
    CFormFormula f;
    f.Set(type, fact, 0, more, descriptor);
    return f;
}

// An account book: its rows come from the table BENCHBOOK of the year file.
// Rows a document loads (its first rows by NID); the whole table when 0.
int g_loadRows = 0;

class BookDoc : public CQxDoc {
    DECLARE_DYNCREATE(BookDoc)
public:
    int IsReadOnly() override { return 0; }
    void DefaultTemplateRow(CFormTemplate& form) override {
        form.sFna = "明细账";
        form.nOpen = 0;
        form.nTopNum = 1;
    }
    void DefaultColumns(CFormTemplate& form) override {
        const CFormFormula columns[] = {
            Column(101, 1008, 0, "日期/STRING/LEFT"),          Column(102, 1212, 0, "凭证号/STRING/LEFT"),
            Column(103, 3030, 0, "摘要/MDBSTRING/LEFT"),       Column(104, 1010, 2, "数量/NUMBER/RIGHT/00/0/"),
            Column(105, 1010, 4, "单价/NUMBER/RIGHT/00/0/"),   Column(106, 1412, 2, "借方/NUMBER/RIGHT"),
            Column(107, 1412, 2, "贷方/NUMBER/RIGHT"),         Column(100, 1412, 2, "差额/NUMBER/RIGHT/22/0/#c6-#c7"),
            Column(108, 1010, 0, "科目/STRING/LEFT"),          Column(109, 808, 0, "操作员/STRING/LEFT"),
            Column(110, 1010, 0, "部门/MDBSTRING/LEFT"),       Column(111, 2020, 0, "备注/MDBSTRING/LEFT")};
        for (const CFormFormula& f : columns) form.formulas.Add(f);
        CQxDoc::DefaultColumns(form);
    }
    void LoadData() override {
        rows.RemoveAll();
        rowFlags.RemoveAll();
        NoteRowsChanged(0);
        QX_Dbset rs(0, 4, 7, pDatabase);
        const char* doubles[] = {"NQTY", "NPRICE", "NDEBIT", "NCREDIT"};
        const char* texts[] = {"SDATE", "SNO", "SSUMM", "SCODE", "SOPR", "SDEPT", "SNOTE"};
        for (int i = 0; i < 4; ++i) rs.m_DoubleName[i] = doubles[i];
        for (int i = 0; i < 7; ++i) rs.m_TextName[i] = texts[i];
        CString sql = "SELECT NQTY,NPRICE,NDEBIT,NCREDIT,SDATE,SNO,SSUMM,SCODE,SOPR,SDEPT,SNOTE FROM BENCHBOOK";
        if (g_loadRows > 0) sql += FormatString(" WHERE NID<%d", g_loadRows);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql + " ORDER BY NID");
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            row[0] = rs.m_Text[0];
            row[1] = rs.m_Text[1];
            row[2] = rs.m_Text[2];
            for (int i = 0; i < 4; ++i) row[3 + i] = FormatPlainNumber(rs.m_Double[i]);
            row[7].Empty();
            row[8] = rs.m_Text[3];
            row[9] = rs.m_Text[4];
            row[10] = rs.m_Text[5];
            row[11] = rs.m_Text[6];
            rows.Add(row);
            rowFlags.Add(flags);
        }
    }
};
IMPLEMENT_DYNCREATE(BookDoc, CQxDoc)

// Draws on an image instead of the window (the offscreen platform paints nothing).
class BookView : public CForthView {
    DECLARE_DYNCREATE(BookView)
public:
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
    void InitLayout() override {
        m_nTotalRows = 2;
        CForthView::InitLayout();
    }
    void Paint() {
        CDC dc;
        dc.BeginImage(&image);
        OnPrepareDC(&dc);
        OnDraw(&dc);
    }

protected:
    CDC* OpenWindowDC() override {
        auto* dc = new CDC;
        dc->BeginImage(&image);
        OnPrepareDC(dc);
        return dc;
    }
    void CloseWindowDC(CDC* pDC) override { delete pDC; }
};
IMPLEMENT_DYNCREATE(BookView, CForthView)

class BenchApp : public CQxWinApp {
public:
    BenchApp() {
        m_nProductCode = 25;
        m_strDataExtension = "zpf";
        m_strInternalName = "Qxvd";
        m_strProductName = "Vexlor";
    }
};

// The application, a year file with the table, a main window and the document type; made once.
struct Book {
    BenchApp app;
    CMDIFrameWnd* main = nullptr;
    CQxDocTemplate* type = nullptr;

    Book() {
        const CString path = vx::FromNativePath(vx::bench::RunFolder() + "/2026.zpf");
        {
            CDaoDatabase db;
            CreateDatabase(&db, path);
            app.CreateYearTables(&db);
            app.InsertDefaultRows(&db, 2026);
            db.Execute("CREATE TABLE BENCHBOOK(NID LONG, SDATE CHAR(8), SNO CHAR(12), SSUMM CHAR(60), NQTY DOUBLE, "
                       "NPRICE DOUBLE, NDEBIT DOUBLE, NCREDIT DOUBLE, SCODE CHAR(20), SOPR CHAR(10), SDEPT CHAR(20), "
                       "SNOTE CHAR(40))",
                       dbFailOnError);
            CDaoTransaction transaction(&db);
            char sql[512];
            for (int r = 0; r < kRows; ++r) {
                std::snprintf(sql, sizeof sql,
                              "INSERT INTO BENCHBOOK VALUES(%d,'2026%02d%02d','记-%04d','收到货款 %d',%d,%d.%02d,"
                              "%d.%02d,%d.%02d,'1002%02d','101','销售部','备注')",
                              r, r % 12 + 1, r % 28 + 1, r % 5000, r, r % 50, r % 90 + 1, r % 100,
                              r % 3 ? r % 10000 : 0, r % 100, r % 3 ? 0 : r % 7000, r % 100, r % 40);
                db.Execute(sql, dbFailOnError);
            }
            transaction.Commit();
            db.Close();
        }
        app.GetYearFileSession().Open(path, "101", FALSE, "zpf");
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        main = new CMDIFrameWnd;
        main->LoadFrame(vxres::IDR_LOG, WS_OVERLAPPEDWINDOW);
        main->GetWidget()->resize(kWidth + 40, kHeight + 160);
        app.m_pMainWnd = main;
        // Another figure of this run may have made the framework's stand-in application first.
        AfxGetApp()->m_pMainWnd = main;
        auto made = std::make_unique<CQxDocTemplate>(vxres::IDR_LOG, RUNTIME_CLASS(BookDoc),
                                                     RUNTIME_CLASS(CFormChildFrm), RUNTIME_CLASS(BookView), kDocType, 0);
        type = made.get();
        type->AddDocEntry(0, "明细账", "", 0, "0001", 0, 0);
        app.AddDocTemplate(std::move(made));
    }
    BookView* Open() {
        CQxDoc* doc = type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0);
        if (!doc) return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        auto* view = dynamic_cast<BookView*>(doc->GetNextView(pos));
        if (view) view->Paint();
        return view;
    }
    // The frames a close deletes through the event loop, which the bench never runs, go now.
    void CloseAll() {
        type->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

Book& TheBook() {
    static Book* book = new Book;  // lives to the end of the run
    return *book;
}

void BM_ForthOpen100k(benchmark::State& state) {
    Book& book = TheBook();
    for (auto _ : state) {
        BookView* view = book.Open();
        if (!view) {
            state.SkipWithError("no document");
            break;
        }
        state.PauseTiming();
        state.counters["rows"] = view->m_nRows;
        book.CloseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ForthOpen100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The view of an opened document, scrolled to its middle.
BookView* OpenedView(benchmark::State& state) {
    BookView* view = TheBook().Open();
    if (!view) {
        state.SkipWithError("no document");
        return nullptr;
    }
    view->OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(view->m_nRows / 2), nullptr);
    view->Paint();
    return view;
}

void BM_ForthPageDown100k(benchmark::State& state) {
    BookView* view = OpenedView(state);
    if (!view) return;
    for (auto _ : state) {
        if (view->m_nCurRow >= view->m_nRows - 100) {
            state.PauseTiming();
            view->OnVScroll(SB_TOP, 0, nullptr);
            view->MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
            state.ResumeTiming();
        }
        view->OnKeyDown(VK_NEXT, 1, 0);
        view->Paint();
    }
    state.counters["lines"] = view->GetLinesPerPage(0);
    TheBook().CloseAll();
}
BENCHMARK(BM_ForthPageDown100k)->Unit(benchmark::kMillisecond);

void BM_ForthFullDraw100k(benchmark::State& state) {
    BookView* view = OpenedView(state);
    if (!view) return;
    for (auto _ : state) view->Paint();
    TheBook().CloseAll();
}
BENCHMARK(BM_ForthFullDraw100k)->Unit(benchmark::kMillisecond);

// The view of an opened document of the first state.range(0) rows, scrolled to its middle.
BookView* OpenedViewOf(benchmark::State& state) {
    g_loadRows = static_cast<int>(state.range(0));
    BookView* view = OpenedView(state);
    g_loadRows = 0;
    if (view) state.counters["rows"] = view->m_nRows;
    return view;
}

void BM_ForthEditAndDraw(benchmark::State& state) {
    BookView* view = OpenedViewOf(state);
    if (!view) return;
    int n = 0;
    for (auto _ : state) {
        view->SetCell(view->m_nRows / 2, 5, "TEXT", n++ % 2 ? "100" : "200");
        view->Paint();
    }
    TheBook().CloseAll();
}
BENCHMARK(BM_ForthEditAndDraw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ForthEditTotals(benchmark::State& state) {
    BookView* view = OpenedViewOf(state);
    if (!view) return;
    int n = 0;
    CStringArray totals;
    for (auto _ : state) {
        view->SetCell(view->m_nRows / 2, 5, "TEXT", n++ % 2 ? "100" : "200");
        view->GetTotalLineTexts(totals);
        benchmark::DoNotOptimize(totals.GetSize());
    }
    TheBook().CloseAll();
}
BENCHMARK(BM_ForthEditTotals)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// By hand: rows of texts, the debit and credit totals kept as doubles and
// moved by the difference of the edited cell; the total line's texts made again.
void BM_HandEditTotals(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(rows), std::vector<std::string>(12));
    double totals[2] = {0, 0};
    for (int r = 0; r < rows; ++r) {
        char text[32];
        std::snprintf(text, sizeof text, "%d.%02d", r % 3 ? r % 10000 : 0, r % 100);
        cells[static_cast<std::size_t>(r)][5] = text;
        totals[0] += std::strtod(text, nullptr);
    }
    int n = 0;
    for (auto _ : state) {
        std::string& cell = cells[static_cast<std::size_t>(rows / 2)][5];
        const double before = std::strtod(cell.c_str(), nullptr);
        cell = n++ % 2 ? "100" : "200";
        totals[0] += std::strtod(cell.c_str(), nullptr) - before;
        char line[2][32];
        for (int k = 0; k < 2; ++k) std::snprintf(line[k], sizeof line[k], "%.6f", totals[k]);
        benchmark::DoNotOptimize(line);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_HandEditTotals)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ForthTotalsPass100k(benchmark::State& state) {
    BookView* view = OpenedView(state);
    if (!view) return;
    for (auto _ : state) view->RedrawTotals();
    TheBook().CloseAll();
}
BENCHMARK(BM_ForthTotalsPass100k)->Unit(benchmark::kMillisecond);

}  // namespace
