// Business documents opened through their document type: the layout per kind
// and setting, loading of stored lines, the rules that refuse an opening or
// make a document read-only, goods names from patterns, the split frame, and
// the save with its questions and its voucher, with and without the ledger.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include "inventory/catalogue/ChSubt.h"
#include "inventory/documents/ui/ChChild.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "inventory/documents/ui/ChVoucherDlg.h"
#include "platform/win/View.h"
#include "res/GenVoucherResources.h"
#include "res/InventoryDialogResources.h"

using namespace chdoctest;

namespace {

// Adds access to captions and head fields, a filled-in purchase ready to save, and a scripted
// answer for the voucher dialog.
class BusinessDocTest : public BusinessDocFixture {
protected:
    CString Caption(CQxchDjDoc* doc, int code) {
        // Searches the form template rather than the shown columns, so a hidden column still
        // yields its caption.
        const int t = doc->FindTemplateColumnOfField(code);
        return t < 0 ? CString("?") : CFormFormula::DescriptorName(doc->formTemplate.formulas[t].sFormula);
    }
    // The search by prompt reports line, item and whether the field stands in the foot, and the
    // text goes to the matching array. The caller must write the prompt exactly as the form has
    // it.
    void SetHead(CQxchDjDoc* doc, const char* prompt, const char* text) {
        int line = 0, item = 0, foot = 0;
        ASSERT_TRUE(doc->FindHeadFootField(prompt, line, item, foot)) << prompt;
        (foot ? doc->footLineTexts : doc->headLineTexts)[line][item] = text;
    }
    // A new purchase from 2121-1 dated 2024-03-10 with rows (warehouse, goods, quantity, price, amount).
    CQxchDjDoc* NewPurchase(std::initializer_list<std::vector<const char*>> rows) {
        CQxchDjDoc* doc = Open(0, 0);
        if (!doc) return nullptr;
        SetHead(doc, "供货方名称", "2121-1");
        SetHead(doc, "开单月", "3");
        SetHead(doc, "开单日", "10");
        // The new document may open with rows of its own, so the difference to the wanted number
        // is what gets appended.
        doc->AppendRows(static_cast<int>(rows.size()) - doc->GetRowCount());
        int r = 0;
        for (const auto& cells : rows) {
            // Field codes in the order of the cells: warehouse, goods, quantity, price, amount. A
            // row may be shorter, but with more than five cells the loop would read past the
            // array.
            const int codes[] = {1, 3, 10, 14, 18};
            for (size_t i = 0; i < cells.size(); ++i) SetCell(doc, r, codes[i], cells[i]);
            ++r;
        }
        return doc;
    }
    // Answers the next voucher dialog with the 10th of March, one attachment and OK.
    void AnswerVoucherDialog() {
        // The driver waits in the queue until a modal dialog opens, so this has to be called
        // before the save or DoModal that brings the dialog up.
        prompts.modalDrivers.push_back([](CDialog& d) {
            d.SetDlgItemText(vxres::IDC_GEN_VOUCHER_MONTH, "03");
            d.SetDlgItemText(vxres::IDC_GEN_VOUCHER_DAY, "10");
            d.SetDlgItemText(vxres::IDC_GEN_VOUCHER_ATTACHMENTS, "1");
            d.SendMessage(WM_COMMAND, IDOK);
            // A refused OK leaves the dialog open. Cancel then ends it, so DoModal returns and the
            // test can check the refusal instead of hanging.
            if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
};

// With parameter 1 at 0 a sale has three amount columns: gross in 20, discount in 19 and net in
// 18. The stored line has quantity 2, list price 12 and sales price 10, so the price cell shows 12
// and the net 2 x 10 = 20.
TEST_F(BusinessDocTest, SaleWithDiscountShowsGrossDiscountAndNetWithTheListPrice) {
    Param(1, 0);
    Stored(1, "000001", {{"01", "1-01", 2, 8, -1, 20, 12, 10}});
    CQxchDjDoc* doc = Open(1, 1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Caption(doc, 20), CString("金额"));
    EXPECT_EQ(Caption(doc, 18), CString("净价"));
    EXPECT_GE(doc->FindColumnOfField(20), 0);
    EXPECT_GE(doc->FindColumnOfField(19), 0);
    EXPECT_GE(doc->FindColumnOfField(18), 0);
    EXPECT_EQ(Cell(doc, 0, 14), CString("12"));
    EXPECT_EQ(Cell(doc, 0, 18), CString("20"));
    EXPECT_EQ(doc->rows[0][doc->nColCount + 2], CString("8"));  // the cost amount rides along
    EXPECT_EQ(doc->formTemplate.sFna, CString("销货清单"));
}

// The same stored line with parameter 1 at 1: the price cell now shows the sales price 10 instead
// of 12. Columns 19 and 20 are missing from the template itself, not merely hidden.
TEST_F(BusinessDocTest, SaleAtListPriceHasOneAmountAndTheSalesPrice) {
    Param(1, 1);
    Stored(1, "000001", {{"01", "1-01", 2, 8, -1, 20, 12, 10}});
    CQxchDjDoc* doc = Open(1, 1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Caption(doc, 18), CString("金额"));
    EXPECT_EQ(doc->FindTemplateColumnOfField(19), -1);
    EXPECT_EQ(doc->FindTemplateColumnOfField(20), -1);
    EXPECT_EQ(Cell(doc, 0, 14), CString("10"));
}

TEST_F(BusinessDocTest, LossesShowSignedAndMovesPairTheirLines) {
    Stored(5, "000001", {{"01", "1-01", 5, 100, -1}});
    CQxchDjDoc* loss = Open(5, 1);
    ASSERT_TRUE(loss);
    // The sign comes from the direction: stored as 5 and 100 with F -1, the line shows as -5 and
    // -100.
    EXPECT_EQ(Cell(loss, 0, 10), CString("-5"));
    EXPECT_EQ(Cell(loss, 0, 18), CString("-100"));
    EXPECT_EQ(Cell(loss, 0, 0), CString("钢板(2mm-鞍山)"));

    // A move is stored as two lines, the giving one with -1 followed by the receiving one with 1.
    // Four lines therefore fold into two rows, with the giving warehouse in column 1 and the
    // receiving one in column 2; the second row goes from 02 to 01.
    Stored(4, "000001", {{"01", "1-01", 1, 2, -1}, {"02", "1-01", 1, 2, 1}, {"02", "1-02", 3, 6, -1},
                         {"01", "1-02", 3, 6, 1}});
    CQxchDjDoc* move = Open(4, 1);
    ASSERT_TRUE(move);
    ASSERT_EQ(move->GetRowCount(), 2);
    EXPECT_EQ(Cell(move, 0, 1), CString("01"));
    EXPECT_EQ(Cell(move, 0, 2), CString("02"));
    EXPECT_EQ(Cell(move, 1, 1), CString("02"));
    EXPECT_EQ(Cell(move, 1, 2), CString("01"));
    EXPECT_EQ(Cell(move, 1, 3), CString("1-02"));
}

TEST_F(BusinessDocTest, OneWarehouseHidesItAndRefusesMoves) {
    OneWarehouse();
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    EXPECT_EQ(Open(4, 0), nullptr);
    EXPECT_EQ(Asked(), std::vector<CString>{"只有存在多个仓库时才能处理移库业务！"});
    CQxchDjDoc* purchase = Open(0, 0);
    ASSERT_TRUE(purchase);
    // The warehouse field is absent from the shown columns but still present in the template:
    // hidden, not removed.
    EXPECT_EQ(purchase->FindColumnOfField(1), -1);
    EXPECT_GE(purchase->FindTemplateColumnOfField(1), 0);
    // 000001 is stored, so the new document takes the next number.
    EXPECT_EQ(purchase->m_core.m_current.GNO, CString("000002"));
    EXPECT_FALSE(purchase->bReadOnly);
}

TEST_F(BusinessDocTest, OtherIssuersAndCostedMonthsOpenReadOnly) {
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}}, "003");
    Stored(0, "000002", {{"01", "1-01", 1, 2, 1}}, "002", "03");
    Stored(0, "000003", {{"01", "1-01", 1, 2, 1}}, "002", "04");
    // Together with the parameter, the row with CsN 3 marks March as costed. 000001 is read-only
    // because 003 issued it, 000002 because it lies in March, and 000003 of April, issued by 002
    // itself, stays open to changes.
    Param(11, 1);
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,3,'','')");
    struct Case {
        const char* number;
        int readOnly;
    };
    for (const Case& c : {Case{"000001", 1}, Case{"000002", 1}, Case{"000003", 0}}) {
        CQxchDjDoc* doc = OpenNumber(0, c.number);
        ASSERT_TRUE(doc) << c.number;
        EXPECT_EQ(doc->bReadOnly, c.readOnly) << c.number;
        // The last digit of the number picks the expected issuer, since 000001 is the one stored
        // for 003.
        EXPECT_EQ(doc->m_strIssuer, CString(c.number[5] == '1' ? "王五(003)" : "李四(002)"));
    }
    // With the ledger a document with a voucher is read-only only without the voucher right.
    WithLedger();
    Exec("Update GdDir Set CER='0001',TT='04' Where GNO='000003'");
    EXPECT_EQ(OpenNumber(0, "000003")->bReadOnly, 0);
    Exec("Delete From PWR Where OPNO='002' And PWR='0116'");
    // The session works with the rights it has read, so the deleted one counts after a fresh read.
    app.GetYearFileSession().ReadRights();
    EXPECT_EQ(OpenNumber(0, "000003")->bReadOnly, 1);
}

// In a year without documents, opening a stored one is refused with a message. A new one first
// brings up the costing method: Cancel there gives no document, OK goes on to number 000001.
TEST_F(BusinessDocTest, AYearWithoutDocumentsOpensNewOnesAfterTheCostingMethod) {
    EXPECT_EQ(Open(0, 1), nullptr);
    EXPECT_EQ(Asked(), std::vector<CString>{"    本年还没有单据！"});
    prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });
    EXPECT_EQ(Open(0, 0), nullptr);
    prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDOK); });
    CQxchDjDoc* doc = Open(0, 0);
    ASSERT_TRUE(doc);
    // One dialog for each of the two attempts at a new document; the attempt at a stored one
    // showed none.
    EXPECT_EQ(prompts.modalTemplates.size(), 2u);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000001"));
    EXPECT_EQ(doc->GetSettings().GetSize(), 6);
    EXPECT_EQ(doc->GetSettings()[5], CString("1"));
}

TEST_F(BusinessDocTest, TheFirstDocumentTakesTheRootTypedInTheCostingMethodItAskedFor) {
    // The year's first purchase: the roots typed in the costing method it brings up are the
    // ones its counterparty picker starts at, not those read before the dialog.
    WithLedger();
    Exec("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN) Values('2202','应付账款',1,'0','0','')");
    Exec("Insert Into PWR(OPNO,PWR) Values('002','0708')");  // may set the costing method
    app.GetYearFileSession().ReadRights();
    prompts.modalDrivers.push_back([](CDialog& d) {
        vxtest::TypeText(d.GetDlgItem(static_cast<int>(vxres::IDC_METHOD_ROOT_EDITS[0])), "2202");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    CQxchDjDoc* doc = Open(0, 0);
    // Account 2202 was inserted above, so the root typed in the dialog is accepted without a
    // message.
    EXPECT_EQ(Asked(), std::vector<CString>{});
    ASSERT_TRUE(doc);
    ASSERT_EQ(prompts.modalTemplates.size(), 1u);
    EXPECT_EQ(doc->m_roots[0], CString("2202"));
}

// #m0 stands for the name and #m1 and #m2 for the first two attributes, NT(0) and NT(1). An empty
// attribute drops out while the characters around it stay, hence "A(B-)".
TEST_F(BusinessDocTest, GoodsNamesFollowTheirPatterns) {
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    CQxchDjDoc* doc = Open(0, 1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetNamePattern(), CString("#m0(#m1-#m2)"));
    EXPECT_EQ(doc->FindNameColumn(), doc->FindColumnOfField(0));
    CChSubt goods;
    goods.NA() = "A";
    goods.NT(0) = "B";
    goods.NT(1) = "C";
    EXPECT_EQ(doc->ComposeGoodsName(goods), CString("A(B-C)"));
    goods.NT(1).Empty();
    EXPECT_EQ(doc->ComposeGoodsName(goods), CString("A(B-)"));
    doc->m_nAttributeCount = 5;
    goods.NT(0) = "x";
    // A placeholder takes one digit. With five attributes #m7 is out of range and comes back as
    // tab, newline and the 7, while #m10 reads as #m1 followed by a plain 0: NT(0) is "x", so it
    // gives "x0".
    EXPECT_EQ(doc->ExpandNamePattern("#m7|#m10", goods), CString("\t\n7|x0"));
}

TEST_F(BusinessDocTest, TheFrameSplitsOverTheDocumentByKind) {
    // Of a height of 800, kinds 1 and 2 give the upper pane 395, which is 5 less than half, and
    // kind 0 gives it 595, which is 5 less than three quarters.
    EXPECT_EQ(CChChild::UpperRowHeight(1, 800), 395);
    EXPECT_EQ(CChChild::UpperRowHeight(2, 800), 395);
    EXPECT_EQ(CChChild::UpperRowHeight(0, 800), 595);
    Stored(1, "000001", {{"01", "1-01", 1, 2, -1}});
    CQxchDjDoc* doc = Open(1, 1);
    ASSERT_TRUE(doc);
    auto* frame = dynamic_cast<CChChild*>(main->MDIGetActive());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetSplitter().GetRowCount(), 2);
    CWnd* upper = frame->GetSplitter().GetPane(0, 0);
    CWnd* lower = frame->GetSplitter().GetPane(1, 0);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(dynamic_cast<CView*>(lower)->GetDocument(), doc);
    frame->MDIMaximize();
    vxtest::ProcessEvents();
    CRect client;
    frame->GetClientRect(&client);
    // Called directly with the maximized client size, so that the minimum checked below belongs to
    // exactly this height: one eighth of it.
    frame->OnSize(0, client.Width(), client.Height());
    int current = 0, minimum = 0;
    frame->GetSplitter().GetRowInfo(0, current, minimum);
    EXPECT_EQ(minimum, client.Height() / 8);
}

TEST_F(BusinessDocTest, SaveAsksBeforeLeavingOutProblemRows) {
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    // The second row names class 1, which is no goods item, so it is the problem row the question
    // is about.
    CQxchDjDoc* doc = NewPurchase({{"01", "1-01", "10", "10", "100"}, {"01", "1", "1", "1", "1"}});
    ASSERT_TRUE(doc);
    prompts.messageAnswers.push_back(IDNO);
    // With No nothing is written: the one header counted next is the document stored at the start.
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 1);
    prompts.messageAnswers.push_back(IDYES);
    EXPECT_TRUE(doc->DoFileSave());
    // Both attempts asked. After Yes, one line is stored under 000002, and the document takes over
    // that number and counts as stored.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("第2行的数据不完整或有误，存盘时将不保存这些行。\n继续存盘吗？"));
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000002' And FNO='2121-1' And PT='20240310'"), 1);
    EXPECT_EQ(doc->GetSettings()[0], CString("000002"));
    EXPECT_TRUE(doc->m_core.m_bStored);

    // Rows that are all problems are refused, and the stored document stays.
    SetCell(doc, 0, 3, "1");
    // Now both rows name the class. The message lists row 2 as well, so the row left out of the
    // earlier save is still in the window, and with no valid row left there is a refusal instead
    // of a question.
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(prompts.messages.back().text, CString("第1、2行的数据不完整或有误，没有可以存盘的行！"));
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000002'"), 1);
    // A wrong date or counterparty is refused before anything is written.
    SetCell(doc, 0, 3, "1-01");
    // The month is put back to 3 before the counterparty is spoilt, so each refusal has a single
    // cause in the head.
    SetHead(doc, "开单月", "13");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(prompts.messages.back().text, CString("月份超界\n\n不能存盘！"));
    SetHead(doc, "开单月", "3");
    SetHead(doc, "供货方名称", "9999");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(prompts.messages.back().text, CString("供货方客户代码不对！\n\n不能存盘！"));
}

// A number cell holding a text that is no number (from a stored template, an
// import) refuses the save naming row and column; it is never stored as 0.
TEST_F(BusinessDocTest, ASaveRefusesANumberCellThatReadsAsNoNumber) {
    const struct {
        int field;
        const char* caption;
    } columns[] = {{10, "数量"}, {14, "单价"}, {18, "金额"}};
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    CQxchDjDoc* doc = NewPurchase({{"01", "1-01", "10", "10", "100"}});
    ASSERT_TRUE(doc);
    for (const auto& column : columns) {
        // The C library's strtod accepts all five, nan and inf included, so a successful parse is
        // not enough for a number cell; the large finite values have to be refused too.
        for (const char* text : {"1e15", "1e308", "nan", "inf", "1e300"}) {
            SCOPED_TRACE(text);
            // Kept and put back at the end of the pass, so one cell is wrong at a time and the
            // save after the loops finds the original 10 and 100.
            const CString before = Cell(doc, 0, column.field);
            SetCell(doc, 0, column.field, text);
            // Emptied before the save, so the message checked below must come from this pass.
            prompts.messages.clear();
            EXPECT_FALSE(doc->DoFileSave());
            ASSERT_FALSE(prompts.messages.empty());
            EXPECT_EQ(prompts.messages.back().text,
                      "第1行“" + CString(column.caption) + "”栏的“" + text + "”不是数字，不能存盘！");
            // The refusal comes before any line is written; the document stored at the start is
            // left out of the count.
            EXPECT_EQ(Count("Select Count(*) From P3 Where GNO<>'000001'"), 0);
            SetCell(doc, 0, column.field, before.GetString());
        }
    }
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count("Select Count(*) From P3 Where NU=10 And MY=100"), 1);
}

TEST_F(BusinessDocTest, WithTheLedgerASaveMakesItsVoucherAndAResaveMakesItAgain) {
    WithLedger();
    Param(8, 1);
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    CQxchDjDoc* doc = NewPurchase({{"01", "1-01", "10", "10", "100"}});
    ASSERT_TRUE(doc);
    AnswerVoucherDialog();
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);
    const CString number = Text("Select Rtrim(CER) From GdDir Where GNO='000002'");
    EXPECT_EQ(number.GetLength(), 4);
    // The loaded header in memory has to carry the number as well as the table does.
    EXPECT_EQ(doc->m_core.m_loaded.CER, number);
    // The voucher has two entries of the document's amount, one for each side.
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='03' And MY=100"), 2);

    // A re-save makes the voucher again under its number, without the dialog.
    SetCell(doc, 0, 18, "80");
    EXPECT_TRUE(doc->DoFileSave());
    // Still the one dialog of the first save. The two entries of 80 carry the old voucher number,
    // and so does the document's line.
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='03' And MY=80 And CER='" + std::string(number.GetString()) + "'"),
              2);
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000002' And CER='" + std::string(number.GetString()) + "'"),
              1);

    // Reviewed on another workstation: the save says why and nothing changes.
    Exec("Update CerDir Set OPN='003'");
    SetCell(doc, 0, 18, "70");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(prompts.messages.back().text,
              CString("该单的记账凭证已被复核,多张单据共用该单凭证,或该流水号已存在,不能存盘！"));
    EXPECT_EQ(prompts.messages.back().type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000002' And MY=80"), 1);
}

// The month of the documents, not today's, and the first number of that month not yet taken.
TEST_F(BusinessDocTest, VoucherDialogProposesTheDocumentsMonthAndItsFirstFreeNumber) {
    WithLedger();
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    // PTT alone moves to January while the date in PT stays in March, so a proposed month of 01
    // has to come from PTT.
    Exec("Update GdDir Set PTT='01'");
    // 0001 and 0003 are taken in January, so the first free number is 0002; counting on from the
    // highest would give 0004.
    Exec("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240105','01','0001','002','',0,'0','0','0')");
    Exec("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240106','01','0003','002','',0,'0','0','0')");
    CGdDirArray batch;
    CGdDirRecord h;
    h.GNO = "000001";
    batch.Add(h);
    CChVoucherDlg dlg(db, 0, batch);
    CString month, number;
    // The fields are read while the dialog is up, and Cancel then closes it without making a
    // voucher.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        d.GetDlgItemText(vxres::IDC_GEN_VOUCHER_MONTH, month);
        d.GetDlgItemText(vxres::IDC_GEN_VOUCHER_NUMBER, number);
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(month + "_" + number, CString("01_0002"));
}

// A document of zero amount gives no line: it is named with its reason, the others go on.
TEST_F(BusinessDocTest, VoucherDialogNamesTheDocumentsOfZeroAmount) {
    WithLedger();
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    Stored(0, "000002", {{"01", "1-01", 1, 2, 1}});
    // Stored leaves the counterparty empty, so it is set in the headers and in the lines before a
    // voucher is made.
    Exec("Update GdDir Set FNO='2121-1'");
    Exec("Update P3 Set FNO='2121-1'");
    Exec("Update P3 Set MY=0 Where GNO='000002'");
    CGdDirArray batch;
    for (const char* n : {"000001", "000002"}) {
        CGdDirRecord h;
        // The number is the one field filled in here; the kind, 0, goes to the dialog as its own
        // argument.
        h.GNO = n;
        batch.Add(h);
    }
    CChVoucherDlg dlg(db, 0, batch);
    AnswerVoucherDialog();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The document left out is reported before the success message, and the dialog still ends with
    // OK because 000001 gave entries.
    EXPECT_EQ(Asked(), (std::vector<CString>{"以下单据未生成凭证：\n000002 金额为零", "凭证生成完毕！"}));
    EXPECT_EQ(Count("Select Count(*) From GdDir Where CER<>''"), 1);
    EXPECT_EQ(Text("Select Rtrim(GNO) From GdDir Where CER=''"), CString("000002"));
}

TEST_F(BusinessDocTest, VoucherDialogRefusesABatchWithNothingLeft) {
    WithLedger();
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    // The header already carries a voucher number, so the batch yields no entries.
    Exec("Update GdDir Set CER='0009',TT='03'");
    CGdDirArray batch;
    CGdDirRecord h;
    h.GNO = "000001";
    batch.Add(h);
    CChVoucherDlg dlg(db, 0, batch);
    EXPECT_EQ(dlg.m_strExplain.Left(20), CString("        生成记账凭证"));
    AnswerVoucherDialog();
    // OK is refused and the dialog stays open, so the driver's closing Cancel supplies this
    // result. No voucher is stored and the line keeps its empty number.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Asked(), std::vector<CString>{"未生成有效的会计分录行！"});
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 0);
    EXPECT_EQ(Text("Select Rtrim(CER) From P3"), CString(""));
}

}  // namespace

namespace {

TEST_F(BusinessDocTest, ASecondOkAfterAClosedMonthBuildsTheSameAmounts) {
    WithLedger();
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    Exec("Update GdDir Set FNO='2121-1'");
    Exec("Update P3 Set FNO='2121-1'");
    // MM=3 closes the year up to March, so the first OK, dated the 10th of March, is refused.
    Exec("Update SysTab Set MM=3");
    CGdDirArray batch;
    CGdDirRecord h;
    h.GNO = "000001";
    batch.Add(h);
    CChVoucherDlg dlg(db, 0, batch);
    // A local copy of the pointer lets the lambda capture the database without capturing the
    // fixture.
    CDaoDatabase* file = db;
    prompts.modalDrivers.push_back([file](CDialog& d) {
        d.SetDlgItemText(vxres::IDC_GEN_VOUCHER_MONTH, "03");
        d.SetDlgItemText(vxres::IDC_GEN_VOUCHER_DAY, "10");
        d.SetDlgItemText(vxres::IDC_GEN_VOUCHER_ATTACHMENTS, "1");
        d.SendMessage(WM_COMMAND, IDOK);
        // Reopens the month while the same dialog is still up, so the second OK runs on whatever
        // state the first one left in it.
        file->Execute("Update SysTab Set MM=0", dbFailOnError);
        d.SendMessage(WM_COMMAND, IDOK);
        if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Asked(), (std::vector<CString>{"本月已作月结，不能再作凭证！", "凭证生成完毕！"}));
    // Two entries of 2, and no others in P0: the lines built for the refused OK must be dropped,
    // since adding to them would give 4 or extra rows.
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='03' And MY=2"), 2);
    EXPECT_EQ(Count("Select Count(*) From P0"), 2);
    EXPECT_EQ(Count("Select Count(*) From P3 Where CER<>''"), 1);
}

TEST_F(BusinessDocTest, PagingSkipsDocumentsThatAreGone) {
    Stored(0, "000001", {{"01", "1-01", 1, 2, 1}});
    Stored(0, "000002", {{"01", "1-02", 3, 6, 1}});
    const ChDocumentChooser previous =
        vx::inventory::SetDocumentChooser([](CDaoDatabase*, int, const CStringArray&, CChDocumentChoice& choice) {
            // 000009 was never stored; it plays a document that has gone between the choice and
            // the paging.
            for (const char* n : {"000001", "000009", "000002"}) choice.numbers.Add(n);
            choice.month = "03";
            choice.option = 2;
            return true;
        });
    CQxchDjDoc* doc = Open(0, 1);
    // Put back before the ASSERT below can leave the test.
    vx::inventory::SetDocumentChooser(previous);
    ASSERT_TRUE(doc);
    // The chosen numbers are joined as six digits each, and the missing one is still among them at
    // this point.
    EXPECT_EQ(doc->GetSettings()[0], CString("000001000009000002"));
    EXPECT_EQ(doc->GetSettings()[1], CString("03"));
    EXPECT_EQ(doc->GetSettings()[4], CString("2"));
    EXPECT_EQ(Cell(doc, 0, 3), CString("1-01"));
    // Position 1 is 000009. Showing it drops the number from the selection, which shrinks from
    // three to two, and 000002 moves up and is loaded instead.
    doc->m_nPosition = 1;
    EXPECT_TRUE(doc->ShowSelectedDocument());
    EXPECT_EQ(doc->m_selected.GetSize(), 2);
    EXPECT_EQ(doc->m_core.m_loaded.GNO, CString("000002"));
    EXPECT_EQ(Cell(doc, 0, 3), CString("1-02"));
}

}  // namespace
