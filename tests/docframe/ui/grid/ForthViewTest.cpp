// The fourth grid layer on a table document of a real year file: cells and
// items from the document, page sums and running totals with their labels,
// the kept totals following edits, overprinting, reloading, and New and Open
// from inside a document.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

#include "app/YearFileFixture.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "docframe/ui/grid/TableDocFixture.h"
#include "docframe/ui/grid/TotalsCache.h"
#include "platform/base/CodePage.h"
#include "platform/base/RuntimeClass.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/PreviewWnd.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/WinApp.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

CFormFormula Column(int type, int fact, int more, const char* descriptor) {
    CFormFormula f;
    f.Set(type, fact, 0, more, descriptor);
    return f;
}

CFormHeadNote Field(int tail, int row, int place, int use, int system, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, row, place, use, system, prompt, words);
    return n;
}

// A ledger-like sheet: summary (text, 10 wide), amount, debit, credit, and
// the computed difference #c3-#c4 whose total row computes it over the totals.
class SheetDoc : public CQxDoc {
    DECLARE_DYNCREATE(SheetDoc)
public:
    SheetDoc() {
        columns = {Column(101, 1010, 0, "摘要/MDBSTRING/LEFT"), Column(102, 1412, 2, "金额/NUMBER/RIGHT"),
                   Column(103, 1412, 2, "借方/NUMBER/RIGHT"), Column(104, 1412, 2, "贷方/NUMBER/RIGHT"),
                   Column(105, 1412, 2, "差额/NUMBER/RIGHT/22/0/#c3-#c4")};
    }
    std::vector<CFormFormula> columns;
    std::vector<CFormHeadNote> fields;
    std::vector<std::vector<CString>> data;
    int readOnly = 0;
    int loads = 0;

    void DefaultTemplateRow(CFormTemplate& form) override {
        form.sFna = "明细账";
        form.nOpen = 0;
        form.nTopNum = 1;
    }
    void DefaultColumns(CFormTemplate& form) override {
        for (const CFormFormula& f : columns) form.formulas.Add(f);
        CQxDoc::DefaultColumns(form);
    }
    void DefaultHeadFootFields(CFormTemplate& form) override {
        for (const CFormHeadNote& n : fields) form.headNotes.Add(n);
    }
    int IsReadOnly() override { return readOnly; }
    void LoadData() override {
        ++loads;
        rows.RemoveAll();
        rowFlags.RemoveAll();
        for (const auto& cells : data) {
            AppendEmptyRow();
            for (std::size_t c = 0; c < cells.size() && static_cast<int>(c) < nColCount; ++c)
                rows[GetRowCount() - 1][static_cast<INT_PTR>(c)] = cells[c];
        }
    }
};
IMPLEMENT_DYNCREATE(SheetDoc, CQxDoc)

// Row r: "r<r>", r, 2r, 1 (the difference is computed).
std::vector<std::vector<CString>> Rows(int n) {
    std::vector<std::vector<CString>> rows;
    for (int r = 0; r < n; ++r) {
        CString a, b, c;
        a.Format("r%d", r);
        b.Format("%d", r);
        c.Format("%d", 2 * r);
        rows.push_back({a, b, c, "1"});
    }
    return rows;
}

// Records the total lines it is given; printed pages of a chosen length.
class SheetView : public CForthView {
public:
    struct Values {
        int first, last;
        std::vector<std::string> texts;
    };
    int totalRows = 2;
    int printLines = 0;
    int accumulated = 0;
    std::vector<Values> values;
    std::vector<CString> printed;

    void InitLayout() override {
        m_nTotalRows = totalRows;
        CForthView::InitLayout();
    }
    int GetLinesPerPage(int printing) override {
        return printing && printLines ? printLines : CForthView::GetLinesPerPage(printing);
    }
    void AccumulateRow(int row, CDoubleArray& sums) override {
        ++accumulated;
        CForthView::AccumulateRow(row, sums);
    }
    void DrawTotalValues(int first, int last, CStringArray& texts, CDC* pDC) override {
        Values v{first, last, {}};
        for (const CString& t : texts) v.texts.emplace_back(static_cast<const char*>(t));
        values.push_back(v);
        CForthView::DrawTotalValues(first, last, texts, pDC);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pDC->StartRecording();
        CForthView::OnPrint(pDC, pInfo);
        printed.insert(printed.end(), pDC->GetRecording().begin(), pDC->GetRecording().end());
    }
};

bool Has(const std::vector<std::string>& texts, const char* text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

class ForthViewTest : public gridtest::TableDocFixture<SheetDoc, SheetView> {
protected:
    void Open(int rows) {
        doc.data = Rows(rows);
        ShowDocument();
    }
    // The totals and labels of printed page p.
    std::vector<std::string> PrintedTotals(int page) {
        QImage image(2400, 3400, QImage::Format_ARGB32_Premultiplied);
        CDC dc;
        dc.BeginImage(&image);
        dc.SetPrinting(TRUE);
        CPrintInfo info;
        info.m_nCurPage = static_cast<UINT>(page);
        view.OnPrepareDC(&dc, &info);
        view.values.clear();
        dc.StartRecording();
        view.ComputeTotals(&dc);
        view.DrawTotalLabels(&dc);
        return vxtest::DrawnTexts(dc.GetRecording());
    }
    std::vector<std::string> ScreenTotals() {
        CDC* dc = view.GetDC();
        view.OnPrepareDC(dc);
        view.values.clear();
        dc->StartRecording();
        view.ComputeTotals(dc);
        view.DrawTotalLabels(dc);
        std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
        view.ReleaseDC(dc);
        return texts;
    }

};

using Line = std::vector<std::string>;

// Display columns: summary, amount, debit, credit, difference.
Line Totals(int amount, int debit, int credit) {
    const auto text = [](int v) { return v ? std::to_string(v) : std::string(); };
    return {"", text(amount), text(debit), text(credit), text(debit - credit)};
}

}  // namespace

TEST_F(ForthViewTest, PrintedPagesShowPageSumsAndRunningTotals) {
    Open(60);
    ASSERT_EQ(view.m_nRows, 60);
    ASSERT_EQ(view.m_nTotalRows, 2);
    // Texts that are no plain number count 0 (rows 7 and 8 leave the debit sums).
    doc.SetCell(7, 2, "TEXT", "abc");
    doc.SetCell(8, 2, "TEXT", "1,000");
    view.printLines = 25;
    const int debitTo50 = 2 * 1225 - 30, debitTo60 = 2 * 1770 - 30;

    std::vector<std::string> labels = PrintedTotals(2);
    ASSERT_EQ(view.values.size(), 2u);
    EXPECT_EQ(view.values[0].first, 0);
    EXPECT_EQ(view.values[0].last, 0);
    EXPECT_EQ(view.values[0].texts, Totals(925, 1850, 25));  // rows 25..49
    EXPECT_EQ(view.values[1].first, 1);
    EXPECT_EQ(view.values[1].last, 1);
    EXPECT_EQ(view.values[1].texts, Totals(1225, debitTo50, 50));  // rows 0..49
    EXPECT_TRUE(Has(labels, "合  计"));
    EXPECT_TRUE(Has(labels, "累  计"));
    EXPECT_TRUE(Has(labels, "925"));

    PrintedTotals(3);
    ASSERT_EQ(view.values.size(), 2u);
    EXPECT_EQ(view.values[0].texts, Totals(545, 1090, 10));  // rows 50..59
    EXPECT_EQ(view.values[1].texts, Totals(1770, debitTo60, 60));
    // The difference column computes over the totals, not the rows' own
    // differences (the two changed rows still hold 13 and 15).
    EXPECT_EQ(view.values[1].texts[4], std::to_string(debitTo60 - 60));

    // One total row: only the running total, under its label.
    view.m_nTotalRows = 1;
    labels = PrintedTotals(2);
    ASSERT_EQ(view.values.size(), 1u);
    EXPECT_EQ(view.values[0].last, 0);
    EXPECT_EQ(view.values[0].texts, Totals(1225, debitTo50, 50));
    EXPECT_TRUE(Has(labels, "累  计"));
    EXPECT_FALSE(Has(labels, "合  计"));

    // The per-page-sum flag: each page its own sum, across all total rows.
    view.m_nTotalRows = 2;
    doc.docEntry.bPageTotal = 1;
    labels = PrintedTotals(2);
    ASSERT_EQ(view.values.size(), 1u);
    EXPECT_EQ(view.values[0].last, 1);
    EXPECT_EQ(view.values[0].texts, Totals(925, 1850, 25));
    EXPECT_TRUE(Has(labels, "合  计"));
    EXPECT_FALSE(Has(labels, "累  计"));
    doc.docEntry.bPageTotal = 0;

    // A 6-wide label column has no blanks in its label.
    doc.colWidths[0] = 6;
    labels = PrintedTotals(2);
    EXPECT_TRUE(Has(labels, "合计"));
    EXPECT_TRUE(Has(labels, "累计"));

    // All rows on one page: the page sum only.
    view.printLines = 60;
    labels = PrintedTotals(1);
    ASSERT_EQ(view.values.size(), 1u);
    EXPECT_EQ(view.values[0].texts, Totals(1770, debitTo60, 60));
    EXPECT_FALSE(Has(labels, "累计"));
}

TEST_F(ForthViewTest, TheScreenShowsTheSumOfAllRowsAcrossTheTotalRows) {
    Open(60);
    std::vector<std::string> texts = ScreenTotals();
    ASSERT_EQ(view.values.size(), 1u);
    EXPECT_EQ(view.values[0].first, 0);
    EXPECT_EQ(view.values[0].last, 1);
    EXPECT_EQ(view.values[0].texts, Totals(1770, 3540, 60));
    EXPECT_TRUE(Has(texts, "合  计"));
    EXPECT_TRUE(Has(texts, "1,770"));  // drawn as the column shows numbers
    EXPECT_TRUE(Has(texts, "3,480"));

    // No text column: values but no label.
    doc.colTypes[0] = "NUMBER";
    texts = ScreenTotals();
    EXPECT_EQ(view.values.size(), 1u);
    EXPECT_FALSE(Has(texts, "合  计"));
    doc.colTypes[0] = "MDBSTRING";

    // No total rows: no values, no labels, nothing to redraw.
    view.m_nTotalRows = 0;
    texts = ScreenTotals();
    EXPECT_TRUE(view.values.empty());
    EXPECT_TRUE(texts.empty());
    view.RedrawTotals();
    EXPECT_TRUE(view.values.empty());
}

TEST_F(ForthViewTest, KeptTotalsFollowTheDocumentWithoutAddingUpEveryPaint) {
    Open(3000);
    ScreenTotals();
    ASSERT_EQ(view.values.size(), 1u);
    EXPECT_EQ(view.accumulated, 3000);
    EXPECT_EQ(view.GetTotalsCache().GetKeptRowCount(), 3000);

    // Painting again, paging, or a full repaint add up nothing.
    view.accumulated = 0;
    ScreenTotals();
    view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    view.UpdateWindow();
    EXPECT_EQ(view.accumulated, 0);
    EXPECT_EQ(view.values.back().texts[1], std::to_string(2999 * 3000 / 2));

    // An edit through the view takes its row again and moves the totals by the difference.
    view.SetCell(2500, 1, "TEXT", "100");
    ScreenTotals();
    EXPECT_EQ(view.accumulated, 1);
    int amount = 2999 * 3000 / 2 - 2500 + 100;
    EXPECT_EQ(view.values.back().texts[1], std::to_string(amount));

    // A direct change of one row counts once it is recorded, as one row.
    view.accumulated = 0;
    doc.rows[10][1] = "0";
    doc.NoteRowChanged(10);
    ScreenTotals();
    EXPECT_EQ(view.accumulated, 1);
    amount -= 10;
    EXPECT_EQ(view.values.back().texts[1], std::to_string(amount));

    // A change of the rows from one on takes those rows again.
    view.accumulated = 0;
    doc.rows[20][1] = "0";
    doc.NoteRowsChanged(20);
    ScreenTotals();
    EXPECT_EQ(view.accumulated, 3000 - 20);
    amount -= 20;
    EXPECT_EQ(view.values.back().texts[1], std::to_string(amount));

    // Rows removed from the end cost no row; printed running totals add kept
    // blocks; RedrawTotals always starts afresh.
    view.accumulated = 0;
    view.AppendRows(-1000);
    ScreenTotals();
    EXPECT_EQ(view.accumulated, 0);
    EXPECT_EQ(view.values.back().texts[1], std::to_string(1999 * 2000 / 2 - 30));
    view.printLines = 1500;
    PrintedTotals(2);
    EXPECT_EQ(view.accumulated, 0);
    ASSERT_EQ(view.values.size(), 2u);
    EXPECT_EQ(view.values[0].texts[1], std::to_string((1500 + 1999) * 500 / 2));
    view.RedrawTotals();
    EXPECT_EQ(view.accumulated, 2000);
}

TEST_F(ForthViewTest, TotalsUpdatedByDifferencesStayExact) {
    // Amounts where adding doubles in order leaves traces in the decimals of
    // the total line: the kept totals add exact millionths.
    doc.data = Rows(3000);
    for (auto& row : doc.data) {
        row[1] = "12345678901.23";
        row[2] = "0.1";
    }
    ShowDocument();
    ScreenTotals();
    EXPECT_EQ(view.values.back().texts[1], "37037036703690");
    EXPECT_EQ(view.values.back().texts[2], "300");
    // Many edits later the totals equal the totals added up afresh.
    for (int i = 0; i < 500; ++i) {
        const int row = (i * 7919) % 3000;
        view.SetCell(row, 1, "TEXT", i % 2 ? "98765432109.87" : "0.07");
        view.SetCell(row, 2, "TEXT", i % 3 ? "0.3" : "-0.2");
        if (i % 50 == 0) ScreenTotals();
    }
    ScreenTotals();
    const std::vector<std::string> kept = view.values.back().texts;
    view.RedrawTotals();
    EXPECT_EQ(view.values.back().texts, kept);
    // Every amount has at most two decimals: the exact totals in cents.
    long long cents[2] = {0, 0};
    for (int r = 0; r < 3000; ++r)
        for (int k = 0; k < 2; ++k) cents[k] += std::llround(std::stold(std::string(doc.rows[r][1 + k].GetString())) * 100);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(kept[1 + k], CTotalsCache::MicrosText(CTotalsCache::Micros(cents[k]) * 10000).GetString());
}

TEST(TotalsCacheTest, MillionthsReadTheDecimalTextOfTheValue) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, ""},           {0.1, "0.1"},         {-0.000001, "-0.000001"},   {1770, "1770"},
                 {123.4567894, "123.456789"}, {12345678901.23, "12345678901.23"},
                 {-98765432109.87, "-98765432109.87"}, {1e15, "1000000000000000"}, {1.0 / 0.0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CTotalsCache::MicrosText(CTotalsCache::ToMicros(c.value)), CString(c.text)) << c.value;
}

TEST_F(ForthViewTest, BodyCellsAndItemsAreDrawnFromTheDocument) {
    doc.fields = {Field(0, 0, 1010, 1, 1, "日期", ""), Field(0, 0, 420, 1, 0, "", "单位：元")};
    Open(3);
    ASSERT_EQ(view.m_nCols, 5);
    EXPECT_EQ(view.m_colWidths[0], 10);
    EXPECT_EQ(view.m_bEditMode, 1);
    ASSERT_EQ(view.GetItemCount(0, "HEAD"), 1);
    doc.SetCell(0, 0, "HEAD", "2026-03-05");
    doc.SetCell(1, 1, "TEXT", "1234.5");
    CDC* dc = view.GetDC();
    view.OnPrepareDC(dc);
    dc->StartRecording();
    view.DrawItem(dc, 1, 1, "TEXT");
    view.DrawItem(dc, 1, 0, "TEXT");
    view.DrawItem(dc, 0, 0, "HEAD");
    std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
    view.ReleaseDC(dc);
    EXPECT_TRUE(Has(texts, "1,234.5")) << texts.size();
    EXPECT_TRUE(Has(texts, "r1"));
    EXPECT_TRUE(Has(texts, "2026-03-05"));

    // The grid edits only a document that is not read-only.
    doc.readOnly = 1;
    view.InitLayout();
    EXPECT_EQ(view.m_bEditMode, 0);
    CString text, type;
    int width = 0, decimals = 0;
    view.GetCell(2, 2, "TEXT", text, type, width, decimals, 0);
    EXPECT_EQ(text, CString("4"));
    EXPECT_EQ(type, CString("NUMBER"));
    EXPECT_EQ(decimals, 2);
    EXPECT_EQ(view.GetTemplate(), &doc.formTemplate);
}

TEST_F(ForthViewTest, ReloadKeepsTheCurrentRowInsideTheRowsLoaded) {
    Open(10);
    view.MoveCurrentCell(8, 1, 0, "TEXT", 0, 0, 1);
    doc.data = Rows(3);
    view.OnReloadDocument();
    EXPECT_EQ(doc.loads, 2);
    EXPECT_EQ(view.m_nRows, 3);
    EXPECT_EQ(view.m_nCurRow, 2);
    ScreenTotals();
    EXPECT_EQ(view.values.back().texts[1], "3");

    doc.data.clear();
    view.OnReloadDocument();
    EXPECT_EQ(doc.GetRowCount(), 1);
    EXPECT_EQ(view.m_nRows, 1);
    EXPECT_EQ(view.m_nCurRow, 0);
}

namespace {

class ForthPrintTest : public ForthViewTest {
protected:
    void PrintTo(const std::string& file, UINT command) {
        pdf.AnswerPrintDialog(file);
        view.printed.clear();
        view.SendMessage(WM_COMMAND, command, 0);
    }
    int Lines() const {
        int n = 0;
        for (const CString& line : view.printed) n += std::string(static_cast<const char*>(line)).rfind("LineTo", 0) == 0;
        return n;
    }
    vxtest::PdfPrinter pdf{prompts};
};

}  // namespace

TEST_F(ForthPrintTest, OverprintPrintsCellsTotalsAndMarkedFieldsOnly) {
    doc.fields = {Field(0, 0, 1010, 0, 1, "日期", ""), Field(0, 0, 1060, 1, 1, "编号", ""),
                  Field(1, 0, 420, 1, 0, "", "单位：元"), Field(1, 0, 10, 0, 0, "", "制表")};
    Open(5);
    doc.SetCell(0, 0, "HEAD", "D-DATE");
    doc.SetCell(0, 1, "HEAD", "N-0007");

    PrintTo(dir.file("plain.pdf"), ID_FILE_PRINT);
    std::vector<std::string> texts = vxtest::DrawnTexts(view.printed);
    EXPECT_GT(Lines(), 0);
    for (const char* shown : {"明细账", "摘要", "合  计", "制表", "D-DATE", "N-0007", "单位：元", "r4", "10"})
        EXPECT_TRUE(Has(texts, shown)) << shown;

    PrintTo(dir.file("over.pdf"), vxres::ID_OVERPRINT);
    texts = vxtest::DrawnTexts(view.printed);
    EXPECT_EQ(Lines(), 0);  // no grid lines, no total-row lines
    for (const char* left : {"明细账", "摘要", "合  计", "制表", "D-DATE"}) EXPECT_FALSE(Has(texts, left)) << left;
    for (const char* shown : {"N-0007", "单位：元", "r4", "10", "20"}) EXPECT_TRUE(Has(texts, shown)) << shown;
    EXPECT_EQ(view.m_bOverprint, 0);
    EXPECT_EQ(vxtest::PdfPageSizes(dir.file("over.pdf")).size(), 1u);
}

TEST_F(ForthPrintTest, OverprintPreviewKeepsTheFlagUntilThePreviewEnds) {
    Open(5);
    view.SendMessage(WM_COMMAND, vxres::ID_OVERPRINT_PREVIEW, 0);
    CPreviewWnd* preview = view.GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(view.m_bOverprint, 1);
    view.printed.clear();
    preview->RenderPage(1, 300);
    EXPECT_EQ(Lines(), 0);
    EXPECT_TRUE(Has(vxtest::DrawnTexts(view.printed), "r4"));
    preview->OnPreviewClose();
    EXPECT_EQ(view.m_bOverprint, 0);
    vxtest::ProcessEvents();
}

namespace {

// A document type in an MDI main window: New and Open from inside a document.
class DocumentCommandsTest : public ForthViewTest {
protected:
    void SetUp() override {
        ForthViewTest::SetUp();
        vxres::InstallResources();  // the frames' bars
        vxres::InstallDocFrameResources();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(vxres::IDR_LOG, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = main;
        // The framework's application may be another test's (its stand-in): it hosts the frames too.
        AfxGetApp()->m_pMainWnd = main;
        auto made = std::make_unique<CQxDocTemplate>(vxres::IDR_LOG, RUNTIME_CLASS(SheetDoc),
                                                     RUNTIME_CLASS(CFormChildFrm), RUNTIME_CLASS(CForthView), 62, 0);
        type = made.get();
        app.AddDocTemplate(std::move(made));
    }
    void TearDown() override {
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
        main->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        AfxGetApp()->m_pMainWnd = nullptr;
        ForthViewTest::TearDown();
    }
    CForthView* ViewOf(CQxDoc* d) {
        POSITION pos = d->GetFirstViewPosition();
        return pos ? dynamic_cast<CForthView*>(d->GetNextView(pos)) : nullptr;
    }
    CMDIFrameWnd* main = nullptr;
    CQxDocTemplate* type = nullptr;
};

}  // namespace

TEST_F(DocumentCommandsTest, NewOnAnEntryThatCannotBeCreatedSaysSoAndKeepsTheDocument) {
    type->AddDocEntry(0, "明细账", "", 1, "0001", 0, 0);
    CQxDoc* first = type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0);
    ASSERT_TRUE(first);
    vxtest::ProcessEvents();
    CForthView* v = ViewOf(first);
    ASSERT_TRUE(v);
    const size_t asked = prompts.messages.size();
    v->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    vxtest::ProcessEvents();
    ASSERT_EQ(type->GetDocuments().size(), 1u);
    EXPECT_EQ(type->GetDocuments()[0], first);
    ASSERT_EQ(prompts.messages.size(), asked + 1);
    EXPECT_EQ(prompts.messages.back().text.Find("“明细账”只能打开，不能新建。"), 0) << prompts.messages.back().text;

    // Open closes and opens the entry's document again.
    CQxDoc* second = first;
    ViewOf(second)->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    vxtest::ProcessEvents();
    ASSERT_EQ(type->GetDocuments().size(), 1u);
    auto* reopened = dynamic_cast<CQxDoc*>(type->GetDocuments()[0]);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->bOpened, 1);

    // New on a creatable entry makes a new document of it.
    type->m_entries[0].bNoNew = 0;
    reopened->docEntry.bNoNew = 0;
    ViewOf(reopened)->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    vxtest::ProcessEvents();
    ASSERT_EQ(type->GetDocuments().size(), 1u);
    EXPECT_EQ(dynamic_cast<CQxDoc*>(type->GetDocuments()[0])->bOpened, 0);
}
