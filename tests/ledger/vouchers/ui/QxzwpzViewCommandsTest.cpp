// The voucher window's commands on a real year file: the review key and its
// menu items, numbering by voucher class, printing the chosen vouchers, the
// context menu, and the exchange gain and loss carry-forward put into the grid.
#include <gtest/gtest.h>

#include <QProcess>

#include <string>
#include <vector>

#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/vouchers/ui/VoucherEntryFixture.h"
#include "platform/base/RuntimeClass.h"
#include "platform/win/Menu.h"
#include "platform/win/WinDefs.h"
#include "support/qt/PdfPrinter.h"

using namespace vouchertest;

// The account books as the ledger's module opens them: the parameters are kept, the open refused.
class BooksDoc : public CQxDoc {
    // The runtime class information declared here is what RUNTIME_CLASS(BooksDoc) hands to the
    // document template below, which creates the document from it.
    DECLARE_DYNCREATE(BooksDoc)
public:
    int OpenWithParams(CStringArrayEx params) override {
        // Each parameter is followed by a bar, so "01", "12" and "1001" are kept as "01|12|1001|",
        // and an empty parameter would still show as two bars in a row.
        std::string joined;
        for (INT_PTR i = 0; i < params.GetSize(); ++i) joined += std::string(params[i]) + "|";
        s_opened.push_back(joined);
        return 0;
    }
    int QueryOpen(int) override { return 0; }
    // Static because the template creates the document and the test holds no pointer to it. The
    // list outlives a single test, so a test clears it before counting on its contents.
    static inline std::vector<std::string> s_opened;
};
IMPLEMENT_DYNCREATE(BooksDoc, CQxDoc)

class BooksModule : public CFormDataType {
public:
    void Register() override {
        m_nModule = 1;
        auto books = std::make_unique<CQxDocTemplate>(309, RUNTIME_CLASS(BooksDoc), RUNTIME_CLASS(CFormChildFrm),
                                                      RUNTIME_CLASS(CForthView), 102, 0);
        books->m_nModule = 1;
        books->AddDocEntry(0, "会计账簿", "会计账簿", 0, "0101", 633, 0);
        // Ownership moves to the module here; books is empty afterwards, so its settings and its
        // entry must be filled in first.
        RegisterDocTemplate(std::move(books));
    }
};

namespace {

// The text of each page of a PDF file (pdftotext), in GBK.
std::vector<std::string> PdfPages(const std::string& path) {
    QProcess p;
    // The final "-" sends the text to standard output, where it is read without a temporary file.
    p.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(path), "-"});
    // A tool that is missing or takes longer than 20 seconds gives an empty list, which the caller
    // sees as a wrong page count.
    if (!p.waitForFinished(20000)) return {};
    const std::string text = vx::Utf8ToGbk(p.readAllStandardOutput().toStdString());
    std::vector<std::string> pages;
    std::string::size_type from = 0, ff;
    // pdftotext ends a page with a form feed, so the text is cut there: "a\fb\f" gives two pages.
    // Anything after the last form feed is dropped.
    while ((ff = text.find('\f', from)) != std::string::npos) {
        pages.push_back(text.substr(from, ff - from));
        from = ff + 1;
    }
    return pages;
}

// The two menu items go one way each, review or cancel; the key does whichever the voucher's
// present state calls for.
constexpr UINT kReviewItem = 43701, kCancelItem = 43702, kReviewKey = 43705;

class QxzwpzViewCommandsTest : public VoucherEntryFixture {
protected:
    // SendMessage returns after the command has been handled, so a test can check the file and the
    // page on the next line.
    void Send(UINT command) { View().SendMessage(WM_COMMAND, command, 0); }
    bool Enabled(UINT command) { return View().IsContextCommandEnabled(command) != FALSE; }
    // Reads the stored state from the file, not from the page: a bar, the reviewer, then MK.
    // "|0024" is reviewer 002 with MK 4, and "|0" is no reviewer with MK 0. The month is fixed at
    // 03, so vouchers checked with it must be stored there.
    CString Reviewer(const char* number) {
        return Text(std::string("Select '|'+Trim(OPN)+MK From CerDir Where TT='03' And CER='") + number + "'");
    }
    // The caret on the number field of the head.
    void CaretOnNumber() {
        int line = 0, item = 0, foot = 0;
        // The field may stand in the head or the foot of the form; foot tells which, and the caret
        // must be sent to that part.
        ASSERT_TRUE(Doc().FindHeadFootField("凭证号", line, item, foot));
        View().MoveCurrentCell(line, item, 0, foot ? "FOOT" : "HEAD", 0, 0, 1);
    }
    // Year and month are fixed to March 2024, the month in which these tests store their vouchers
    // and which they close with MM=3.
    void NewVoucherOf(const char* day) {
        ASSERT_NE(Open(0), nullptr);
        SetHead("制证年", "2024");
        SetHead("制证月", "03");
        SetHead("制证日", day);
    }
    std::vector<CString> LogNotesOf(int code) {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        // Other operations write to the same log, so entries are filtered by task code before a
        // test compares the whole list.
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == code) notes.push_back(entries[i].sNote);
        return notes;
    }
    // Body rows as "account debit credit".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int r = 0; r < Doc().GetRowCount(); ++r) {
            const CString account = Cell(r, 2);
            if (account.IsEmpty()) continue;
            // An empty amount leaves its place empty: a debit of 10 reads "1003 10 " with a blank
            // at the end, and a credit of 15 reads "5101  15" with two blanks. The side of an
            // amount is therefore part of the comparison.
            rows.push_back(std::string(account) + " " + std::string(Cell(r, 20)) + " " + std::string(Cell(r, 22)));
        }
        return rows;
    }
};

// The log-in's change of operator as the open voucher meets it: the session
// opened again under the other operator, then the document asked.
TEST_F(QxzwpzViewCommandsTest, AnOpenVoucherFollowsAChangeOfOperator) {
    Exec("Insert Into OPR(OPNO,NA,PSD) Values('004','赵六','')");
    // With this added right 003 can review below. In the later test on review rights 003 is not
    // given it, and the same key changes nothing.
    Exec("Insert Into PWR(OPNO,PWR) Values('003','0117')");
    const CString path = app.GetYearFileSession().GetFilePath();
    auto changeTo = [&](const char* number) {
        ASSERT_EQ(app.GetYearFileSession().Open(path, number, FALSE, "zpf"), 1);
        // The rights must be read again after the session is reopened, since the document's
        // answers below depend on those of the new operator.
        app.GetYearFileSession().ReadRights();
    };
    Stored("03", "0001");  // made by 002, who has it open
    ASSERT_NE(Open(1, "03_0001"), nullptr);
    // The voucher starts out editable, which shows that the read-only state further down comes
    // from the change of operator.
    ASSERT_FALSE(Doc().bReadOnly);
    ASSERT_EQ(View().m_bEditMode, 1);

    // 003 may look at vouchers and review them: the voucher stays open, read-only,
    // and his review key works on it and shows him as the reviewer.
    changeTo("003");
    EXPECT_TRUE(Doc().MayOperatorOpen());
    // MayOperatorOpen answers whether the voucher may stay; this call then fits the open page to
    // the new operator's rights.
    Doc().OnOperatorChanged();
    EXPECT_TRUE(Doc().bReadOnly);
    EXPECT_EQ(View().m_bEditMode, 0);
    Send(kReviewKey);
    EXPECT_EQ(Reviewer("0001"), CString("|0034"));
    EXPECT_EQ(Doc().reviewerText, CString("王五(003)"));

    // 004 holds no voucher right: the voucher may not stay open, nor a new one.
    changeTo("004");
    EXPECT_FALSE(Doc().MayOperatorOpen());
    // With bOpened at 0 the document counts as a new voucher. That alone turns the answer for 003
    // from yes, as above, to no.
    Doc().bOpened = 0;
    changeTo("003");
    EXPECT_FALSE(Doc().MayOperatorOpen());  // a new voucher needs the right to make vouchers
}

TEST_F(QxzwpzViewCommandsTest, AVoucherReviewedElsewhereShowsItsReviewerOnceReadAgain) {
    Stored("03", "0002", "003");
    ASSERT_NE(Open(1, "03_0002"), nullptr);
    ASSERT_TRUE(Doc().reviewerText.IsEmpty());
    CString message;
    // The review goes straight to the file through a separate header object, so the open page
    // still shows no reviewer until RefreshReviewState reads it again.
    ASSERT_TRUE(CVoucherHeader().Review(message, "03", "0002", db)) << message;  // the voucher list's review
    EXPECT_TRUE(Doc().RefreshReviewState());
    EXPECT_EQ(Doc().header.OPN, CString("002"));
    EXPECT_EQ(Doc().loadedHeader.OPN, CString("002"));
    EXPECT_EQ(Doc().reviewerText, CString("李四(002)"));
    // The form asks the view for a field by its name, so this checks that the words to be shown
    // follow the refreshed document.
    CFormHeadNote field;
    field.sNote = "复核员";
    View().GetFieldValue(field);
    EXPECT_EQ(field.sWords, CString("李四(002)"));
}

TEST_F(QxzwpzViewCommandsTest, ReviewKeyReviewsAColleaguesVoucherAndCancelsOnlyInAnOpenMonth) {
    Stored("03", "0001");  // the operator's own
    ASSERT_NE(Open(1, "03_0001"), nullptr);
    EXPECT_FALSE(Doc().bReadOnly);
    EXPECT_FALSE(Enabled(kReviewItem));
    // An operator cannot review a voucher of his own: the item is disabled, and the key leaves the
    // stored row as it was.
    Send(kReviewKey);
    EXPECT_EQ(Reviewer("0001"), CString("|0"));

    Stored("03", "0002", "003");  // a colleague's
    ASSERT_NE(Open(1, "03_0002"), nullptr);
    ASSERT_TRUE(Doc().bReadOnly);
    EXPECT_TRUE(Enabled(kReviewItem));
    EXPECT_FALSE(Enabled(kCancelItem));
    Send(kReviewKey);
    EXPECT_EQ(Reviewer("0002"), CString("|0024"));
    EXPECT_EQ(Doc().header.OPN, CString("002"));
    EXPECT_EQ(Doc().reviewerText, CString("李四(002)"));
    EXPECT_FALSE(Enabled(kReviewItem));
    EXPECT_TRUE(Enabled(kCancelItem));

    Send(kReviewKey);  // the month is open: the review is taken back
    EXPECT_EQ(Reviewer("0002"), CString("|0"));
    EXPECT_TRUE(Doc().header.OPN.IsEmpty());
    EXPECT_TRUE(Doc().reviewerText.IsEmpty());

    Send(kReviewItem);
    EXPECT_EQ(Reviewer("0002"), CString("|0024"));
    // With MM at 3 March is closed, so the review can no longer be taken back. The key then does
    // nothing and shows no message, as the empty message list at the end confirms.
    Exec("Update SysTab Set MM=3");
    EXPECT_FALSE(Enabled(kCancelItem));
    Send(kReviewKey);
    EXPECT_EQ(Reviewer("0002"), CString("|0024"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(QxzwpzViewCommandsTest, ReviewKeyNeedsTheReviewRightsTheMenuNeeds) {
    Stored("03", "0001");  // made by 002
    Stored("03", "0002", "003", "003");  // reviewed by 003
    // 003 may open vouchers but neither review nor cancel reviews.
    app.GetYearFileSession().SetFile(app.GetYearFileSession().GetFilePath(), "003");
    // Read before the vouchers are opened, so that they open under 003's rights and not those of
    // the operator before.
    app.GetYearFileSession().ReadRights();
    ASSERT_NE(Open(1, "03_0001"), nullptr);
    ASSERT_TRUE(Doc().bReadOnly);
    EXPECT_FALSE(Enabled(kReviewItem));
    Send(kReviewKey);
    EXPECT_EQ(Reviewer("0001"), CString("|0"));

    ASSERT_NE(Open(1, "03_0002"), nullptr);
    EXPECT_FALSE(Enabled(kCancelItem));
    Send(kReviewKey);
    // The reviewer is 003 himself, yet without the right the key does not take back even his own
    // review.
    EXPECT_EQ(Reviewer("0002"), CString("|0034"));
}

TEST_F(QxzwpzViewCommandsTest, ARefusedReviewShowsTheStoresMessageAndChangesNothing) {
    Stored("03", "0003", "003");
    // The operator has the right here; the blank summary on the second row is what makes the
    // review fail, so the refusal comes from the voucher's contents.
    Exec("Update P0 Set MRY='' Where CER='0003' And RN=2");
    ASSERT_NE(Open(1, "03_0003"), nullptr);
    Send(kReviewKey);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("凭证：03_0003\n\t有空摘要的分录行，不能复核！"));
    EXPECT_EQ(Reviewer("0003"), CString("|0"));
    EXPECT_TRUE(Doc().header.OPN.IsEmpty());
    EXPECT_TRUE(Doc().reviewerText.IsEmpty());
}

TEST_F(QxzwpzViewCommandsTest, NumberingProposesTheClassesNumbersOfTheMonth) {
    Exec("Insert Into CerCls(CNO,NA) Values('A','收款')");
    Exec("Insert Into CerCls(CNO,NA) Values('B','付款')");
    Stored("03", "A001");
    Stored("03", "A003");
    Stored("03", "B007");
    Stored("04", "A009");
    NewVoucherOf("15");
    // Only the class letter of the typed number matters to the two commands. March holds A001 and
    // A003, so Ctrl+F2 goes one past the highest, A004, and F2 fills the first gap, A002. B007
    // belongs to another class and A009 to April, so neither counts.
    SetHead("凭证号", "A1");
    CaretOnNumber();
    EXPECT_TRUE(Enabled(43202));
    Send(43202);  // Ctrl+F2
    EXPECT_EQ(HeadText("凭证号"), CString("A004"));
    EXPECT_EQ(Doc().header.TT, CString("03"));
    EXPECT_TRUE(View().IsEdited());
    Send(43704);  // F2's command
    EXPECT_EQ(HeadText("凭证号"), CString("A002"));

    // There is no class C in CerCls, so no number can be proposed.
    SetHead("凭证号", "C1");
    Send(43704);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("未录入有效分类号！\n无法产生凭证号！"));

    Exec("Update SysTab Set MM=3");
    SetHead("凭证号", "A1");
    Send(43202);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, CString("本月已作月结，不能再作凭证！\n无法产生凭证号！"));
    // This is the typed A1 padded to three digits, not a proposal: the first free number would
    // have been A002.
    EXPECT_EQ(HeadText("凭证号"), CString("A001"));

    // Both numbering commands depend on the caret standing on the number field, so moving it into
    // the grid disables them.
    View().MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    EXPECT_FALSE(Enabled(43202));
    EXPECT_FALSE(Enabled(43704));
}

TEST_F(QxzwpzViewCommandsTest, ChosenVouchersPrintInOrderWithOneDialogAndTheFirstIsShownAgain) {
    for (const char* number : {"0001", "0002", "0003"}) Stored("03", number);
    ASSERT_NE(Open(1, "03_0001"), nullptr);
    // The selection is a run of seven-character keys with no separator, month, underscore and
    // number, so these 21 characters name three vouchers.
    Doc().selection = "03_000103_000203_0003";
    EXPECT_TRUE(Enabled(43013));
    const std::string file = dir.file("vouchers.pdf");
    vxtest::PdfPrinter pdf(prompts, app.GetPrinterSettings());
    pdf.ChooseInPrintDialog(file);
    Send(ID_FILE_PRINT);
    EXPECT_EQ(prompts.printRequests.size(), 1u);
    std::vector<std::string> numbers;
    for (const auto& page : View().pages)  // the number each printed page shows
        for (const std::string& text : page)
            if (text.rfind("第", 0) == 0 && text.size() >= 8 && text.compare(text.size() - 2, 2, "号") == 0) {
                numbers.push_back(text);
                break;
            }
    EXPECT_EQ(numbers, (std::vector<std::string>{"第0001号", "第0002号", "第0003号"}));
    EXPECT_EQ(Doc().header.CER, CString("0001"));
    EXPECT_EQ(Doc().currentIndex, 0);
    // One job into one file: its three pages are the three vouchers in order, and the
    // file the first voucher wrote is not asked about again.
    const std::vector<std::string> printed = PdfPages(file);
    // The count must hold before the loop below indexes the three pages.
    ASSERT_EQ(printed.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(printed[i].find("第000" + std::to_string(i + 1) + "号"), std::string::npos) << printed[i];
    EXPECT_TRUE(prompts.messages.empty());

    // The pages of the first job would otherwise still be there and hide whether the cancelled one
    // printed anything.
    View().pages.clear();
    Send(ID_FILE_PRINT);  // the dialog cancelled: nothing printed, nothing moved
    EXPECT_EQ(prompts.printRequests.size(), 2u);
    EXPECT_TRUE(View().pages.empty());
    EXPECT_EQ(Doc().header.CER, CString("0001"));
}

TEST_F(QxzwpzViewCommandsTest, AccountPickerFillsTheAccountCellOrOnlyBrowses) {
    NewVoucherOf("15");
    Line(0, "付款", "1001", "8", "");
    std::vector<int> modes;
    std::vector<CString> initial;
    auto choose = [&](const char* code) {
        // The driver runs later, when the command opens the dialog. It notes the mode and code the
        // dialog was opened with before putting in its own choice, and it refers to both lists,
        // which must outlive it.
        prompts.modalDrivers.push_back([&, code](CDialog& d) {
            auto& dlg = dynamic_cast<CAccountDirDlg&>(d);
            modes.push_back(dlg.m_nMode);
            initial.push_back(dlg.m_strCode);
            dlg.m_strCode = code;
            dlg.EndDialog(IDOK);
        });
    };
    // Col turns a fixed column number into the present position in the grid, which differs between
    // layouts and hidden columns.
    View().MoveCurrentCell(0, Col(2), 0, "TEXT", 0, 0, 1);
    choose("1002");  // an account with sub-accounts: kept, and marked
    Send(43502);
    EXPECT_EQ(Cell(0, 2), CString("1002"));
    EXPECT_EQ(Doc().rowFlags[0][Col(2)], '1');
    choose("1002-01");
    Send(43502);
    EXPECT_EQ(Cell(0, 2), CString("1002-01"));
    // The mark goes by the account now in the cell: choosing one at the lowest level clears the
    // '1' set for 1002.
    EXPECT_EQ(Doc().rowFlags[0][Col(2)], '0');
    View().MoveCurrentCell(0, Col(1), 0, "TEXT", 0, 0, 1);
    choose("1001");  // elsewhere the directory only browses
    Send(43502);
    EXPECT_EQ(Cell(0, 2), CString("1002-01"));
    EXPECT_EQ(Cell(0, 1), CString("付款"));
    EXPECT_EQ(modes, (std::vector<int>{1, 1, 0}));
    // The directory opens on the level of the code it is given: the top for 1001, inside 1002.
    EXPECT_EQ(initial, (std::vector<CString>{"", "1002", ""}));
}

TEST_F(QxzwpzViewCommandsTest, LedgerOfTheRowsAccountOpensTheBooksForTheYear) {
    app.InitializeDataType(std::make_unique<BooksModule>());
    BooksDoc::s_opened.clear();
    NewVoucherOf("15");
    Line(0, "付款", "1001", "8", "");
    View().AppendRows(1);
    // The view keeps its own row count, which must match the document's before the caret can go to
    // the new row.
    View().m_nRows = Doc().GetRowCount();
    View().MoveCurrentCell(1, Col(1), 0, "TEXT", 0, 0, 1);
    EXPECT_TRUE(Enabled(43111));
    Send(43111);  // an empty account: nothing
    View().MoveCurrentCell(0, Col(20), 0, "TEXT", 0, 0, 1);
    Send(43111);
    // A single entry also shows that the first command, on the empty row, opened nothing. The
    // parameters are months 01 to 12 and the account of the caret's row, although the caret stood
    // in an amount column.
    EXPECT_EQ(BooksDoc::s_opened, std::vector<std::string>{"01|12|1001|"});
    CaretOnNumber();
    EXPECT_FALSE(Enabled(43111));
}

TEST_F(QxzwpzViewCommandsTest, ContextMenuItemsStandBeforeCut) {
    ASSERT_NE(Open(0), nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "复制");
    menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "剪切");
    View().AddContextMenuItems(&menu);
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    // A 0 is a separator. The new items, with a separator after the last, stand between copy and
    // cut, which shows that they are placed by the cut item and not added at the end.
    const std::vector<UINT> expected = {ID_EDIT_COPY, 43704, 43202, 43502, 43505, 43715, 43111, 0, 43012, 43013, 0,
                                        43701,        43702, 0,     43706, 0,     ID_EDIT_CUT};
    EXPECT_EQ(ids, expected);
    CString text;
    menu.GetMenuString(43704, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString("查找连续可用凭证号(&Y)\tF2"));
}

class ExchangeCommandTest : public QxzwpzViewCommandsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the statements below need the open year file.
        QxzwpzViewCommandsTest::SetUp();
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1004','美元户二',1,'0','2','01')");
        Exec("Insert Into Wbt(WNO,NA,HO) Values('01','美元','5101')");
        // 700 for 100 units gives the rate of 7.00. The 100 units of 1003 are worth 700 against
        // 690 in the books, a gain of 10; the 10 units of 1004 are worth 70 against 65, a gain of
        // 5.
        Exec("Insert Into Wbr(WNO,T,MY1,MY2) Values('01','20240301',100,700)");
        Posted("1003", 690, 100);  // +10 at 7.00
        Posted("1004", 65, 10);    // +5
        Exec("Insert Into PWR(OPNO,PWR) Values('002','0124')");
        // The right just inserted has no effect on the open session until the rights are read
        // again.
        app.GetYearFileSession().ReadRights();
    }
    void Posted(const char* account, double home, double foreign) {
        CString sql;
        sql.Format("Insert Into P0(T,TT,CER,RN,MRY,KNO,F,MY,NU,MK,OPNO) "
                   "Values('20240305','03','0009',1,'x','%s',1,%.2f,%.2f,'4','003')",
                   account, home, foreign);
        Exec(static_cast<const char*>(sql));
    }
};

TEST_F(ExchangeCommandTest, LinesGoInAtTheCaretAndTheCarryIsLogged) {
    NewVoucherOf("31");
    Line(0, "付款", "1001", "8", "");
    View().MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    EXPECT_TRUE(Enabled(43706));
    Send(43706);
    // The gains of 10 and 5 are debited to the two currency accounts and their sum of 15 is
    // credited to 5101, so the inserted lines balance. They push the typed line from row 0 to row
    // 3, and the caret moves with it.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1003 10 ", "1004 5 ", "5101  15", "1001 8 "}));
    EXPECT_EQ(Cell(0, 1), CString("转出3月份汇兑收益"));
    EXPECT_EQ(Cell(2, 1), CString("转入3月份汇兑收益"));
    EXPECT_EQ(Doc().GetTemplateNumber(), 1);  // foreign-currency accounts widen the grid
    EXPECT_EQ(View().m_nCurRow, 3);
    EXPECT_TRUE(View().IsEdited());
    EXPECT_EQ(LogNotesOf(106), std::vector<CString>{"结转汇兑损益"});

    Send(43706);  // a second run inserts the lines again, at the caret
    // Three more lines join the four already there. The lines in the grid are not yet stored, so
    // the second run works out the same amounts.
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ExchangeCommandTest, WithoutForeignCurrencyAccountsTheGridStaysAndTheCarryIsLogged) {
    // With no account left under '2' the carry finds nothing to insert, yet it has run and is
    // logged all the same.
    Exec("Update Subt Set FZ='0' Where FZ='2'");
    NewVoucherOf("31");
    Line(0, "付款", "1001", "8", "");
    View().MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    Send(43706);
    EXPECT_EQ(Rows(), std::vector<std::string>{"1001 8 "});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("没有有效的凭证分录行！"));
    EXPECT_EQ(LogNotesOf(106), std::vector<CString>{"结转汇兑损益"});

    Exec("Update SysTab Set MM=3");  // a closed month: the head's message, nothing else
    Send(43706);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, CString("本月已作月结，不能再作凭证！"));
    // The count stays at 1: a closed month stops the command before the carry, so nothing further
    // is logged.
    EXPECT_EQ(LogNotesOf(106).size(), 1u);
}

}  // namespace
