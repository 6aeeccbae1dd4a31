// List print settings and list printing into PDF files.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <cstdio>
#include <vector>

#include "PrintFixture.h"
#include "core/db/DbQueries.h"
#include "platform/base/CodePage.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DC.h"
#include "platform/win/ListCtrl.h"
#include "ui/QxListPrintJob.h"
#include "ui/QxListPrintSet.h"

using uitest::PrintFixture;

namespace {

// Works on the settings table from both sides. Some tests save a CQxListPrintSet and read the raw
// rows back, others insert raw rows and load them. Rows share Cs=9002, CsN holds the print key,
// CsNa the item number as text and CsVal the value. Each test uses its own key.
class QxListPrintSetTest : public PrintFixture {
protected:
    // The stored items of the list as "item=value", in item order.
    std::vector<CString> Stored(int key) {
        QX_Dbset rs(0, 0, 2, &db);
        rs.m_TextName[0] = "CsNa";
        rs.m_TextName[1] = "CsVal";
        CString sql;
        // Val sorts the item numbers as numbers. As text, "404" would come before "50", and the
        // expected lists below depend on the order.
        sql.Format("Select CsNa,CsVal From SysCsTab Where Cs=9002 And CsN=%d Order By Val(CsNa)", key);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        std::vector<CString> out;
        for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.m_Text[0] + "=" + rs.m_Text[1]);
        return out;
    }
};

using V = std::vector<CString>;

TEST_F(QxListPrintSetTest, DefaultsStoreOnlyTheThreeTexts) {
    CQxListPrintSet set;
    EXPECT_EQ(set.m_strFoot, CString("   第 %0/%1 页"));
    EXPECT_EQ(set.m_Font[CQxListPrintSet::kTitle].lfHeight, 22);
    EXPECT_STREQ(set.m_Font[CQxListPrintSet::kTitle].lfFaceName, "黑体");
    EXPECT_STREQ(set.m_Font[CQxListPrintSet::kFoot].lfFaceName, "楷体_GB2312");
    EXPECT_EQ(set.m_Font[CQxListPrintSet::kBody].lfCharSet, 134);
    set.m_nPrintKey = 815;
    set.m_strTitle = "操作员";
    set.Save(&db);
    // The head text is written although it is empty ("11="). The margins, fonts and sizes left at
    // their defaults get no row.
    EXPECT_EQ(Stored(815), (V{"10=操作员", "11=", "12=   第 %0/%1 页"}));
    set.m_Font[CQxListPrintSet::kBody].lfWeight = 700;
    set.m_nMargin[CQxListPrintSet::kRight] = 150;
    set.Save(&db);
    // A second save under the same key leaves one row per item, not two. Only the changed right
    // margin (item 22) and body weight (item 404) join the three texts.
    EXPECT_EQ(Stored(815), (V{"10=操作员", "11=", "12=   第 %0/%1 页", "22=150", "404=700"}));
}

TEST_F(QxListPrintSetTest, LandscapeIsStoredInPortraitFormAndHeldTurned) {
    CQxListPrintSet set;
    set.m_nPrintKey = 3;
    set.m_nLandscape = 1;
    set.Save(&db);  // the page setup holds 2100 x 2970, as stored
    EXPECT_EQ(Stored(3), (V{"10=", "11=", "12=   第 %0/%1 页", "50=1"}));
    CQxListPrintSet loaded;
    loaded.m_nPrintKey = 3;
    loaded.Load(&db);
    // Only "50=1" was stored, so width and length start from the default 2100 x 2970 and Load
    // swaps them for landscape. Code that reads a loaded set sees the paper already turned.
    EXPECT_EQ(loaded.m_nWidth, 2970);
    EXPECT_EQ(loaded.m_nLength, 2100);
    EXPECT_EQ(loaded.m_nLandscape, 1);
}

TEST_F(QxListPrintSetTest, TextsWithQuotesSurviveAndAFailedSaveKeepsTheOldRows) {
    CQxListPrintSet set;
    set.m_nPrintKey = 4;
    set.m_strTitle = "O'Brien's 清单";
    set.m_strHead = "第一行\r\n它's";
    set.Save(&db);
    CQxListPrintSet loaded;
    loaded.m_nPrintKey = 4;
    loaded.Load(&db);
    EXPECT_EQ(loaded.m_strTitle, set.m_strTitle);
    EXPECT_EQ(loaded.m_strHead, set.m_strHead);

    // A text the table refuses (longer than its 200 bytes) fails the save whole.
    CQxListPrintSet tooLong = loaded;
    // This margin would be storable by itself. Reading the default 200 back after the throw shows
    // that no part of the failed save stayed, and the old title shows that the earlier rows were
    // not lost.
    tooLong.m_nMargin[0] = 300;
    tooLong.m_strFoot = CString('x', 250);
    EXPECT_THROW(tooLong.Save(&db), CDaoException);
    CQxListPrintSet again;
    again.m_nPrintKey = 4;
    again.Load(&db);
    EXPECT_EQ(again.m_strTitle, set.m_strTitle);
    EXPECT_EQ(again.m_nMargin[0], 200);
}

TEST_F(QxListPrintSetTest, BadStoredValuesReadAsZeroAndLongFacesAreCutWhole) {
    // A value with trailing letters reads as 0, not as its leading 12. Blanks under item 3 also
    // give 0 rather than the default height.
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,5,'20','12abc')");
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,5,'3','  ')");
    // The test expects nothing of item 99 except that Load gets past it and still reads the other
    // rows.
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,5,'99','7')");
    // At two bytes per Chinese character this name takes 2 + 15 * 2 = 32 bytes, but lfFaceName
    // holds 31 and the terminator. A cut at 31 would split the last character, so 14 characters
    // (30 bytes) remain.
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,5,'413','AB一二三四五六七八九十一二三四五')");
    // A COLORREF keeps red in its lowest byte, so the plain number 255 is pure red.
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,5,'42','255')");
    CQxListPrintSet set;
    set.m_nPrintKey = 5;
    set.Load(&db);
    EXPECT_EQ(set.m_nMargin[0], 0);
    EXPECT_EQ(set.m_nHeight[3], 0);
    EXPECT_EQ(set.m_Color[2], RGB(255, 0, 0));
    EXPECT_STREQ(set.m_Font[3].lfFaceName, "AB一二三四五六七八九十一二三四");
}

TEST(QxListPrintJob, PageNumbersAndLines) {
    EXPECT_EQ(CQxListPrintJob::ExpandPageNumbers("   第 %0/%1 页", 1, 3), CString("   第 1/3 页"));
    // A percent sign without 0 or 1 behind it is dropped, and reading goes on with the next
    // character. Here the first % goes and "%1" becomes 7; in the same way "100%" loses its last
    // character and "%x" leaves x.
    EXPECT_EQ(CQxListPrintJob::ExpandPageNumbers("共%%1页", 2, 7), CString("共7页"));
    EXPECT_EQ(CQxListPrintJob::ExpandPageNumbers("100%", 1, 1), CString("100"));
    EXPECT_EQ(CQxListPrintJob::ExpandPageNumbers("%x%0", 4, 5), CString("x4"));
    CStringArray lines;
    CQxListPrintJob::SplitLines("甲\r\n\r\n乙\r\n", lines);
    // Three line breaks make four lines: the blank line in the middle counts, and so does the
    // empty one after the last break.
    ASSERT_EQ(lines.GetSize(), 4);
    EXPECT_EQ(lines[0], CString("甲"));
    EXPECT_EQ(lines[1], CString(""));
    EXPECT_EQ(lines[2], CString("乙"));
    EXPECT_EQ(lines[3], CString(""));
}

// A list job that keeps what each page drew.
class RecordingJob : public CQxListPrintJob {
public:
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        // Recording has to start before the base class draws, and is read after it returns, so
        // each call adds one page. Only text output is kept, which lets the tests address texts by
        // their position in drawing order.
        pDC->StartRecording();
        CQxListPrintJob::OnPrint(pDC, pInfo);
        std::vector<CString> texts;
        for (const CString& r : pDC->GetRecording())
            if (r.Find("ExtTextOut") == 0) texts.push_back(r);
        pages.push_back(texts);
    }
    // The texts drawn on a page, as written.
    std::vector<CString> Texts(size_t page) const {
        std::vector<CString> out;
        for (const CString& r : pages[page]) {
            // The text runs from the first quote to the closing quote at the very end, so quotes
            // inside it survive. With q = 10 and a length of 15, it is the 15 - 10 - 2 = 3
            // characters from position 11. The recording is UTF-8 and is converted to match the
            // literals.
            const int q = r.Find('"');
            out.push_back(CString(vx::Utf8ToGbk(r.Mid(q + 1, r.GetLength() - q - 2).str())));
        }
        return out;
    }
    std::vector<std::vector<CString>> pages;
};

class QxListPrintJobTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        list.Create(LVS_REPORT, CRect(0, 0, 400, 300), nullptr, 1);  // a window of its own, which owns its widget
        list.InsertColumn(0, "代码", LVCFMT_LEFT, 80);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 160);
        list.InsertColumn(2, "余额", LVCFMT_RIGHT, 100);
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            CString code;
            // The number comes from the current row count, so a second call continues where the
            // first stopped.
            code.Format("%04d", list.GetItemCount() + 1);
            const int row = list.InsertItem(list.GetItemCount(), code);
            list.SetItemText(row, 1, "现金");
            list.SetItemText(row, 2, "1,000.00");
        }
    }
    // Prints with the settings of key 1 into a fresh file; the pages of the file.
    size_t PrintList(RecordingJob& job, const char* name) {
        job.m_Set.m_nPrintKey = 1;
        job.m_Set.m_strTitle = "科目表";
        job.m_pList = &list;
        // The job opens the file by itself, so settings that a test puts into db beforehand take
        // effect when it prints.
        job.m_Database.Open(dir.file("list.zpf").c_str());
        // The answer to the print dialog must be queued before Print asks for it.
        pdfPrinter.ChooseInPrintDialog(dir.file(name));
        job.Print(ID_FILE_PRINT);
        return PdfPages(dir.file(name));
    }
    // The heights leave 2970 - 400 - 360 = 2210, and 2210 / 80 is cut to 27 rows with 50 unused.
    // The tests take their row counts from here, so a changed default height must be changed here
    // too.
    int RowsPerPageOfDefaults() {
        // A4 less 200 top and bottom, one head and one foot line of 80, a title of 120 and the caption row of 80.
        return (2970 - 400 - (80 + 80 + 120 + 80)) / 80;
    }
    CListCtrl list;
};

TEST_F(QxListPrintJobTest, ExactlyOnePageOfRowsThenOneMore) {
    const int n = RowsPerPageOfDefaults();
    AddRows(n);
    RecordingJob one;
    EXPECT_EQ(PrintList(one, "one.pdf"), 1u);
    EXPECT_EQ(one.GetRowsPerPage(), n);
    ASSERT_EQ(one.pages.size(), 1u);

    // With 27 rows to a page, row 28 moves alone to page two. Its code is "0028", and the title,
    // head line and captions are repeated above it.
    AddRows(1);
    RecordingJob two;
    EXPECT_EQ(PrintList(two, "two.pdf"), 2u);
    ASSERT_EQ(two.pages.size(), 2u);
    // Title, head line, three captions, one row of three cells, foot line.
    const std::vector<CString> second = two.Texts(1);
    EXPECT_EQ(second, (std::vector<CString>{"科目表", "", "代码", "名称", "余额", FormatString("%04d", n + 1), "现金",
                                            "1,000.00", "   第 2/2 页"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(QxListPrintJobTest, AnEmptyListPrintsOnePageWithTheCaptionRow) {
    RecordingJob job;
    EXPECT_EQ(PrintList(job, "empty.pdf"), 1u);
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.Texts(0), (std::vector<CString>{"科目表", "", "代码", "名称", "余额", "   第 1/1 页"}));
}

TEST_F(QxListPrintJobTest, FootOfTheFirstOfThreePagesAndRightAlignedColumns) {
    // 2 * 27 + 1 = 55 rows need a third page for the last one.
    AddRows(2 * RowsPerPageOfDefaults() + 1);
    RecordingJob job;
    EXPECT_EQ(PrintList(job, "three.pdf"), 3u);
    EXPECT_EQ(job.Texts(0).back(), CString("   第 1/3 页"));
    // The code column is drawn at its cell's left edge, the balance column at its right edge.
    int x = 0, l = 0, r = 0;
    // Five texts come first: title, head line and three captions. The cells follow column by
    // column, so with 27 rows the codes take 5 to 31, the names 32 to 58, and the first balance is
    // at 59.
    const CString code = job.pages[0][5], balance = job.pages[0][5 + 2 * job.GetRowsPerPage()];
    // The starred fields are read but neither stored nor counted, so 3 means that x, left and
    // right were all found.
    ASSERT_EQ(std::sscanf(code.GetString(), "ExtTextOut %d %*d opt=%*u rect=%d,%*d,%d", &x, &l, &r), 3);
    EXPECT_EQ(x, l);
    ASSERT_GT(balance.Find("1,000.00"), 0);
    ASSERT_EQ(std::sscanf(balance.GetString(), "ExtTextOut %d %*d opt=%*u rect=%d,%*d,%d", &x, &l, &r), 3);
    EXPECT_EQ(x, r);
}

TEST_F(QxListPrintJobTest, ColumnsWithoutWidthShareTheTableEqually) {
    // This removes the fixture's widths of 80, 160 and 100, which would otherwise give unequal
    // columns.
    for (int c = 0; c < 3; ++c) list.SetColumnWidth(c, 0);
    AddRows(2);
    RecordingJob job;
    EXPECT_EQ(PrintList(job, "zero.pdf"), 1u);
    ASSERT_EQ(job.m_Widths.GetSize(), 3);
    EXPECT_GT(job.m_Widths[0], 0);
    EXPECT_EQ(job.m_Widths[0], job.m_Widths[1]);
    EXPECT_EQ(job.m_Widths[1], job.m_Widths[2]);
}

TEST_F(QxListPrintJobTest, APageTooShortForOneRowIsRefused) {
    // Item 3 loads into m_nHeight[3]. A4 leaves 2970 - 400 = 2570 between the margins, and with
    // this height at 2000 no list row fits any more.
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,1,'3','2000')");
    AddRows(3);
    RecordingJob job;
    EXPECT_EQ(PrintList(job, "short.pdf"), 0u);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("纸张长度太小！"));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    // The refusal comes before the print dialog, so the queued file name is never used and no page
    // is written.
    EXPECT_TRUE(prompts.printRequests.empty());
}

}  // namespace
