// The cashier record store: what a save writes and numbers, whose rows it
// replaces, what loads return, the opening balance, and that a save lands
// whole or not at all.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cashbook/CashRecordStore.h"
#include "cashbook/CashbookFixture.h"
#include "core/db/QxDbset.h"
#include "ledger/books/Interest.h"
#include "platform/dao/DaoTransaction.h"
#include "support/CrashLoop.h"
#include "support/TwoWorkstations.h"

using namespace cashtest;

namespace {

class OperatorSession : public TestSession {
public:
    explicit OperatorSession(const char* number) : op(number) {}
    CString GetOperatorNo() override { return op; }
    CString op;
};

CCashRecord Record(const char* date, const char* code, const char* summary, double my, const char* mark = "0",
                   int f = 1, double nu = 0) {
    CCashRecord r;
    r.T = date;
    r.KNO = code;
    r.MRY = summary;
    r.MY = my;
    r.NU = nu;
    r.CER = mark;
    r.F = f;
    r.OPNO = "999";  // never written: the row belongs to the operator who saves
    return r;
}

CCashRecordArray Records(std::initializer_list<CCashRecord> list) {
    CCashRecordArray a;
    for (const CCashRecord& r : list) a.Add(r);
    return a;
}

// A save of a page that has just loaded the period's rows.
int Replace(const CString& account, const CString& period, const CCashRecordArray& records, CDaoDatabase* pDatabase,
            int bByAccount) {
    CCashRecordArray loaded;
    LoadCashRecords(account, period, loaded, pDatabase, bByAccount);
    return ReplaceCashRecords(account, period, records, pDatabase, bByAccount, loaded);
}

class CashRecordStoreTest : public CashbookFixture {
protected:
    void SetUp() override {
        CashbookFixture::SetUp();
        for (const char* op : {"001", "002", "003"}) SetRight(db, op, kCashEntryRight);
        Account("1002", "银行存款");
        Account("1002-01", "工行");
    }
    // "summary:RN" of the rows of a statement's condition, by RN.
    std::string Numbers(const std::string& where) {
        std::string out;
        ForEachRow(where, [&](const QX_Dbset& rs) {
            out += std::string(rs.m_Text[0].GetString()) + ":" + std::to_string(rs.m_Long[0]) + " ";
        });
        return out;
    }
    template <class F>
    void ForEachRow(const std::string& where, F f) {
        QX_Dbset rs(1, 0, 1, &db);
        rs.m_LongName[0] = "RN";
        rs.m_TextName[0] = "Expr1001";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, ("Select RN,RTrim(MRY) From PX Where " + where + " Order By RN,T,OPNO").c_str());
        for (; !rs.IsEOF(); rs.MoveNext()) f(rs);
        rs.Close();
    }
};

TEST(CashRecord, ClearedCopiedAndComparedWithinTolerance) {
    CCashRecord a = Record("20240305", "1002", "存现", 100);
    CCashRecord b = a;
    EXPECT_TRUE(a.IsEqual(b));
    b.MY += 5e-7;
    EXPECT_TRUE(a == b);
    b.MY += 1e-5;
    EXPECT_TRUE(a != b);
    b = a;
    b.DZ = "0001";
    EXPECT_FALSE(a.IsEqual(b));
    b.Clear();
    EXPECT_TRUE(b.IsEqual(CCashRecord()));
    EXPECT_TRUE(b.T.IsEmpty() && b.OPNO.IsEmpty() && b.F == 0 && b.MY == 0);
}

TEST_F(CashRecordStoreTest, ASaveNumbersTheKeptRowsAndSkipsEmptyOnes) {
    ASSERT_EQ(Replace("1002", "202403",
                                 Records({Record("20240301", "", "a", 1), Record("20240302", "", "b", 2),
                                          Record("20240303", "", "c", 3)}),
                                 &db, 1),
              1);
    EXPECT_EQ(Numbers("KNO='1002'"), "a:1 b:2 c:3 ");
    // b deleted in the document: a and c are renumbered.
    ASSERT_EQ(Replace("1002", "202403",
                                 Records({Record("20240301", "", "a", 1), Record("20240303", "", "c", 3)}), &db, 1),
              1);
    EXPECT_EQ(Numbers("KNO='1002'"), "a:1 c:2 ");
    // A row without amount and quantity, as stored (cents, four decimals), takes no number.
    ASSERT_EQ(Replace("1002", "202403",
                                 Records({Record("20240301", "", "zero", 0, "0", 1, 0.000005),
                                          Record("20240301", "", "qty", 0, "0", 1, 0.0001),
                                          Record("20240301", "", "mill", 0.004),
                                          Record("20240301", "", "both", -0.0049, "0", -1, 0.00004),
                                          Record("20240302", "", "d", 4),
                                          Record("20240302", "", "half", 0.005)}),
                                 &db, 1),
              1);
    EXPECT_EQ(Numbers("KNO='1002'"), "qty:1 d:2 half:3 ");
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select MY+0 From PX Where RN=3"), 0.01);
    // An empty array deletes the operator's rows of the month.
    ASSERT_EQ(Replace("1002", "202403", CCashRecordArray(), &db, 1), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From PX"), 0);
}

TEST_F(CashRecordStoreTest, WrittenColumnsFollowTheMarkTheMonthAndTheOperator) {
    // Business month 4 starts on 25 March: the month text comes from each row's own date.
    Exec("Update SysCsTab Set CsVal='20240325' Where Cs=4 And CsN=4");
    ASSERT_EQ(Replace("", "20240320",
                                 Records({Record("20240320", "1002", "存", 100, "0"),
                                          Record("20240326", "1002-01", "到账", 50, "1"),
                                          Record("20240301", "1002", "双方", 30, "2", -1, 1.23456)}),
                                 &db, 0),
              1);
    EXPECT_EQ(Text(db, "Select T+'|'+RTrim(KNO)+'|'+RTrim(CER)+'|'+MK+'|'+TT+'|'+OPNO+'|'+LY+bz From PX Order By RN"),
              CString("20240320|1002|0|4|03|001|00"));
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where T='20240320'"), 3);
    EXPECT_EQ(Text(db, "Select MK+TT+RTrim(KNO) From PX Where RN=2"), CString("004" "1002-01"));
    EXPECT_EQ(Text(db, "Select MK+TT From PX Where RN=3"), CString("403"));
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(NU) From PX Where RN=3"), 1.2346);
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where OPNO<>'001'"), 0);
    // The mark "1" counts in no balance.
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(F*MY) From PX Where MK='4'"), 70);
}

TEST_F(CashRecordStoreTest, SavesAndLoadsReachOnlyTheirOwnRows) {
    Opening("1002", 500);
    Row("20240305", "1002", 1, 10, "0", 2, "002", "他人");
    Row("20240305", "1002", 1, 20, "0", 1, "001", "本人");
    Row("20240305", "1002-01", 1, 30, "0", 2, "001", "下级");
    Row("20240405", "1002", 1, 40, "0", 1, "001", "四月");

    CCashRecordArray byAccount;
    LoadCashRecords("1002", "202403", byAccount, &db, 1);
    ASSERT_EQ(byAccount.GetSize(), 2);  // every operator's rows, not the sub-account's, not the opening row
    EXPECT_EQ(byAccount[0].OPNO + byAccount[1].OPNO, CString("001002"));
    CCashRecordArray byDate;
    LoadCashRecords("", "20240305", byDate, &db, 0);
    ASSERT_EQ(byDate.GetSize(), 2);  // only the operator's
    EXPECT_EQ(byDate[0].MRY + byDate[1].MRY, CString("本人下级"));
    EXPECT_EQ(byDate[1].KNO, CString("1002-01"));
    EXPECT_DOUBLE_EQ(byDate[1].MY, 30);
    EXPECT_EQ(byDate[1].F, 1);

    ASSERT_EQ(Replace("1002", "202403", CCashRecordArray(), &db, 1), 1);
    EXPECT_EQ(Numbers("1=1"), ":0 四月:1 下级:2 他人:2 ");
    ASSERT_EQ(Replace("", "20240305", CCashRecordArray(), &db, 0), 1);
    EXPECT_EQ(Numbers("1=1"), ":0 四月:1 他人:2 ");
}

TEST_F(CashRecordStoreTest, OpeningBalanceCountsEarlierMonthsOfTheAccountAlone) {
    Opening("1002", 500);
    Row("20240110", "1002", 1, 100, "0");
    Row("20240210", "1002", -1, 30, "2");
    Row("20240215", "1002", 1, 1000, "1");  // the other party's only
    Row("20240210", "1002-01", 1, 7, "0");
    EXPECT_DOUBLE_EQ(GetCashOpeningBalance("1002", "202401", &db), 500);
    EXPECT_DOUBLE_EQ(GetCashOpeningBalance("1002", "202403", &db), 570);
    EXPECT_DOUBLE_EQ(GetCashOpeningBalance("1002-01", "202403", &db), 7);
}

TEST_F(CashRecordStoreTest, AFailingInsertKeepsTheOperatorsRows) {
    Row("20240305", "1002", 1, 10, "0", 1, "001", "旧");
    // A summary longer than its column is refused by the engine.
    const CString tooLong(std::string(41, 'x'));
    EXPECT_EQ(Replace("1002", "202403",
                                 Records({Record("20240301", "", "新", 1), Record("20240302", "", tooLong, 2)}), &db, 1),
              0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0], CString("有人正在存盘！"));
    EXPECT_EQ(Numbers("1=1"), "旧:1 ");
}

TEST_F(CashRecordStoreTest, TextsAreQuoted) {
    ASSERT_EQ(Replace("1002", "202403", Records({Record("20240301", "", "it's", 1)}), &db, 1), 1);
    EXPECT_EQ(Text(db, "Select RTrim(MRY) From PX"), CString("it's"));
}

TEST_F(CashRecordStoreTest, ADeleteRefusedWhileAnotherWorkstationWritesChangesNothing) {
    Row("20240305", "1002", 1, 10, "0", 1, "001", "旧");
    db.Close();
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        CDaoDatabase w;
        w.Open(path.c_str());
        CDaoTransaction t(&w);
        w.Execute("Insert Into PX(T,KNO,RN,OPNO) Values('20240306','1002',9,'002')");
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
        if (read(go[0], &c, 1) != 1) _exit(1);
        t.Rollback();
        w.Close();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    db.Open(path.c_str());
    db.SetQueryTimeout(1);
    EXPECT_EQ(Replace("1002", "202403", Records({Record("20240301", "", "新", 1)}), &db, 1), 0);
    ASSERT_EQ(write(go[1], &c, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString("有人正在存盘！"));
    EXPECT_EQ(Numbers("1=1"), "旧:1 ");
}

// Killed at any instant, a save leaves the operator's rows either as they
// were or as saved, never the old rows deleted without the new ones.
TEST_F(CashRecordStoreTest, AKilledSaveLeavesTheOldRowsOrTheNewOnes) {
    db.Close();
    vxtest::CrashLoopOptions options;
    options.loops = 30;
    options.maxDelayUs = 30000;
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options,
        [&](const std::string& file, int) {
            CDaoDatabase d;
            d.Create(file.c_str());
            MakeSystemTables(d);
            SetRight(d, "001", kCashEntryRight);
            CCashbookModule::UpgradeDatabase(&d);
            for (int i = 1; i <= 50; ++i) {
                CString sql;
                sql.Format("Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO) Values('20240305','0',%d,'1002',1,1,0,'4',"
                           "'03','001')",
                           i);
                d.Execute(sql);
            }
            d.Close();
        },
        [&](const std::string& file) {
            CDaoDatabase d;
            d.Open(file.c_str());
            CCashRecordArray records;
            for (int i = 0; i < 200; ++i) records.Add(Record("20240306", "", "new", 2));
            CCashRecordArray loaded;
            LoadCashRecords("1002", "202403", loaded, &d, 1);
            ReplaceCashRecords("1002", "202403", records, &d, 1, loaded);
            d.Close();
        },
        [&](const std::string& file, int, bool finished) {
            CDaoDatabase d;
            d.Open(file.c_str());
            const long oldRows = Count(d, "Select Count(*) From PX Where MY=1");
            const long newRows = Count(d, "Select Count(*) From PX Where MY=2");
            d.Close();
            EXPECT_TRUE((oldRows == 50 && newRows == 0 && !finished) || (oldRows == 0 && newRows == 200))
                << oldRows << " old rows, " << newRows << " new rows";
        });
    EXPECT_GT(tally.finished + tally.interrupted, 0);
}

TEST_F(CashRecordStoreTest, RowsOutsideThePeriodAndFiguresThatCannotBeStoredAreRefusedWhole) {
    Row("20240305", "1002", 1, 10, "0", 1, "001", "旧");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        CCashRecord bad;
        const char* message;
    } cases[] = {
        // Dated in March, saved as April: it would never be replaced and each save would add a copy.
        {Record("20240306", "", "三月", 5), "第2行的日期“20240306”不在2024年04月内，不能存盘！"},
        {Record("2024041", "", "短", 5), "第2行的日期“2024041”不在2024年04月内，不能存盘！"},
        {Record("20240406", "", "nan", std::nan("")), "第2行的金额不是可以存盘的数字，不能存盘！"},
        {Record("20240406", "", "inf", inf), "第2行的金额不是可以存盘的数字，不能存盘！"},
        {Record("20240406", "", "-inf", 1, "0", 1, -inf), "第2行的外币或数量不是可以存盘的数字，不能存盘！"},
        {Record("20240406", "", "huge", 1e308), "第2行的金额不是可以存盘的数字，不能存盘！"},
        {Record("20240406", "", "big", -1e15), "第2行的金额不是可以存盘的数字，不能存盘！"},
        // Texts the page's columns cannot hold: named by row and column, never by the field.
        {Record("20240406", "", "一二三四五六七八九十一二三四五六七八九十A", 1),
         "第2行“摘要”栏的文字长于40个字节（一个汉字占2个字节），不能存盘！"},
        {Record("20240406", "", "摘要\xB0", 1),
         "第2行“摘要”栏的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        {Record("20240406", "", "半个\xC4", 1),
         "第2行“摘要”栏的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        {Record("20240406", "", "对账", 1, "01234"), "第2行“对账”栏的文字长于4个字节（一个汉字占2个字节），不能存盘！"},
    };
    for (const auto& c : cases) {
        Messages().clear();
        EXPECT_EQ(Replace("1002", "202404", Records({Record("20240405", "", "好", 1), c.bad}), &db, 1), 0);
        ASSERT_EQ(Messages().size(), 1u) << c.message;
        EXPECT_EQ(Messages()[0], CString(c.message));
        EXPECT_EQ(Numbers("1=1"), "旧:1 ") << c.message;
    }
    // By date the page's date is written: a record's own date is no refusal; its own account is written.
    Messages().clear();
    EXPECT_EQ(Replace("", "20240405", Records({Record("20240306", "1002-一二三四五六七八九十一", "日", 1)}), &db, 0), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString("第1行“账户代码”栏的文字长于25个字节（一个汉字占2个字节），不能存盘！"));
    EXPECT_EQ(Replace("", "20240405", Records({Record("20240306", "1002", "日", 1)}), &db, 0), 1);
}

TEST_F(CashRecordStoreTest, ASavedPageReplacesOnlyTheRowsItLoaded) {
    Account("1003", "专户");
    Row("20240305", "1003", 1, 10, "0", 1, "001", "旧");
    CCashRecordArray loaded;
    LoadCashRecords("1003", "202403", loaded, &db, 1);
    // Interest is posted by the same operator after the page was loaded.
    CString refusal;
    CStringArray codes, interests;
    codes.Add("1003");
    interests.Add("1.25");
    ASSERT_TRUE(PostInterest(&db, "20240320", "利息", codes, interests, 1, refusal)) << refusal.GetString();
    EXPECT_EQ(ReplaceCashRecords("1003", "202403", Records({Record("20240301", "", "新", 1)}), &db, 1, loaded), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Find("账户1003在2024年03月的记录在本页读出之后已被修改"), -1) << Messages()[0].GetString();
    EXPECT_EQ(Numbers("1=1"), "旧:1 利息:1 ");
    // Loaded again, the page saves, and the next save starts from what it stored.
    loaded.RemoveAll();
    LoadCashRecords("1003", "202403", loaded, &db, 1);
    ASSERT_EQ(ReplaceCashRecords("1003", "202403", Records({Record("20240301", "", "新", 1)}), &db, 1, loaded), 1);
    ASSERT_EQ(loaded.GetSize(), 1);
    EXPECT_EQ(loaded[0].MRY, CString("新"));
    ASSERT_EQ(ReplaceCashRecords("1003", "202403", Records({Record("20240302", "", "再", 1)}), &db, 1, loaded), 1);
    EXPECT_EQ(Numbers("1=1"), "再:1 ");
    // By date: another row of the operator's date written meanwhile.
    loaded.RemoveAll();
    LoadCashRecords("", "20240302", loaded, &db, 0);
    Row("20240302", "1002-01", 1, 3, "0", 7, "001", "别处");
    Messages().clear();
    EXPECT_EQ(ReplaceCashRecords("", "20240302", CCashRecordArray(), &db, 0, loaded), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Find("2024年03月02日的记录在本页读出之后已被修改"), -1);
    EXPECT_EQ(Numbers("1=1"), "再:1 别处:7 ");
}

TEST_F(CashRecordStoreTest, AnOperatorWithoutTheEntryRightWritesNothing) {
    Row("20240305", "1002", 1, 10, "0", 1, "001", "旧");
    Exec("Delete From PWR Where OPNO='001'");
    EXPECT_EQ(Replace("1002", "202403", Records({Record("20240301", "", "新", 1)}), &db, 1), 0);
    EXPECT_EQ(Replace("", "20240305", CCashRecordArray(), &db, 0), 0);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], CString(kCashEntryRightMessage));
    CString refusal;
    CStringArray codes, interests;
    codes.Add("1002-01");
    interests.Add("5");
    EXPECT_FALSE(PostInterest(&db, "20240320", "利息", codes, interests, 1, refusal));
    EXPECT_EQ(refusal, CString(kInterestPostRightMessage));
    EXPECT_EQ(Numbers("1=1"), "旧:1 ");
}

TEST_F(CashRecordStoreTest, InterestThatIsNoFigureIsRefusedBeforeAnythingIsWritten) {
    // Texts read as a number beyond what a money column keeps (400 digits read as infinity).
    for (const std::string& text : std::vector<std::string>{"1" + std::string(400, '0'), "-1" + std::string(20, '0'),
                                     "100,000,000,000,000,000.00"}) {
        CString refusal;
        CStringArray codes, interests;
        codes.Add("1002-01");
        interests.Add("2");
        codes.Add("1002");
        interests.Add(text.c_str());
        EXPECT_FALSE(PostInterest(&db, "20240320", "利息", codes, interests, 1, refusal)) << text;
        EXPECT_EQ(refusal, CString("第2行（账户1002）的利息不是可以记账的数字，没有记账！")) << text;
    }
    EXPECT_EQ(Count(db, "Select Count(*) From PX"), 0);
}

// Two workstations, round after round, each leading some rounds and the rest
// released together: one saves a page of the account it loaded before the
// release, the other posts interest on the account. A posting that reported success is never lost, a save that
// reported success is what the account holds of its operator's other rows.
TEST(CashRecordStoreRaceTest, InterestPostedBesideAStalePageSaveIsNeverLost) {
    vxtest::TempDir dir;
    constexpr int kRounds = 100;
    int lost = 0, postings = 0, saves = 0;
    // Every round starts from a copy of one file, made once.
    const std::string model = dir.file("model.zpf");
    {
        CDaoDatabase d;
        d.Create(model.c_str());
        MakeSystemTables(d);
        CCashbookModule::UpgradeDatabase(&d);
        for (const char* op : {"001", "002"}) SetRight(d, op, kCashEntryRight);
        d.Execute("Insert Into XM(KNO,NA,CLAS,FZ) Values('1002','银行存款',1,'0')");
        d.Execute("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('20240305','0',1,'','旧',"
                  "'1002',1,10,0,'4','03','001','0','0')");
        d.Close();
    }
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir.file("race" + std::to_string(round) + ".zpf");
        std::filesystem::copy_file(model, path);
        // The interest is posted by the page's operator in even rounds, by another in odd ones.
        const char* poster = round % 2 == 0 ? "001" : "002";
        OperatorSession pageOperator("001"), posterOperator(poster);
        CCashRecordArray loaded;
        vxtest::Workstation page{[&](CDaoDatabase& d) {  // the page, loaded before the release
                                     vx::ledger::SetLedgerSession(&pageOperator);
                                     LoadCashRecords("1002", "202403", loaded, &d, 1);
                                 },
                                 [&](CDaoDatabase& d) {
                                     CCashRecordArray rows;
                                     rows.Append(loaded);
                                     rows.Add(Record("20240306", "1002", "新", 2));
                                     return ReplaceCashRecords("1002", "202403", rows, &d, 1, loaded) != 0;
                                 }};
        vxtest::Workstation posting{[&](CDaoDatabase&) { vx::ledger::SetLedgerSession(&posterOperator); },
                                    [&](CDaoDatabase& d) {
                                        CString refusal;
                                        CStringArray codes, interests;
                                        codes.Add("1002");
                                        interests.Add("1.25");
                                        return PostInterest(&d, "20240320", "利息", codes, interests, 1, refusal);
                                    }};
        // Each side leads some rounds of each poster (the poster changes every round).
        const std::array<int, 2> codes =
            vxtest::RunTwoWorkstations(path, round, page, posting, vxtest::RaceLeadOfRound(round / 2));
        CDaoDatabase d;
        d.Open(path.c_str());
        const long interest = Count(d, "Select Count(*) From PX Where MRY='利息'");
        const long saved = Count(d, "Select Count(*) From PX Where MRY='新'");
        d.Close();
        postings += codes[1] == 0;
        saves += codes[0] == 0;
        if (codes[1] == 0 && interest != 1) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": the interest posted by " << poster << " was lost";
        }
        EXPECT_EQ(saved, codes[0] == 0 ? 1 : 0);
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(postings, 0);
    EXPECT_GT(saves, 0);
}

}  // namespace
