// The inventory's tables in a year file: a new file's tables and default
// rows, the parameters it loads, the conversion of an older release's
// layout and the merge of an older release's per-year file, both of which
// either complete or leave the files as they were.
#include <gtest/gtest.h>

#include "core/db/DbFiles.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/base/FileSystem.h"
#include "platform/base/StdioFile.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "support/TwoWorkstations.h"

using namespace inventorytest;

namespace {

// The tables of an older release's inventory file; extraP3 adds a column the
// current layout does not know.
void MakeOldReleaseFile(CDaoDatabase& old, bool extraP3 = false) {
    // These tables need only exist, so one dummy column is enough; the conversion drops them.
    for (const char* t : {"MONEYDIR", "GDNUM", "GDPRICE", "MoneySheetDir", "MoneySheet"})
        old.Execute(CString("CREATE TABLE ") + t + "(X LONG)");
    // The counterparties are kept apart by YW as well as by code: both rows have code 01. The
    // conversion turns them into accounts under different groups, 900-01 for YW 0 and 901-01 for
    // YW 1.
    old.Execute("CREATE TABLE Frd(KNO CHAR(10),NA CHAR(50),CLAS LONG,YW CHAR(1))");
    old.Execute("Insert Into Frd(KNO,NA,CLAS,YW) Values('01','甲供应商',1,'0')");
    old.Execute("Insert Into Frd(KNO,NA,CLAS,YW) Values('01','乙客户',1,'1')");
    old.Execute(
        "CREATE TABLE CH(KNO CHAR(14),NA CHAR(50),ISGOODS CHAR(1),CLAS LONG,NT0 CHAR(50),NT1 CHAR(50),NT2 CHAR(50),"
        "NT3 CHAR(50),NT4 CHAR(50),NT5 CHAR(50),NT6 CHAR(50),NT7 CHAR(50),NT8 CHAR(50),NT9 CHAR(50),TaxRate Double,"
        "BEN CHAR(1))");
    // The four codes cover the cases of the link building: 1 and 2 are first-level groups with
    // different tax rates, 1-01 is goods below a group, and 3 is goods on the first level.
    old.Execute("Insert Into CH(KNO,NA,ISGOODS,CLAS,TaxRate) Values('1','原料','0',1,17)");
    old.Execute("Insert Into CH(KNO,NA,ISGOODS,CLAS,TaxRate) Values('1-01','钢材','1',2,17)");
    old.Execute("Insert Into CH(KNO,NA,ISGOODS,CLAS,TaxRate) Values('2','成品','0',1,13)");
    old.Execute("Insert Into CH(KNO,NA,ISGOODS,CLAS,TaxRate) Values('3','单件','1',1,6)");
    old.Execute(
        "CREATE TABLE GDLIB(KNO CHAR(2),NA CHAR(50),NT0 CHAR(50),NT1 CHAR(50),NT2 CHAR(50),NT3 CHAR(50),NT4 CHAR(50),"
        "NT5 CHAR(50),NT6 CHAR(50),NT7 CHAR(50),NT8 CHAR(50),NT9 CHAR(50))");
    // Code 01 also exists in a new year file and 02 does not, so the merge meets both a duplicate
    // and a new warehouse.
    old.Execute("Insert Into GdLib(KNO,NA) Values('01','老一库')");
    old.Execute("Insert Into GdLib(KNO,NA) Values('02','老二库')");
    old.Execute(
        "CREATE TABLE GDDIR(YW CHAR(1),GNO CHAR(6),PTT CHAR(2),PT CHAR(8),TT CHAR(2),T CHAR(8),CER CHAR(4),STT CHAR(2),"
        "ST CHAR(8),SCER CHAR(4),FNO CHAR(14),OP0 CHAR(3),OP1 CHAR(3),OP2 CHAR(3),OP3 CHAR(3),DPY CHAR(10),"
        "DNO CHAR(10),NT0 CHAR(50),NT1 CHAR(50),NT2 CHAR(50),NT3 CHAR(50),NT4 CHAR(50),NT5 CHAR(50),NT6 CHAR(50),"
        "NT7 CHAR(50),NT8 CHAR(50),NT9 CHAR(50))");
    // OP0 to OP3 hold four different values so that a test can see which old column ends up in
    // which new one.
    old.Execute("Insert Into GdDir(YW,GNO,PTT,PT,TT,CER,FNO,OP0,OP1,OP2,OP3) "
                "Values('0','000001','01','20240105','01','0001','01','001','002','003','004')");
    // Same counterparty code 01 as the document before but with YW 1, so only the kind tells which
    // account it becomes.
    old.Execute("Insert Into GdDir(YW,GNO,PTT,PT,FNO,OP0) Values('1','000001','01','20240106','01','001')");
    old.Execute(CString("CREATE TABLE P3(YW CHAR(1),GNO CHAR(6),PTT CHAR(2),PT CHAR(8),TT CHAR(2),T CHAR(8),"
                        "CER CHAR(4),FNO CHAR(14),OP0 CHAR(3),OP1 CHAR(3),OP2 CHAR(3),OP3 CHAR(3),Rn Long,CNO CHAR(2),"
                        "KNO CHAR(14),MRY CHAR(50),NU DOUBLE,F LONG,MY DOUBLE,MYM DOUBLE,MYPERCENT DOUBLE,MYS DOUBLE,"
                        "TAX DOUBLE") +
                (extraP3 ? ",OLDMARK CHAR(1))" : ")"));
    // Quantity 4 with amounts 100 and 120 gives the unit prices 25 and 30 after the conversion.
    old.Execute("Insert Into P3(YW,GNO,PTT,PT,FNO,OP1,OP2,OP3,Rn,CNO,KNO,NU,F,MY,MYM,MYS,TAX) "
                "Values('0','000001','01','20240105','01','002','003','004',1,'01','1-01',4,1,100,120,0,17)");
    // An opening row with quantity zero, for which no unit price can be divided out.
    old.Execute("Insert Into P3(YW,GNO,PTT,PT,Rn,CNO,KNO,NU,F,MY,MYM,MYS,TAX) "
                "Values('','','01','20240101',0,'02','3',0,1,0,0,0,0)");
}

class ChTablesTest : public InventoryFixture {
protected:
    // The year file as an older release's ledger left it, with its account map.
    void MakeOldLedgerFile() {
        MakeLedger();
        // An account of the year file itself, used later to see that the year file's accounts
        // reach the old file.
        Exec("Insert Into Subt(KNO,NA,CLAS) Values('1211','库存商品',1)");
        Exec("CREATE TABLE PzMakerKno(Rn LONG,ZWNO CHAR(14),FNO1 CHAR(14),FNO2 CHAR(14))");
        // Rn chooses which account of a link a row fills, and a filled FNO1 limits the row to that
        // goods code. Rows 2 and 3 fill the same place, row 3 only for code 1.
        const char* rows[] = {"0,'1211','',''",    "1,'5101','1',''",    "2,'5401','',''",
                              "3,'5402','1',''",   "4,'2171-01','',''",  "5,'2171-05','',''"};
        for (const char* r : rows) Exec(std::string("Insert Into PzMakerKno(Rn,ZWNO,FNO1,FNO2) Values(") + r + ")");
    }
    // The merge finds the old file by this name: the year file's folder and base name with the
    // ending chd.
    std::string OldFile() { return dir.file("2024.chd"); }
    // Closes the old file again, so the merge opens it by itself as it would a file found on disk.
    void MakeOldFile(bool extraP3 = false) {
        CDaoDatabase old;
        old.Create(OldFile().c_str());
        MakeOldReleaseFile(old, extraP3);
        old.Close();
    }
    // A link that cannot be read is reported with its warehouse and code, and the test goes on
    // with the record as Read left it.
    CZwChRecord Link(const char* warehouse, const char* code) {
        CZwChRecord link;
        EXPECT_TRUE(link.Read(warehouse, code, &db)) << warehouse << " " << code;
        return link;
    }
};

TEST_F(ChTablesTest, NewYearFileHasTablesDefaultRowsAndWarehouse) {
    MakeInventory();
    for (const char* t : {"GDLIB", "CH", "ZWCH", "GDDIR", "P3", "SUBT"}) EXPECT_TRUE(TableExists(&db, t)) << t;
    EXPECT_TRUE(IndexExists(&db, "Ch", "Ch1"));
    EXPECT_TRUE(IndexExists(&db, "P3", "P31"));
    EXPECT_TRUE(IndexExists(&db, "GdDir", "GdDir"));
    EXPECT_EQ(Count("Select Count(*) From SysCsTab Where Cs=5"), 21);
    EXPECT_EQ(Text("Select RTrim(CsVal) From SysCsTab Where Cs=5 And CsN=12"), "3");
    EXPECT_EQ(Text("Select RTrim(CsNa) From SysCsTab Where Cs=5 And CsN=65"), "损溢单附加文字栏");
    EXPECT_EQ(Count("Select Count(*) From SysCsTab Where Cs>=10 And Cs<=12"), 9);
    EXPECT_EQ(Text("Select RTrim(CsVal) From SysCsTab Where Cs=10 And CsN=0"), "地址");
    EXPECT_EQ(Text("Select RTrim(CsVal) From SysCsTab Where Cs=12 And CsN=2"), "零售价");
    EXPECT_EQ(Count("Select Count(*) From GdLib"), 1);
    EXPECT_EQ(Text("Select RTrim(NA) From GdLib Where KNO='01'"), "仓库一");
    // With no old file beside the year file, nothing is asked and nothing is reported.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ChTablesTest, ParametersAreDefaultsUnlessStored) {
    // A value left in memory from before. The file stores no parameter 11, so loading must put it
    // back to its default of 0 and not keep the 7.
    inventory.parameters.Set(11, 7);
    MakeInventory();
    const int defaults[] = {0, 1, 1, 1, 0, 0, 1, 1, 0, 0, -1, 0, 0, 3, 4};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(GetChParam(i), defaults[i]) << i;
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,11,'','1')");
    // A stored text that is no number reads as 0. It does not fall back to the default, which is 3
    // for this parameter.
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,13,'','x')");
    // Number 15 is one past the last parameter. The stored 9 must neither change parameter 14 nor
    // be returned for 15.
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,15,'','9')");
    CChTables::UpgradeDatabase(&db);
    EXPECT_EQ(GetChParam(11), 1);
    EXPECT_EQ(GetChParam(13), 0);
    EXPECT_EQ(GetChParam(14), 4);
    // The business document asks beyond the array.
    for (int i : {-1, 15, 19, 1000}) EXPECT_EQ(GetChParam(i), 0) << i;
}

TEST_F(ChTablesTest, ReopenedFileKeepsItsInventoryTables) {
    MakeInventory();
    Exec("Insert Into GdLib(KNO,NA) Values('02','二库')");
    Exec("Insert Into P3(YW,GNO,CNO,KNO,F,NU,MY) Values('0','000001','02','A',1,1,5)");
    // The second upgrade meets tables that already hold data. It must keep the added warehouse and
    // stock row and must not insert the default rows again, so the parameter rows stay at 21.
    CChTables::UpgradeDatabase(&db);
    EXPECT_EQ(Count("Select Count(*) From GdLib"), 2);
    EXPECT_EQ(Count("Select Count(*) From P3"), 1);
    EXPECT_EQ(Count("Select Count(*) From SysCsTab Where Cs=5"), 21);
}

TEST_F(ChTablesTest, OldReleaseFileIsConvertedAndMerged) {
    MakeOldLedgerFile();
    MakeOldFile();
    CChTables::UpgradeDatabase(&db);

    // One question is asked for the whole operation, and the merge goes on only after it has been
    // answered with yes.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "升级老的存货数据文件" + CString(OldFile()) + "，并将它并入当前数据文件中，继续吗？");
    EXPECT_GE(inventory.waits, 1);
    // Documents and lines with the customers' new accounts and the unit prices.
    EXPECT_EQ(Text("Select RTrim(FNO) From GdDir Where YW='0'"), "900-01");
    // Both documents had counterparty 01. Their YW alone decides between 900-01 and 901-01.
    EXPECT_EQ(Text("Select RTrim(FNO) From GdDir Where YW='1'"), "901-01");
    // The old OP1 value 002 is dropped and the two after it move up one column: 003 to OP1 and 004
    // to OP2.
    EXPECT_EQ(Text("Select RTrim(OP1)+'/'+RTrim(OP2) From GdDir Where YW='0'"), "003/004");
    EXPECT_EQ(Text("Select RTrim(FNO) From P3 Where GNO='000001'"), "900-01");
    // Amount 100 divided by quantity 4 gives 25, and the line below checks 120 divided by 4.
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(DJ) From P3 Where GNO='000001'"), 25.0);
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(DJM) From P3 Where GNO='000001'"), 30.0);
    // The opening row has quantity zero, so its price has to come out as 0 and not as a failed
    // division.
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(DJ) From P3 Where GNO=''"), 0.0);
    EXPECT_FALSE(FieldExists(&db, "P3", "OP3"));
    // Warehouse 01 of the new file stays; the old 02 joins it.
    EXPECT_EQ(Text("Select RTrim(NA) From GdLib Where KNO='01'"), "仓库一");
    EXPECT_EQ(Text("Select RTrim(NA) From GdLib Where KNO='02'"), "老二库");
    EXPECT_EQ(Count("Select Count(*) From Ch"), 4);
    EXPECT_EQ(Count("Select Count(*) From SysCsTab Where Cs=5"), 21);

    // Links of the first-level class groups 1 and 2 only, in both warehouses.
    EXPECT_EQ(Count("Select Count(*) From ZwCh"), 4);
    // 1-01 is left out because it lies below a group, and 3 because it is goods although it stands
    // on the first level.
    EXPECT_EQ(Count("Select Count(*) From ZwCh Where KNO In ('1-01','3')"), 0);
    // One link from each warehouse and each group, so the two together show that neither the
    // warehouse nor the group is mixed up.
    const CZwChRecord one = Link("02", "1"), two = Link("01", "2");
    EXPECT_EQ(one.ZNO[0], "1211");
    EXPECT_EQ(one.ZNO[1], "5101");
    EXPECT_EQ(one.ZNO[2], "5402");  // rows 2 and 3 both fill cost of sales, the later wins
    EXPECT_EQ(one.ZNO[3], "2171-01");
    EXPECT_EQ(one.ZNO[4], "2171-05");
    EXPECT_DOUBLE_EQ(one.TaxRate, 17.0);
    // The map limits 5101 to code 1, so group 2 has no account in this place.
    EXPECT_EQ(two.ZNO[1], "");
    // Row 3 of the map does not apply to code 2, so the account of row 2 stays.
    EXPECT_EQ(two.ZNO[2], "5401");
    EXPECT_DOUBLE_EQ(two.TaxRate, 13.0);

    // The old file holds the customers' accounts and now the year file's accounts.
    CDaoDatabase old;
    // The merge leaves the old file in place, converted, with the counterparties now kept as
    // accounts in its Subt table.
    ASSERT_TRUE(OpenDatabase(&old, OldFile().c_str()));
    EXPECT_FALSE(TableExists(&old, "Frd"));
    EXPECT_EQ(ledgertest::Text(old, "Select RTrim(NA) From Subt Where KNO='900'"), "购货客户");
    EXPECT_EQ(ledgertest::Text(old, "Select RTrim(NA) From Subt Where KNO='903'"), "领用单位");
    EXPECT_EQ(ledgertest::Text(old, "Select RTrim(NA) From Subt Where KNO='900-01'"), "甲供应商");
    // The sum is 2 because the single account 901-01 lies on the second level.
    EXPECT_EQ(ledgertest::Count(old, "Select Sum(CLAS) From Subt Where KNO='901-01'"), 2);
    EXPECT_EQ(ledgertest::Count(old, "Select Count(*) From Subt Where KNO='1211'"), 1);
    old.Close();
    // The counterparty accounts stay in the old file and must not appear among the year file's own
    // accounts.
    EXPECT_EQ(Count("Select Count(*) From Subt Where KNO Like '90*'"), 0);
}

TEST_F(ChTablesTest, NoMergeWithoutAWritableOldFileOrFromAnOldFile) {
    MakeOldLedgerFile();
    // No old file beside the year file.
    EXPECT_EQ(CChTables::MergeOldInventoryFile(&db), 0);
    // A read-only one.
    MakeOldFile();
    // The file exists and could be read, but the merge also has to write to it. It is passed over
    // without a question.
    ASSERT_TRUE(SetFileAttributes(OldFile().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(CChTables::MergeOldInventoryFile(&db), 0);
    EXPECT_TRUE(Messages().empty());
    // Made writable again, so that in the next step only the answer to the question can stop the
    // merge.
    ASSERT_TRUE(SetFileAttributes(OldFile().c_str(), FILE_ATTRIBUTE_NORMAL));
    // Declined.
    vx::MessageBoxHandler recording = vx::SetMessageBoxHandler([](const CString& text, UINT) {
        // Records the question like the usual handler but answers no.
        ledgertest::Messages().push_back(text);
        return vx::kIdNo;
    });
    EXPECT_EQ(CChTables::MergeOldInventoryFile(&db), 0);
    // The recording handler goes back before the checks, so later messages are answered as in the
    // other tests.
    vx::SetMessageBoxHandler(recording);
    EXPECT_EQ(Messages().size(), 1u);
    // A year file whose own name ends in "chd" never looks for one.
    Messages().clear();
    // Closed before the copy, so that the file on disk is complete and not in use.
    db.Close();
    // On a file system that ignores case, ledger.CHD would be its own old file. The check on the
    // ending keeps a year file from being merged into itself.
    ASSERT_TRUE(CopyFile(path.c_str(), dir.file("ledger.CHD").c_str(), FALSE));
    db.Open(dir.file("ledger.CHD").c_str());
    EXPECT_EQ(CChTables::MergeOldInventoryFile(&db), 0);
    EXPECT_TRUE(Messages().empty());
    CDaoDatabase old;
    ASSERT_TRUE(OpenDatabase(&old, OldFile().c_str()));
    // None of the refused attempts may have begun the conversion, which would have removed this
    // table.
    EXPECT_TRUE(TableExists(&old, "Frd"));
    old.Close();
}

TEST_F(ChTablesTest, OldFileThatDoesNotOpenIsReported) {
    MakeOldLedgerFile();
    {
        // The file exists and can be written, so the merge gets as far as opening it. The inner
        // block closes it first, so its text is on disk by then.
        CStdioFile junk(OldFile().c_str(), CFile::modeCreate | CFile::modeWrite);
        junk.WriteString("not a database\n");
    }
    CChTables::UpgradeDatabase(&db);
    // The whole list is compared, so the failure must be the only message: the question about
    // merging is not asked.
    EXPECT_EQ(Messages(), std::vector<CString>{"打开老的存货数据文件" + CString(OldFile()) + "失败！"});
    // The failed opening does not stop the upgrade; the year file still gets its own inventory
    // tables.
    EXPECT_TRUE(TableExists(&db, "Ch"));
}

TEST_F(ChTablesTest, FailedMergeLeavesBothFilesAsTheyWere) {
    MakeOldLedgerFile();
    // The additional column has no counterpart in the year file's P3, so the merge fails while it
    // is copying rows and not at its start.
    MakeOldFile(true);  // its P3 does not fit the year file's
    // The exception reaches the caller, yet what was done before it has to be undone in both
    // files.
    EXPECT_THROW(CChTables::UpgradeDatabase(&db), CDaoException);
    // Neither the new tables nor the default parameter rows may remain, or the next opening would
    // find a half-made inventory.
    EXPECT_FALSE(TableExists(&db, "Ch"));
    EXPECT_EQ(Count("Select Count(*) From SysCsTab Where Cs=5"), 0);
    CDaoDatabase old;
    ASSERT_TRUE(OpenDatabase(&old, OldFile().c_str()));
    // The old file's conversion is undone as well: the counterparty table is back, the dropped
    // column is back, and both documents carry their old code 01.
    EXPECT_TRUE(TableExists(&old, "Frd"));
    EXPECT_TRUE(FieldExists(&old, "P3", "OP3"));
    EXPECT_EQ(ledgertest::Count(old, "Select Count(*) From GdDir Where FNO='01'"), 2);
    old.Close();
}

TEST_F(ChTablesTest, FailedConversionLeavesTheOldLayout) {
    // Builds the old layout in the year file itself, so the conversion runs alone, without the
    // merge around it.
    MakeOldReleaseFile(db);
    // The conversion writes the counterparties' accounts into this table, which the old inventory
    // layout does not include.
    CZwSubt(1).CreateTable("SUBT", &db);
    Exec("Drop Table MoneySheet");  // the last table the conversion drops
    EXPECT_THROW(CChTables::ConvertOldLayout(&db), CDaoException);
    EXPECT_TRUE(TableExists(&db, "Frd"));
    // Dropped before MoneySheet in the conversion's order, so finding it here shows that an
    // earlier drop was taken back.
    EXPECT_TRUE(TableExists(&db, "GDPRICE"));
    // The accounts written before the failure are gone too. Were they kept, a second conversion
    // would meet them as duplicates.
    EXPECT_EQ(Count("Select Count(*) From Subt"), 0);
    EXPECT_EQ(Count("Select Count(*) From GdDir Where FNO='01'"), 2);
    // Mended, the next open converts it whole.
    Exec("CREATE TABLE MoneySheet(X LONG)");
    CChTables::ConvertOldLayout(&db);
    EXPECT_FALSE(TableExists(&db, "Frd"));
    // The question mark stands for exactly one character, so this counts the four groups 900 to
    // 903 and not accounts such as 900-01.
    EXPECT_EQ(Count("Select Count(*) From Subt Where KNO Like '90?'"), 4);
    EXPECT_TRUE(FieldExists(&db, "P3", "mc4"));
}

// Every write of a document (its header stored, renumbered, an entry of a
// line changed in place) marks it with the file's next write number; its
// other writes mark nothing (a voucher, a rename or the costing rewriting
// its lines in place, its header's other columns, which a list reads), and
// neither does a write of another document. A renewal of the marks marks
// every document as written then.
TEST_F(ChTablesTest, DocumentMarksFollowEachDocumentsWrites) {
    MakeInventory();
    const auto header = [](const char* number) {
        return std::string("Insert Into GdDir(YW,GNO,PTT,PT,FNO,OP0) Values('0','") + number +
               "','03','20240310','2121-01','001')";
    };
    const auto line = [](const char* number, int rn) {
        return "Insert Into P3(YW,GNO,PTT,PT,RN,CNO,KNO,F,NU,MY) Values('0','" + std::string(number) +
               "','03','20240310'," + std::to_string(rn) + ",'01','1-01',1,2,10)";
    };
    for (const char* number : {"000001", "000002"}) {
        Exec(header(number));
        Exec(line(number, 1));
    }
    // An opening row has no document number, so it must never receive a mark.
    Exec("Insert Into P3(YW,GNO,PTT,PT,RN,CNO,KNO,F,NU,MY) Values('','','01','20240101',0,'01','1-01',1,5,50)");
    // The documents written since the write number was read, and the count of marks.
    const auto writtenSince = [this](long number) {
        std::string numbers;
        // Each number is followed by a space and they come in order, so two documents written
        // together read "000001 000002 ".
        db.RequireConnection().QueryEach(
            "Select MGNO From MSysVxGdMark Where MARK>" + std::to_string(number) + " Order By MGNO",
            [&](const vx::dao::DbStatementRow& r) { numbers += std::string(r.Text(0)) + " "; });
        return numbers;
    };
    const struct {
        const char* name;
        std::vector<std::string> writes;
        // The documents expected to carry a newer mark after the writes, in the form writtenSince
        // returns.
        const char* written;
        // The number of marks left afterwards. It shows what the text above cannot: deleting a
        // document also removes its mark, which leaves 1 of 2, and a renumbered one does not leave
        // its old mark behind.
        long marks;
    } cases[] = {
        {"nothing", {}, "", 2},
        {"a line's quantity", {"Update P3 Set NU=7 Where GNO='000001'"}, "000001 ", 2},
        {"a line's text", {"Update P3 Set MRY='改' Where GNO='000002'"}, "000002 ", 2},
        {"a line moved to another", {"Update P3 Set GNO='000002' Where GNO='000001'"}, "000001 000002 ", 2},
        {"stored again under its number",
         {"Delete From GdDir Where GNO='000001'", "Delete From P3 Where GNO='000001'", header("000001"),
          line("000001", 1)},
         "000001 ",
         2},
        {"deleted", {"Delete From GdDir Where GNO='000002'", "Delete From P3 Where GNO='000002'"}, "", 1},
        {"a new document", {header("000003")}, "000003 ", 3},
        {"renumbered", {"Update GdDir Set GNO='000009' Where GNO='000002'"}, "000009 ", 2},
        {"its voucher made",
         {"Update GdDir Set TT='03',T='20240310',CER='0001',OP1='001' Where GNO='000001'",
          "Update P3 Set TT='03',T='20240310',CER='0001',OP1='001' Where GNO='000001'"},
         "",
         2},
        {"its counterparty renamed", {"Update GdDir Set FNO='2121-02'", "Update P3 Set FNO='2121-02'"}, "", 2},
        {"a goods code renamed", {"Update P3 Set KNO='1-09' Where KNO='1-01'"}, "", 2},
        {"costed", {"Update P3 Set DJ=4.5,MY=9 Where GNO<>''"}, "", 2},
        {"an opening row", {"Update P3 Set NU=6 Where GNO=''"}, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Never committed, so each case is rolled back at the end of its turn. The next one starts
        // again from the two documents, which the expected counts rely on.
        CDaoTransaction tried(&db);
        // Read before the writes; a mark counts as new only if it is greater than this number.
        const long before = Count("Select Max(N) From MSysVxGdClock");
        for (const std::string& sql : c.writes) Exec(sql);
        EXPECT_EQ(writtenSince(before), c.written);
        EXPECT_EQ(Count("Select Count(*) From MSysVxGdMark"), c.marks);
    }
    const long before = Count("Select Max(N) From MSysVxGdClock");
    // The renewal gives both documents a newer mark although neither was written. The opening row
    // still gets none, or its empty number would show in the result.
    CChTables::InstallDocumentMarks(&db);
    EXPECT_EQ(writtenSince(before), "000001 000002 ");
}

TEST_F(ChTablesTest, TwoWorkstationsOpeningAnOlderFileTogetherBothOpenIt) {
    MakeInventory();
    Exec("Insert Into GdDir(YW,GNO,PTT,PT,OP0) Values('0','000001','01','20240105','001')");
    Exec("Insert Into P3(YW,GNO,CNO,KNO,PT,F,NU,MY) Values('0','000001','01','A','20240105',1,2,10)");
    // The rounds open the file by its path, so this connection must not hold it meanwhile.
    db.Close();
    int failures = 0;
    // The lead between the two workstations depends on the round, so the openings overlap at
    // different points.
    for (int round = 0; round < 12; ++round) {
        {
            // The file as the release before the history's index, month and document marks left it.
            CDaoDatabase older;
            older.Open(path.c_str());
            // The triggers go as well as the mark tables: they act on writes to P3 and GdDir, and
            // would otherwise outlive the tables they write into.
            older.RequireConnection().ExecuteNative(
                "DROP TRIGGER P3_MONTH_INSERT;DROP TRIGGER P3_MONTH_DELETE;DROP TRIGGER P3_MONTH_UPDATE;"
                "DROP TABLE MSysVxP3Month;DROP TRIGGER GDDIR_MARK_INSERT;DROP TRIGGER GDDIR_MARK_DELETE;"
                "DROP TRIGGER GDDIR_MARK_UPDATE;DROP TRIGGER P3_MARK_UPDATE;DROP TABLE MSysVxGdMark;"
                "DROP TABLE MSysVxGdClock;");
            // Puts the older index P32 in place of P33, so the upgrade has to drop the one and
            // create the other.
            older.Execute("Drop Index P33 On P3");
            older.Execute("Create Index P32 On P3(KNo,CNo,PT)");
            older.Close();
        }
        // Both workstations run this same upgrade, so either may find the work undone, half done
        // by the other, or finished.
        const vxtest::Workstation opening{nullptr, [](CDaoDatabase& d) {
                                              CChTables::UpgradeDatabase(&d);
                                              return true;
                                          }};
        const std::array<int, 2> codes =
            vxtest::RunTwoWorkstations(path, round, opening, opening, vxtest::RaceLeadOfRound(round), 300);
        // Adds at most 1 per round, even if both workstations fail, so the total counts rounds and
        // not workstations.
        failures += codes[0] != 0 || codes[1] != 0;
        CDaoDatabase after;
        after.Open(path.c_str());
        EXPECT_TRUE(IndexExists(&after, "P3", "P33")) << round;
        EXPECT_FALSE(IndexExists(&after, "P3", "P32")) << round;
        EXPECT_TRUE(CChTables::HasMonthMarks(&after)) << round;
        EXPECT_TRUE(CChTables::HasDocumentMarks(&after)) << round;
        // Exactly one mark: two openings must neither leave the existing document unmarked nor
        // mark it twice.
        EXPECT_EQ(ledgertest::Count(after, "Select Count(*) From MSysVxGdMark Where MGNO='000001'"), 1) << round;
        after.Close();
    }
    EXPECT_EQ(failures, 0);
    // Opened again so that the fixture's clean-up finds the connection as the test found it.
    db.Open(path.c_str());
}

}  // namespace
