/*
 * Runs a voucher's review, and the cancelling of it, against a ledger database, from the checks
 * that refuse it to the marks it leaves. The fixture fills accounts and items, installs a session
 * whose operator can be switched, and registers a source naming a document table to be updated
 * along with the voucher. The tests store a voucher, call the store, and compare the message and
 * the stored rows. A refused call is expected to leave header and lines as they were.
 */
#include <gtest/gtest.h>

#include "core/db/CodeReferencePort.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/DaoWorkspace.h"

using namespace ledgertest;

namespace {

// A module that keeps the reviewer and state of its documents' vouchers.
class ReviewReferences : public ICodeReferenceSource {
public:
    // The three arrays run in parallel, one index describing one table to update. A column list
    // names the column to write, then the month and number that find the row: reviewing 03_0001
    // sets REV and ST in the DOC row with that TT and CER.
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        if (kind == "CERDIR_UPDATE_OPNO") {
            tables.Add("DOC");
            columns.Add("REV,TT,CER");
            conditions.Add("");
        } else if (kind == "CERDIR_UPDATE_MK") {
            tables.Add("DOC");
            columns.Add("ST,TT,CER");
            conditions.Add("");
            tables.Add("DOC");
            columns.Add("ST,TT");  // not three columns: skipped
            conditions.Add("");
        }
    }
};

class SessionAs : public TestSession {
public:
    // The store asks the session who is acting, so a test changes op to act as someone else. The
    // starting 002 differs from the default maker 001, as a review requires.
    CString GetOperatorNo() override { return op; }
    CString op = "002";
};

class VoucherReviewTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        vx::ledger::SetLedgerSession(&reviewer);
        // The registration outlives the fixture but points at one of its members, so the earlier
        // source is kept for TearDown to put back.
        previousSource = vx::db::SetCodeReferenceSource(&references);
        Exec("CREATE TABLE DOC(TT CHAR(2),CER CHAR(4),REV CHAR(3),ST CHAR(1))");
        Exec("Insert Into DOC(TT,CER,REV,ST) Values('03','0001','','0')");
        // 2202-01 lies below 2202, which is why 2202 can be refused as not lowest level. 9999 is
        // absent and serves as the unknown account.
        for (const char* account : {"'1001','现金','0'", "'1002','银行','0'", "'1122','应收','a'", "'2202','应付','0'",
                                    "'2202-01','甲','0'"})
            Exec(std::string("Insert Into Subt(KNO,NA,OP,FZ) Values(") + account + ",'0')");
        Exec("Update Subt Set K0='0',K1='1' Where KNO='1122'");
        // 102 has 1021 below it and so is not a lowest-level item, and 009 is absent; the item
        // cases use both.
        for (const char* item : {"001", "002", "101", "102", "1021"})
            Exec(std::string("Insert Into PRG(KNO,Na) Values('") + item + "','x')");
    }
    void TearDown() override {
        vx::db::SetCodeReferenceSource(previousSource);
        LedgerFixture::TearDown();
    }
    struct L {
        const char* summary;
        const char* account;
        int direction;
        double amount;
    };
    // Stores the header first, then its lines. A failing ASSERT leaves only this helper, so the
    // calling test would go on without the lines.
    void Voucher(std::initializer_list<L> lines, const char* number = "0001", const char* maker = "001") {
        CVoucherHeader h;
        h.T = "20240315";
        h.TT = "03";
        h.CER = number;
        h.OPP = maker;
        ASSERT_EQ(store.Insert(h, &db), 1);
        CVoucherLineArray array;
        for (const L& l : lines) {
            CVoucherLine line;
            line.summary = l.summary;
            line.account = l.account;
            line.direction = l.direction;
            line.amount = l.amount;
            array.Add(line);
        }
        store.InsertLines(h, array, &db);
    }
    // Adds one item row to voucher 03_0001, written with six decimals so that an amount such as
    // 19.99995 arrives unrounded.
    void Item(int direction, double amount, const char* k0, const char* k1, const char* account = "1122") {
        CString sql;
        sql.Format("Insert Into PM(T,TT,CER,RN,MRY,KNO,KNO0,KNO1,KNO2,KNO3,KNO4,F,MY,NU) "
                   "Values('20240315','03','0001',1,'x','%s','%s','%s','','','',%d,%.6f,0)",
                   account, k0, k1, direction, amount);
        db.Execute(sql);
    }
    // Folds result and message into one text. Success gives "OKunchanged", which also shows that
    // the message was left alone; a refusal gives the bare message.
    CString Review() {
        CString message = "unchanged";
        return store.Review(message, "03", "0001", &db) == 1 ? CString("OK") + message : message;
    }
    static CString P(const char* text) { return CString("凭证：03_0001\n\t") + text; }

    CVoucherHeader store;
    SessionAs reviewer;
    ReviewReferences references;
    ICodeReferenceSource* previousSource = nullptr;
};

TEST_F(VoucherReviewTest, ReviewMarksVoucherLinesAndModules) {
    Voucher({{"付", "1001", 1, 100}, {"付", "1002", -1, 100}});
    EXPECT_EQ(Review(), CString("OKunchanged"));
    // State 4 and reviewer 002 read as one text. DOC is read the other way round, REV before ST,
    // hence 0024.
    EXPECT_EQ(Text(db, "Select MK+OPN From CerDir"), CString("4002"));
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where MK='4'"), 2);
    EXPECT_EQ(Text(db, "Select REV+ST From DOC"), CString("0024"));
    EXPECT_EQ(Review(), P("已经被复核！"));

    CString message;
    reviewer.op = "003";
    EXPECT_EQ(store.CancelReview(message, "03", "0001", &db), 0);
    EXPECT_EQ(message, P("非您复核的凭证，不能取消它的复核！"));
    reviewer.op = "002";
    // MM is the last closed month: 3 closes the voucher's March, 2 opens it again. The operator is
    // 002 once more, so the closed month is the only reason left to refuse.
    Exec("Update SysTab Set MM=3");
    EXPECT_EQ(store.CancelReview(message, "03", "0001", &db), 0);
    EXPECT_EQ(message, P("已被月结，不能取消它的复核！"));
    Exec("Update SysTab Set MM=2");
    message = "kept";
    EXPECT_EQ(store.CancelReview(message, "03", "0001", &db), 1);
    EXPECT_EQ(message, CString("kept"));
    // The bar separates the fields, so that an emptied reviewer shows as nothing after it.
    EXPECT_EQ(Text(db, "Select MK+'|'+OPN From CerDir"), CString("0|"));
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where MK='0'"), 2);
    EXPECT_EQ(Text(db, "Select '|'+Trim(REV)+ST From DOC"), CString("|0"));
    EXPECT_EQ(store.CancelReview(message, "03", "0001", &db), 0);
    EXPECT_EQ(message, P("没有被复核！不必取消它的复核！"));
    EXPECT_EQ(store.CancelReview(message, "03", "0009", &db), 0);
    EXPECT_EQ(message, CString("凭证：03_0009\n\t不存在！"));
}

TEST_F(VoucherReviewTest, RefusalsWriteNothing) {
    struct Case {
        std::initializer_list<L> lines;
        const char* message;
    };
    // The first row is off by 0.0005 and still counts as balanced; the second is off by 0.01 and
    // does not. In the next two, 100 and -100 on one side make both totals zero, so the balance
    // holds and the missing side needs its own check. The account containing quotes comes back
    // whole, as one that does not exist.
    const Case cases[] = {
        {{{"付", "1001", 1, 100}, {"付", "1002", -1, 100.0005}}, nullptr},
        {{{"付", "1001", 1, 100}, {"付", "1002", -1, 100.01}}, "借贷不平，不能复核！"},
        {{{"付", "1001", 1, 100}, {"付", "1001", 1, -100}}, "此凭证没有贷方分录，不能复核！"},
        {{{"付", "1001", -1, 100}, {"付", "1001", -1, -100}}, "此凭证没有借方分录，不能复核！"},
        {{{"付", "1001", 1, 100}, {"", "1002", -1, 100}}, "有空摘要的分录行，不能复核！"},
        {{{"付", "1001", 1, 100}, {"付", "9999", -1, 100}}, "科目：9999不存在，不能复核！"},
        {{{"付", "1001", 1, 100}, {"付", "2202", -1, 100}}, "科目：2202非最低级，不能复核！"},
        {{{"付", "1001", 1, 100}, {"付", "x' Or ''='", -1, 100}}, "科目：x' Or ''='不存在，不能复核！"},
        {{}, "为空凭证，不能复核！"},
    };
    for (const Case& c : cases) {
        Exec("Delete From CerDir");
        Exec("Delete From P0");
        Voucher(c.lines);
        const CString result = Review();
        if (c.message) {
            EXPECT_EQ(result, P(c.message)) << c.message;
            EXPECT_EQ(Count(db, "Select Count(*) From CerDir Where MK='4' Or OPN<>''"), 0) << c.message;
            EXPECT_EQ(Count(db, "Select Count(*) From P0 Where MK='4'"), 0) << c.message;
        } else {
            EXPECT_EQ(result, CString("OKunchanged"));
        }
    }
}

TEST_F(VoucherReviewTest, MakerNeverReviewsOwnVoucher) {
    Voucher({{"付", "1001", 1, 100}, {"付", "1002", -1, 100}}, "0001", "002");
    EXPECT_EQ(Review(), P("操作员与复核员相同，不能复核！"));
    // Only the header goes. Its lines remain in P0, yet the voucher counts as not existing.
    Exec("Delete From CerDir");
    EXPECT_EQ(Review(), P("不存在！"));
}

TEST_F(VoucherReviewTest, ItemLinesMustMatchTheirLine) {
    struct Case {
        std::vector<std::tuple<int, double, const char*, const char*, const char*>> rows;
        double amount;
        const char* message;
    };
    // 30 + 19.99995 misses 50 by 0.00005 and passes; 30 + 19.9998 misses it by 0.0002 and fails, a
    // closer limit than between debit and credit. In the last two rows the 50 matches its line, so
    // the refusal comes from the extra row, whose direction -1 or account 1001 fits no line of the
    // voucher.
    const Case cases[] = {
        {{{1, 30, "001", "101", "1122"}, {1, 19.99995, "002", "101", "1122"}}, 50, nullptr},
        {{{1, 30, "001", "101", "1122"}, {1, 19.9998, "002", "101", "1122"}}, 50,
         "科目：1122的分类账数和多维明细账数不一致，不能复核！"},
        {{}, 10, "科目：1122的分类账数和多维明细账数不一致，不能复核！"},
        {{{1, 0, "001", "101", "1122"}}, 50, "的附表有金额为零的行，不能复核！"},
        {{{1, 50, "001", "", "1122"}}, 50, "的附表的科目该空的不空，或不空的却空，不能复核！"},
        {{{1, 50, "009", "101", "1122"}}, 50, "的附表中有非法科目，不能复核！"},
        {{{1, 50, "001", "102", "1122"}}, 50, "的附表中有非最低级的科目，不能复核！"},
        {{{1, 50, "001", "101", "1122"}, {-1, 5, "001", "101", "1122"}}, 50, "附表中有隐藏的非法记录行，不能复核！"},
        {{{1, 50, "001", "101", "1122"}, {1, 5, "001", "101", "1001"}}, 50, "附表中有隐藏的非法记录行，不能复核！"},
    };
    for (const Case& c : cases) {
        Exec("Delete From CerDir");
        Exec("Delete From P0");
        Exec("Delete From PM");
        Voucher({{"销", "1122", 1, c.amount}, {"销", "1002", -1, c.amount}});
        for (const auto& [f, my, k0, k1, account] : c.rows) Item(f, my, k0, k1, account);
        EXPECT_EQ(Review(), c.message ? P(c.message) : CString("OKunchanged")) << (c.message ? c.message : "ok");
    }
    Exec("Delete From CerDir");
    Exec("Delete From P0");
    Exec("Delete From PM");
    Voucher({{"销", "1001", 1, 10}, {"销", "1002", -1, 10}});
    Exec("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) "
         "Values('20240315','03','0001','0',3,'','销','1122','001','0','0',1,0,0)");
    EXPECT_EQ(Review(), CString("OKunchanged"));  // an item line of amount 0 owes no item rows
}

TEST_F(VoucherReviewTest, ReviewedOnAnotherWorkstationIsRefused) {
    Voucher({{"付", "1001", 1, 100}, {"付", "1002", -1, 100}});
    // A workspace of its own gives the second database a separate DAO session, as another
    // workstation would have.
    CDaoWorkspace other;
    CDaoDatabase second(&other);
    second.Open(path.c_str());
    CString message;
    EXPECT_EQ(store.Review(message, "03", "0001", &second), 1);
    second.Close();
    // With an operator other than 002, a second review that went through would show in OPN; the
    // last check finds 002 still there.
    reviewer.op = "003";
    EXPECT_EQ(Review(), P("已经被复核！"));
    EXPECT_EQ(Text(db, "Select Trim(OPN) From CerDir"), CString("002"));
}

TEST_F(VoucherReviewTest, TheStoreChecksTheRightsInTheYearFileAndWritesNothingWithout) {
    Voucher({{"付", "1001", 1, 100}, {"付", "1002", -1, 100}});
    // Operator 002 reviews; the windows' rights string plays no part.
    SetRight(db, "002", CVoucherHeader::kReviewRight, false);
    EXPECT_EQ(Review(), P("您无凭证复核登账权，不能复核！"));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir Where OPN='' And MK='0'"), 1);
    SetRight(db, "002", CVoucherHeader::kReviewRight);
    EXPECT_EQ(Review(), CString("OKunchanged"));

    CString message;
    // 002 made this review himself and the month is open, so the missing right alone causes the
    // refusal.
    SetRight(db, "002", CVoucherHeader::kCancelReviewRight, false);
    EXPECT_EQ(store.CancelReview(message, "03", "0001", &db), 0);
    EXPECT_EQ(message, P("您无取消凭证复核权，不能取消它的复核！"));
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where MK='4'"), 2);

    // The maker 001 without the right to make vouchers cannot delete his own unreviewed voucher.
    reviewer.op = "001";
    Voucher({{"收", "1001", 1, 5}, {"收", "1002", -1, 5}}, "0002");
    SetRight(db, "001", CVoucherHeader::kMakeRight, false);
    EXPECT_FALSE(store.Delete("03", "0002", 1, &db));
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where CER='0002'"), 2);
    // With the right given back, the closed month is what stops the next deletion; the same call
    // succeeds once MM is 2 again.
    SetRight(db, "001", CVoucherHeader::kMakeRight);
    // Nor is a voucher of a closed month deleted.
    Exec("Update SysTab Set MM=3");
    EXPECT_FALSE(store.Delete("03", "0002", 1, &db));
    Exec("Update SysTab Set MM=2");
    EXPECT_TRUE(store.Delete("03", "0002", 1, &db));
}

// A window's review and cancel act only on the voucher as the window read it: a page compares header
// and lines, a list row the header; what changed meanwhile is refused, named, and nothing is written.
TEST_F(VoucherReviewTest, AReviewFromAWindowActsOnlyOnTheVoucherItShowed) {
    const CString kPage = "03月份0001号凭证在本页读出之后已被";
    const CString kRow = "03月份0001号凭证在目录读出之后已被";
    // A page reports a review made meanwhile as 复核, but a review taken back meanwhile as an
    // ordinary change, 修改.
    const struct {
        bool cancel;    // the voucher is reviewed by 002, who takes the review back
        bool row;       // shown by a list row, not a page
        const char* meanwhile;
        CString message;  // empty: done
    } cases[] = {
        {false, false, "", ""},
        {false, false, "Update P0 Set MY=200", kPage + "修改，本页没有复核，请重新打开该凭证！"},
        {false, false, "Update CerDir Set OPN='003',MK='4'", kPage + "复核，本页没有复核，请重新打开该凭证！"},
        {false, false, "Delete From CerDir", kPage + "删除，本页没有复核，请重新打开该凭证！"},
        {false, true, "Update CerDir Set T='20240316'", kRow + "修改，没有复核，请刷新目录！"},
        {false, true, "Delete From CerDir", kRow + "删除，请刷新目录！"},
        {false, true, "Update P0 Set MRY='改'", kRow + "修改，没有复核，请刷新目录！"},  // the row's lines
        {true, false, "", ""},
        {true, false, "Update P0 Set MY=200", kPage + "修改，本页没有取消复核，请重新打开该凭证！"},
        {true, false, "Update CerDir Set OPN='',MK='0'", kPage + "修改，本页没有取消复核，请重新打开该凭证！"},
        {true, true, "Update CerDir Set PN=3", kRow + "修改，没有取消复核，请刷新目录！"},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.cancel ? "cancel " : "review ") + (c.row ? "row " : "page ") + c.meanwhile;
        Exec("Delete From CerDir");
        Exec("Delete From P0");
        Voucher({{"付", "1001", 1, 100}, {"付", "1002", -1, 100}});
        if (c.cancel) {
            Exec("Update CerDir Set OPN='002',MK='4'");
            Exec("Update P0 Set MK='4'");
        }
        CShownVoucher shown;
        // This setting alone tells a page from a list row here, and with it the wording of the
        // refusal. A row loaded without lines still notices a changed summary in P0, as its case
        // above shows.
        shown.withLines = !c.row;
        ASSERT_TRUE(shown.Load("03", "0001", &db));
        if (*c.meanwhile) Exec(c.meanwhile);
        // Taken after the other workstation's change, so a later difference comes from the refused
        // call. It covers the header's date, reviewer and state, and the lines' total and highest
        // mark. Max over an emptied table is Null, which iif replaces with an empty text.
        const CString before = Text(db, "Select iif(Count(*)>0,Max(T+'|'+Trim(OPN)+MK),'') From CerDir") +
                               Text(db, "Select iif(Count(*)>0,Sum(MY),0)+'|'+Max(MK) From P0");
        CString message;
        const int done = c.cancel ? store.CancelReview(message, "03", "0001", &db, &shown)
                                  : store.Review(message, "03", "0001", &db, &shown);
        EXPECT_EQ(done, c.message.IsEmpty() ? 1 : 0) << what;
        // A review or cancel that is done changes the marks, so the comparison with before is for
        // refusals only.
        if (c.message.IsEmpty()) continue;
        EXPECT_EQ(message, c.message) << what;
        EXPECT_EQ(Text(db, "Select iif(Count(*)>0,Max(T+'|'+Trim(OPN)+MK),'') From CerDir") +
                      Text(db, "Select iif(Count(*)>0,Sum(MY),0)+'|'+Max(MK) From P0"),
                  before)
            << what;
    }
}

}  // namespace
