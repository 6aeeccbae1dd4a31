// The entry view of business documents in both panes of their frame: codes,
// the row arithmetic, the stock check of issue lines, the cost window, the
// total line, running numbers and the stock on hand, and the save's refusals
// (rows missing a cell, a page another workstation overtook, an emptied
// document with its voucher), typed through the grid as a user would on a
// year file of 2024.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QImage>

#include "app/OperationLog.h"
#include "core/util/ClipboardText.h"
#include "inventory/catalogue/ui/ChMethodDlg.h"
#include "inventory/documents/ui/ChChild.h"
#include "inventory/documents/ui/ChDjListDlg.h"
#include "inventory/documents/ui/QxchDjView.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DC.h"
#include "platform/win/Dialog.h"
#include "platform/win/System.h"
#include "platform/win/WndBridge.h"
#include "res/GenVoucherResources.h"
#include "res/InventoryDialogResources.h"
#include "res/InventoryDocumentResources.h"
#include "res/ResourceIds.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "ui/QxPrinterSettings.h"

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
    CQxchDjDoc* OpenShown(int kind, int mode) { return Shown(Open(kind, mode)); }
    CQxchDjDoc* Shown(CQxchDjDoc* doc) {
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
        CString shown, cellType;
        int width = 0, decimals = 0;
        v->GetCell(row, Col(doc, field), "TEXT", shown, cellType, width, decimals, 0);
        const int length = shown.GetLength();
        vxtest::PressKey(v, Qt::Key_End);
        for (int i = 0; i < length; ++i) vxtest::PressKey(v, Qt::Key_Backspace);
        vxtest::TypeText(v, text);
        vxtest::PressKey(v, Qt::Key_Return);
    }
    // The first row's goods 2-1 of warehouse 01 with its quantity, and its price when given.
    static void TypeFirstLine(CQxchDjView* v, const char* quantity, const char* price = nullptr) {
        Type(v, 0, 1, "01");
        Type(v, 0, 3, "2-1");
        Type(v, 0, 10, quantity);
        if (price) Type(v, 0, 14, price);
    }
    static void TypeHead(CQxchDjView* v, const char* prompt, const char* text) {
        int line = 0, item = 0, foot = 0;
        ASSERT_TRUE(v->GetDjDoc()->FindHeadFootField(prompt, line, item, foot)) << prompt;
        v->MoveCurrentCell(line, item, 0, foot ? "FOOT" : "HEAD", 0, 0, 1);
        CString old;
        v->GetDjDoc()->GetHeadFootText(prompt, old);
        vxtest::PressKey(v, Qt::Key_End);
        for (int i = 0; i < old.GetLength(); ++i) vxtest::PressKey(v, Qt::Key_Backspace);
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
    // The operation log, on into a file of the test's folder while the guard lives.
    struct LogFile {
        CDaoDatabase& log;
        ~LogFile() { log.Close(); }
    };
    [[nodiscard]] LogFile StartLog() {
        app.m_bLogSwitch = TRUE;
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
        return LogFile{app.m_logDatabase};
    }
    // The notes the purchases' saves logged, in order.
    std::vector<CString> Logged() {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == 709) notes.push_back(entries[i].sNote);
        return notes;
    }
    // Rubs out every cell of the first row, as a user empties a one-row document.
    static void EmptyFirstRow(CQxchDjView* v) {
        for (int field : {10, 14, 18, 3, 1}) Type(v, 0, field, "");
    }
    void CloseAll(CQxchDjDoc* doc) {
        if (doc) doc->SetModifiedFlag(FALSE);
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
    }
    // Opens the document list of the kind as its open command shows it, works it, and closes it.
    void Browse(int kind, std::function<void(CChDjListDlg&)> work) {
        const ChDocumentChooser previous = vx::inventory::SetDocumentChooser(ChDocumentChooser());
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto* list = dynamic_cast<CChDjListDlg*>(&d);
            ASSERT_TRUE(list);
            auto* months = dynamic_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_CHDJ_MONTH));
            ASSERT_TRUE(months);
            ASSERT_TRUE(vxtest::ChooseInList(months, 0));
            work(*list);
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
        Open(kind, 1);
        vx::inventory::SetDocumentChooser(previous);
    }
    static void Select(CChDjList& list, const char* number) {
        CStringArray numbers;
        numbers.Add(number);
        list.SelectNumbers(numbers);
    }
    // A stored purchase with one line of 2-1 in warehouse 01 and its voucher 03/0001 made by 002.
    void StoredWithVoucher(const char* number) {
        Stored(0, number, {{"01", "2-1", 1, 2, 1}});
        Exec("Insert Into CERDIR(T,CER,OPP,OPN,PN,TT) Values('20240310','0001','002','',0,'03')");
        Exec("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO) Values('20240310','0001',1,'1243',1,2,0,'','03','002')");
        Exec("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO) Values('20240310','0001',2,'2121-1',-1,2,0,'','03','002')");
        for (const char* table : {"GdDir", "P3"})
            Exec(std::string("Update ") + table + " Set TT='03',T='20240310',CER='0001',OP1='002' Where GNO='" + number +
                 "'");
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

TEST_F(QxchDjViewTest, TheIssueThatEmptiesTheStockTakesItsRemainingValueAndMoreTurnsBlue) {
    // 3000 units for 1000.00: the average 0.3333 times 3000 would leave 0.10 in stock.
    Stored(0, "000001", {{"01", "2-1", 3000, 1000, 1}});
    for (int kind : {3, 1}) {
        SCOPED_TRACE(kind);
        CQxchDjDoc* doc = OpenShown(kind, 0);
        ASSERT_TRUE(doc);
        CQxchDjView* v = Pane(doc, false);
        TypeFirstLine(v, "3000");
        GoTo(v, 0, 14);  // entering the price fills the unit cost of the issue
        GoTo(v, 0, 10);
        if (kind == 3) {
            EXPECT_EQ(Cell(doc, 0, 14), CString("0.3333"));
            EXPECT_EQ(Cell(doc, 0, 18), CString("1000"));
        } else {
            EXPECT_EQ(Cell(doc, 0, 14), CString("")) << "a sale's price is its own";
            EXPECT_EQ(Hidden(doc, 0, 1), CString("0.3333"));
            EXPECT_EQ(Hidden(doc, 0, 2), CString("1000"));
        }
        EXPECT_EQ(doc->rowFlags[0][Col(doc, 10)], '0');
        // One more unit of the same goods is beyond the stock: marked, and typing goes on.
        Type(v, 1, 1, "01");
        Type(v, 1, 3, "2-1");
        Type(v, 1, 10, "1");
        Type(v, 1, 18, "5");
        EXPECT_EQ(Cell(doc, 1, 10), CString("1"));
        EXPECT_EQ(doc->rowFlags[1][Col(doc, 10)], '1');
        EXPECT_EQ(DrawnColour(v, 1, Col(doc, 10), "1"), static_cast<unsigned>(kBlue));
        doc->SetModifiedFlag(FALSE);
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
    }
}

TEST_F(QxchDjViewTest, ANegativeUnitCostKeepsItsSignAndTheRowSaysWhy) {
    // First in: 10 at 100.00 and 10 at 1.00 bought, 15 used for 1500.00: the
    // 5 left are worth -490.00, and 2 more take 1007.00 - 1500.00 = -493.00.
    Param(12, 1);
    Stored(0, "000001", {{"01", "2-1", 10, 1000, 1}});
    Stored(0, "000002", {{"01", "2-1", 10, 10, 1}});
    Stored(3, "000001", {{"01", "2-1", 15, 1500, -1}});
    CQxchDjDoc* doc = OpenShown(3, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    Type(v, 0, 1, "01");
    Type(v, 0, 3, "2-1");
    prompts.messages.clear();
    Type(v, 0, 10, "2");
    GoTo(v, 0, 14);
    GoTo(v, 0, 10);
    EXPECT_EQ(Cell(doc, 0, 14), CString("-246.50"));
    EXPECT_EQ(Cell(doc, 0, 18), CString("-493"));
    EXPECT_EQ(doc->rowFlags[0][Col(doc, 14)], '1');
    EXPECT_EQ(Asked(), std::vector<CString>{"第1行：存货“2-1”在仓库01的库存金额为负数，出库成本单价为-246.50。"});
    // Another cell of the row changes: the costed price keeps its sign.
    Type(v, 0, 10, "1");
    EXPECT_EQ(Cell(doc, 0, 14), CString("-246.50"));
    EXPECT_EQ(Cell(doc, 0, 18), CString("-246.5"));
    // A typed negative price of a use is still turned positive.
    Type(v, 0, 14, "-3");
    EXPECT_EQ(Cell(doc, 0, 14), CString("3"));
    doc->SetModifiedFlag(FALSE);
    type->CloseAllDocuments();
    vxtest::ProcessEvents();
}

TEST_F(QxchDjViewTest, PricesDiscountsAndAmountsFollowEachOther) {
    Stored(0, "000001", {{"01", "2-1", 3000, 1000, 1}});
    struct Case {
        int kind;
        const char* price;
        const char* shownPrice;
        const char* amount;
    } cases[] = {
        {0, "-5", "5", "10"},     // a purchase knows no negative price
        {5, "-5", "-5", "-10"},   // a loss does
        {0, "2.5", "2.5", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        CQxchDjDoc* doc = OpenShown(c.kind, 0);
        ASSERT_TRUE(doc);
        CQxchDjView* v = Pane(doc, false);
        TypeFirstLine(v, "2", c.price);
        EXPECT_EQ(Cell(doc, 0, 14), CString(c.shownPrice));
        EXPECT_EQ(Cell(doc, 0, 18), CString(c.amount));
        doc->SetModifiedFlag(FALSE);
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
    }

    // A sale at a discount: gross from price and quantity, net from the discount,
    // and a discount worked back from a net above the gross shows 0.
    Param(1, 0);
    CQxchDjDoc* doc = OpenShown(1, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    TypeFirstLine(v, "2", "10");
    EXPECT_EQ(Cell(doc, 0, 20), CString("20"));
    Type(v, 0, 19, "10");
    EXPECT_EQ(Cell(doc, 0, 18), CString("18"));
    Type(v, 0, 18, "16");
    EXPECT_EQ(Cell(doc, 0, 19), CString("20"));
    Type(v, 0, 18, "25");
    EXPECT_EQ(Cell(doc, 0, 19), CString("")) << "0 is shown as an empty cell";
    EXPECT_EQ(Cell(doc, 0, 18), CString("25"));
    doc->SetModifiedFlag(FALSE);
}

// Texts that read as no number, typed or pasted into the number cells of a row,
// are never saved as 0: the cell refuses them (with a beep), or the save does,
// naming the row and the column; nothing is written either way.
TEST_F(QxchDjViewTest, NumberCellsNeverSaveATextThatIsNoNumberAsZero) {
    Stored(0, "000001", {{"01", "2-1", 1, 1, 1}});
    const struct {
        int field;
        const char* caption;
    } columns[] = {{10, "数量"}, {14, "单价"}, {18, "金额"}};
    int held = 0;
    for (const auto& column : columns) {
        for (const char* text : {"1e15", "1e308", "nan", "inf", "1e300", "-1E5"}) {
            for (const bool paste : {false, true}) {
                SCOPED_TRACE(std::string(column.caption) + " " + text + (paste ? " pasted" : " typed"));
                CQxchDjDoc* doc = OpenShown(0, 0);
                ASSERT_TRUE(doc);
                CQxchDjView* v = Pane(doc, false);
                TypeFirstLine(v, "2", "3");
                if (paste) {
                    Type(v, 0, column.field, "");
                    GoTo(v, 0, column.field);
                    // A block of two cells, as copied from a spreadsheet: this one and the next.
                    const int c = Col(doc, column.field);
                    const CString next = c + 1 < doc->nColCount ? doc->rows[0][c + 1] : CString();
                    ASSERT_TRUE(SetClipboardText(CString(text) + "\t" + next, 1, v));
                    vxtest::PressKey(v, Qt::Key_V, Qt::ControlModifier);
                    vxtest::PressKey(v, Qt::Key_Return);
                } else {
                    Type(v, 0, column.field, text);
                }
                prompts.messages.clear();
                // A cell that did not take the text holds none of it.
                if (Cell(doc, 0, column.field) == CString(text)) {
                    ++held;
                    EXPECT_FALSE(doc->DoFileSave());
                    ASSERT_FALSE(prompts.messages.empty());
                    EXPECT_EQ(prompts.messages.back().text,
                              "第1行“" + CString(column.caption) + "”栏的“" + text + "”不是数字，不能存盘！");
                    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO<>'000001'"), 0);
                } else {
                    EXPECT_EQ(Cell(doc, 0, column.field).Find("e"), -1) << Cell(doc, 0, column.field).GetString();
                }
                doc->SetModifiedFlag(FALSE);
                type->CloseAllDocuments();
                vxtest::ProcessEvents();
            }
        }
    }
    // Today the cells take none of these texts; the save's own refusal is shown by
    // BusinessDocTest.ASaveRefusesANumberCellThatReadsAsNoNumber.
    std::printf("%d of 36 entries held their text\n", held);
}

// Purchase 000005 whose only row has warehouse 02, goods and price 26 but no
// quantity (left empty, or "1e15" pasted and refused): Ctrl+S names the row
// and the quantity column each time, and nothing is stored or logged, so
// 000005 is never shown as saved until a quantity makes the save real. A new
// purchase without a row is refused; a stored one emptied of its row goes only
// after the delete command's question, and the log calls that a deletion.
TEST_F(QxchDjViewTest, ARowWithoutQuantityAndADocumentWithoutLinesAreNeverSaved) {
    for (const char* number : {"000001", "000002", "000003", "000004"}) Stored(0, number, {{"01", "2-1", 1, 1, 1}});
    const LogFile log = StartLog();
    auto stored = [&](const char* table) {
        return Count(std::string("Select Count(*) From ") + table + " Where GNO='000005'");
    };
    const CString noQuantity = "第1行“数量”栏为空，不能存盘！";

    CQxchDjDoc* doc = nullptr;
    CQxchDjView* v = nullptr;
    for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "1e15 pasted" : "left empty");
        if (doc) {
            doc->SetModifiedFlag(FALSE);
            type->CloseAllDocuments();
            vxtest::ProcessEvents();
        }
        doc = OpenShown(0, 0);
        ASSERT_TRUE(doc);
        v = Pane(doc, false);
        EXPECT_EQ(doc->m_core.m_current.GNO, CString("000005"));
        Type(v, 0, 1, "02");
        Type(v, 0, 3, "2-1");
        Type(v, 0, 14, "26");
        if (paste) {
            GoTo(v, 0, 10);
            ASSERT_TRUE(SetClipboardText("1e15\t26", 1, v));
            vxtest::PressKey(v, Qt::Key_V, Qt::ControlModifier);
            vxtest::PressKey(v, Qt::Key_Return);
        } else {
            Type(v, 0, 10, "");
        }
        ASSERT_EQ(Cell(doc, 0, 10), CString(""));
        prompts.messages.clear();
        vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
        vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Asked(), (std::vector<CString>{noQuantity, noQuantity}));
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(stored("GdDir"), 0);
        EXPECT_EQ(stored("P3"), 0);
        EXPECT_TRUE(Logged().empty());
        // The window still shows the row as typed and holds it as unsaved.
        const auto texts = Drawn(v, false);
        for (const char* shown : {"000005", "02", "2-1", "26"}) EXPECT_TRUE(Has(texts, shown)) << shown;
        EXPECT_TRUE(doc->HasUnsavedEdits());
    }

    // With its quantity the row is stored under 000005, and the next purchase is 000006.
    Type(v, 0, 10, "3");
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000005' And CNO='02' And KNO='2-1' And NU=3 And MY=78"), 1);
    EXPECT_EQ(Logged(), (std::vector<CString>{"操作 000005"}));
    EXPECT_FALSE(doc->HasUnsavedEdits());
    EXPECT_TRUE(Has(Drawn(v, false), "78.00"));
    type->CloseAllDocuments();
    vxtest::ProcessEvents();

    // A new purchase without a row is refused.
    doc = OpenShown(0, 0);
    ASSERT_TRUE(doc);
    v = Pane(doc, false);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000006"));
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<CString>{"没有可以存盘的行，不能存盘！"});
    EXPECT_EQ(Count("Select Count(*) From GdDir Where GNO='000006'"), 0);
    EXPECT_EQ(Logged().size(), 1u);
    doc->SetModifiedFlag(FALSE);
    type->CloseAllDocuments();
    vxtest::ProcessEvents();

    // Stored 000005 with its quantity cleared is refused like a new one.
    doc = Shown(OpenNumber(0, "000005"));
    ASSERT_TRUE(doc);
    v = Pane(doc, false);
    ASSERT_EQ(Cell(doc, 0, 10), CString("3"));
    Type(v, 0, 10, "");
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<CString>{noQuantity});
    EXPECT_EQ(stored("P3"), 1);
    // Emptied of its row, it goes only after the question the delete command asks.
    for (int field : {14, 18, 3, 1}) Type(v, 0, field, "");
    ASSERT_GE(doc->rows[0].GetSize(), doc->nColCount);
    for (int c = 0; c < doc->nColCount; ++c) EXPECT_EQ(doc->rows[0][c], CString("")) << c;
    prompts.messages.clear();
    prompts.messageAnswers.push_back(IDNO);
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    const CString question = "删除：\n\n\t单据000005\n\n\t\t真的要删除吗？\t\t";
    EXPECT_EQ(Asked(), std::vector<CString>{question});
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].type & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(stored("GdDir"), 1);
    EXPECT_EQ(stored("P3"), 1);
    EXPECT_EQ(Logged().size(), 1u);
    prompts.messages.clear();
    prompts.messageAnswers.push_back(IDYES);
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), (std::vector<CString>{question, "单据000005已删除！"}));
    EXPECT_EQ(stored("GdDir"), 0);
    EXPECT_EQ(stored("P3"), 0);
    EXPECT_EQ(Logged(), (std::vector<CString>{"操作 000005", "删除 000005"}));
    // The window shows a new empty purchase: saving it is refused.
    EXPECT_FALSE(doc->m_core.m_bStored);
    EXPECT_FALSE(Has(Drawn(v, false), "2-1"));
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<CString>{"没有可以存盘的行，不能存盘！"});
    EXPECT_EQ(Logged().size(), 2u);
    doc->SetModifiedFlag(FALSE);
}

// Another workstation works on purchase 000003 while its window is open here.
// The user then empties the page and answers the question with Yes, or types
// a new amount, and presses Ctrl+S: the save is refused naming the document,
// the file keeps what the other workstation stored, nothing is logged, and
// the window keeps the page as typed.
TEST_F(QxchDjViewTest, APageAnotherWorkstationOvertookIsRefusedNamingTheDocument) {
    auto log = StartLog();
    const char* const remove[] = {"Delete From GdDir Where GNO='000003'", "Delete From P3 Where GNO='000003'"};
    const char* const storeAnew[] = {
        remove[0], remove[1],
        "Insert Into GdDir(YW,GNO,PTT,PT,TT,T,CER,STT,ST,SCER,FNO,OP0,OP1,OP2) Values('0','000003','03','20240312','',"
        "'','','','','','','002','','')",
        "Insert Into P3(YW,GNO,PTT,PT,RN,CNO,KNO,NU,MY,F,MYS,DJM,DJS,DJ,MRY,FNO,TT,T,CER,OP0) Values('0','000003','03',"
        "'20240312',1,'02','2-1',4,40,1,0,0,0,10,'','','','','','002')"};
    const char* const changed = "已被修改（其他工作站存盘、删除后重新开单或处理凭证）";
    const struct {
        const char* name;
        std::vector<const char*> statements;
        const char* what;
        const char* kept;  // the line the file holds afterwards, empty when none
    } rivals[] = {
        {"its line changed to 7 / 7.00", {"Update P3 Set NU=7,MY=7 Where GNO='000003'"}, changed, "NU=7 And MY=7"},
        {"deleted", {remove[0], remove[1]}, "已被删除（其他工作站删除）", ""},
        {"deleted and another purchase stored under its number", {std::begin(storeAnew), std::end(storeAnew)},
         changed, "NU=4 And MY=40 And CNO='02'"},
    };
    for (const auto& rival : rivals) {
        for (const bool emptied : {true, false}) {
            SCOPED_TRACE(std::string(rival.name) + (emptied ? ", emptied" : ", amount typed"));
            Exec("Delete From GdDir");
            Exec("Delete From P3");
            Stored(0, "000003", {{"01", "2-1", 1, 2, 1}});
            CQxchDjDoc* doc = Shown(OpenNumber(0, "000003"));
            ASSERT_TRUE(doc);
            CQxchDjView* v = Pane(doc, false);
            {
                CDaoWorkspace ws;
                CDaoDatabase other(&ws);
                ASSERT_TRUE(OpenDatabase(&other, db->GetName()));
                for (const char* sql : rival.statements) other.Execute(sql, dbFailOnError);
                other.Close();
            }
            prompts.messages.clear();
            if (emptied) {
                EmptyFirstRow(v);
                prompts.messageAnswers.push_back(IDYES);
            } else {
                Type(v, 0, 18, "50");
            }
            vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
            const CString refusal = CString("单据000003在本单读出之后") + rival.what + "，本单没有" +
                                    (emptied ? "删除" : "存盘") + "，请重新打开单据！";
            if (emptied)
                EXPECT_EQ(Asked(), (std::vector<CString>{"删除：\n\n\t单据000003\n\n\t\t真的要删除吗？\t\t", refusal}));
            else
                EXPECT_EQ(Asked(), std::vector<CString>{refusal});
            ASSERT_FALSE(prompts.messages.empty());
            EXPECT_EQ(prompts.messages.back().type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
            EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000003'"), *rival.kept ? 1 : 0);
            if (*rival.kept) {
                EXPECT_EQ(Count(std::string("Select Count(*) From P3 Where GNO='000003' And ") + rival.kept), 1);
            }
            EXPECT_TRUE(Logged().empty());
            EXPECT_TRUE(doc->m_core.m_bStored);
            EXPECT_TRUE(doc->HasUnsavedEdits());
            const auto texts = Drawn(v, false);
            EXPECT_TRUE(Has(texts, "000003"));
            EXPECT_EQ(Has(texts, "2-1"), !emptied);
            if (!emptied) {
                EXPECT_TRUE(Has(texts, "50.00"));
            }
            CloseAll(doc);
        }
    }
}

// Emptied and saved, a purchase that has its voucher is refused without the
// question; one without is deleted after the question naming it, and the
// window then shows a new empty purchase and says the document was deleted.
TEST_F(QxchDjViewTest, AnEmptiedDocumentGoesByItsNumberAndOnlyWithoutItsVoucher) {
    auto log = StartLog();
    WithLedger();
    Stored(0, "000002", {{"01", "2-1", 1, 2, 1}});
    Stored(0, "000003", {{"01", "2-1", 3, 6, 1}});
    Exec("Update GdDir Set TT='03',CER='0001' Where GNO='000002'");
    Exec("Update GdDir Set FNO='2121-1' Where GNO='000003'");

    CQxchDjDoc* doc = Shown(OpenNumber(0, "000002"));
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    EmptyFirstRow(v);
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<CString>{"单据000002已生成记账凭证（03月0001号），须先在“存货单据目录”中用“删除”"
                                            "删除凭证，本单没有删除！"});
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000002'"), 1);
    EXPECT_TRUE(doc->m_core.m_bStored);
    CloseAll(doc);

    doc = Shown(OpenNumber(0, "000003"));
    ASSERT_TRUE(doc);
    v = Pane(doc, false);
    EXPECT_TRUE(Has(Drawn(v, false), "科目2121-1"));
    EmptyFirstRow(v);
    prompts.messages.clear();
    prompts.messageAnswers.push_back(IDYES);
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), (std::vector<CString>{"删除：\n\n\t单据000003\n\n\t\t真的要删除吗？\t\t", "单据000003已删除！"}));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].type & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(Count("Select Count(*) From GdDir Where GNO='000003'"), 0);
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000003'"), 0);
    EXPECT_EQ(Logged(), std::vector<CString>{"删除 000003"});
    // A new purchase under the first free number, without the deleted one's supplier.
    EXPECT_FALSE(doc->m_core.m_bStored);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000001"));
    EXPECT_TRUE(doc->m_core.m_current.FNO.IsEmpty());
    EXPECT_FALSE(doc->HasUnsavedEdits());
    const auto texts = Drawn(v, false);
    EXPECT_TRUE(Has(texts, "000001"));
    EXPECT_FALSE(Has(texts, "000003"));
    EXPECT_FALSE(Has(texts, "科目2121-1"));
    CloseAll(doc);
}

// A row with a quantity and a price but no goods code, or no warehouse, is
// never left out of the save unseen: the save is refused naming the row and
// the column, and nothing is stored until the row is whole.
TEST_F(QxchDjViewTest, ARowWithAFigureButNoGoodsOrWarehouseIsRefusedNamingIt) {
    auto log = StartLog();
    Stored(0, "000009", {{"01", "2-1", 1, 1, 1}});
    CQxchDjDoc* doc = OpenShown(0, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    TypeFirstLine(v, "64", "10");
    Type(v, 1, 1, "02");
    Type(v, 1, 10, "5");
    Type(v, 1, 14, "10");
    ASSERT_EQ(Cell(doc, 1, 18), CString("50"));
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<CString>{"第2行“存货代码”栏为空，不能存盘！"});
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001'"), 0);
    EXPECT_TRUE(Logged().empty());
    Type(v, 1, 1, "");
    Type(v, 1, 3, "2-1");
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<CString>{"第2行“仓库”栏为空，不能存盘！"});
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001'"), 0);
    EXPECT_TRUE(Has(Drawn(v, false), "50.00"));
    Type(v, 1, 1, "02");
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001'"), 2);
    EXPECT_EQ(Count("Select Sum(MY) From P3 Where GNO='000001'"), 690);
    EXPECT_EQ(Logged(), std::vector<CString>{"操作 000001"});
}

TEST_F(QxchDjViewTest, EachRowTakesTheTaxRateOfItsOwnWarehouse) {
    Stored(0, "000001", {{"01", "2-1", 1, 1, 1}});
    Param(4, 1);  // tax per document line in purchases
    Param(2, 0);  // prices without tax
    CQxchDjDoc* doc = OpenShown(0, 0);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->m_strDefaultWarehouse.IsEmpty());
    CQxchDjView* v = Pane(doc, false);
    for (int row : {0, 1}) {
        Type(v, row, 1, row == 0 ? "01" : "02");
        Type(v, row, 3, "2-1");
        Type(v, row, 10, "10");
        Type(v, row, 14, "10");
    }
    EXPECT_EQ(Cell(doc, 0, 22), CString("13"));
    EXPECT_EQ(Cell(doc, 1, 22), CString("17"));
    // With the tax in the price the rate is taken out of the amount.
    Param(2, 1);
    Type(v, 0, 18, "113");
    EXPECT_EQ(Cell(doc, 0, 22), CString("13"));
    doc->SetModifiedFlag(FALSE);
}

TEST_F(QxchDjViewTest, TheCostWindowBannerTotalLineAndEscape) {
    Stored(0, "000001", {{"01", "2-1", 3000, 1000, 1}});
    CQxchDjDoc* purchase = OpenShown(0, 0);
    ASSERT_TRUE(purchase);
    CQxchDjView* lower = Pane(purchase, true);
    ASSERT_TRUE(lower);
    EXPECT_FALSE(lower->IsWindowEnabled());
    EXPECT_TRUE(Has(Drawn(lower, false), "欢迎您使用Vexlor软件"));
    CQxchDjView* upper = Pane(purchase, false);
    EXPECT_TRUE(Has(Drawn(upper, true), "        合计：零元整"));
    vxtest::PressKey(upper, Qt::Key_Escape);
    EXPECT_FALSE(lower->IsWindowEnabled()) << "a purchase has no cost window";
    Type(upper, 0, 1, "01");
    Type(upper, 0, 3, "2-1");
    Type(upper, 0, 10, "2");
    Type(upper, 0, 14, "10.5");
    EXPECT_TRUE(Has(Drawn(upper, true), "        合计：贰拾壹元整"));
    purchase->SetModifiedFlag(FALSE);
    type->CloseAllDocuments();
    vxtest::ProcessEvents();

    // A sale shows its costs below while the cost window is on; Esc turns it off and on.
    CQxchDjDoc* sale = OpenShown(1, 0);
    ASSERT_TRUE(sale);
    upper = Pane(sale, false);
    lower = Pane(sale, true);
    ASSERT_EQ(sale->m_bCostWindow, 1);
    EXPECT_TRUE(lower->IsWindowEnabled());
    EXPECT_EQ(lower->m_template.sFna, CString("销售成本单"));
    Type(upper, 0, 1, "01");
    Type(upper, 0, 3, "2-1");
    Type(upper, 0, 10, "1500");
    Type(upper, 0, 14, "1");
    EXPECT_EQ(Hidden(sale, 0, 2), CString("499.95"));
    EXPECT_TRUE(Has(Drawn(lower, true), "        合计：肆佰玖拾玖元玖角伍分"));
    EXPECT_TRUE(Has(Drawn(upper, true), "        合计：壹仟伍佰元整"));
    // A cost price typed below gives the cost amount of the line.
    Type(lower, 0, 14, "0.3");
    EXPECT_EQ(Hidden(sale, 0, 2), CString("450"));
    EXPECT_EQ(Cell(sale, 0, 18), CString("1500")) << "the sales amount stays";
    vxtest::PressKey(upper, Qt::Key_Escape);
    EXPECT_EQ(sale->m_bCostWindow, 0);
    EXPECT_FALSE(lower->IsWindowEnabled());
    EXPECT_TRUE(Has(Drawn(lower, false), "欢迎您使用Vexlor软件"));
    vxtest::PressKey(upper, Qt::Key_Escape);
    EXPECT_TRUE(lower->IsWindowEnabled());
    sale->SetModifiedFlag(FALSE);
}

// A printed document with a long total in words: every text lies inside the
// paper, and the total shows whole.
TEST_F(QxchDjViewTest, APrintedDocumentShowsEveryTextWholeInsideThePaper) {
    OneWarehouse();
    Stored(0, "000001", {{"01", "2-1", 3000, 1000, 1}});
    CQxchDjDoc* purchase = OpenShown(0, 0);
    ASSERT_TRUE(purchase);
    CQxchDjView* upper = Pane(purchase, false);
    Type(upper, 0, 3, "2-1");
    Type(upper, 0, 10, "2");
    Type(upper, 0, 14, "26607.28");
    const std::string file = dir.file("purchase.pdf");
    vxtest::PdfPrinter pdf(prompts, CQxPrinterSettings::Current());
    pdf.AnswerPrintDialog(file);
    upper->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    pdf.Restore();
    const auto pages = vxtest::PdfWordBoxes(file);
    const auto sizes = vxtest::PdfPageSizes(file);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(sizes.size(), 1u);
    std::string words;
    for (const vxtest::PdfWordBox& w : pages[0]) {
        words += w.text + " ";
        EXPECT_GE(w.xMin, 0) << w.text;
        EXPECT_GE(w.yMin, 0) << w.text;
        EXPECT_LE(w.xMax, sizes[0].first) << w.text;
        EXPECT_LE(w.yMax, sizes[0].second) << w.text;
    }
    // The total in words is inked to its last character (a clip would leave its end blank),
    // left of the first total figure.
    const std::string total = reinterpret_cast<const char*>(u8"合计：伍万叁仟贰佰壹拾肆元伍角陆分");
    const vxtest::PdfWordBox* totalBox = nullptr;
    const vxtest::PdfWordBox* amount = nullptr;
    for (const vxtest::PdfWordBox& w : pages[0]) {
        if (w.text == total) totalBox = &w;
        if (w.text == "53,214.56" && (!amount || w.yMin > amount->yMin)) amount = &w;
    }
    ASSERT_TRUE(totalBox && amount) << words;
    EXPECT_LT(totalBox->xMax, amount->xMin);
    const QImage paper = vxtest::PdfPageImage(file, 1, 144);
    ASSERT_FALSE(paper.isNull());
    const double scale = 144.0 / 72;
    const double last = totalBox->xMax - (totalBox->xMax - totalBox->xMin) / 17;
    int ink = 0;
    for (int y = static_cast<int>(totalBox->yMin * scale); y < totalBox->yMax * scale; ++y)
        for (int x = static_cast<int>(last * scale); x < totalBox->xMax * scale; ++x)
            ink += qGray(paper.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10) << "the last character of the total in words is not printed";
    purchase->SetModifiedFlag(FALSE);
}

TEST_F(QxchDjViewTest, RunningNumbersAndStockOnHandFromF2) {
    Stored(0, "000001", {{"01", "2-1", 7.5, 100, 1}});
    Stored(0, "000003", {{"02", "2-1", 2, 10, 1}});
    CQxchDjDoc* doc = OpenShown(0, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    int line = 0, item = 0, foot = 0;
    ASSERT_TRUE(doc->FindHeadFootField("流水号", line, item, foot));
    // F2 on the number: the lowest free one; Ctrl+F2 the largest plus one.
    v->MoveCurrentCell(line, item, 0, "HEAD", 0, 0, 1);
    vxtest::PressKey(v, Qt::Key_F2);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000002"));
    vxtest::PressKey(v, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000004"));
    // A month the check refuses proposes nothing.
    TypeHead(v, "开单月", "13");
    v->MoveCurrentCell(line, item, 0, "HEAD", 0, 0, 1);
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_F2);
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_NE(Asked()[0].Find("\n无法产生流水号！"), -1);
    EXPECT_EQ(Asked()[0].Right(CString("\n无法产生流水号！").GetLength()), CString("\n无法产生流水号！"));
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000004"));

    // F2 on a number cell: the stock of the goods in the row's warehouse.
    Type(v, 0, 1, "01");
    Type(v, 0, 3, "2-1");
    GoTo(v, 0, 10);
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_F2);
    EXPECT_EQ(Asked(), std::vector<CString>{"2-1\n\t01库库存数量：7.5\t\t"});
    doc->SetModifiedFlag(FALSE);
}

TEST_F(QxchDjViewTest, CtrlPageDownPagesThroughTheChosenDocuments) {
    Stored(0, "000001", {{"01", "2-1", 1, 10, 1}});
    Stored(0, "000002", {{"02", "2-1", 2, 20, 1}, {"01", "2-1", 3, 30, 1}});
    CQxchDjDoc* doc = OpenShown(0, 1);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    EXPECT_FALSE(v->IsContextCommandEnabled(CQxchDjView::kCmdPrevious));
    EXPECT_TRUE(v->IsContextCommandEnabled(CQxchDjView::kCmdNext));
    vxtest::PressKey(v, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000002"));
    EXPECT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(v->m_nRows, 2);
    EXPECT_EQ(Cell(doc, 1, 10), CString("3"));
    EXPECT_FALSE(v->IsContextCommandEnabled(CQxchDjView::kCmdNext));
    vxtest::PressKey(v, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000001"));
}

TEST_F(QxchDjViewTest, TheCounterpartyIsALowestLevelLedgerAccountShownByName) {
    WithLedger();
    Stored(0, "000001", {{"01", "2-1", 1, 1, 1}});
    CQxchDjDoc* doc = OpenShown(0, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    int line = 0, item = 0, foot = 0;
    ASSERT_TRUE(doc->FindHeadFootField("供货方名称", line, item, foot));
    EXPECT_EQ(std::string(v->m_szCurRegion), "HEAD") << "a new purchase starts on its supplier";
    EXPECT_EQ(v->m_nCurCol, item);
    const int beeps = vx::win::MessageBeepCount();
    TypeHead(v, "供货方名称", "2121-1");
    EXPECT_EQ(doc->m_core.m_current.FNO, CString("2121-1"));
    EXPECT_EQ(doc->m_strCounterpartyName, CString("科目2121-1"));
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps);
    // An account that is not one of the lowest level beeps, loses its name and turns blue.
    prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });
    TypeHead(v, "供货方名称", "2121");
    GoTo(v, 0, 10);
    EXPECT_GE(vx::win::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(doc->m_strCounterpartyName, CString(""));
    EXPECT_EQ(v->GetTextColor(item, line, "HEAD"), kBlue);
    doc->SetModifiedFlag(FALSE);
}

TEST_F(QxchDjViewTest, TheSuppliersNameCoversTheCodeTypedUnderIt) {
    // The view paints onto a kept surface: the name drawn on leaving the field
    // must rub out the longer code the editor left there ("AP" over "2121" read "AP21").
    WithLedger();
    Stored(0, "000001", {{"01", "2-1", 1, 1, 1}});
    Exec("Insert Into SUBT(KNO,NA,CLAS,OP,FZ) Values('2121-9','AP',1,'0','0')");
    CQxchDjDoc* doc = OpenShown(0, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    int line = 0, item = 0, foot = 0;
    ASSERT_TRUE(doc->FindHeadFootField("供货方名称", line, item, foot));
    TypeHead(v, "供货方名称", "2121-9");
    ASSERT_EQ(doc->m_strCounterpartyName, CString("AP"));
    CDC* dc = v->GetDC();
    v->OnPrepareDC(dc);
    dc->StartRecording();
    v->DrawItem(dc, line, item, "HEAD");
    const std::vector<CString>& calls = dc->GetRecording();
    int cleared = -1, named = -1;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].Find("FillSolidRect") >= 0 && cleared < 0) cleared = static_cast<int>(i);
        if (calls[i].Find("\"AP\"") >= 0) named = static_cast<int>(i);
    }
    v->ReleaseDC(dc);
    EXPECT_GE(named, 0);
    EXPECT_GE(cleared, 0) << "the field is cleared";
    EXPECT_LT(cleared, named) << "before the name is drawn";
    doc->SetModifiedFlag(FALSE);
}

TEST_F(QxchDjViewTest, TheCostPaneShowsTheCustomersNameWhileTheUpperPaneIsWorkedIn) {
    // Each pane keeps its own current cell, the counterparty field at first; only
    // the pane being worked in shows the code there for editing.
    WithLedger();
    Stored(0, "000001", {{"01", "2-1", 5, 50, 1}});
    Exec("Insert Into SUBT(KNO,NA,CLAS,OP,FZ) Values('1131-9','CUST',1,'0','0')");
    CQxchDjDoc* doc = OpenShown(1, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* upper = Pane(doc, false);
    CQxchDjView* cost = Pane(doc, true);
    ASSERT_TRUE(upper && cost);
    TypeHead(upper, "收货方名称", "1131-9");
    ASSERT_EQ(doc->m_strCounterpartyName, CString("CUST"));
    int line = 0, item = 0, foot = 0;
    ASSERT_TRUE(doc->FindHeadFootField("收货方名称", line, item, foot));
    const auto drawn = [&](CQxchDjView* v) {
        CDC* dc = v->GetDC();
        v->OnPrepareDC(dc);
        dc->StartRecording();
        v->DrawItem(dc, line, item, "HEAD");
        std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
        v->ReleaseDC(dc);
        return texts;
    };
    const std::vector<std::string> lower = drawn(cost);
    EXPECT_TRUE(Has(lower, "CUST"));
    EXPECT_FALSE(Has(lower, "1131-9"));
    // With no active view (the account list just closed; a real display gives the
    // window its activation back later) the cost pane still shows the name.
    CFrameWnd* frame = upper->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    frame->SetActiveView(nullptr, FALSE);
    ASSERT_EQ(frame->GetActiveView(), nullptr);
    const std::vector<std::string> inactive = drawn(cost);
    EXPECT_TRUE(Has(inactive, "CUST"));
    EXPECT_FALSE(Has(inactive, "1131-9"));
    doc->SetModifiedFlag(FALSE);
}

TEST_F(QxchDjViewTest, TheCostPaneShowsTheNameOfACustomerChosenFromTheAccountList) {
    // Chosen by keys in the list the Enter on a parent account opens; then the
    // cost pane is painted whole, as when the closing list uncovers it: its
    // current cell is still the customer field, and the name is what stays there.
    WithLedger();
    Stored(0, "000001", {{"01", "2-1", 5, 50, 1}});
    Exec("Insert Into SUBT(KNO,NA,CLAS,OP,FZ) Values('1131','应收账款',1,'0','0')");
    Exec("Insert Into SUBT(KNO,NA,CLAS,OP,FZ) Values('1131-9','CUST',2,'0','0')");
    Exec("Insert Into PWR(OPNO,PWR) Values('002','0702')");
    app.GetYearFileSession().ReadRights();
    CQxchDjDoc* doc = OpenShown(1, 0);
    ASSERT_TRUE(doc);
    CQxchDjView* upper = Pane(doc, false);
    CQxchDjView* cost = Pane(doc, true);
    ASSERT_TRUE(upper && cost);
    ASSERT_TRUE(vxtest::WaitUntilActive(upper->GetWidget()));
    upper->SetFocus();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return QApplication::focusWidget() == upper->GetWidget(); }));
    bool chosen = false;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto* dir = dynamic_cast<CAccountDirDlg*>(&d);
        ASSERT_TRUE(dir);
        ASSERT_TRUE(vxtest::WaitUntilActive(d.GetWidget()));
        const int row = dir->m_list.GetSelectedCode() == CString("1131-9") ? 0 : 1;
        for (int i = 0; i < row; ++i)
            vxtest::KeyAsTyped(QApplication::focusWidget(), Qt::Key_Down, Qt::NoModifier, "Down");
        ASSERT_EQ(dir->m_list.GetSelectedCode(), CString("1131-9"));
        vxtest::KeyAsTyped(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, "Return");
        chosen = d.IsEnded();
    });
    TypeHead(upper, "收货方名称", "1131");
    ASSERT_TRUE(chosen) << "Enter on a parent account opens the list";
    vxtest::WaitUntil([&] {
        return doc->m_core.m_current.FNO == CString("1131-9") && doc->m_strCounterpartyName == CString("CUST");
    });
    ASSERT_EQ(doc->m_core.m_current.FNO, CString("1131-9"));
    ASSERT_EQ(doc->m_strCounterpartyName, CString("CUST"));
    int line = 0, item = 0, foot = 0;
    ASSERT_TRUE(doc->FindHeadFootField("收货方名称", line, item, foot));
    ASSERT_EQ(cost->m_nCurRow, line);
    ASSERT_EQ(cost->m_nCurCol, item);
    // The last of the two texts a whole paint leaves in the field.
    const auto left = [&](CQxchDjView* v) {
        CDC* dc = v->GetDC();
        v->OnPrepareDC(dc);
        dc->StartRecording();
        v->OnDraw(dc);
        std::string last;
        for (const std::string& t : vxtest::DrawnTexts(dc->GetRecording()))
            if (t == "CUST" || t == "1131-9") last = t;
        v->ReleaseDC(dc);
        return last;
    };
    EXPECT_EQ(left(cost), "CUST");
    EXPECT_EQ(left(upper), "1131-9") << "the pane worked in shows the code for editing";

    // A click in the cost pane's field makes that pane the one worked in: what the upper
    // pane's window keeps in its field is the name at once, as a whole drawing leaves it.
    ASSERT_TRUE(vxtest::WaitUntilActive(cost->GetWidget()));
    vxtest::UserClick(cost, cost->GetCellRect(line, item, "HEAD", nullptr).CenterPoint() - cost->GetScrollPosition());
    ASSERT_TRUE(vxtest::WaitUntil([&] { return QApplication::focusWidget() == cost->GetWidget(); }));
    const CRect field = upper->GetCellRect(line, item, "HEAD", nullptr);
    const CPoint scroll = upper->GetScrollPosition();
    const QRect area(field.left - scroll.x + 2, field.top - scroll.y + 2, field.Width() - 4, field.Height() - 4);
    const QImage kept = vx::win::BridgeOf(upper)->Surface().copy(area);
    EXPECT_EQ(left(upper), "CUST");
    EXPECT_EQ(kept, vx::win::BridgeOf(upper)->Surface().copy(area));
    EXPECT_EQ(left(cost), "1131-9");
    doc->SetModifiedFlag(FALSE);
}

TEST_F(QxchDjViewTest, AReadOnlySaleKeepsItsCustomersNameInTheFieldClickedInEitherPane) {
    // Another issuer's sale opens read-only: no pane types into it, so neither a
    // click on the customer field nor a whole repaint puts the code over the name.
    WithLedger();
    Stored(1, "000001", {{"01", "2-1", 5, 50, 1}}, "003");
    Exec("Update GdDir Set FNO='1131-9' Where GNO='000001'");
    Exec("Insert Into SUBT(KNO,NA,CLAS,OP,FZ) Values('1131-9','CUST',1,'0','0')");
    CQxchDjDoc* doc = Shown(OpenNumber(1, "000001"));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->bReadOnly);
    ASSERT_EQ(doc->m_strCounterpartyName, CString("CUST"));
    int line = 0, item = 0, foot = 0;
    ASSERT_TRUE(doc->FindHeadFootField("收货方名称", line, item, foot));
    ASSERT_TRUE(vxtest::WaitUntilActive(Pane(doc, false)->GetWidget()));
    for (const bool costPane : {false, true}) {
        SCOPED_TRACE(costPane ? "the cost pane" : "the upper pane");
        CQxchDjView* v = Pane(doc, costPane);
        ASSERT_TRUE(v && v->ShowsGrid());
        const CPoint at = v->GetCellRect(line, item, "HEAD", nullptr).CenterPoint() - v->GetScrollPosition();
        vxtest::UserClick(v, at);
        ASSERT_TRUE(v->m_nCurRow == line && v->m_nCurCol == item && CString(v->m_szCurRegion) == "HEAD");
        const std::vector<std::string> texts = Drawn(v, false);
        EXPECT_TRUE(Has(texts, "CUST"));
        EXPECT_FALSE(Has(texts, "1131-9"));
    }
}

// Input and output tax per document ticked in the costing method dialog after the
// documents' layouts were stored: the tax column shown then carries its caption and
// the line before it in the header, in both panes and on paper.
TEST_F(QxchDjViewTest, ATaxColumnTickedOnLaterShowsItsCaptionOnScreenAndOnPaper) {
    OneWarehouse();
    Exec("Insert Into PWR(OPNO,PWR) Values('002','0708')");
    app.GetYearFileSession().ReadRights();
    Stored(0, "000001", {{"01", "2-1", 10, 100, 1}});
    // The layouts of both kinds are stored without the tax column.
    for (int kind : {0, 1}) {
        CQxchDjDoc* doc = Open(kind, 0);
        ASSERT_TRUE(doc);
        ASSERT_LT(doc->FindColumnOfField(22), 0);
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
    }
    ASSERT_GT(Count("Select Count(*) From QxFormList Where nFlag=150"), 1);
    prompts.modalDrivers.push_back([](CDialog& d) {
        for (int option : {4, 5}) vxtest::ClickButton(&d, static_cast<int>(vxres::IDC_METHOD_OPTION0) + option);
        EXPECT_EQ(d.IsDlgButtonChecked(static_cast<int>(vxres::IDC_METHOD_OPTION0) + 4), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(static_cast<int>(vxres::IDC_METHOD_OPTION0) + 5), 1u);
        vxtest::ClickButton(&d, IDOK);
    });
    ASSERT_EQ(CChMethodDlg(db).DoModal(), IDOK);
    ASSERT_EQ(inventory->GetParameters().Get(4), 1);
    ASSERT_EQ(inventory->GetParameters().Get(5), 1);

    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "purchase" : "sale");
        CQxchDjDoc* doc = OpenShown(kind, 0);
        ASSERT_TRUE(doc);
        const int tax = doc->FindColumnOfField(22);
        ASSERT_GE(tax, 0);
        for (const bool cost : {false, true}) {
            CQxchDjView* v = Pane(doc, cost);
            ASSERT_TRUE(v);
            if (!v->ShowsGrid()) continue;  // a purchase's lower pane holds no table
            SCOPED_TRACE(cost ? "cost pane" : "upper pane");
            CDC* dc = v->GetDC();
            v->OnPrepareDC(dc);
            dc->StartRecording();
            v->OnDraw(dc);
            const std::vector<CString> recording = dc->GetRecording();
            const int left = v->GetColumnLineX(tax, 0, "FORMHEAD", 0);
            const int top = v->GetLineTop(0, dc, "FORMHEAD");
            const int bottom = v->GetLineTop(v->m_template.nTopNum, dc, "FORMHEAD");
            v->ReleaseDC(dc);
            EXPECT_TRUE(Has(vxtest::DrawnTexts(recording), "税款"));
            bool line = false;
            for (const CString& call : recording) {
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                if (std::sscanf(call.GetString(), "LineTo %d %d %d %d", &x0, &y0, &x1, &y1) == 4)
                    line |= x0 == left && x1 == left && y0 <= top + 1 && y1 >= bottom - 1;
            }
            EXPECT_TRUE(line) << "the header line before the tax column, at x " << left;
        }
        // On paper: the caption, with the header's line inked between it and the caption before it.
        CQxchDjView* upper = Pane(doc, false);
        const std::string file = dir.file(kind == 0 ? "purchase-tax.pdf" : "sale-tax.pdf");
        vxtest::PdfPrinter pdf(prompts, CQxPrinterSettings::Current());
        pdf.AnswerPrintDialog(file);
        upper->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
        pdf.Restore();
        const auto pages = vxtest::PdfWordBoxes(file);
        ASSERT_EQ(pages.size(), 1u);
        const vxtest::PdfWordBox* caption = nullptr;
        const vxtest::PdfWordBox* before = nullptr;
        // The column before the tax: a sale at a discount ends with its net amount.
        const char* previous = kind == 1 && inventory->GetParameters().Get(1) == 0
                                   ? reinterpret_cast<const char*>(u8"净价")
                                   : reinterpret_cast<const char*>(u8"金额");
        for (const vxtest::PdfWordBox& w : pages[0]) {
            if (w.text == reinterpret_cast<const char*>(u8"税款")) caption = &w;
            if (w.text == previous) before = &w;
        }
        ASSERT_TRUE(caption) << "no tax caption on paper";
        ASSERT_TRUE(before);
        const QImage paper = vxtest::PdfPageImage(file, 1, 144);
        ASSERT_FALSE(paper.isNull());
        const double scale = 144.0 / 72;
        const int y = static_cast<int>((caption->yMin + caption->yMax) / 2 * scale);
        int inked = 0;
        for (int x = static_cast<int>(before->xMax * scale) + 2; x < static_cast<int>(caption->xMin * scale) - 1; ++x)
            inked += qGray(paper.pixel(x, y)) < 160;
        EXPECT_GT(inked, 0) << "no line between the captions";
        doc->SetModifiedFlag(FALSE);
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
    }
}

// A printed sale: the figures of its last column, the totals under it included, end
// clear of the table's right frame line, as far inside as the figures of the other
// number columns end inside their column lines.
TEST_F(QxchDjViewTest, APrintedSalesAmountsKeepClearOfTheRightFrameLine) {
    OneWarehouse();
    Stored(0, "000001", {{"01", "2-1", 100, 1000, 1}});
    CQxchDjDoc* sale = OpenShown(1, 0);
    ASSERT_TRUE(sale);
    CQxchDjView* upper = Pane(sale, false);
    Type(upper, 0, 3, "2-1");
    Type(upper, 0, 10, "2");
    Type(upper, 0, 14, "20000");
    Type(upper, 1, 3, "2-1");
    Type(upper, 1, 10, "1");
    Type(upper, 1, 14, "5400");
    ASSERT_EQ(Col(sale, 18), sale->nColCount - 1) << "the amount is the last column";
    const std::string file = dir.file("sale.pdf");
    vxtest::PdfPrinter pdf(prompts, CQxPrinterSettings::Current());
    pdf.AnswerPrintDialog(file);
    upper->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    pdf.Restore();
    const auto pages = vxtest::PdfWordBoxes(file);
    ASSERT_EQ(pages.size(), 1u);
    const int dpi = 300;
    const double scale = dpi / 72.0;
    const QImage paper = vxtest::PdfPageImage(file, 1, dpi);
    ASSERT_FALSE(paper.isNull());
    const auto dark = [&](int x, int y) { return qGray(paper.pixel(x, y)) < 160; };
    // The table's vertical lines: columns of pixels inked over most of the height from the
    // first figure to the last.
    std::vector<const vxtest::PdfWordBox*> figures;
    for (const vxtest::PdfWordBox& w : pages[0])
        if (w.text.size() > 3 && w.text[w.text.size() - 3] == '.' &&
            w.text.find_first_not_of("0123456789,.") == std::string::npos)
            figures.push_back(&w);
    // Prices and amounts of the two rows and the total of the amounts.
    ASSERT_EQ(figures.size(), 5u);
    int top = paper.height(), bottom = 0;
    for (const auto* w : figures) {
        top = std::min(top, static_cast<int>(w->yMin * scale));
        bottom = std::max(bottom, static_cast<int>(w->yMax * scale));
    }
    std::vector<int> lines;
    for (int x = 0; x < paper.width(); ++x) {
        int inked = 0;
        for (int y = top; y < bottom; ++y) inked += dark(x, y);
        if (inked > (bottom - top) * 9 / 10) lines.push_back(x);
    }
    ASSERT_FALSE(lines.empty());
    // The blank pixels between a figure's last inked column and the line right of it.
    const auto gap = [&](const vxtest::PdfWordBox& w) {
        const int y0 = static_cast<int>(w.yMin * scale) + 2, y1 = static_cast<int>(w.yMax * scale) - 2;
        const int from = static_cast<int>(w.xMin * scale);
        int line = -1;
        for (int x : lines)
            if (x > from + 2) {
                line = x;
                break;
            }
        if (line < 0) return -1;
        int last = from;
        for (int x = from; x < line; ++x)
            for (int y = y0; y < y1; ++y)
                if (dark(x, y)) last = x;
        return line - last - 1;
    };
    double rightmost = 0;
    for (const auto* w : figures) rightmost = std::max(rightmost, w->xMax);
    int inner = 1 << 30, outer = 1 << 30;
    for (const auto* w : figures) {
        const int g = gap(*w);
        SCOPED_TRACE(w->text + " at " + std::to_string(w->xMin));
        ASSERT_GE(g, 0);
        int& least = w->xMax > rightmost - 1 ? outer : inner;
        least = std::min(least, g);
    }
    std::printf("blank before the column line: %d px inside, %d px at the frame (%d dpi)\n", inner, outer, dpi);
    EXPECT_GT(inner, 3);
    EXPECT_GE(outer, inner - 2) << "the last column's figures run into the frame";
    sale->SetModifiedFlag(FALSE);
}

// Purchase 000001 is open with an amount typed and not saved when the same
// user makes its voucher in the document list: the page follows (its header
// names the voucher), and Ctrl+S then saves what was typed. The list deletes
// the voucher; the page follows again and its next save goes through too. The
// list deletes the document: the page keeps it as one not stored.
TEST_F(QxchDjViewTest, AnOpenPageFollowsTheVoucherTheListMadeOrDeletedHere) {
    WithLedger();
    Param(8, 1);  // a re-save makes the voucher again under its number
    Stored(0, "000001", {{"01", "2-1", 1, 2, 1}});
    for (const char* table : {"GdDir", "P3"}) Exec(std::string("Update ") + table + " Set FNO='2121-1'");
    CQxchDjDoc* doc = Shown(OpenNumber(0, "000001"));
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    Type(v, 0, 18, "50");
    Browse(0, [this](CChDjListDlg& d) {
        Select(d.m_list, "000001");
        prompts.modalDrivers.push_front([](CDialog& voucher) {
            voucher.SetDlgItemText(vxres::IDC_GEN_VOUCHER_MONTH, "03");
            voucher.SetDlgItemText(vxres::IDC_GEN_VOUCHER_DAY, "10");
            voucher.SetDlgItemText(vxres::IDC_GEN_VOUCHER_ATTACHMENTS, "1");
            voucher.SendMessage(WM_COMMAND, IDOK);
            if (!voucher.IsEnded()) voucher.SendMessage(WM_COMMAND, IDCANCEL);
        });
        d.m_list.SendMessage(WM_COMMAND, CChDjList::kCmdVoucher);
    });
    const CString voucher = Text("Select Rtrim(CER) From GdDir Where GNO='000001'");
    ASSERT_EQ(voucher.GetLength(), 4);
    EXPECT_EQ(doc->m_core.m_loaded.CER, voucher);
    EXPECT_EQ(doc->m_core.m_current.CER, voucher);
    EXPECT_EQ(Cell(doc, 0, 18), CString("50")) << "what was typed stays";
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001' And MY=50 And CER='" + std::string(voucher.GetString()) +
                    "'"),
              1);

    // The list deletes the voucher: the page follows, and saves.
    Browse(0, [this](CChDjListDlg& d) {
        Select(d.m_list, "000001");
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Asked(), std::vector<CString>{"删除：\n\n\t记账凭证\n\n\t\t真的要删除吗？\t\t"});
    });
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 0);
    EXPECT_TRUE(doc->m_core.m_loaded.CER.IsEmpty());
    Type(v, 0, 18, "60");
    prompts.messages.clear();
    prompts.modalDrivers.push_back([](CDialog& offered) { offered.EndDialog(IDCANCEL); });
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001' And MY=60"), 1);

    // The list deletes the document: the page keeps its rows as a document not stored, and stores it anew.
    Browse(0, [this](CChDjListDlg& d) {
        Select(d.m_list, "000001");
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
    });
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 0);
    EXPECT_FALSE(doc->m_core.m_bStored);
    EXPECT_EQ(Cell(doc, 0, 18), CString("60"));
    prompts.messages.clear();
    prompts.modalDrivers.push_back([](CDialog& offered) { offered.EndDialog(IDCANCEL); });
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001' And MY=60"), 1);
    CloseAll(doc);
}

// Purchase 000003 open in two windows. A save in one reaches the other: one
// without edits of its own shows the stored rows, one with edits keeps them;
// either then saves without being refused. A window that held the document
// as it was before another workstation changed it does not follow a save of
// the new state here: its own save is refused.
TEST_F(QxchDjViewTest, TwoWindowsOfOneDocumentFollowEachOthersSaves) {
    Stored(0, "000003", {{"01", "2-1", 1, 2, 1}});
    CQxchDjDoc* a = Shown(OpenNumber(0, "000003"));
    CQxchDjDoc* b = Shown(OpenNumber(0, "000003"));
    ASSERT_TRUE(a && b && a != b);
    CQxchDjView* va = Pane(a, false);
    CQxchDjView* vb = Pane(b, false);
    // The user works in the window brought to the front.
    auto front = [](CQxchDjView* v) {
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(v->GetParentFrame())) frame->MDIActivate();
        vxtest::ProcessEvents();
    };
    auto save = [this, front](CQxchDjView* v) {
        front(v);
        prompts.messages.clear();
        vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
        return Asked();
    };
    auto stored = [this](const char* amount) {
        return Count(std::string("Select Count(*) From P3 Where GNO='000003' And MY=") + amount) == 1;
    };

    front(va);
    Type(va, 0, 18, "50");
    EXPECT_TRUE(save(va).empty());
    EXPECT_EQ(Cell(b, 0, 18), CString("50"));
    front(vb);
    EXPECT_TRUE(Has(Drawn(vb, false), "50.00"));
    front(vb);
    Type(vb, 0, 18, "60");
    front(va);
    Type(va, 0, 18, "70");  // typed, not saved, while the other window saves
    EXPECT_TRUE(save(vb).empty());
    EXPECT_TRUE(stored("60"));
    EXPECT_EQ(Cell(a, 0, 18), CString("70"));
    EXPECT_TRUE(save(va).empty());
    EXPECT_TRUE(stored("70"));
    EXPECT_EQ(Cell(b, 0, 18), CString("70"));

    // Another workstation changes the line; a window opened since saves; the older one stays refused.
    {
        CDaoWorkspace ws;
        CDaoDatabase other(&ws);
        ASSERT_TRUE(OpenDatabase(&other, db->GetName()));
        other.Execute("Update P3 Set NU=9 Where GNO='000003'", dbFailOnError);
        other.Close();
    }
    CQxchDjDoc* c = Shown(OpenNumber(0, "000003"));
    ASSERT_TRUE(c);
    CQxchDjView* vc = Pane(c, false);
    front(vc);
    Type(vc, 0, 18, "80");
    EXPECT_TRUE(save(vc).empty());
    front(va);
    Type(va, 0, 18, "90");
    EXPECT_EQ(save(va), std::vector<CString>{"单据000003在本单读出之后已被修改（其他工作站存盘、删除后重新开单或处理凭证），"
                                             "本单没有存盘，请重新打开单据！"});
    EXPECT_TRUE(stored("80"));
    CloseAll(a);
}

// Purchase 000001 has its voucher 03/0001; documents and vouchers are not
// processed together. A price typed and Ctrl+S: the save deletes the voucher
// as it replaces the document, says so naming the voucher, and logs it.
TEST_F(QxchDjViewTest, AResaveThatDeletesTheVoucherSaysSoAndLogsIt) {
    auto log = StartLog();
    WithLedger();
    StoredWithVoucher("000001");
    CQxchDjDoc* doc = Shown(OpenNumber(0, "000001"));
    ASSERT_TRUE(doc);
    CQxchDjView* v = Pane(doc, false);
    Type(v, 0, 14, "3");
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<CString>{"单据000001存盘时已删除其03月0001号记账凭证，请在“存货单据目录”中重新生成凭证！"});
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].type & 0xF0u, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(Logged(), std::vector<CString>{"操作 000001，删除03月0001号凭证"});
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 0);
    EXPECT_EQ(Count("Select Count(*) From P0"), 0);
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001' And CER='' And DJ=3"), 1);
    // A re-save without a voucher says nothing more.
    Type(v, 0, 14, "4");
    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Logged(), (std::vector<CString>{"操作 000001，删除03月0001号凭证", "操作 000001"}));
    CloseAll(doc);
}

// What this workstation itself changed in purchase 000003 while its window
// was open, and the window did not follow (a cost written into its line
// here, the document deleted here): the save is refused without laying it
// to another workstation.
TEST_F(QxchDjViewTest, ARefusalForThisWorkstationsOwnChangeDoesNotNameAnotherWorkstation) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted here" : "its cost written here");
        Exec("Delete From GdDir");
        Exec("Delete From P3");
        Stored(0, "000003", {{"01", "2-1", 1, 2, 1}});
        CQxchDjDoc* doc = Shown(OpenNumber(0, "000003"));
        ASSERT_TRUE(doc);
        CQxchDjView* v = Pane(doc, false);
        if (deleted) {
            Exec("Delete From GdDir Where GNO='000003'");
            Exec("Delete From P3 Where GNO='000003'");
        } else {
            Exec("Update P3 Set DJ=5 Where GNO='000003'");
        }
        Type(v, 0, 18, "50");
        prompts.messages.clear();
        vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Asked(), std::vector<CString>{CString("单据000003在本单读出之后") +
                                                (deleted ? "已被删除（本工作站其他窗口删除）"
                                                         : "已被修改（本工作站其他窗口存盘、处理凭证或计算成本）") +
                                                "，本单没有存盘，请重新打开单据！"});
        CloseAll(doc);
    }
}
