// What the operators dialog writes of OPR and PWR: proposed numbers, the
// checks of an entry, renumbering all or nothing, deleting, rights, and the
// rows the rights list shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/OperatorChanges.h"
#include "core/db/CodeReferencePort.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "support/TwoWorkstations.h"
#include "support/TempDir.h"

namespace {

class OperatorChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDatabase(&db, CString(dir.path().c_str()) + "/2006.zpf"));
        db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(128))");
        db.Execute("CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))");
        db.Execute("CREATE TABLE CERDIR(NO LONG,OPNO CHAR(3))");  // a module table holding operator codes
        db.Execute("INSERT INTO OPR VALUES('101','管理员','')");
        db.Execute("INSERT INTO OPR VALUES('102','张三','')");
        db.Execute("INSERT INTO OPR VALUES('105','李四','')");
        db.Execute("INSERT INTO PWR VALUES('101','0001')");
        db.Execute("INSERT INTO PWR VALUES('102','0006')");
        db.Execute("INSERT INTO PWR VALUES('102','0114')");
        db.Execute("INSERT INTO CERDIR VALUES(1,'102')");
    }
    long Count(const char* sql) { return QueryLong(&db, sql); }
    // The module references as the application renumbers them.
    std::function<void(const CString&, const CString&)> References() {
        return [this](const CString& oldNumber, const CString& newNumber) {
            db.Execute("UPDATE CERDIR SET OPNO=" + SqlQuote(newNumber) + " WHERE OPNO=" + SqlQuote(oldNumber));
        };
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(OperatorChangesTest, TheProposedNumberFollowsTheHighest) {
    COperatorRecordArray operators;
    EXPECT_EQ(NextOperatorNumber(operators), CString("001"));
    LoadOperatorList(operators, &db, TRUE);
    EXPECT_EQ(NextOperatorNumber(operators), CString("106"));
    operators.Add(COperatorRecord("999", "满", ""));
    EXPECT_EQ(NextOperatorNumber(operators), CString("000"));  // the last three digits only
}

TEST_F(OperatorChangesTest, EntriesAreCheckedInOrder) {
    struct Case {
        const char* number;
        const char* name;
        BOOL isNew;
        const char* oldNumber;
        OperatorEntryCheck want;
    };
    const Case cases[] = {
        {"099", "王五", TRUE, "106", OperatorEntryCheck::kNumberTooSmall},
        {"99", "王五", TRUE, "106", OperatorEntryCheck::kNumberTooSmall},
        {"1a6", "王五", TRUE, "106", OperatorEntryCheck::kNumberTooSmall},
        {"", "", TRUE, "106", OperatorEntryCheck::kNumberTooSmall},
        {"106", "", TRUE, "106", OperatorEntryCheck::kNameEmpty},
        {"106", "欧阳王小五", TRUE, "106", OperatorEntryCheck::kNameTooLong},  // 10 bytes
        {"106", "欧阳小五", TRUE, "106", OperatorEntryCheck::kOk},             // 8 bytes
        {"105", "王五", TRUE, "105", OperatorEntryCheck::kNumberInUse},
        {"102", "张三丰", FALSE, "102", OperatorEntryCheck::kOk},  // its own number
        {"105", "张三", FALSE, "102", OperatorEntryCheck::kNumberInUse},
        {"107", "张三", FALSE, "102", OperatorEntryCheck::kOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckOperatorEntry(&db, c.number, c.name, c.isNew, c.oldNumber), c.want) << c.number << " " << c.name;
    EXPECT_EQ(OperatorEntryMessage(OperatorEntryCheck::kNumberTooSmall), CString("代码应不小于101，请重输！"));
    EXPECT_EQ(OperatorEntryMessage(OperatorEntryCheck::kNameEmpty), CString("姓名不能为空，请重输！"));
    EXPECT_EQ(OperatorEntryMessage(OperatorEntryCheck::kNumberInUse), CString("该代码已存在，请重输！"));
    EXPECT_FALSE(OperatorEntryMessage(OperatorEntryCheck::kNameTooLong).IsEmpty());
    EXPECT_TRUE(OperatorEntryMessage(OperatorEntryCheck::kOk).IsEmpty());
}

// The editor checks the number free when OK is pressed; another workstation adds an operator under
// it before the insert: the insert, which checks again inside its transaction, writes nothing.
TEST_F(OperatorChangesTest, AnOperatorAddedMeanwhileUnderTheNumberIsNeverDoubled) {
    ASSERT_EQ(CheckOperatorEntry(&db, "107", "李四", TRUE, ""), OperatorEntryCheck::kOk);
    CDaoDatabase other;  // another workstation on the same year file
    ASSERT_TRUE(OpenDatabase(&other, CString(dir.path().c_str()) + "/2006.zpf"));
    EXPECT_TRUE(AddOperator(&other, "107", "王五"));
    other.Close();
    EXPECT_FALSE(AddOperator(&db, "107", "李四"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OPR WHERE OPNO='107'"), 1);
    COperatorRecord record;
    ASSERT_TRUE(LoadOperator("107", record, &db));
    EXPECT_EQ(record.m_strName, CString("王五"));
}

TEST_F(OperatorChangesTest, AddedOperatorsHaveNoPasswordAndNoRights) {
    EXPECT_TRUE(AddOperator(&db, "106", "O'Neil"));  // a quote is stored as typed
    COperatorRecord record;
    ASSERT_TRUE(LoadOperator("106", record, &db));
    EXPECT_EQ(record.m_strName, CString("O'Neil"));
    EXPECT_EQ(record.m_strPassword, CString());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='106'"), 0);
}

TEST_F(OperatorChangesTest, RenumberingMovesRightsReferencesAndTheRow) {
    ChangeOperator(&db, "102", "108", "张三丰", References());
    COperatorRecord record;
    EXPECT_FALSE(LoadOperator("102", record, &db));
    ASSERT_TRUE(LoadOperator("108", record, &db));
    EXPECT_EQ(record.m_strName, CString("张三丰"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='108'"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='102'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CERDIR WHERE OPNO='108'"), 1);

    // A rename alone asks the modules nothing.
    bool asked = false;
    ChangeOperator(&db, "108", "108", "张三", [&](const CString&, const CString&) { asked = true; });
    EXPECT_FALSE(asked);
    ASSERT_TRUE(LoadOperator("108", record, &db));
    EXPECT_EQ(record.m_strName, CString("张三"));
}

TEST_F(OperatorChangesTest, ARenumberingThatFailsAnyStepLeavesEverythingAsItWas) {
    // The last step fails: a name too long for OPR.NA.
    EXPECT_THROW(ChangeOperator(&db, "102", "108", "欧阳王小五", References()), CDaoException);
    // A module's step fails.
    EXPECT_THROW(ChangeOperator(&db, "102", "108", "张三",
                                [this](const CString&, const CString&) {
                                    db.Execute("UPDATE CERDIR SET OPNO='108'");
                                    db.Execute("UPDATE NOSUCHTABLE SET OPNO='108'");
                                }),
                 CDaoException);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='102'"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='108'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CERDIR WHERE OPNO='102'"), 1);
    COperatorRecord record;
    EXPECT_TRUE(LoadOperator("102", record, &db));
    EXPECT_EQ(record.m_strName, CString("张三"));
}

// The modules' tables that hold operator codes: CERDIR.OPNO, and one this
// file does not have. Installed while it lives.
class OperatorReferences : public ICodeReferenceSource {
public:
    OperatorReferences() : m_previous(vx::db::SetCodeReferenceSource(this)) {}
    ~OperatorReferences() override { vx::db::SetCodeReferenceSource(m_previous); }
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        if (kind != "OPR") return;
        for (const char* table : {"NOSUCHTABLE", "CERDIR"}) {
            tables.Add(table);
            columns.Add("OPNO");
            conditions.Add("");
        }
    }

private:
    ICodeReferenceSource* m_previous;
};

// The list showed 105 李四; another workstation changed the file before the
// deletion: only the operator the list showed goes, with its rights, and only
// while no record names it.
TEST_F(OperatorChangesTest, ADeletionTakesOnlyTheOperatorTheListShowedWithItsRights) {
    OperatorReferences references;
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;
        const char* refusal;  // empty: deleted
    };
    const char* const kChanged = "操作员李四(105)在目录读出之后已被修改，没有删除，请刷新目录！";
    const Case cases[] = {
        {"unchanged", {}, ""},
        {"renamed", {"UPDATE OPR SET NA='李四四' WHERE OPNO='105'"}, kChanged},
        {"deleted", {"DELETE FROM OPR WHERE OPNO='105'"}, "操作员李四(105)在目录读出之后已被删除，请刷新目录！"},
        {"made anew", {"DELETE FROM OPR WHERE OPNO='105'", "INSERT INTO OPR VALUES('105','王五','')"}, kChanged},
        {"a record made meanwhile", {"INSERT INTO CERDIR VALUES(2,'105')"}, "该操作员已有操作记录，不能删除！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.Execute("DELETE FROM OPR WHERE OPNO='105'");
        db.Execute("DELETE FROM PWR WHERE OPNO='105'");
        db.Execute("DELETE FROM CERDIR WHERE OPNO='105'");
        db.Execute("INSERT INTO OPR VALUES('105','李四','')");
        db.Execute("INSERT INTO PWR VALUES('105','0003')");
        COperatorRecord shown;
        ASSERT_TRUE(LoadOperator("105", shown, &db));
        for (const char* sql : c.meanwhile) db.Execute(sql);
        const long operators = Count("SELECT COUNT(*) FROM OPR");
        // A change from the list is refused the same way; unrefused it stores what was shown.
        const bool stale = std::string(c.refusal).find("目录") != std::string::npos;
        CString refusal = "x";
        EXPECT_EQ(ChangeOperator(&db, "105", "105", "李四", nullptr, &shown, &refusal),
                  stale ? OperatorChangeResult::kStale : OperatorChangeResult::kChanged);
        CString saving = stale ? c.refusal : "";
        saving.Replace("没有删除", "没有保存");
        EXPECT_EQ(refusal, saving);
        EXPECT_EQ(DeleteOperator(&db, shown, &refusal), *c.refusal ? FALSE : TRUE);
        EXPECT_EQ(refusal, CString(c.refusal));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM OPR"), *c.refusal ? operators : operators - 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='105'"), *c.refusal ? 1 : 0);
    }
    // 102 has a voucher; the administrator is never deleted.
    const long rights = Count("SELECT COUNT(*) FROM PWR");
    COperatorRecord record;
    ASSERT_TRUE(LoadOperator("102", record, &db));
    EXPECT_FALSE(DeleteOperator(&db, record));
    ASSERT_TRUE(LoadOperator("101", record, &db));
    EXPECT_FALSE(DeleteOperator(&db, record));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OPR WHERE OPNO In ('101','102')"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR"), rights);
    // A number another workstation took meanwhile is refused by the change itself.
    db.Execute("INSERT INTO OPR VALUES('108','王八','')");
    EXPECT_EQ(ChangeOperator(&db, "102", "108", "张三", References()), OperatorChangeResult::kNumberInUse);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OPR WHERE OPNO='108'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='102'"), 2);
}

// Two workstations on one year file: one list showed 105 李四 and deletes
// it; the other, at the same time, renames it, or saves a record made by it
// (its save checks the operator in its own transaction). Exactly one of the
// two wins: a deletion never leaves a renamed operator lost or a record
// naming an operator that is gone.
TEST_F(OperatorChangesTest, TwoWorkstationsNeverDeleteAnOperatorChangedOrUsedMeanwhile) {
    OperatorReferences references;
    // A file of its own that the workstations open as they are.
    const std::string file = dir.file("2007.zpf");
    CDaoDatabase shared;
    shared.Create(file.c_str());
    for (const char* sql : {"CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(128))",
                            "CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))", "CREATE TABLE CERDIR(NO LONG,OPNO CHAR(3))"})
        shared.Execute(sql);
    int deletions = 0, others = 0;
    for (int round = 0; round < 16; ++round) {
        const bool rename = round % 8 < 4;
        shared.Execute("DELETE FROM OPR");
        shared.Execute("DELETE FROM CERDIR");
        shared.Execute("INSERT INTO OPR VALUES('105','李四','')");
        COperatorRecord shown;
        const vxtest::Workstation list{[&shown](CDaoDatabase& d) { LoadOperator("105", shown, &d); },
                                       [&shown](CDaoDatabase& d) { return DeleteOperator(&d, shown) == TRUE; }};
        const vxtest::Workstation other{nullptr, [rename](CDaoDatabase& d) {
                                            CDaoTransaction transaction(&d);
                                            COperatorRecord record;
                                            if (!LoadOperator("105", record, &d)) return false;
                                            d.Execute(rename ? "UPDATE OPR SET NA='李四四' WHERE OPNO='105'"
                                                             : "INSERT INTO CERDIR VALUES(9,'105')");
                                            transaction.Commit();
                                            return true;
                                        }};
        const auto codes = vxtest::RunTwoWorkstations(file, round, list, other, vxtest::RaceLeadOfRound(round));
        const bool deleted = codes[0] == 0, changed = codes[1] == 0;
        EXPECT_NE(deleted, changed) << "round " << round;
        EXPECT_EQ(QueryLong(&shared, "SELECT COUNT(*) FROM OPR WHERE OPNO='105'"), deleted ? 0 : 1) << "round " << round;
        deletions += deleted;
        others += changed;
    }
    EXPECT_GT(deletions, 0);
    EXPECT_GT(others, 0);
    shared.Close();
}

TEST_F(OperatorChangesTest, RightsAreGrantedAndRevokedRowByRow) {
    GrantOperatorRight(&db, "105", "0003");
    GrantOperatorRight(&db, "105", "0005");
    EXPECT_EQ(OperatorHasRight("105", "0003", &db), 1);
    CStringArray held = HeldRightCodes(&db, "105");
    ASSERT_EQ(held.GetSize(), 2);
    RevokeOperatorRight(&db, "105", "0003");
    EXPECT_EQ(OperatorHasRight("105", "0003", &db), 0);
    EXPECT_EQ(OperatorHasRight("105", "0005", &db), 1);
    db.Execute("INSERT INTO PWR VALUES('105',' 07 ')");
    held = HeldRightCodes(&db, "105");
    ASSERT_EQ(held.GetSize(), 2);
    EXPECT_EQ(held[1], CString("07"));  // trimmed
}

TEST_F(OperatorChangesTest, TheAdministratorIsShownSystemAdministrationAloneOthersNever) {
    CStringArray codes;
    for (const char* code : {"0001", "0006", "0003", "0114", "0115", "0731"}) codes.Add(code);
    using Rows = std::vector<int>;
    for (const char* prefix : {"00", "01", "07", ""}) EXPECT_EQ(ShownRightItems("101", prefix, codes), Rows{0});
    EXPECT_EQ(ShownRightItems("102", "00", codes), (Rows{1, 2}));
    EXPECT_EQ(ShownRightItems("102", "01", codes), (Rows{3, 4}));
    EXPECT_EQ(ShownRightItems("102", "07", codes), Rows{5});
    EXPECT_EQ(ShownRightItems("102", "02", codes), Rows{});
    EXPECT_EQ(ShownRightItems("101", "00", CStringArray()), Rows{});

    CStringArray held;
    held.Add("0114");
    EXPECT_TRUE(IsRightShownTicked("101", "0001", CStringArray()));
    EXPECT_TRUE(IsRightShownTicked("102", "0114", held));
    EXPECT_FALSE(IsRightShownTicked("102", "0115", held));
    EXPECT_FALSE(IsRightShownTicked("102", "0001", CStringArray()));
}

}  // namespace
