// The entry view of business documents in both panes of their frame: codes,
// the row arithmetic, the stock check of issue lines, the cost window, the
// total line, running numbers and the stock on hand, typed through the grid
// as a user would on a year file of 2024.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include <algorithm>

#include "inventory/documents/ui/ChChild.h"
#include "inventory/documents/ui/QxchDjView.h"
#include "platform/win/DC.h"
#include "platform/win/Dialog.h"
#include "platform/win/System.h"

using namespace chdoctest;

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

class QxchDjViewTest : public BusinessDocFixture {
protected:
    // Codes a user can type (no segment starts with 0): class 2 with goods 2-1,
    // linked at 13 % in warehouse 01 and 17 % in 02.
    void SetUp() override {
        BusinessDocFixture::SetUp();
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2','管材','0',1)");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS,NT0,NT1) Values('2-1','钢管','1',2,'3m','包头')");
        Exec("Insert Into ZWCH(CNO,KNO,ZNO0,ZNO1,ZNO2,ZNO3,ZNO4,TaxRate) Values('01','2','1243','5101','5401','',"
             "'2171',13)");
        Exec("Insert Into ZWCH(CNO,KNO,ZNO0,ZNO1,ZNO2,ZNO3,ZNO4,TaxRate) Values('02','2','1243','5101','5401','',"
             "'2171',17)");
    }
    // The pane of the document's frame: the upper one, or the cost window.
    static CQxchDjView* Pane(CQxchDjDoc* doc, bool cost) {
        POSITION pos = doc->GetFirstViewPosition();
        while (pos) {
            auto* view = dynamic_cast<CQxchDjView*>(doc->GetNextView(pos));
            if (view && view->IsCostPane() == cost) return view;
        }
        return nullptr;
    }
    // Opens the document in a shown window large enough for its rows.
    CQxchDjDoc* OpenShown(int kind, int mode) {
        CQxchDjDoc* doc = Open(kind, mode);
        if (!doc) return nullptr;
        main->MoveWindow(CRect(0, 0, 1400, 1000));
        main->ShowWindow(SW_SHOW);
        CQxchDjView* upper = Pane(doc, false);
        auto* frame = dynamic_cast<CChChild*>(upper ? upper->GetParentFrame() : nullptr);
        if (!frame) return nullptr;
        frame->MoveWindow(CRect(0, 0, 1300, 900));
        frame->ShowWindow(SW_SHOW);
        frame->GetSplitter().SetRowInfo(0, 500, 50);
        frame->GetSplitter().RecalcLayout();
        vxtest::ProcessEvents();
        return doc;
    }
    static int Col(CQxchDjDoc* doc, int field) { return doc->FindColumnOfField(field); }
    // Goes to the cell, types the text and presses Enter.
    static void Type(CQxchDjView* v, int row, int field, const char* text) {
        CQxchDjDoc* doc = v->GetDjDoc();
        if (row >= doc->GetRowCount()) v->AppendRows(row + 1 - doc->GetRowCount());
        v->m_nRows = doc->GetRowCount();
        ASSERT_GE(Col(doc, field), 0) << field;
        v->MoveCurrentCell(row, Col(doc, field), 0, "TEXT", 0, 0, 1);
        // What the cell holds is rubbed out first, from its end.
        const int length = doc->rows[row][Col(doc, field)].GetLength();
        vxtest::PressKey(v, Qt::Key_End);
        for (int i = 0; i < length; ++i) vxtest::PressKey(v, Qt::Key_Backspace);
        vxtest::TypeText(v, text);
        vxtest::PressKey(v, Qt::Key_Return);
    }
    static void TypeHead(CQxchDjView* v, const char* prompt, const char* text) {
        int line = 0, item = 0, foot = 0;
        ASSERT_TRUE(v->GetDjDoc()->FindHeadFootField(prompt, line, item, foot)) << prompt;
        v->MoveCurrentCell(line, item, 0, foot ? "FOOT" : "HEAD", 0, 0, 1);
        vxtest::TypeText(v, text);
        vxtest::PressKey(v, Qt::Key_Return);
    }
    static void GoTo(CQxchDjView* v, int row, int field) {
        v->MoveCurrentCell(row, Col(v->GetDjDoc(), field), 0, "TEXT", 0, 0, 1);
    }
    static CString Hidden(CQxchDjDoc* doc, int row, int index) { return doc->rows[row][doc->nColCount + index]; }
    // The colour a cell's text is drawn in, read from a recording of its drawing.
    static unsigned DrawnColour(CQxchDjView* v, int row, int column, const CString& text) {
        CDC* dc = v->GetDC();
        v->OnPrepareDC(dc);
        dc->StartRecording();
        v->DrawItem(dc, row, column, "TEXT");
        unsigned colour = 0xFFFFFFFFu;
        for (const CString& call : dc->GetRecording()) {
            const std::string line = call.GetString();
            if (line.find("\"" + std::string(text.GetString()) + "\"") == std::string::npos) continue;
            const size_t at = line.find("text=");
            if (at != std::string::npos) colour = static_cast<unsigned>(std::stoul(line.substr(at + 5)));
        }
        v->ReleaseDC(dc);
        return colour;
    }
    std::vector<std::string> Drawn(CQxchDjView* v, bool totals) {
        CDC* dc = v->GetDC();
        v->OnPrepareDC(dc);
        dc->StartRecording();
        if (totals) {
            v->ComputeTotals(dc);
        } else {
            v->OnDraw(dc);
        }
        std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
        v->ReleaseDC(dc);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

}  // namespace

TEST_F(QxchDjViewTest, CodesBeepAndTurnBlueWithoutBlockingAndAMoveNeedsTwoWarehouses) {
    Stored(0, "000001", {{"01", "2-1", 3, 100, 1}});
    CQxchDjDoc* doc = OpenShown(4, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    int beeps = vx::win::MessageBeepCount();
    Type(v, 0, 1, "1");
    EXPECT_EQ(Cell(doc, 0, 1), CString("01"));
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps);
    Type(v, 0, 2, "01");
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(Cell(doc, 0, 2), CString("")) << "the target equal to the source is cleared";
    Type(v, 0, 2, "02");
    EXPECT_EQ(Cell(doc, 0, 2), CString("02"));

    // An unknown warehouse and an unknown goods code stay, beep and are drawn blue.
    beeps = vx::win::MessageBeepCount();
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
    Type(v, 1, 1, "7");
    GoTo(v, 1, 10);
    EXPECT_EQ(Cell(doc, 1, 1), CString("07"));
    EXPECT_EQ(doc->rowFlags[1][Col(doc, 1)], '1');
    EXPECT_EQ(v->GetTextColor(Col(doc, 1), 1, "TEXT"), kBlue);
    EXPECT_EQ(DrawnColour(v, 1, Col(doc, 1), "07"), static_cast<unsigned>(kBlue));
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
    Type(v, 1, 3, "9-99");
    GoTo(v, 1, 10);
    EXPECT_EQ(Cell(doc, 1, 3), CString("9-99"));
    EXPECT_EQ(doc->rowFlags[1][Col(doc, 3)], '1');
    EXPECT_GE(vx::win::MessageBeepCount(), beeps + 2);
    Type(v, 1, 3, "2-1");
    EXPECT_EQ(doc->rowFlags[1][Col(doc, 3)], '0');
    EXPECT_EQ(doc->rows[1][doc->FindNameColumn()], CString("钢管(3m-包头)"));
}
