// The account book of the bank account 1002 (its twelve sub-accounts hold
// about 20,000 lines) on the year file of 1,000,000 voucher lines
// (LedgerBenchFile.h), as detail lines, on paper:
//  - BM_BookPrintPdf: the whole print to a PDF file: preparing the print
//    (with the carried-forward rows of every page break), every page drawn
//    (grid, head fields, body, red rules) and written, the rows taken out;
//  - BM_BookPageRows: the carried-forward rows alone, put in and taken out.
// The book is opened once, on a working copy of the cached file (the book
// stores its layout in the file), in a window on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <string>

#include "BenchFiles.h"
#include "LedgerBenchFile.h"
#include "app/QxWinApp.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "ledger/books/ui/ZwSanLView.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/QtPrintSpooler.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "ui/QxPrintFormat.h"
#include "ui/QxPrinterSettings.h"
#include "platform/win/WinApp.h"

namespace {

class BenchApp : public CQxWinApp {
public:
    BenchApp() {
        m_nProductCode = 25;
        m_strDataExtension = "zpf";
        m_strInternalName = "Qxvd";
        m_strProductName = "Vexlor";
    }
};

// The framework's template and print tables, which the generated file leaves out.
void AddDocumentTables(const std::string& path) {
    CDaoDatabase db;
    db.Open(path.c_str());
    db.Execute("CREATE TABLE QxFormFormula(nFlag Long,nForm Long,nCol Long,nType Long,nFact Long,nLess Long,"
               "nMore Long,sFormula Char(200))");
    db.Execute("CREATE TABLE QxFormTopWord(nFlag Long,nForm Long,nCol1 Long,nRow1 Long,nCol2 Long,nRow2 Long,"
               "sWords Char(100))");
    db.Execute("CREATE TABLE QxFormHeadNote(nFlag Long,nForm Long,bIsTail Long,nRow Long,nColPecent Long,"
               "bIsUse Long,bIsSystem Long,sNote Char(20),sWords Char(200))");
    CQxPrintFormat::CreatePageTables(&db);
    CQxPrintFormat::CreateFontTable(&db);
    db.Close();
}

// The open book of 1002 in detail lines, shown in a window; made once.
struct Book {
    BenchApp app;
    CQxPrinterSettings printer;
    CWnd host;
    CZwSanLDoc doc;
    CZwSanLView view;
    std::string folder;
    std::string pdf;

    Book() {
        const std::string path = CLedgerBenchFile::WorkingCopy("2024.zpf");
        folder = vx::bench::RunFolder();
        pdf = folder + "/book.pdf";
        AddDocumentTables(path);
        // The session takes the year from the file's name.
        if (app.GetYearFileSession().Open(path.c_str(), "101", FALSE, "zpf") != 1)
            throw std::runtime_error("bench file: the year file does not open");
        app.GetParamDatabase()->Create((folder + "/vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        CQxPrinterSettings::SetCurrent(&printer);
        printer.SelectPrinter("");
        printer.SetPdfFile(pdf.c_str());

        doc.m_bAutoDelete = FALSE;
        doc.nModule = 1;
        doc.nFlag = 102;
        doc.bOpened = 1;
        doc.docEntry = CDocEntry(0, "会计账簿", "", 1, "0101", 633, 0);
        doc.BindTemplate();
        doc.AccountList.RemoveAll();
        doc.AccountList.Add(CLedgerBenchFile::kBankParent);
        doc.AccountCode = CLedgerBenchFile::kBankParent;
        doc.StartMonth = "01";
        doc.EndMonth = "12";
        doc.IncludeFlag = 1;
        doc.OutputMode = 1;  // detail lines
        doc.BuildFromTemplate();
        doc.LoadData();
        host.CreateEx(0, nullptr, "book", WS_OVERLAPPED, CRect(0, 0, 1280, 800), nullptr, 0);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1280, 800), &host, AFX_IDW_PANE_FIRST,
                    &context);
        host.ShowWindow(SW_SHOW);
        view.OnInitialUpdate();
        view.SetPrintDirect(1);
    }
};

Book* g_book = nullptr;

Book& TheBook() {
    if (!g_book) g_book = new Book;  // lives to the end of the run
    return *g_book;
}

// The files are closed before the run's folder goes with the run.
void CloseFiles() {
    if (!g_book) return;
    g_book->app.GetYearFileSession().CloseDatabase();
    if (g_book->app.GetParamDatabase()->IsOpen()) g_book->app.GetParamDatabase()->Close();
}

void BM_BookPrintPdf(benchmark::State& state) {
    Book& book = TheBook();
    for (auto _ : state) {
        book.view.OnFilePrint();
        if (!book.view.GetPrintResult()) {
            state.SkipWithError("the print did not go ahead");
            break;
        }
    }
    state.counters["rows"] = book.doc.GetRowCount();
    state.counters["lines"] = book.view.GetLinesPerPage(1);
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(book.pdf)) / 1e6;
}
BENCHMARK(BM_BookPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BookPageRows(benchmark::State& state) {
    Book& book = TheBook();
    // The printer's page, as a print prepares it.
    book.view.OnFilePrint();
    long inserted = 0;
    for (auto _ : state) {
        book.view.InsertPageTotals();
        inserted = static_cast<long>(book.view.GetInsertedRows().GetSize());
        book.view.RemovePageTotals();
    }
    state.counters["rows"] = book.doc.GetRowCount();
    state.counters["inserted"] = static_cast<double>(inserted);
}
BENCHMARK(BM_BookPageRows)->Unit(benchmark::kMillisecond);

}  // namespace

// The view needs the window layer: an application on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vx::bench::QtRuntimeFolderInRun();
    QApplication app(argc, argv);
    vx::win::InstallDefaultGuiFont();  // windows in the program's font, as the program shows them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseFiles();
    return 0;
}
