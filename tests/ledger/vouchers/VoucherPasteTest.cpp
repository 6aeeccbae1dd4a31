// Pasting one voucher copied from a voucher list, into the same year file or
// from another: the month, date and number it gets, the closed months, and a
// copy stored whole or not at all. Also the checks in front of a deletion.
#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/VoucherDeletion.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherListFilter.h"
#include "ledger/vouchers/VoucherPaste.h"
#include "platform/dao/DaoException.h"

using namespace ledgertest;

namespace {

class RecordingSession : public TestSession {
public:
    void OnVoucherImported(const CString& sourceMonth, const CString& sourceNumber, const CString& date,
                           const CString& month, const CString& number, int sameFile, CDaoDatabase*) override {
        heard.push_back(sourceMonth + "_" + sourceNumber + ">" + month + "_" + number + "@" + date +
                        (sameFile ? " same" : " other"));
    }
    std::vector<CString> heard;
};

class VoucherPasteTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        vx::ledger::SetLedgerSession(&recording);
        MakeLedger();
        for (const char* c : {"'A','收款'", "'B','付款'"}) Exec(std::string("Insert Into CerCls(CNO,NA) Values(") + c + ")");
    }
    // A balanced voucher of two lines.
    static void Voucher(CDaoDatabase& target, const char* month, const char* number, const char* date,
                        const char* maker = "003", const char* reviewer = "") {
        CVoucherHeader h;
        h.T = date;
        h.TT = month;
        h.CER = number;
        h.OPP = maker;
        h.OPN = reviewer;
        h.MK = *reviewer ? "4" : "0";
        h.PN = 2;
        h.bz = "3";
        ASSERT_EQ(CVoucherHeader().Insert(h, &target), 1);
        CVoucherLineArray lines;
        for (int side : {1, -1}) {
            CVoucherLine line;
            line.summary = side > 0 ? "收货款" : "冲应收";
            line.account = side > 0 ? "1001" : "1122";
            line.direction = side;
            line.amount = 100;
            lines.Add(line);
        }
        CVoucherHeader().InsertLines(h, lines, &target);
    }
    CVoucherHeader Stored(const char* month, const char* number) {
        CVoucherHeader h;
        EXPECT_TRUE(CVoucherHeader().Load(month, number, h, &db)) << month << "_" << number;
        return h;
    }

    RecordingSession recording;
};

TEST_F(VoucherPasteTest, SameFileGoesToTheLatestMonthWithANewNumberWhereTaken) {
    Voucher(db, "01", "A001", "20240115");
    Voucher(db, "03", "A001", "20240305");
    Voucher(db, "03", "A002", "20240306");
    Voucher(db, "03", "B001", "20240307");
    CVoucherPaste paste(&db, &db, true, "");
    CString key = "01_A001", message;
    ASSERT_EQ(paste.Paste(key, message), CVoucherPaste::kPasted);
    EXPECT_EQ(key, "03_A003");
    CVoucherHeader copy = Stored("03", "A003");
    EXPECT_EQ(copy.T, "20240331");  // moved: the last day of its business month
    EXPECT_EQ(copy.OPP, "001");     // the logged-in operator
    EXPECT_EQ(copy.OPN, "");
    EXPECT_EQ(copy.MK, "0");
    EXPECT_EQ(copy.PN, 2);
    EXPECT_EQ(copy.bz, "3");
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where TT='03' And CER='A003' And OPNO='001' And MK='0'"), 2);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where TT='01' And CER='A001'"), 2);  // the source stays

    // Within its own month a copy keeps its date; a reviewed source gives an unreviewed copy.
    Voucher(db, "03", "B002", "20240310", "003", "002");
    key = "03_B002";
    ASSERT_EQ(paste.Paste(key, message), CVoucherPaste::kPasted);
    EXPECT_EQ(key, "03_B003");
    EXPECT_EQ(Stored("03", "B003").T, "20240310");
    EXPECT_EQ(Stored("03", "B003").OPN, "");
    EXPECT_EQ(recording.heard, (std::vector<CString>{"01_A001>03_A003@20240331 same", "03_B002>03_B003@20240310 same"}));
}

TEST_F(VoucherPasteTest, MonthFilterChoosesTheMonthAndAFreeNumberStays) {
    Voucher(db, "03", "A002", "20240306");
    CVoucherPaste paste(&db, &db, true, "02");
    CString key = "03_A002", message;
    ASSERT_EQ(paste.Paste(key, message), CVoucherPaste::kPasted);
    EXPECT_EQ(key, "02_A002");
    EXPECT_EQ(Stored("02", "A002").T, "20240229");

    // Without vouchers the latest month is "01".
    Exec("Delete From CerDir");
    Exec("Delete From P0");
    CDaoDatabase other;
    other.Create(dir.file("2023.zpf").c_str());
    MakeSystemTables(other, false);
    CLedgerTables::UpgradeDatabase(&other);
    other.Execute("Insert Into CerCls(CNO,NA) Values('A','收款')");
    Voucher(other, "07", "A004", "20230720");
    Voucher(other, "07", "A005", "20240712");
    CVoucherPaste fromOther(&other, &db, false, "05");
    key = "07_A004";
    ASSERT_EQ(fromOther.Paste(key, message), CVoucherPaste::kPasted);
    EXPECT_EQ(key, "07_A004");  // another file: the month is kept, the filter does not apply
    // Last year's date lies before this year's July: the copy is dated July's last day.
    EXPECT_EQ(Stored("07", "A004").T, "20240731");
    key = "07_A005";
    ASSERT_EQ(fromOther.Paste(key, message), CVoucherPaste::kPasted);
    EXPECT_EQ(Stored("07", "A005").T, "20240712");  // inside its month: kept
    other.Close();
}

TEST_F(VoucherPasteTest, ClosedMonthRefusesTheVoucherAndWritesNothing) {
    Voucher(db, "01", "A001", "20240115");
    Voucher(db, "03", "A001", "20240305");
    Exec("Update SysTab Set MM=3");
    CVoucherPaste paste(&db, &db, true, "");
    CString key = "01_A001", message;
    EXPECT_EQ(paste.Paste(key, message), CVoucherPaste::kRefused);
    EXPECT_EQ(message, "01月份 A001号凭证不能粘贴：03月份已被月结！");
    EXPECT_EQ(key, "01_A001");
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 2);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 4);

    // An open month chosen by the filter is pasted into.
    CVoucherPaste intoApril(&db, &db, true, "04");
    EXPECT_EQ(intoApril.Paste(key, message), CVoucherPaste::kPasted);
    EXPECT_EQ(key, "04_A001");
    EXPECT_FALSE(CVoucherPaste::IsYearClosed(&db));
    Exec("Update SysTab Set MM=12");
    EXPECT_TRUE(CVoucherPaste::IsYearClosed(&db));
}

TEST_F(VoucherPasteTest, MissingSourceIsLeftOutAndAFailedLineUndoesTheHeader) {
    CVoucherPaste paste(&db, &db, true, "");
    CString key = "03_A009", message;
    EXPECT_EQ(paste.Paste(key, message), CVoucherPaste::kLeftOut);
    key = "x'";
    EXPECT_EQ(paste.Paste(key, message), CVoucherPaste::kLeftOut);

    // A source file whose summaries are wider than this file's column: the line cannot be written.
    CDaoDatabase other;
    other.Create(dir.file("wide.zpf").c_str());
    other.Execute("CREATE TABLE CerDir(T CHAR(8),TT CHAR(2),CER CHAR(4),OPP CHAR(3),OPN CHAR(3),PN LONG,"
                  "LY CHAR(1),MK CHAR(1),bz CHAR(1))");
    other.Execute("CREATE TABLE P0(T CHAR(8),TT CHAR(2),CER CHAR(4),RN LONG,MRY CHAR(200),KNO CHAR(25),"
                  "OPNO CHAR(3),F LONG,MY DOUBLE,NU DOUBLE)");
    other.Execute("Insert Into CerDir Values('20240301','03','A001','003','',0,'0','0','0')");
    other.Execute("Insert Into P0 Values('20240301','03','A001',1,'短','1001','003',1,5,0)");
    other.Execute(("Insert Into P0 Values('20240301','03','A001',2,'" + std::string(60, 'x') +
                   "','1122','003',-1,5,0)").c_str());
    CVoucherPaste fromWide(&other, &db, false, "");
    key = "03_A001";
    EXPECT_THROW(fromWide.Paste(key, message), CDaoException);
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 0);
    EXPECT_TRUE(recording.heard.empty());
    other.Close();
}

TEST_F(VoucherPasteTest, DeletionChecksInOrder) {
    Voucher(db, "02", "A001", "20240205", "002", "003");  // closed month, reviewed, another maker
    Voucher(db, "03", "A001", "20240305", "001", "003");  // reviewed
    Voucher(db, "03", "A002", "20240306", "002");         // another maker
    Voucher(db, "03", "A003", "20240307", "001");         // deletable
    Voucher(db, "03", "A004", "20240308", "001");         // changed since the list read it
    Voucher(db, "03", "A005", "20240309", "001");         // reviewed since
    // The rows as the list read them, then what other workstations did meanwhile.
    std::vector<CShownVoucher> shown;
    CShownVoucher::ReadRows("", shown, &db);
    CShownVoucher gone = shown[0];
    gone.header.TT = "03";
    gone.header.CER = "A009";
    shown.push_back(gone);
    Exec("Update CerDir Set T='20240318' Where CER='A004'");
    Exec("Update CerDir Set OPN='002',MK='4' Where CER='A005'");
    Exec("Update CerDir Set T='20240331' Where TT='02'");  // a closed month comes first all the same

    const CVoucherDeletion deletion("02", "001", "王五", &db);
    const struct {
        const char* key;
        CVoucherDeletion::Result result;
        const char* message;
    } cases[] = {
        {"02_A001", CVoucherDeletion::kRefused, "02月份 A001号凭证已被月结，不能删除！"},
        {"03_A001", CVoucherDeletion::kRefused, "03月份 A001号凭证已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。"},
        {"03_A002", CVoucherDeletion::kRefused, "03月份 A002号凭证不能被001(王五)操作员删除！"},
        {"03_A009", CVoucherDeletion::kStale, "03月份A009号凭证在目录读出之后已被删除，请刷新目录！"},
        {"03_A004", CVoucherDeletion::kStale, "03月份A004号凭证在目录读出之后已被修改，没有删除，请刷新目录！"},
        {"03_A005", CVoucherDeletion::kStale, "03月份A005号凭证在目录读出之后已被修改，没有删除，请刷新目录！"},
        {"03_A003", CVoucherDeletion::kDeleted, ""},
    };
    for (const auto& c : cases) {
        size_t row = 0;
        while (CVoucherListFilter::MakeKey(shown[row].header.TT, shown[row].header.CER) != c.key) ++row;
        CString message;
        EXPECT_EQ(deletion.Delete(shown[row], message), c.result) << c.key;
        EXPECT_EQ(message, CString(c.message)) << c.key;
    }
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 5);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where CER='A003'"), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 10);
}

// A list row stands for the voucher's lines as the fill read them. The list shows the vouchers of
// maker 001 (03_A001 and 04_A002; 03_A002 and 04_A001 of 002 lie among the lines the fill reads and
// are passed over). Meanwhile another workstation does one thing to 03_A001; the row deletes it only
// when it did nothing to the lines.
TEST_F(VoucherPasteTest, ADeletionActsOnlyOnTheLinesTheRowRead) {
    const CString kRow = "03月份A001号凭证在目录读出之后已被";
    const struct {
        const char* meanwhile[5];
        CVoucherDeletion::Result result;
        CString message;
    } cases[] = {
        {{}, CVoucherDeletion::kDeleted, ""},
        {{"Update P0 Set MY=70 Where TT='03' And CER='A001'"}, CVoucherDeletion::kStale, kRow + "修改，没有删除，请刷新目录！"},
        {{"Update P0 Set KNO='1002' Where TT='03' And CER='A001' And F=1"}, CVoucherDeletion::kStale,
         kRow + "修改，没有删除，请刷新目录！"},
        // The same two lines in the other order.
        {{"Update P0 Set RN=1 Where TT='03' And CER='A001' And F=-1",
          "Update P0 Set RN=2 Where TT='03' And CER='A001' And F=1 And MRY='收货款'"},
         CVoucherDeletion::kStale,
         kRow + "修改，没有删除，请刷新目录！"},
        // Deleted, and made again under the number on the same day by the same maker.
        {{"Delete From CerDir Where TT='03' And CER='A001'", "Delete From P0 Where TT='03' And CER='A001'",
          "Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240305','03','A001','001','',2,'0','0','3')",
          "Insert Into P0(T,TT,CER,RN,MRY,KNO,OPNO,F,MY,NU,MK) Values('20240305','03','A001',1,'收货款','1001','001',1,"
          "100,0,'0')",
          "Insert Into P0(T,TT,CER,RN,MRY,KNO,OPNO,F,MY,NU,MK) Values('20240305','03','A001',2,'冲应收','1123','001',-1,"
          "100,0,'0')"},
         CVoucherDeletion::kStale, kRow + "修改，没有删除，请刷新目录！"},
        {{"Delete From CerDir Where TT='03' And CER='A001'"}, CVoucherDeletion::kStale, kRow + "删除，请刷新目录！"},
    };
    for (const auto& c : cases) {
        Exec("Delete From CerDir");
        Exec("Delete From P0");
        Voucher(db, "03", "A001", "20240305", "001");
        Voucher(db, "03", "A002", "20240305", "002");
        Voucher(db, "04", "A001", "20240405", "002");
        Voucher(db, "04", "A002", "20240301", "001");
        std::vector<CShownVoucher> rows;
        ASSERT_EQ(CShownVoucher::ReadRows("OPP='001'", rows, &db), 2);
        for (const char* sql : c.meanwhile)
            if (sql) Exec(sql);
        const CString what = c.meanwhile[0] ? c.meanwhile[0] : "nothing";
        CString message;
        EXPECT_EQ(CVoucherDeletion("02", "001", "王五", &db).Delete(rows[0], message), c.result) << what;
        EXPECT_EQ(message, c.message) << what;
        // The other listed voucher was read as it is stored: its row deletes it.
        EXPECT_EQ(CVoucherDeletion("02", "001", "王五", &db).Delete(rows[1], message), CVoucherDeletion::kDeleted)
            << what << ": " << message;
    }
}

}  // namespace
