// The account books document on a real year file: both ways of opening, the
// remembered conditions, the kind and its layout following the account, the
// book titles, the rows with their carry row, the header blocks of every
// kind, and the column pages of the multi-column book; damaged settings and
// patterns that match nothing fall back without harm.
#include <gtest/gtest.h>

#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/books/ui/BookDocFixture.h"
#include "platform/base/File.h"
#include "res/AccountDialogResources.h"
#include "platform/win/MDIFrameWnd.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

using namespace booktest;

namespace {

// Shared helpers for the book tests: scripting the query dialog, reading document rows and lists,
// and preparing stored conditions or a next-year file. The document builders and the application,
// database and prompt objects are inherited from the base fixture.
class ZwSanLDocTest : public BookDocFixture {
protected:
    // The next query dialog gets the work, then OK.
    void NextQuery(std::function<void(CAccountDirDlg&)> work) {
        // The driver is queued now and runs when a dialog opens, after this helper has returned,
        // so the callback is captured by copy. The reference cast throws if a different dialog
        // class turns up, which makes the test fail instead of driving the wrong window.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<CAccountDirDlg&>(d);
            work(dlg);
            // The callback may have ended the dialog itself; sending OK then would act on a
            // finished dialog.
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDOK);
        });
    }
    static void SelectRows(CAccountDirDlg& d, std::initializer_list<int> rows) {
        // Selection and focus are cleared first, so the rows selected afterwards are exactly the
        // ones given and nothing preselected by the dialog remains.
        for (int i = 0; i < d.m_list.GetItemCount(); ++i) d.m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : rows) d.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static Texts List(const CStringArray& a) {
        Texts texts;
        for (INT_PTR i = 0; i < a.GetSize(); ++i) texts.push_back(a[i]);
        return texts;
    }
    // The row whose summary cell reads the text, -1 when none.
    static int RowOf(const CZwSanLDoc& d, const char* summary) {
        // The comparison is exact, leading spaces included: a book with voucher lines reads "  本 月
        // 合 计" with two spaces, a summary book reads it without. When several rows match, the
        // first is returned.
        for (int r = 0; r < d.GetRowCount(); ++r)
            if (d.GetFieldCell(r, CZwSanLDoc::kSummaryField) == summary) return r;
        return -1;
    }
    // Remembered conditions as a closed book of the type left them.
    void StoreConditions(CStringArray& texts) {
        // Uses the same key, 9000/102/0, that the closing test reads back. Call it before NewDoc,
        // because a new document takes up the remembered conditions as it is made.
        CSysCsTabRecord().PutTextList(9000, 102, 0, texts, app.GetParamDatabase());
    }
    void TouchNextYearFile() {
        CFile file;
        // Creating the file is enough, since the carry row test needs its presence and no content.
        // The name is the year after the 2024 books. A failed ASSERT here leaves this helper, not
        // the calling test.
        ASSERT_TRUE(file.Open(dir.file("2025.zpf").c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Close();
    }
};

// ---- opening ----

TEST_F(ZwSanLDocTest, ThreeParametersSkipTheDialogAndIncludeUnreviewedLines) {
    Account("1001", "库存现金");
    Post("1001", "03", "10", 100, "0001", "4");
    // Same account and month as the line above, differing in the sixth argument: "0" makes this
    // the unreviewed line, which must still show up.
    Post("1001", "03", "12", 50, "0002", "0");
    CZwSanLDoc* d = OpenWith({"01", "12", "1001"});
    ASSERT_TRUE(d);
    EXPECT_TRUE(prompts.modalTemplates.empty());
    EXPECT_EQ(d->IncludeFlag, 1);
    EXPECT_EQ(d->OwnBookFlag, 1);
    EXPECT_EQ(List(d->AccountList), Texts{"1001"});
    const Texts vouchers = Column(*d, CZwSanLDoc::kVoucherField);
    EXPECT_NE(std::find(vouchers.begin(), vouchers.end(), CString("0002")), vouchers.end());
    // 100 from the first voucher plus 50 from the unreviewed one; a total of 100 would mean that
    // the second line was listed or skipped inconsistently.
    EXPECT_EQ(d->GetFieldCell(RowOf(*d, "  本 月 合 计"), CZwSanLDoc::kDebitField), CString("150"));
    // Parameters never become remembered conditions.
    EXPECT_EQ(settings[CZwSanLDoc::kAccountCodeText], CString(""));
}

TEST_F(ZwSanLDocTest, ParametersOutOfOrderOrNotThreeOpenTheQueryDialogInstead) {
    // One list per reason for refusal: start month after end month, two texts, four texts, month
    // 00, month 13, and an empty account code.
    const std::vector<std::vector<const char*>> refused = {
        {"03", "02", "1001"}, {"01", "12"}, {"01", "12", "1001", "x"}, {"00", "12", "1001"},
        {"01", "13", "1001"}, {"01", "12", ""},
    };
    for (const auto& texts : refused) {
        CZwSanLDoc& d = NewDoc();
        CStringArrayEx params;
        for (const char* t : texts) params.Add(t);
        // Refusal is the return value 0; no dialog opens at this level. The number of texts is
        // printed to tell the failing list apart.
        EXPECT_EQ(d.OpenWithParams(params), 0) << texts.size();
    }
    // Through the registered type the dialog runs; cancelled, nothing opens.
    auto* ledger = dynamic_cast<CFormDataType*>(app.FindDataType(1));
    ASSERT_TRUE(ledger);
    CQxDocTemplate* type = ledger->FindDocTemplate(102);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->m_pDocClass, RUNTIME_CLASS(CZwSanLDoc));
    CStringArrayEx params;
    for (const char* t : {"05", "04", "1001"}) params.Add(t);
    EXPECT_EQ(type->OpenTableDocumentWith(type->m_entries[0], params, TRUE), nullptr);
    // Exactly one dialog in the whole test: the direct OpenWithParams calls above opened none, and
    // the registered type opened one for the reversed months 05 and 04.
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);
}

TEST_F(ZwSanLDocTest, TheRegisteredTypeOpensTheBookInAWindow) {
    Account("1001", "库存现金");
    Post("1001", "03", "10", 100);
    // The resources have to be installed before LoadFrame, which looks up the frame's resources by
    // its id.
    vxres::InstallResources();
    vxres::InstallDocFrameResources();
    vxres::InstallLedgerResources();
    // Allocated with new and not deleted here: as in MFC, a frame window frees itself when it is
    // destroyed, so the test finishes with DestroyWindow.
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(vxres::IDR_LEDGER, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = main;
    AfxGetApp()->m_pMainWnd = main;
    auto* ledger = dynamic_cast<CFormDataType*>(app.FindDataType(1));
    ASSERT_TRUE(ledger);
    CQxDocTemplate* type = ledger->FindDocTemplate(102);
    ASSERT_TRUE(type);
    CStringArrayEx params;
    for (const char* t : {"01", "12", "1001"}) params.Add(t);
    auto* d = dynamic_cast<CZwSanLDoc*>(type->OpenTableDocumentWith(type->m_entries[0], params, TRUE));
    ASSERT_TRUE(d);
    vxtest::ProcessEvents();
    EXPECT_TRUE(prompts.modalTemplates.empty());
    EXPECT_EQ(d->formTemplate.sFna, CString("总分类账"));
    EXPECT_GE(RowOf(*d, "摘要"), 0);
    EXPECT_TRUE(main->MDIGetActive());
    // Documents close while their frame still exists, and pending messages are handled before the
    // frame goes. The main window pointers are reset last so that later tests find no pointer to a
    // destroyed window.
    type->CloseAllDocuments();
    vxtest::ProcessEvents();
    main->DestroyWindow();
    vxtest::ProcessEvents();
    app.m_pMainWnd = nullptr;
    AfxGetApp()->m_pMainWnd = nullptr;
}

TEST_F(ZwSanLDocTest, TheQueryDialogsConditionsAreRememberedAndTheCodeLeadsTheList) {
    Account("1001", "库存现金");
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    CZwSanLDoc& d = NewDoc();
    NextQuery([](CAccountDirDlg& dlg) {
        // The dialog receives year and months packed in one text: 2024, from 01 to 12.
        EXPECT_EQ(dlg.m_strPeriod, CString("20240112"));
        dlg.SetDlgItemText(vxres::IDC_DIR_START_MONTH, "2");
        dlg.SetDlgItemText(vxres::IDC_DIR_END_MONTH, "5");
        // Row 0 is account 1001, while the code box names 1002. Both must end up in the list, with
        // the typed code first.
        SelectRows(dlg, {0});
        dlg.SetDlgItemText(vxres::IDC_DIR_CODE_TEXT, "1002");
    });
    ASSERT_EQ(d.QueryOpen(1), 1);
    EXPECT_EQ(d.StartMonth, CString("02"));
    EXPECT_EQ(d.EndMonth, CString("05"));
    EXPECT_EQ(d.AccountCode, CString("1002"));
    EXPECT_EQ(List(d.AccountList), (Texts{"1002", "1001"}));
    ASSERT_EQ(settings.GetSize(), CZwSanLDoc::kConditionCount);
    // The months are padded to two digits, the leading code has its own place as the third text,
    // and the remaining chosen account, 1001, goes into the last one.
    EXPECT_EQ(List(settings), (Texts{"02", "05", "1002", "0", "1", "0", "1", "0", "1", "0", "5", "0", "1001"}));
    Show(d);
    EXPECT_EQ(d.PeriodTitle, CString("2024 年 02 月至 05 月"));
    EXPECT_EQ(d.AccountFullName, CString("银行存款"));

    // A cancelled dialog cancels the open.
    CZwSanLDoc& other = NewDoc();
    // No driver is queued for this second dialog, so it ends as cancelled and QueryOpen returns 0.
    EXPECT_EQ(other.QueryOpen(1), 0);
}

TEST_F(ZwSanLDocTest, SubAccountPagesWithoutRecordsBelowKeepTheChosenCodeAlone) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-02", "建行");
    // Each call makes a new document and asks for sub-account pages again, so the second run does
    // not inherit the flag that the first run reset.
    const auto open = [&] {
        CZwSanLDoc& d = NewDoc();
        d.WithSubAccountPages = 1;
        NextQuery([](CAccountDirDlg& dlg) {
            // The selected row and the typed code are the same account, yet 1002 must appear once
            // in the list.
            SelectRows(dlg, {0});
            dlg.SetDlgItemText(vxres::IDC_DIR_CODE_TEXT, "1002");
        });
        EXPECT_EQ(d.QueryOpen(1), 1);
        return &d;
    };
    CZwSanLDoc* d = open();
    EXPECT_EQ(List(d->AccountList), Texts{"1002"});
    // With no sub-account to add, the request itself is withdrawn, not just left without effect.
    EXPECT_EQ(d->WithSubAccountPages, 0);
    EXPECT_EQ(d->AccountCount, 1);

    Post("1002-02", "03", "10", 10);
    d = open();
    // Only the sub-account that has a record joins: 1002-02 does, the still empty 1002-01 does
    // not.
    EXPECT_EQ(List(d->AccountList), (Texts{"1002", "1002-02"}));
    EXPECT_EQ(d->AccountCount, 2);
}

TEST_F(ZwSanLDocTest, RememberedConditionsOfAnotherCountBecomeTheDefaults) {
    CStringArray stored;
    // Five texts where thirteen are expected. None of them is taken over, not even the valid
    // months 03 and 04, because the position of a text is its meaning.
    for (const char* t : {"03", "04", "1001", "1", "0"}) stored.Add(t);
    StoreConditions(stored);
    CZwSanLDoc& d = NewDoc();
    EXPECT_EQ(List(settings), (Texts{"01", "12", "", "0", "1", "0", "1", "0", "1", "0", "5", "0", ""}));
    EXPECT_EQ(d.StartMonth, CString("01"));
    EXPECT_EQ(d.FirstPageColumns, 5);
    EXPECT_EQ(d.HideEmptyColumns, 1);
    // The default list holds one empty code and is not an empty list, so code that fills it by
    // hand has to call RemoveAll first.
    EXPECT_EQ(List(d.AccountList), Texts{""});
    EXPECT_EQ(d.PeriodTitle, CString("2024 年 01 月至 12 月"));
}

TEST_F(ZwSanLDocTest, APatternThatMatchesNothingLeavesOneEmptyRow) {
    Account("1001", "库存现金");
    Post("1001", "03", "10", 100);
    CZwSanLDoc& d = OpenBook("9*");
    EXPECT_EQ(d.SummaryAccount, 1);
    EXPECT_EQ(d.GetKind(), CZwSanLDoc::kThreeColumn);
    ASSERT_EQ(d.GetRowCount(), 1);
    // The single row still has its cells, so callers can read row 0 of an empty book without a
    // special case.
    for (int c = 0; c < d.rows[0].GetSize(); ++c) EXPECT_EQ(d.rows[0][c], CString(""));
}

TEST_F(ZwSanLDocTest, ClosingStoresTheConditionsUnderTemplateZero) {
    Account("1403", "原材料", "1", "吨");
    CZwSanLDoc& d = OpenBook("1403");
    ASSERT_EQ(d.GetKind(), CZwSanLDoc::kQuantity);
    d.OnCloseDocument();
    // Closing resets the kind to 0. The conditions are found under template 0 although the book
    // was open as a quantity book, so the next book finds them whatever its kind.
    EXPECT_EQ(d.GetKind(), 0);
    CStringArray stored;
    CSysCsTabRecord().GetTextList(9000, 102, 0, stored, app.GetParamDatabase());
    EXPECT_EQ(stored.GetSize(), CZwSanLDoc::kConditionCount);
}

// ---- kinds and layouts ----

TEST_F(ZwSanLDocTest, TheKindFollowsTheAccountAndRebuildsTheLayout) {
    Account("1403", "原材料", "1", "吨");
    Account("1001", "库存现金");
    Post("1403", "03", "10", 200, "0001", "4", 4);
    Post("1001", "03", "10", 100);
    CZwSanLDoc& d = NewDoc();
    // A new document starts with one empty code in its list; without this the book would have
    // three accounts and the first would be blank.
    d.AccountList.RemoveAll();
    d.AccountList.Add("1403");
    d.AccountList.Add("1001");
    Show(d);
    EXPECT_EQ(d.GetKind(), CZwSanLDoc::kQuantity);
    EXPECT_EQ(d.AuxiliaryText, CString("吨"));
    EXPECT_EQ(HeadWords(d.formTemplate, "辅助核算类型名"), CString("数量单位："));
    EXPECT_TRUE(HasBlock(d.formTemplate, "数  量"));
    EXPECT_TRUE(HasBlock(d.formTemplate, "单  价"));
    EXPECT_TRUE(HasBlock(d.formTemplate, "借        方"));
    // Finds the row of voucher 0001. If the voucher is missing the result is the row count, not -1
    // as with RowOf.
    const int row = [&] {
        const Texts v = Column(d, CZwSanLDoc::kVoucherField);
        return static_cast<int>(std::find(v.begin(), v.end(), CString("0001")) - v.begin());
    }();
    EXPECT_EQ(d.GetFieldCell(row, CZwSanLDoc::kDebitQuantityField), CString("4"));
    // Prices are derived, not posted: 200 divided by the quantity 4 gives 50, and the balance has
    // the same price because this is the only line.
    EXPECT_EQ(d.GetFieldCell(row, CZwSanLDoc::kDebitPriceField), CString("50"));
    EXPECT_EQ(d.GetFieldCell(row, CZwSanLDoc::kBalancePriceField), CString("50"));
    EXPECT_EQ(Count("Select Count(*) From QxFormList Where nFlag=102 And nForm=1"), 1);

    // The step selects the next account; the kind, auxiliary text and layout are checked after the
    // Reload that follows it.
    d.StepAccount(1);
    d.Reload();
    EXPECT_EQ(d.AccountCode, CString("1001"));
    EXPECT_EQ(d.GetKind(), CZwSanLDoc::kThreeColumn);
    EXPECT_EQ(d.AuxiliaryText, CString(""));
    // A field absent from the current layout gives -1, so column numbers must not be kept across a
    // change of account.
    EXPECT_EQ(d.FindColumnOfField(CZwSanLDoc::kDebitQuantityField), -1);
    EXPECT_GE(d.FindColumnOfField(CZwSanLDoc::kDebitField), 0);
    EXPECT_EQ(HeadWords(d.formTemplate, "辅助核算类型名"), CString("(none)"));
    EXPECT_FALSE(HasBlock(d.formTemplate, "数  量"));
}

TEST_F(ZwSanLDocTest, ForeignCurrencyBooksCaptionForeignAmountsAndRates) {
    // The currency must exist in WBT before the book opens: the account refers to it by "01", and
    // the name shown as the auxiliary text comes from this row.
    db->Execute("Insert Into WBT(WNO,NA,HO) Values('01','美元','')");
    Account("1003", "美元户", "2", "01");
    Post("1003", "03", "10", 700, "0001", "4", 100);
    CZwSanLDoc& d = OpenBook("1003");
    EXPECT_EQ(d.GetKind(), CZwSanLDoc::kForeignCurrency);
    EXPECT_EQ(d.AuxiliaryText, CString("美元"));
    EXPECT_EQ(HeadWords(d.formTemplate, "辅助核算类型名"), CString("币    种："));
    EXPECT_TRUE(HasBlock(d.formTemplate, "外币数"));
    EXPECT_TRUE(HasBlock(d.formTemplate, "汇  率"));
    EXPECT_FALSE(HasBlock(d.formTemplate, "数  量"));
    // Foreign amounts use the same field as quantities; what differs in this kind is the
    // descriptor in the column's formula, so the field number alone does not tell the two apart.
    const int c = d.FindTemplateColumnOfField(CZwSanLDoc::kDebitQuantityField);
    ASSERT_GE(c, 0);
    EXPECT_EQ(CFormFormula::DescriptorName(d.formTemplate.formulas[c].sFormula), CString("外币数"));
}

TEST_F(ZwSanLDocTest, ASummaryAccountShowsMonthlySumsUntilDetailLinesAreAsked) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-02", "建行");
    Post("1002-01", "03", "10", 100, "0001");
    Post("1002-02", "03", "11", 30, "0002");
    Post("1002-01", "04", "10", 5, "0001");
    CZwSanLDoc& d = OpenBook("1002");
    EXPECT_EQ(d.SummaryAccount, 1);
    EXPECT_EQ(d.GetKind(), CZwSanLDoc::kThreeColumn);
    EXPECT_EQ(d.DetailOutput, 0);
    const Texts vouchers = Column(d, CZwSanLDoc::kVoucherField);
    // Every row has an empty voucher cell, which shows that the book holds sums and no single
    // entries.
    EXPECT_EQ(std::count(vouchers.begin(), vouchers.end(), CString("")), d.GetRowCount());
    EXPECT_GE(RowOf(d, "本 月 合 计"), 0);

    EXPECT_EQ(d.ChangeOutputMode(1), 1);
    d.Reload();
    EXPECT_EQ(d.DetailOutput, 1);
    const Texts detail = Column(d, CZwSanLDoc::kVoucherField);
    // Two hits because number 0001 was posted in both March and April; voucher numbers repeat from
    // month to month and do not identify a line on their own.
    EXPECT_EQ(std::count(detail.begin(), detail.end(), CString("0001")), 2);
    EXPECT_EQ(settings[CZwSanLDoc::kOutputModeText], CString("1"));
    EXPECT_EQ(settings[CZwSanLDoc::kDetailOutputText], CString("1"));
    // The return value tells whether anything changed: 1 for the first switch, 0 when the mode is
    // already set.
    EXPECT_EQ(d.ChangeOutputMode(1), 0);
}

TEST_F(ZwSanLDocTest, TitlesNameTheBookByKindLevelAndLedger) {
    Account("1001", "库存现金");
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-01-03", "东城支行");
    Account("01", "现金", "0", "", 0, 0, "XM");
    // A one-part code is titled as the general ledger in module 1 and as a first-level detail book
    // in module 2; below the top, the title follows the depth, so 1002-01-03 with its three parts
    // gives 三级.
    EXPECT_EQ(OpenBook("1001").formTemplate.sFna, CString("总分类账"));
    EXPECT_EQ(OpenBook("01", 0, 2).formTemplate.sFna, CString("一级明细账"));
    EXPECT_EQ(OpenBook("1002-01-03").formTemplate.sFna, CString("三级明细账"));

    // A stored title of the user's own.
    CZwSanLDoc& d = OpenBook("1001");
    // The title changes in the database while the book is open, so the template has to be built
    // again before the new text can appear. The "#userdefine" mark stays in TemplateTitle and is
    // cut from the title shown.
    db->Execute("Update QxFormList Set sFna='#userdefine我的现金账' Where nFlag=102 And nForm=0");
    d.BuildFromTemplate();
    d.Reload();
    EXPECT_EQ(d.TemplateTitle, CString("#userdefine我的现金账"));
    EXPECT_EQ(d.formTemplate.sFna, CString("我的现金账"));
    // "#dyntopic" is a placeholder for the book's computed title: 现金 followed by 总分类账.
    d.TemplateTitle = "现金#dyntopic";
    d.SetBookTitle(0);
    EXPECT_EQ(d.formTemplate.sFna, CString("现金总分类账"));
}

TEST_F(ZwSanLDocTest, ThreeColumnHeaderPutsTheYearOverMonthAndDay) {
    Account("1001", "库存现金");
    CZwSanLDoc& d = OpenBook("1001");
    // A block reads as first-last column, slash, first-last header row, then its text. So the year
    // spans columns 1 and 2 in row 1, with month and day below it in rows 2 to 3, and the other
    // captions use the full height.
    EXPECT_EQ(Blocks(d.formTemplate), (Texts{"1-2/1-1:2024年", "1-1/2-3:月", "2-2/2-3:日", "3-3/1-3:凭证\\号码",
                                             "4-4/1-3:摘        要", "5-5/1-3:借方发生额", "6-6/1-3:贷方发生额",
                                             "7-8/1-3:余      额"}));
    // The stored template keeps the marker.
    EXPECT_EQ(Count("Select Count(*) From QxFormTopWord Where nFlag=102 And nForm=0 And Trim(sWords)='#fy'"), 1);

    // With the year shown: "#fy" over 年 月 日.
    CFormTemplate form = d.formTemplate;
    // Works on a copy of the template, so the open book keeps its layout. Showing the year column
    // moves month and day to columns 2 and 3 and widens the top block to three columns.
    form.formulas[d.FindTemplateColumnOfField(CZwSanLDoc::kYearField)].nType = 102;
    d.MakeDefaultTopWords(form);
    // MakeDefaultTopWords leaves the "#fy" marker as it is; the open book's own template above
    // shows 2024年 in its place.
    EXPECT_EQ(Blocks(form)[0], CString("1-3/1-1:#fy"));
    EXPECT_EQ(Blocks(form)[1], CString("1-1/2-3:年"));
    EXPECT_EQ(Blocks(form)[3], CString("3-3/2-3:日"));

    // One header row: a block per column.
    form.nTopNum = 1;
    // With a single header row there is no room for a block above the dates, so the year column
    // gets its own caption.
    d.MakeDefaultTopWords(form);
    EXPECT_EQ(Blocks(form)[0], CString("1-1/1-1:年"));
}

class ZwSanLDoc2006Test : public BookDocFixture {
protected:
    // Runs the fixture on a 2006 year file, to prove that the header year is taken from the file
    // and is not fixed.
    ZwSanLDoc2006Test() : BookDocFixture(2006) {}
};

TEST_F(ZwSanLDoc2006Test, TheYearHeaderShowsTheFilesYear) {
    Account("1001", "库存现金");
    CZwSanLDoc& d = OpenBook("1001");
    EXPECT_TRUE(HasBlock(d.formTemplate, "2006年"));
    EXPECT_EQ(d.YearText, CString("2006"));
}

// ---- rows ----

TEST_F(ZwSanLDocTest, TheCarryRowNeedsAnOpenBalanceAndNextYearOrAClosedYear) {
    Account("1001", "库存现金");
    Account("1002", "银行存款");
    Account("01", "现金", "0", "", 0, 0, "XM");
    // The amounts lie on either side of the limit for an open balance: 0.000005 counts as nothing,
    // 0.00002 is carried.
    Post("1001", "03", "10", 0.000005);
    Post("1002", "03", "10", 0.00002);
    Post("01", "03", "10", 0.00002, "2", "4", 0, "收款", "PX", "0001");
    // Tells whether the book has a carry row and, when it has, checks its form: last row, dated
    // the last day of the year, with direction and balance left blank.
    const auto carried = [&](const char* code, int module = 1) {
        CZwSanLDoc& d = OpenBook(code, 0, module);
        const int row = RowOf(d, "  结 转 下 年");
        if (row < 0) return false;
        EXPECT_EQ(row, d.GetRowCount() - 1);
        EXPECT_EQ(d.GetExtraCell(row, CZwSanLDoc::kExtraDate), CString("20241231"));
        EXPECT_EQ(d.GetFieldCell(row, CZwSanLDoc::kDirectionField), CString(""));
        EXPECT_EQ(d.GetFieldCell(row, CZwSanLDoc::kBalanceField), CString(""));
        return true;
    };
    EXPECT_FALSE(carried("1002"));
    db->Execute("Update SysTab Set MM=12");
    EXPECT_TRUE(carried("1002"));
    EXPECT_FALSE(carried("1001"));
    EXPECT_FALSE(carried("01", 2));  // the cashier book only after next year's file
    // The month goes back to 3 so that the year is open again and the rows expected below can only
    // come from the next-year file.
    db->Execute("Update SysTab Set MM=3");
    TouchNextYearFile();
    EXPECT_TRUE(carried("1002"));
    EXPECT_TRUE(carried("01", 2));
    // Account 1001 stays without a carry row even now: its balance is too small, whatever else
    // allows the row.
    EXPECT_FALSE(carried("1001"));
}

TEST_F(ZwSanLDocTest, YearToDateRowsShowNoBalanceAndATinyBalanceIsLevel) {
    Account("1001", "库存现金");
    Post("1001", "03", "10", 100, "0001");
    // Leaves a balance of 100 - 100.000001 = -0.000001, which is not zero but small enough to
    // count as level.
    Post("1001", "03", "11", -100.000001, "0002");
    Post("1001", "04", "11", 3, "0001");
    CZwSanLDoc& d = OpenBook("1001");
    const int year = RowOf(d, "  本 年 累 计");
    ASSERT_GE(year, 0);
    EXPECT_EQ(d.GetFieldCell(year, CZwSanLDoc::kDirectionField), CString(""));
    EXPECT_EQ(d.GetFieldCell(year, CZwSanLDoc::kBalanceField), CString(""));
    // 100 + 3 = 103. The negative posting went to the credit side; taken off the debit side it
    // would have left 2.999999.
    EXPECT_EQ(d.GetFieldCell(year, CZwSanLDoc::kDebitField), CString("103"));
    const Texts vouchers = Column(d, CZwSanLDoc::kVoucherField);
    const int second = static_cast<int>(std::find(vouchers.begin(), vouchers.end(), CString("0002")) - vouchers.begin());
    ASSERT_LT(second, d.GetRowCount());
    EXPECT_EQ(d.GetFieldCell(second, CZwSanLDoc::kDirectionField), CString("平"));
    EXPECT_EQ(d.GetFieldCell(second, CZwSanLDoc::kBalanceField), CString(""));
    EXPECT_EQ(d.GetFieldCell(second - 1, CZwSanLDoc::kDirectionField), CString("借"));
    // Extra cells: the date, the voucher, the whole summary, the text after its tab.
    EXPECT_EQ(d.GetExtraCell(second, CZwSanLDoc::kExtraDate), CString("20240311"));
    EXPECT_EQ(d.GetExtraCell(second, CZwSanLDoc::kExtraVoucher), CString("0002"));
    const CString whole = d.GetExtraCell(second, CZwSanLDoc::kExtraSummary);  // as the query gave it
    // Left counts char units and the two Chinese characters take two each, hence 4. Right(5) below
    // is the tab plus the four digits.
    EXPECT_EQ(whole.Left(4), CString("摘要"));
    EXPECT_EQ(whole.Right(5), CString("\t0002"));
    EXPECT_EQ(d.GetExtraCell(second, CZwSanLDoc::kExtraTail), CString("0002"));
    EXPECT_EQ(d.GetFieldCell(second, CZwSanLDoc::kSummaryField), CString("摘要"));
    EXPECT_TRUE(d.IsRecordRow(second));
    EXPECT_FALSE(d.IsRecordRow(year));
}

TEST_F(ZwSanLDocTest, AmountsAreRoundedOnceWithTheColumnsOwnDecimals) {
    Account("1001", "库存现金");
    Post("1001", "03", "10", 12.499, "0001");
    CZwSanLDoc& d = OpenBook("1001");
    const int debit = d.FindTemplateColumnOfField(CZwSanLDoc::kDebitField);
    const int balance = d.FindTemplateColumnOfField(CZwSanLDoc::kBalanceField);
    ASSERT_GE(debit, 0);
    ASSERT_GE(balance, 0);
    d.colMaxDecimals[debit] = 0;  // as a user's layout showing whole amounts
    d.colMaxDecimals[balance] = 4;
    // LoadData fills the rows again with the decimals just set. They are indexed by template
    // column, which is why the lookups above use FindTemplateColumnOfField.
    d.LoadData();
    const Texts vouchers = Column(d, CZwSanLDoc::kVoucherField);
    const int line = static_cast<int>(std::find(vouchers.begin(), vouchers.end(), CString("0001")) - vouchers.begin());
    ASSERT_LT(line, d.GetRowCount());
    // 12.499 is 12 in whole units, not 12.5 rounded again to 13; with four decimals it keeps its own.
    EXPECT_EQ(d.GetFieldCell(line, CZwSanLDoc::kDebitField), CString("12"));
    EXPECT_EQ(d.GetFieldCell(line, CZwSanLDoc::kBalanceField), CString("12.499"));
}

// ---- the multi-column book ----

TEST(ZwSanLDocPagesTest, ColumnPagesHoldAsFewFirstPageColumnsAsThePageCountAllows) {
    // In every case page 0 holds one column fewer than the step: 5 gives 4, 4 gives 3, 1 gives 0.
    // With repeated fixed columns, twelve columns split into 4, 5 and 3; six debit columns then
    // fall 4 on page 0, 2 on page 1 and none on page 2. A book without columns still has one page.
    const struct {
        int columns, firstPage, repeat, debit;
        std::vector<int> counts, debits;
        int step;
    } cases[] = {
        {12, 5, 0, 12, {4, 8}, {4, 8}, 5},
        {12, 5, 1, 6, {4, 5, 3}, {4, 2, 0}, 5},
        {3, 5, 0, 3, {3}, {3}, 4},
        {0, 5, 0, 0, {0}, {0}, 1},
    };
    for (const auto& c : cases) {
        // A bare document without fixture or database is enough, because the paging is worked out
        // from these fields alone.
        CZwSanLDoc d;
        d.ColumnCount = c.columns;
        d.DebitColumnCount = c.debit;
        d.FirstPageColumns = c.firstPage;
        d.RepeatFixedColumns = c.repeat;
        std::vector<int> counts, debits;
        for (int page = 0; page < static_cast<int>(c.counts.size()); ++page) {
            d.ColumnPage = page;
            d.LayOutColumnPages();
            EXPECT_EQ(d.ColumnPage, page);
            counts.push_back(d.PageColumnCount);
            debits.push_back(d.PageDebitCount);
        }
        EXPECT_EQ(d.ColumnPageCount, static_cast<int>(c.counts.size())) << c.columns << "/" << c.repeat;
        EXPECT_EQ(d.PageStep, c.step) << c.columns << "/" << c.repeat;
        EXPECT_EQ(counts, c.counts) << c.columns << "/" << c.repeat;
        EXPECT_EQ(debits, c.debits) << c.columns << "/" << c.repeat;
        // A page past the end falls back to page 0.
        d.ColumnPage = 7;
        d.LayOutColumnPages();
        EXPECT_EQ(d.ColumnPage, 0);
        EXPECT_EQ(d.PageColumnCount, c.counts[0]);
    }

    // Damaged settings: no first-page columns. The paging of the last layout stays ...
    CZwSanLDoc d;
    d.docEntry.nNumber = CZwSanLDoc::kMultiColumn;
    d.ColumnCount = 12;
    d.DebitColumnCount = 12;
    d.FirstPageColumns = 5;
    d.LayOutColumnPages();
    // A first-page size of 0 makes the layout keep the earlier step and page count instead of
    // computing with it.
    d.FirstPageColumns = 0;
    d.LayOutColumnPages();
    EXPECT_EQ(d.PageStep, 5);
    EXPECT_EQ(d.ColumnPageCount, 2);
    // ... and without one page 0 has no sub-account columns, and one page is printed.
    CZwSanLDoc fresh;
    fresh.docEntry.nNumber = CZwSanLDoc::kMultiColumn;
    fresh.ColumnCount = 12;
    fresh.FirstPageColumns = 0;
    // Whatever page is asked for, a document that never had a valid layout ends on page 0 with no
    // columns.
    for (int page : {0, 1, 3}) {
        fresh.ColumnPage = page;
        fresh.LayOutColumnPages();
        EXPECT_EQ(fresh.ColumnPage, 0);
        EXPECT_EQ(fresh.PageColumnCount, 0);
    }
    EXPECT_EQ(fresh.ColumnPageCount, 0);
    // The page count is 0 here, but printing still needs one page; the same holds for the
    // three-column kind, which has no column pages.
    EXPECT_EQ(fresh.PrintColumnPageCount(), 1);
    fresh.docEntry.nNumber = CZwSanLDoc::kThreeColumn;
    EXPECT_EQ(fresh.PrintColumnPageCount(), 1);
}

TEST_F(ZwSanLDocTest, AMultiColumnBookShowsItsSubAccountsPageByPage) {
    Account("6602", "管理费用");
    for (int i = 1; i <= 12; ++i) {
        const std::string code = i < 10 ? "6602-0" + std::to_string(i) : "6602-" + std::to_string(i);
        Account(code, i == 1 ? "七个字的账户名" : "费用" + std::to_string(i), "0", "", 1, 5);
        // Each amount is ten times the sub-account's number, so a cell's value shows which
        // account's column it stands in. Voucher numbers are padded to four digits.
        Post(code, "03", "10", 10 * i, i < 10 ? "000" + std::to_string(i) : "00" + std::to_string(i));
    }
    CZwSanLDoc& d = OpenBook("6602", 1);
    EXPECT_EQ(d.GetKind(), CZwSanLDoc::kMultiColumn);
    EXPECT_EQ(d.ColumnCount, 12);
    EXPECT_EQ(d.ColumnPageCount, 2);
    EXPECT_EQ(d.PageColumnCount, 4);
    EXPECT_EQ(d.FirstColumnPos, 6);  // month, day, voucher, summary, direction, balance
    // Six fixed columns plus the four sub-account columns of page 0.
    EXPECT_EQ(d.nColCount, 10);
    EXPECT_EQ(d.formTemplate.sFna, CString("一级明细账"));
    EXPECT_EQ(Count("Select Count(*) From QxFormFormula Where nFlag=102 And nForm=9"), 8);  // stored without them
    const Texts blocks = Blocks(d.formTemplate);
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), CString("7-10/1-1:借     方")), blocks.end());
    // The seven-character name is broken after the third character to fit the narrow column; the
    // doubled backslash is one backslash in the text and marks the line break.
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), CString("7-7/2-3:七个字\\的账户名")), blocks.end());
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), CString("5-6/1-3:余  额")), blocks.end());
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), CString("1-2/1-1:2024年")), blocks.end());
    const int first = RowOf(d, "摘要");
    ASSERT_GE(first, 0);
    EXPECT_EQ(d.rows[first][6], CString("10"));
    EXPECT_EQ(d.GetFieldCell(first, CZwSanLDoc::kBalanceField), CString("10"));

    // The second page: the other eight columns, without dates when they are not repeated.
    d.StepColumnPage(1);
    d.Reload();
    EXPECT_EQ(d.ColumnPage, 1);
    EXPECT_EQ(d.PageColumnCount, 8);
    EXPECT_EQ(d.FirstColumnPos, 0);
    EXPECT_EQ(d.nColCount, 8);
    EXPECT_EQ(d.FindColumnOfField(CZwSanLDoc::kMonthField), -1);
    EXPECT_EQ(d.FindColumnOfField(CZwSanLDoc::kBalanceField), -1);
    // Page 1 has neither voucher nor summary column, so the row is found through the extra cells,
    // which are filled whatever columns the page shows.
    const int row = [&] {
        for (int r = 0; r < d.GetRowCount(); ++r)
            if (d.GetExtraCell(r, CZwSanLDoc::kExtraVoucher) == "0005") return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    // Page 0 took sub-accounts 1 to 4, so the first column here belongs to the fifth: 10 * 5 = 50.
    EXPECT_EQ(d.rows[row][0], CString("50"));

    // Repeated dates: pages of 4, 5 and 3 with the fixed columns on each.
    d.RepeatFixedColumns = 1;
    // Steps from page 1 to page 2, which exists only because repeating the fixed columns raises
    // the count from two pages to three.
    d.StepColumnPage(1);
    d.Reload();
    EXPECT_EQ(d.ColumnPageCount, 3);
    EXPECT_EQ(d.PageColumnCount, 3);
    EXPECT_EQ(d.FirstColumnPos, 4);
    EXPECT_GE(d.FindColumnOfField(CZwSanLDoc::kMonthField), 0);

    // A new account starts on page 0.
    d.StepAccount(0);
    // The book has a single account, so the step leads nowhere else; the return from page 2 to
    // page 0 comes from StepAccount itself.
    d.Reload();
    EXPECT_EQ(d.ColumnPage, 0);
    EXPECT_EQ(d.PageColumnCount, 4);
}

TEST_F(ZwSanLDocTest, HidingEmptyColumnsKeepsOrLowersTheDebitCount) {
    Account("1002", "银行存款");
    Account("1002-01", "工行", "0", "", 1, 5);
    Account("1002-02", "建行", "0", "", 1, 5);
    Account("1002-03", "暂收", "0", "", -1, 5);
    Post("1002-01", "03", "10", 100);
    Post("1002-03", "03", "10", -40);
    CZwSanLDoc& d = OpenBook("1002", 1);
    // 1002-02 has no entries and is hidden. The debit count has to drop from 2 to 1 with it, or
    // 1002-03 would stand under the debit heading.
    EXPECT_EQ(List(d.ColumnKeys), (Texts{"1002-01", "1002-03"}));
    EXPECT_EQ(d.DebitColumnCount, 1);  // the empty debit-side column went
    const Texts blocks = Blocks(d.formTemplate);
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), CString("7-7/1-1:借     方")), blocks.end());
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), CString("8-8/1-1:贷     方")), blocks.end());

    Post("1002-02", "03", "11", 5);
    // Now the credit-side account loses its entries while 1002-02 has gained one, so the hidden
    // column lies behind the debit columns and must not lower their count.
    db->Execute("Delete From P0 Where KNO='1002-03'");
    d.Reload();
    EXPECT_EQ(List(d.ColumnKeys), (Texts{"1002-01", "1002-02"}));
    EXPECT_EQ(d.DebitColumnCount, 2);  // the empty credit-side column went, the debit count stays

    d.HideEmptyColumns = 0;
    d.Reload();
    EXPECT_EQ(d.ColumnCount, 3);
    EXPECT_EQ(d.DebitColumnCount, 2);
}

TEST_F(ZwSanLDocTest, DamagedFirstPageColumnsShowPageZeroWithoutSubAccountColumns) {
    Account("1002", "银行存款");
    Account("1002-01", "工行", "0", "", 1, 5);
    Post("1002-01", "03", "10", 100);
    CStringArray stored;
    // The full count is what gets these settings accepted: a list of another length would be
    // replaced by the defaults, and the damaged value would never reach the document.
    stored.SetSize(CZwSanLDoc::kConditionCount);
    stored[CZwSanLDoc::kStartMonthText] = "01";
    stored[CZwSanLDoc::kEndMonthText] = "12";
    stored[CZwSanLDoc::kFirstPageColumnsText] = "0";
    StoreConditions(stored);
    CZwSanLDoc& d = NewDoc();
    EXPECT_EQ(d.FirstPageColumns, 0);
    d.AccountList.RemoveAll();
    d.AccountList.Add("1002");
    d.MultiColumnOption = 1;
    Show(d);
    EXPECT_EQ(d.GetKind(), CZwSanLDoc::kMultiColumn);
    EXPECT_EQ(d.PageColumnCount, 0);
    // The fixed columns are all that is left, so the first sub-account position equals the column
    // count.
    EXPECT_EQ(d.nColCount, d.FirstColumnPos);
    EXPECT_EQ(d.PrintColumnPageCount(), 1);
    EXPECT_GE(d.GetRowCount(), 1);
    // The posted line is still listed: the damaged value costs the sub-account columns, not the
    // rows.
    EXPECT_GE(RowOf(d, "摘要"), 0);
}

}  // namespace
