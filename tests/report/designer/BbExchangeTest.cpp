// Reports carried between two units: export into an exchange database, the
// import list, plan and import into another year file.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/designer/BbExchange.h"
#include "report/grid/QxbbData.h"
#include "support/TempDir.h"

namespace {

// Exercises the way of report tables from a sending year file through an exchange database into a
// receiving year file, with real databases in a temporary folder. Report and Child fill the year
// files, and Send exports the listed tables. FileRows and BuildPlan then match the file's rows to
// places in the receiver, and Import writes the plan. Each step reads what the one before it
// stored, so a test must export before it plans and plan before it imports. A key such as 3\5
// means child 5 of report 3, and an upload number in the same form names the place wanted in the
// receiver.
void MakeYearFile(CDaoDatabase& db) {
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    CQxbbData::CreateTables(&db);
}

// Builds a 2 by 2 report in memory only; a test has to save it itself. The arrays are sized to
// match nRowNum and nColNum, and the texts t0 to t3 differ so that a single cell can be recognised
// after the transfer.
CQxbbData Report(const char* name, const char* uploadNo = "") {
    CQxbbData g;
    g.sNa = name;
    g.srptNo = uploadNo;
    g.nRowNum = 2;
    g.nColNum = 2;
    g.arCellText.SetSize(4);
    for (int i = 0; i < 4; ++i) g.arCellText[i].Format("t%d", i);
    g.arRowHeight.SetSize(2);
    g.arColWidth.SetSize(2);
    return g;
}

// Stores a child table with the 2 by 2 shape of Report. The name goes into sTitle, not sNa. Values
// fill the cells by index and the rest become empty, so {"100", "", "", "200"} puts 100 at place
// 1,1 and 200 at place 2,2.
void Child(CDaoDatabase& db, int no, const char* childNo, const char* name, const char* uploadNo,
           std::vector<const char*> values) {
    CQxbbData g = Report("");
    g.sTitle = name;
    g.srptNo = uploadNo;
    for (int i = 0; i < 4; ++i) g.arCellText[i] = i < static_cast<int>(values.size()) ? values[i] : "";
    g.WriteChildValues(no, childNo, TRUE, &db);
}

// Reads one stored cell of a child table. Places count from 1 here, while arCellText counts from
// 0: index 0 is place 1,1. The rtrim keeps trailing blanks in the column from spoiling the
// comparison.
CString ChildValue(CDaoDatabase& db, int no, const char* childNo, int x, int y) {
    return QueryText(&db, FormatString("Select rtrim(sValue) From bbInfo6 Where nNo=%d And sSubNo='%s' And nx=%d "
                                       "And ny=%d",
                                       no, childNo, x, y));
}

class ExchangeTest : public ::testing::Test {
protected:
    ExchangeTest() {
        // Every message box is answered with OK, so no test waits for a user. The handler is
        // global and outlives the fixture, which is why the destructor takes it out again.
        vx::SetMessageBoxHandler([](const CString&, UINT) { return vx::kIdOk; });
        sender.Create(dir.file("2025.cwd").c_str());
        MakeYearFile(sender);
        file.Create(dir.file("BbDataMDB.bbdata").c_str());
        // The exchange database gets the same tables as a year file, so the same catalogue and
        // query functions work on it.
        MakeYearFile(file);
        receiver.Create(dir.file("r2025.cwd").c_str());
        MakeYearFile(receiver);
    }
    ~ExchangeTest() override { vx::SetMessageBoxHandler(nullptr); }

    // Exports the tables of the keys with their upload numbers, as the sender's list holds them;
    // the rows not carried.
    std::vector<BbExchangeMiss> Send(std::vector<std::pair<const char*, const char*>> keys) {
        // The unit name is fixed here; the import tests expect to find it again as the name of an
        // arriving child.
        return CBbExchange::Export(List(keys), "南方分公司", &sender, &file);
    }
    // The sender's list of the keys with their upload numbers.
    std::vector<BbExchangeRow> List(std::vector<std::pair<const char*, const char*>> keys) {
        std::vector<BbExchangeRow> rows;
        for (auto [key, upload] : keys) {
            int no;
            CString childNo;
            CBbCatalogEntry::ParseKey(key, no, childNo);
            BbExchangeRow row;
            // The row is built from the sender's database, so the table must already be saved
            // there when List runs.
            EXPECT_TRUE(CBbExchange::MakeExportRow(no, childNo, &sender, row)) << key;
            // Replaces the upload number, so a test can send a table to another place than the one
            // stored with it.
            row.uploadNo = upload;
            rows.push_back(row);
        }
        return rows;
    }
    CBbCatalogArray Catalog(CDaoDatabase& db) {
        CBbCatalogArray c;
        CBbCatalogEntry::LoadCatalog("Order by nNo,sSubNo", c, &db);
        return c;
    }
    // Reads the file and checks it against the receiver anew on each call, so a plan shows the
    // receiver as it was at that moment. Changes made afterwards are left for Import to notice.
    std::vector<BbExchangePair> Plan(CBbCatalogArray* preview = nullptr) {
        return CBbExchange::BuildPlan(CBbExchange::FileRows(&file, &receiver), CBbExchange::FileUnitName(&file),
                                      &receiver, preview);
    }

    // Must stay declared before the databases: members are destroyed in reverse order, so the
    // databases go before the folder that holds their files.
    vxtest::TempDir dir;
    CDaoDatabase sender, file, receiver;
};

TEST_F(ExchangeTest, AChildArrivesAtItsUploadPlaceNamedAfterTheSendingUnit) {
    Report("资产负债表").SaveToDatabase(3, CString(), TRUE, &sender);
    // The stored upload number 6 differs from the 7\2 sent below; only so can the test see that
    // the export wrote the new number back.
    Child(sender, 3, "5", "5月", "6", {"100", "", "", "200"});
    // A child place is valid only if its mother exists in the receiver, so report 7 has to be
    // there before the plan is made.
    Report("汇总表").SaveToDatabase(7, CString(), TRUE, &receiver);
    Send({{"3\\5", "7\\2"}});

    // The changed upload number went back into the sender's catalogue.
    CBbCatalogEntry sent;
    ASSERT_TRUE(sent.Load(3, "5", &sender));
    EXPECT_EQ(sent.srptNo, CString("7\\2"));
    EXPECT_EQ(CBbExchange::FileUnitName(&file), CString("南方分公司"));
    const auto rows = CBbExchange::FileRows(&file, &receiver);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sourceKey, CString("3\\5"));
    // A child row is listed under the name of its mother report, not under its own title 5月.
    EXPECT_EQ(rows[0].name, CString("资产负债表"));
    EXPECT_TRUE(rows[0].valid);

    const auto plan = Plan();
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(CBbExchange::Import(plan, {}, &file, &receiver), 1);
    CBbCatalogEntry arrived;
    ASSERT_TRUE(arrived.Load(7, "2", &receiver));
    EXPECT_EQ(arrived.sNa, CString("南方分公司"));
    // The upload number belongs to the sender's list and is not carried into the receiver's
    // catalogue.
    EXPECT_EQ(arrived.srptNo, CString(""));
    EXPECT_EQ(ChildValue(receiver, 7, "2", 1, 1), CString("100"));
    EXPECT_EQ(ChildValue(receiver, 7, "2", 2, 2), CString("200"));
}

TEST_F(ExchangeTest, MissingLevelsAboveAChildBecomeEmptyTablesNamedQuestionMark) {
    Report("月报").SaveToDatabase(3, CString(), TRUE, &sender);
    // The target 7\2\1 lies two levels below report 7. The receiver has 7 and 7\1 but no 7\2, so
    // the plan has to add that level itself.
    Child(sender, 3, "5", "5月", "7\\2\\1", {"9"});
    Report("汇总表").SaveToDatabase(7, CString(), TRUE, &receiver);
    Child(receiver, 7, "1", "一月", "", {"1"});
    Send({{"3\\5", "7\\2\\1"}});

    CBbCatalogArray preview;
    const auto plan = Plan(&preview);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[1].target, CBbCatalogEntry(7, "2", "?"));
    // Source number 0 marks a planned table that has no counterpart in the file. It stands after
    // the child that needs it.
    EXPECT_EQ(plan[1].source.nNo, 0);
    // The preview: the mother above the targets, then the planned tables; child 1 is not above them.
    ASSERT_EQ(preview.GetSize(), 3);
    EXPECT_EQ(preview[0].sSubNo, CString(""));
    EXPECT_EQ(preview[1].sSubNo, CString("2\\1"));
    EXPECT_EQ(preview[2].sSubNo, CString("2"));

    // The added level counts as a written table, hence 2 for one exported child.
    EXPECT_EQ(CBbExchange::Import(plan, {}, &file, &receiver), 2);
    CBbCatalogEntry level;
    ASSERT_TRUE(level.Load(7, "2", &receiver));
    EXPECT_EQ(level.sNa, CString("?"));
    // The added level has a catalogue entry only; no cell values are stored for it.
    EXPECT_EQ(QueryLong(&receiver, "Select Count(*) From bbInfo6 Where nNo=7 And sSubNo='2'"), 0);
    EXPECT_EQ(ChildValue(receiver, 7, "2\\1", 1, 1), CString("9"));
}

TEST_F(ExchangeTest, AMotherReplacesOrCreatesTheReportOfItsNumber) {
    Report("利润表", "12").SaveToDatabase(4, CString(), TRUE, &sender);
    Send({{"4", "12"}});
    // The first pass finds no report 12 and creates it. The second saves 旧表 over that result
    // before importing, since otherwise the report left from the first pass would satisfy the
    // checks by itself.
    for (bool existing : {false, true}) {
        if (existing) Report("旧表").SaveToDatabase(12, CString(), TRUE, &receiver);
        EXPECT_EQ(CBbExchange::Import(Plan(), {}, &file, &receiver), 1);
        CQxbbData g;
        ASSERT_TRUE(g.LoadFromDatabase(12, CString(), FALSE, &receiver));
        EXPECT_EQ(g.sNa, CString("利润表"));
        EXPECT_EQ(g.srptNo, CString(""));
        // Only the beginning of the cell text is compared; whatever may follow t3 in the loaded
        // cell does not matter.
        EXPECT_EQ(g.arCellText[3].Find("t3"), 0);
    }
}

TEST_F(ExchangeTest, RowsWithoutAValidPlaceShowAsInvalidAndArePassedOver) {
    Report("月报").SaveToDatabase(3, CString(), TRUE, &sender);
    Child(sender, 3, "5", "5月", "", {"9"});
    Child(sender, 3, "6", "6月", "", {"9"});
    // A child sent to a mother place, a child to a report the receiver lacks,
    // and upload numbers that are no place at all.
    Send({{"3\\5", "8"}, {"3\\6", "9\\1"}});
    // The receiver has no reports in this test. A mother may still go to 8, because the import
    // creates its report, but a child may not. Also refused are a mother sent to a child place, an
    // empty number, a leading zero, a backslash with nothing after it, a report number of ten
    // digits and a child number of sixteen characters.
    const struct {
        const char* key;
        const char* upload;
        bool valid;
    } cases[] = {
        {"3\\5", "8", false}, {"3\\6", "9\\1", false}, {"3", "8\\1", false}, {"3", "", false},
        {"3", "08", false},   {"3", "8\\", false},    {"3", "1234567890", false},
        {"3", "8\\1234567890123456", false},           {"3", "8", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBbExchange::CheckTarget(c.key, c.upload, &receiver), c.valid) << c.key << " " << c.upload;
    // Invalid rows stay in the list, marked as such, so the user can see them; only the plan
    // leaves them out.
    const auto rows = CBbExchange::FileRows(&file, &receiver);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].valid);
    EXPECT_FALSE(rows[1].valid);
    EXPECT_TRUE(Plan().empty());
}

TEST_F(ExchangeTest, AFailedImportLeavesTheReceiversReportsAsTheyWere) {
    Report("利润表").SaveToDatabase(4, CString(), TRUE, &sender);
    Report("月报").SaveToDatabase(3, CString(), TRUE, &sender);
    Child(sender, 3, "5", "5月", "", {"9"});
    Report("旧表").SaveToDatabase(12, CString(), TRUE, &receiver);
    Report("汇总表").SaveToDatabase(7, CString(), TRUE, &receiver);
    Send({{"4", "12"}, {"3\\5", "7\\2"}});
    // A unit name longer than the catalogue holds fails the second table.
    auto plan = CBbExchange::BuildPlan(CBbExchange::FileRows(&file, &receiver), CString('x', 61), &receiver);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_THROW(CBbExchange::Import(plan, {}, &file, &receiver), CDaoException);
    CQxbbData g;
    ASSERT_TRUE(g.LoadFromDatabase(12, CString(), FALSE, &receiver));
    // Report 12 would read 利润表 here if the part written before the failure had been kept. The
    // import takes effect as a whole or not at all.
    EXPECT_EQ(g.sNa, CString("旧表"));
    // Reports 12 and 7 only: no entry for 7\2 was left behind.
    EXPECT_EQ(Catalog(receiver).GetSize(), 2);
}

TEST_F(ExchangeTest, AProtectedReportIsReplacedOnlyWithItsPassword) {
    Report("利润表").SaveToDatabase(4, CString(), TRUE, &sender);
    Report("月报").SaveToDatabase(3, CString(), TRUE, &sender);
    Child(sender, 3, "5", "5月", "", {"9"});
    CQxbbData old = Report("旧表");
    old.sWritePsd = "Ab1";
    old.SaveToDatabase(12, CString(), TRUE, &receiver);
    Report("汇总表").SaveToDatabase(7, CString(), TRUE, &receiver);
    Send({{"4", "12"}, {"3\\5", "7\\2"}});
    const auto plan = Plan();
    const auto asked = CBbExchange::ProtectedReports(plan, &receiver);
    // Report 7 has no password, so a child placed under it raises no question.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].no, 12);
    EXPECT_EQ(asked[0].name, CString("旧表"));
    EXPECT_EQ(asked[0].password, CString("Ab1"));

    // Refused (or a password that no longer holds): that table is passed over, the others go in.
    for (const std::map<int, CString>& granted : {std::map<int, CString>{}, std::map<int, CString>{{12, "ab1"}}}) {
        EXPECT_EQ(CBbExchange::Import(plan, granted, &file, &receiver), 1);
        CQxbbData g;
        ASSERT_TRUE(g.LoadFromDatabase(12, CString(), FALSE, &receiver));
        EXPECT_EQ(g.sNa, CString("旧表"));
    }
    EXPECT_EQ(CBbExchange::Import(plan, {{12, "Ab1"}}, &file, &receiver), 2);
    CQxbbData g;
    ASSERT_TRUE(g.LoadFromDatabase(12, CString(), FALSE, &receiver));
    EXPECT_EQ(g.sNa, CString("利润表"));
}

// Tables listed for the export that are gone by then (removed on another workstation) or that
// no reader takes are named with their reason; the others go into the file.
TEST_F(ExchangeTest, AnExportNamesEveryListedTableItDidNotCarry) {
    Report("资产负债表").SaveToDatabase(3, CString(), TRUE, &sender);
    Child(sender, 3, "5", "5月", "", {"9"});
    Report("利润表").SaveToDatabase(4, CString(), TRUE, &sender);
    Report("大表").SaveToDatabase(6, CString(), TRUE, &sender);
    // The list is taken while all four tables still exist. The changes below then make three of
    // them unfit between listing and export.
    const std::vector<BbExchangeRow> rows = List({{"3", "3"}, {"3\\5", "3\\5"}, {"4", "4"}, {"6", "6"}});
    CBbCatalogEntry::DeleteCatalogEntry(4, CString(), &sender);
    CBbCatalogEntry::DeleteCatalogEntry(3, "5", &sender);
    sender.Execute("Update bbInfo Set nRowNum=-901 Where nNo=6");  // written by another program
    const std::vector<BbExchangeMiss> missed = CBbExchange::Export(rows, "南方分公司", &sender, &file);
    ASSERT_EQ(missed.size(), 3u);
    // Misses come in list order, each on a line of its own with key, name and reason. The stored
    // row count of -901 is reported as 901, over the limit of 900.
    EXPECT_EQ(CBbExchange::ListMisses(missed),
              CString("\n    (3\\5)资产负债表：已不存在\n    (4)利润表：已不存在\n    (6)大表：有901行、2栏，超出900行、60栏"));
    CBbCatalogArray carried;
    CBbCatalogEntry::LoadCatalog(CString(), carried, &file);
    ASSERT_EQ(carried.GetSize(), 1);
    EXPECT_EQ(carried[0].nNo, 3);
    // The removed child left no cell values in the file, not even without a catalogue entry.
    EXPECT_EQ(QueryLong(&file, "Select Count(*) From bbInfo6"), 0);
}

// Every row an import does not write is named: rows without a place, a report missing from a
// damaged file, a protected report without its password, a child whose mother went meanwhile.
TEST_F(ExchangeTest, AnImportNamesEveryRowItDidNotLoad) {
    Report("资产负债表").SaveToDatabase(3, CString(), TRUE, &sender);
    Child(sender, 3, "5", "5月", "", {"9"});
    Child(sender, 3, "6", "6月", "", {"8"});
    Report("利润表").SaveToDatabase(4, CString(), TRUE, &sender);
    Report("大表").SaveToDatabase(2, CString(), TRUE, &sender);
    Report("现金表").SaveToDatabase(8, CString(), TRUE, &sender);
    // All five tables are carried, even those with unusable upload numbers, so the export has
    // nothing to name.
    EXPECT_TRUE(Send({{"3\\5", "7\\2"}, {"3\\6", "9\\1"}, {"4", "12"}, {"2", "2"}, {"8", "8\\1"}}).empty());
    file.Execute("Delete From bbInfo Where nNo=2");  // the file lists report 2 without its header
    Report("汇总表").SaveToDatabase(7, CString(), TRUE, &receiver);
    CQxbbData old = Report("旧表");
    old.sWritePsd = "Ab1";
    old.SaveToDatabase(12, CString(), TRUE, &receiver);

    std::vector<BbExchangeMiss> passed, missed;
    const auto plan = CBbExchange::BuildPlan(CBbExchange::FileRows(&file, &receiver), "南方分公司", &receiver,
                                             nullptr, &passed);
    // Planned are 3\5 to 7\2, 4 to 12 and 2 to 2. The other two rows land in passed with their
    // reasons.
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(CBbExchange::ListMisses(passed),
              CString("\n    (3\\6)资产负债表：母表(9)不存在\n    (8)现金表：上报表号无效"));
    // Meanwhile another workstation removes report 7.
    CBbCatalogEntry::DeleteCatalogEntry(7, CString(), &receiver);
    // Import checks again what the plan assumed. Each of the three rows now fails for a different
    // reason, and none of them stops the others from being tried.
    EXPECT_EQ(CBbExchange::Import(plan, {}, &file, &receiver, &missed), 0);
    EXPECT_EQ(CBbExchange::ListMisses(missed),
              CString("\n    (3\\5)资产负债表：母表(7)不存在\n    (4)利润表：报表(12)有密码保护，密码未确认"
                      "\n    (2)大表：报表数据文件中没有该表"));
    EXPECT_EQ(Catalog(receiver).GetSize(), 1);
    // What could go in, goes in, and nothing is named.
    Report("汇总表").SaveToDatabase(7, CString(), TRUE, &receiver);
    // The same plan is used again and missed still holds the three earlier entries. Only report 2
    // is listed afterwards, so Import starts the list afresh.
    EXPECT_EQ(CBbExchange::Import(plan, {{12, "Ab1"}}, &file, &receiver, &missed), 2);
    EXPECT_EQ(CBbExchange::ListMisses(missed), CString("\n    (2)大表：报表数据文件中没有该表"));
    EXPECT_EQ(ChildValue(receiver, 7, "2", 1, 1), CString("9"));
}

}  // namespace
