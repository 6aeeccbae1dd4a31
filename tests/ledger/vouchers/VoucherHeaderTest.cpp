#include "ledger/vouchers/VoucherHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/CodeReferencePort.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"

using namespace ledgertest;

namespace {

// Plays the inventory module: its documents hold the month, number, date and
// maker of their voucher, and it answers only the renumbering event.
class InventoryReferences : public ICodeReferenceSource {
public:
    // The three arrays run in parallel, one entry per table. The kind is recorded before the early
    // return, so asked also shows the events that got no answer.
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        asked.Add(kind);
        if (kind != "CERDIR_UPDATE_CER") return;
        tables.Add("DOC");
        columns.Add("TT,CER,T,OPP");
        conditions.Add("KIND<>'x'");
        // This entry names one column where a voucher reference has four, and no table of this
        // name is created here, so renumbering has to pass over it.
        tables.Add("SKIPPED");
        columns.Add("TT");
        conditions.Add("");
    }
    CStringArray asked;
};

class VoucherHeaderTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        Exec("CREATE TABLE DOC(ID LONG,KIND CHAR(1),TT CHAR(2),CER CHAR(4),T CHAR(8),OPP CHAR(3))");
        // The setter hands back the source it replaces, which TearDown needs to restore.
        previousSource = vx::db::SetCodeReferenceSource(&inventory);
    }
    void TearDown() override {
        // The source is a member of this fixture, so it must be unregistered before the fixture is
        // destroyed; otherwise a dangling pointer would stay behind.
        vx::db::SetCodeReferenceSource(previousSource);
        LedgerFixture::TearDown();
    }
    // The date stays 15 March whatever month is passed. The tests that use this look at the month
    // field TT, not at the date.
    static CVoucherHeader Header(const char* month, const char* number, const char* maker = "001") {
        CVoucherHeader h;
        h.T = "20240315";
        h.TT = month;
        h.CER = number;
        h.OPP = maker;
        return h;
    }
    static CVoucherLine Line(const char* summary, const char* account, int direction, double amount,
                             double quantity = 0) {
        CVoucherLine l;
        l.summary = summary;
        l.account = account;
        l.direction = direction;
        l.amount = amount;
        l.quantity = quantity;
        return l;
    }
    // A stored voucher of two balanced lines.
    void Store(const char* month, const char* number, const char* maker = "001") {
        // A failed ASSERT leaves only this helper, not the calling test. No transaction is opened
        // here, so the header and the lines are separate steps.
        CVoucherHeader h = Header(month, number, maker);
        ASSERT_EQ(store.Insert(h, &db), 1);
        CVoucherLineArray lines;
        lines.Add(Line("付款", "1001", 1, 100));
        lines.Add(Line("付款", "1002", -1, 100));
        store.InsertLines(h, lines, &db);
    }

    // An empty header used only to call methods on; its own fields are never filled.
    CVoucherHeader store;
    InventoryReferences inventory;
    ICodeReferenceSource* previousSource = nullptr;
};

TEST_F(VoucherHeaderTest, NewHeaderAndEquality) {
    CVoucherHeader h;
    EXPECT_TRUE(h.T.IsEmpty() && h.CER.IsEmpty() && h.OPN.IsEmpty());
    EXPECT_EQ(h.PN, 0);
    EXPECT_EQ(h.LY, CString("0"));
    EXPECT_EQ(h.MK, CString("0"));
    EXPECT_EQ(h.bz, CString("0"));
    CVoucherHeader other = Header("03", "0001");
    EXPECT_NE(h, other);
    // Clear has to restore the "0" defaults of LY, MK and bz too, or the two headers would still
    // differ.
    other.Clear();
    EXPECT_EQ(h, other);
}

TEST_F(VoucherHeaderTest, NumberingWithoutAndWithClasses) {
    EXPECT_EQ(store.GetNextNumber("", "03", &db), CString("0001"));
    EXPECT_EQ(store.GetFirstFreeNumber("", "03", &db), CString("0001"));
    InsertVoucherClass(CCodeName("A", "现金"), &db);
    InsertVoucherClass(CCodeName("B", "银行"), &db);
    // With classes present a number is the class code and three digits, and an empty code stands
    // for the first class.
    EXPECT_EQ(store.GetNextNumber("", "03", &db), CString("A001"));
    EXPECT_EQ(store.GetFirstFreeNumber("A", "03", &db), CString("A001"));
    // With 1, 2 and 4 taken, the next number follows the largest and is A005, while the first free
    // one fills the gap and is A003.
    for (const char* n : {"A001", "A002", "A004"}) ASSERT_EQ(store.Insert(Header("03", n), &db), 1);
    ASSERT_EQ(store.Insert(Header("04", "A007"), &db), 1);
    EXPECT_EQ(store.GetNextNumber("A", "03", &db), CString("A005"));
    EXPECT_EQ(store.GetFirstFreeNumber("A", "03", &db), CString("A003"));
    EXPECT_EQ(store.GetNextNumber("B", "03", &db), CString("B001"));
    // Z is no class, so the first class A is used; its largest number in month 04 is A007, which
    // gives A008.
    EXPECT_EQ(store.GetNextNumber("Z", "04", &db), CString("A008"));
    // The quote in the month is plain text that matches no voucher, so numbering starts at 1.
    EXPECT_EQ(store.GetNextNumber("A", "x'y", &db), CString("A001"));
}

// The next number follows what another workstation saved and how it changed the classes
// between two calls, and what this workstation's own rolled-back transaction wrote.
TEST_F(VoucherHeaderTest, NextNumberFollowsOtherWorkstationsAndRollbacks) {
    // A second workspace with its own connection to the same file plays the other workstation.
    CDaoWorkspace other;
    CDaoDatabase second(&other);
    second.Open(path.c_str());
    const auto next = [&](const char* code) { return store.GetNextNumber(code, "03", &db); };
    EXPECT_EQ(next(""), CString("0001"));
    // Asking for a number reserves nothing, so a second call gives the same answer.
    EXPECT_EQ(next(""), CString("0001"));
    InsertVoucherClass(CCodeName("A", "现金"), &second);
    EXPECT_EQ(next(""), CString("A001"));
    ASSERT_EQ(store.Insert(Header("03", "A001"), &second), 1);
    EXPECT_EQ(next(""), CString("A002"));
    EXPECT_EQ(store.GetFirstFreeNumber("", "03", &db), CString("A002"));
    // Written straight into the table: the store takes no class once a voucher is saved.
    second.Execute("Insert Into CerCls(CNO,NA) Values('B','银行')");
    EXPECT_EQ(next("B"), CString("B001"));
    second.Execute("Delete From CerCls Where CNO='A'");
    EXPECT_EQ(next(""), CString("B001"));
    // The saved voucher A001 does not bring its deleted class back: A is unknown now and falls
    // back to B.
    EXPECT_EQ(next("A"), CString("B001"));
    // A class stored with a trailing blank is the class without it.
    second.Execute("Delete From CerCls");
    second.Execute("Insert Into CerCls(CNO,NA) Values('D ','其他')");
    EXPECT_EQ(next(""), CString("D001"));
    second.Execute("Delete From CerCls");
    // Without any class the requested code is ignored, and A001 does not count among the plain
    // four-digit numbers.
    EXPECT_EQ(next("A"), CString("0001"));
    EXPECT_EQ(next(""), CString("0001"));
    {
        // This transaction is never committed and rolls back at the end of the block. Class C is
        // visible inside it, but must not influence the numbers given afterwards.
        CDaoTransaction undone(&db);
        db.Execute("Insert Into CerCls(CNO,NA) Values('C','转账')");
        EXPECT_EQ(next(""), CString("C001"));
    }
    EXPECT_EQ(next(""), CString("0001"));
    second.Close();
}

TEST_F(VoucherHeaderTest, FirstFreeNumberStartsAtOneAndUsedUpClassGivesNone) {
    InsertVoucherClass(CCodeName("A", "现金"), &db);
    for (const char* n : {"A002", "A003"}) ASSERT_EQ(store.Insert(Header("03", n), &db), 1);
    // The search starts at 1 and not at the smallest number in use.
    EXPECT_EQ(store.GetFirstFreeNumber("A", "03", &db), CString("A001"));
    ASSERT_EQ(store.Insert(Header("05", "A999"), &db), 1);
    // A999 is the last number of three digits, so there is no next one and the result is empty.
    // Lower numbers can still be stored, and the first free number still finds them.
    EXPECT_EQ(store.GetNextNumber("A", "05", &db), CString());
    EXPECT_EQ(store.Insert(Header("05", "A000"), &db), 0);
    EXPECT_EQ(store.Insert(Header("05", "A998"), &db), 1);
    EXPECT_EQ(store.GetNextNumber("A", "05", &db), CString());
    EXPECT_EQ(store.GetFirstFreeNumber("A", "05", &db), CString("A001"));
}

TEST_F(VoucherHeaderTest, NumbersOfOlderFilesTheStoreWouldNotWriteNumberAsBefore) {
    // Written straight into the directory, as older files may hold them.
    const auto raw = [this](const char* month, const char* number) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240315','") + month + "','" +
             number + "','001','',0,'0','0','0')");
    };
    // Each case gets a month of its own, and since numbers run per month, the rows of one case do
    // not disturb another.
    struct Case {
        std::vector<const char*> numbers;
        const char* classCode;
        const char* next;
        const char* firstFree;
    };
    const Case cases[] = {
        {{"0001", "0002", "0003"}, "", "0004", "0004"},            // dense: through the index alone
        {{"0001", "0002", "0004"}, "", "0005", "0003"},            // a gap
        {{"0002", "0003"}, "", "0004", "0001"},                    // the first missing
        {{"0001", "0002", "A001"}, "", "0003", "0003"},            // a number of a class removed since
        {{"0001", "0002", "0003", "01B2"}, "", "0004", "0004"},    // letters in the digits sort last
        {{"0001", "0002", "0003", "09B2"}, "", "0010", "0004"},    // ... and their digits still count
        {{"0001", "0002", "-001"}, "", "0003", "0001"},           // a number sorting before the digits
    };
    int month = 0;
    for (const Case& c : cases) {
        CString m;
        m.Format("%02d", ++month);
        for (const char* n : c.numbers) raw(m.GetString(), n);
        // With 09B2 present the leading 09 counts as 9, so the next number is 0010, while the
        // first free number stays 0004.
        EXPECT_EQ(store.GetNextNumber(c.classCode, m, &db), CString(c.next)) << month;
        EXPECT_EQ(store.GetFirstFreeNumber(c.classCode, m, &db), CString(c.firstFree)) << month;
    }
}

TEST_F(VoucherHeaderTest, AllNumbersOfTheMonthTakenGiveNoFirstFreeNumber) {
    InsertVoucherClass(CCodeName("A", "现金"), &db);
    {
        // One transaction around the 999 inserts spares a commit for each of them.
        CDaoTransaction fill(&db);
        for (int i = 1; i <= 999; ++i) {
            CString n;
            n.Format("A%03d", i);
            ASSERT_EQ(store.Insert(Header("07", n.GetString()), &db), 1);
        }
        fill.Commit();
    }
    EXPECT_EQ(store.GetFirstFreeNumber("A", "07", &db), CString());
    CVoucherHeader h;
    h.InitNew(&db, "20240705");
    // InitNew does not fail when the month is full: it leaves the number empty, and Insert then
    // refuses the header.
    EXPECT_EQ(h.CER, CString());
    EXPECT_EQ(store.Insert(h, &db), 0);
}

TEST_F(VoucherHeaderTest, InsertRefusesBadNumbersAndWritesNothing) {
    InsertVoucherClass(CCodeName("A", "现金"), &db);
    ASSERT_EQ(store.Insert(Header("03", "A001"), &db), 1);
    // In turn: a number already taken, an unknown class, one digit too few, one too many,
    // characters that are no digits, and quotes at either end.
    for (const char* bad : {"A001", "B001", "A01", "A0001", "A 12", "A1B2", "A-12", "'A12", "A12'"})
        EXPECT_EQ(store.Insert(Header("03", bad), &db), 0) << bad;
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 1);
    EXPECT_EQ(store.Insert(Header("04", "A001"), &db), 1);  // numbers run per month
}

TEST_F(VoucherHeaderTest, InsertWithoutClassesNeedsFourDigits) {
    EXPECT_EQ(store.Insert(Header("03", "0012"), &db), 1);
    EXPECT_EQ(store.Insert(Header("03", "12"), &db), 0);
    // Four characters are not enough; they must all be digits, and 0000 is refused because numbers
    // start at 0001.
    EXPECT_EQ(store.Insert(Header("03", "0x12"), &db), 0);
    EXPECT_EQ(store.Insert(Header("03", "0000"), &db), 0);
}

TEST_F(VoucherHeaderTest, LinesAreWrittenWithTheHeaderAndReadBack) {
    CVoucherHeader h = Header("03", "0001");
    h.LY = "2";
    h.bz = "5";
    ASSERT_EQ(store.Insert(h, &db), 1);
    CVoucherLineArray lines;
    // The quote has to survive the SQL text, and 100.006 is rounded to 100.01 on storing.
    lines.Add(Line("老王's 借款", "1001", 1, 100.006, 2.5));
    // Amount and quantity both count as zero, so this line is not written.
    lines.Add(Line("空", "1002", 1, 0, 0.0000001));
    lines.Add(Line("还", "1002", -1, 100.01));
    store.InsertLines(h, lines, &db);
    // LY, bz, the maker and MK are copied from the header into the line rows.
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where LY='2' And bz='5' And OPNO='001' And MK='0'"), 2);
    // Row numbers count the written lines only, so the third line given gets number 2 and no gap
    // appears.
    EXPECT_EQ(Count(db, "Select Max(RN) From P0 Where KNO='1002'"), 2);

    CVoucherLineArray read;
    // Loading appends: this line stays at index 0, and the return value counts only the lines
    // added.
    read.Add(CVoucherLine());
    EXPECT_EQ(store.LoadLines("03", "0001", read, &db), 2);
    ASSERT_EQ(read.GetSize(), 3);
    CVoucherLine expected = lines[0];
    // The operator read back is the maker of the header, since the given lines carry none.
    expected.op = "001";
    expected.amount = 100.01;  // stored with two decimals
    EXPECT_EQ(read[1], expected) << read[1].summary << "|" << read[1].account << "|" << read[1].op << "|"
                                 << read[1].amount << "|" << read[1].quantity;
    EXPECT_EQ(read[2].direction, -1);
}

TEST_F(VoucherHeaderTest, ItemLinesCarryTheirItemCodes) {
    Exec("Insert Into PM(T,TT,CER,RN,MRY,KNO,KNO0,KNO1,KNO2,KNO3,KNO4,F,MY,NU,OPNO) "
         "Values('20240315','03','0001',1,'采购','1122','01','','','','',1,5,0,'001')");
    CVoucherLineArray read;
    EXPECT_EQ(store.LoadLinesFrom(1, "03", "0001", read, &db), 1);
    // The five item codes follow the account, each after a backslash even when empty: 01 and then
    // four bare backslashes.
    EXPECT_EQ(read[0].account, CString("1122\\01\\\\\\\\"));
    EXPECT_EQ(read[0].amount, 5);
}

TEST_F(VoucherHeaderTest, LoadAndLoadList) {
    Store("04", "0002");
    Store("03", "0001", "003");
    CVoucherHeader out = Header("01", "9999");
    EXPECT_FALSE(store.Load("05", "0001", out, &db));
    // A failed load leaves the target cleared and not with its former content.
    EXPECT_EQ(out, CVoucherHeader());
    // The quote is compared as part of the number; taken as SQL, the condition would match other
    // vouchers.
    EXPECT_FALSE(store.Load("03", "0001' Or ''='", out, &db));
    ASSERT_TRUE(store.Load("03", "0001", out, &db));
    EXPECT_EQ(out, Header("03", "0001", "003"));

    CVoucherHeaderArray list;
    list.Add(CVoucherHeader());
    EXPECT_EQ(store.LoadList("", list, &db), 2);
    ASSERT_EQ(list.GetSize(), 3);
    // Month 04 was stored first, so the list comes back ordered by its key and not by the time of
    // storing.
    EXPECT_EQ(list[1].TT, CString("03"));
    EXPECT_EQ(list[2].TT, CString("04"));
    EXPECT_EQ(store.LoadList("OPP='003'", list, &db), 1);
}

TEST_F(VoucherHeaderTest, InitNewKeepsTheDateInsideTheYear) {
    CVoucherHeader h;
    // A date before the business year is moved into month 01, and one after it into month 12, with
    // the voucher month following the moved date.
    h.InitNew(&db, "20230105");
    EXPECT_EQ(h.T, CBusinessMonths::GetMonthDateText(&db, 1, 0));
    EXPECT_EQ(h.TT, CString("01"));
    EXPECT_EQ(h.OPP, CString("001"));
    EXPECT_EQ(h.CER, CString("0001"));
    h.InitNew(&db, "20250105");
    EXPECT_EQ(h.T, CBusinessMonths::GetMonthDateText(&db, 12, 1));
    EXPECT_EQ(h.TT, CString("12"));
    Store("06", "0001");
    h.InitNew(&db, "20240615");
    EXPECT_EQ(h.TT, CString("06"));
    EXPECT_EQ(h.CER, CString("0002"));
    h.InitNew(&db, "");
    const CString today = FormatNow("%Y%m%d");
    // An empty date means today, but outside 2024 today would be moved into the year as well, so
    // the comparison holds only then.
    if (today.Left(4) == "2024") {
        EXPECT_EQ(h.T, today);
    }
}

TEST_F(VoucherHeaderTest, RenumberingMovesTheModulesReferences) {
    Exec("Insert Into DOC(ID,KIND,TT,CER,T,OPP) Values(1,'a','03','0001','20240301','001')");
    Exec("Insert Into DOC(ID,KIND,TT,CER,T,OPP) Values(2,'x','03','0001','20240301','001')");
    CVoucherHeader moved = Header("04", "0007", "002");
    moved.T = "20240402";
    // The old month and number are passed in, while the new key, date and maker come from the
    // object. Only the references change here, as no voucher is stored.
    moved.UpdateReferences("03", "0001", &db);
    EXPECT_EQ(Text(db, "Select TT+CER+T+OPP From DOC Where ID=1"), CString("04000720240402002"));
    // The source's condition leaves out rows of kind x, so this one keeps the old key.
    EXPECT_EQ(Text(db, "Select TT+CER From DOC Where ID=2"), CString("030001"));
}

TEST_F(VoucherHeaderTest, DeleteTakesLinesAndClearsReferences) {
    Store("03", "0001");
    Store("03", "0002");
    Exec("Insert Into DOC(ID,KIND,TT,CER,T,OPP) Values(1,'a','03','0001','20240301','001')");
    // Clears what storing the vouchers may have asked, so that only the questions of Delete are
    // counted.
    inventory.asked.RemoveAll();
    EXPECT_TRUE(store.Delete("03", "0001", 1, &db));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 2);
    // The leading x shows that a row was read and that its four columns are empty text: a Null in
    // one of them would make the whole sum Null.
    EXPECT_EQ(Text(db, "Select 'x'+TT+CER+T+OPP From DOC"), CString("x"));
    ASSERT_EQ(inventory.asked.GetSize(), 2);
    // The source gives no answer to this event, so DOC can be cleared only through the columns it
    // names for renumbering.
    EXPECT_EQ(inventory.asked[0], CString("CERDIR_DELETE"));
}

TEST_F(VoucherHeaderTest, DeleteWithoutDirectoryRowStillTakesTheLines) {
    Store("03", "0001");
    Exec("Delete From CerDir");
    // A missing header is no reason to refuse, so lines left without one can still be removed.
    EXPECT_TRUE(store.Delete("03", "0001", 0, &db));
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 0);
}

TEST_F(VoucherHeaderTest, DeleteRefusesOtherMakersAndReviewedVouchers) {
    Store("03", "0001", "003");
    Store("03", "0002");
    // The second voucher is the operator's own, so only its review stands in the way of deleting
    // it.
    Exec("Update CerDir Set OPN='002',MK='4' Where CER='0002'");
    Exec("Insert Into DOC(ID,KIND,TT,CER,T,OPP) Values(1,'a','03','0002','20240301','001')");
    EXPECT_FALSE(store.Delete("03", "0001", 1, &db));
    EXPECT_FALSE(store.Delete("03", "0002", 1, &db));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 2);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 4);
    EXPECT_EQ(Text(db, "Select Trim(CER) From DOC"), CString("0002"));
}

TEST_F(VoucherHeaderTest, FailedDeleteLeavesEverything) {
    Store("03", "0001");
    // Without DOC the clearing of references fails. The exception must undo the whole deletion, so
    // the header and both lines have to be there afterwards.
    Exec("Drop Table DOC");
    EXPECT_ANY_THROW(store.Delete("03", "0001", 1, &db));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 2);
}

TEST_F(VoucherHeaderTest, SecondWorkstationCannotTakeANumber) {
    Store("03", "0001");
    CDaoWorkspace other;
    CDaoDatabase second(&other);
    second.Open(path.c_str());
    // A number taken through the other connection is refused with 0 and not with an exception; the
    // next number is accepted.
    EXPECT_EQ(store.Insert(Header("03", "0001", "002"), &second), 0);
    EXPECT_EQ(store.Insert(Header("03", "0002", "002"), &second), 1);
    second.Close();
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 2);
}

TEST_F(VoucherHeaderTest, FailedLinesLeaveNoHalfVoucher) {
    CVoucherLineArray lines;
    lines.Add(Line("付款", "1001", 1, 100));
    lines.Add(Line("付款", "1002", -1, 100));
    Exec("Drop Table P0");
    // This P0 has no columns for account or amount, so writing the lines throws after the header
    // was accepted.
    Exec("CREATE TABLE P0(T CHAR(8),TT CHAR(2),CER CHAR(4),RN LONG)");
    {
        CVoucherHeader h = Header("03", "0001");
        // The exception is caught inside the block, so the rollback comes from the transaction
        // being destroyed without a commit, and it takes the header along.
        CDaoTransaction save(&db);
        ASSERT_EQ(store.Insert(h, &db), 1);
        EXPECT_ANY_THROW(store.InsertLines(h, lines, &db));
    }
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 0);
}

// There is no fixture here, so the test registers its own session and has to restore the former
// one at the end, because the session is a local object.
TEST(VoucherHeaderCrashTest, SavedVoucherIsWholeOrAbsent) {
    vxtest::TempDir dir;
    TestSession session;
    ILedgerSession* previous = vx::ledger::SetLedgerSession(&session);
    vxtest::CrashLoopOptions options;
    options.maxDelayUs = 60000;
    // Many lines lengthen the save, so that an interruption is more likely to fall between the
    // header and the last line.
    const int nLines = 200;
    auto tally = vxtest::RunCrashLoop(
        dir.path(), options,
        [&](const std::string& path, int) {
            CDaoWorkspace ws;
            CDaoDatabase db(&ws);
            db.Create(path.c_str());
            MakeSystemTables(db);
            CLedgerTables::UpgradeDatabase(&db);
            db.Close();
        },
        [&](const std::string& path) {
            CDaoWorkspace ws;
            CDaoDatabase db(&ws);
            db.Open(path.c_str());
            CVoucherHeader h;
            h.InitNew(&db, "20240315");
            CVoucherLineArray lines;
            for (int i = 0; i < nLines; ++i) {
                CVoucherLine l;
                l.summary = "行";
                l.account = i % 2 ? "1002" : "1001";
                l.direction = i % 2 ? -1 : 1;
                l.amount = 10;
                lines.Add(l);
            }
            // Header and lines share this transaction, so the commit is the single point at which
            // the voucher comes into being.
            CDaoTransaction save(&db);
            if (h.Insert(h, &db) == 1) h.InsertLines(h, lines, &db);
            save.Commit();
            db.Close();
        },
        [&](const std::string& path, int, bool finished) {
            CDaoWorkspace ws;
            CDaoDatabase db(&ws);
            db.Open(path.c_str());
            const long headers = Count(db, "Select Count(*) From CerDir");
            const long lines = Count(db, "Select Count(*) From P0");
            // A header without lines, lines without a header, or only part of the 200 lines would
            // all be half a voucher.
            EXPECT_TRUE((headers == 0 && lines == 0) || (headers == 1 && lines == nLines)) << headers << " " << lines;
            // An interrupted run may end either way, but once the save has finished the voucher
            // must be there.
            if (finished) {
                EXPECT_EQ(headers, 1);
            }
            db.Close();
        });
    EXPECT_EQ(tally.finished + tally.interrupted, 50);
    vx::ledger::SetLedgerSession(previous);
}

}  // namespace
