// Voucher lines built from stored business documents: the tax adjustments,
// merged lines and their summaries, the price difference of transfers, the
// documents a batch leaves out, the written-back references and the
// explanation text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "inventory/documents/BusinessDocumentFixture.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"

using namespace inventorytest;

namespace {

struct Expected {
    const char* account;
    int direction;
    double amount;
};

class VoucherBuilderTest : public BusinessDocumentFixture {
protected:
    void SetUp() override {
        BusinessDocumentFixture::SetUp();
        MakeFile(true);
    }
    // Stores a document of the kind with lines (goods, summary, amount, sales amount, tax).
    struct L {
        const char* goods;
        const char* summary;
        double my;
        double mys = 0;
        double tax = 0;
    };
    void Document(int kind, const char* number, const char* counterparty, std::initializer_list<L> lines,
                  const char* month = "03") {
        CGdDirRecord h;
        h.InitNew(kind, &db);
        h.GNO = number;
        h.PTT = month;
        h.PT = CString("2024") + month + "10";
        h.FNO = counterparty;
        ASSERT_TRUE(h.Insert(&db));
        CP3Array rows;
        for (const L& l : lines) {
            CP3Record r;
            r.CNO = "01";
            r.KNO = l.goods;
            r.MRY = l.summary;
            r.NU = 1;
            r.MY = l.my;
            r.MYS = l.mys;
            r.TAX = l.tax;
            r.F = kind == 0 ? 1 : -1;
            rows.Add(r);
        }
        vx::inventory::InsertP3Rows(h, rows, &db);
    }
    CVoucherLineArray Build(CChVoucherBuilder& builder) {
        CVoucherLineArray lines;
        builder.BuildLines(lines, &db);
        return lines;
    }
    static CGdDirArray Batch(std::initializer_list<const char*> numbers) {
        CGdDirArray batch;
        for (const char* n : numbers) {
            CGdDirRecord h;
            h.GNO = n;
            batch.Add(h);
        }
        return batch;
    }
    static void ExpectLines(const CVoucherLineArray& lines, std::initializer_list<Expected> expected) {
        ASSERT_EQ(lines.GetSize(), static_cast<INT_PTR>(expected.size()));
        INT_PTR i = 0;
        for (const Expected& e : expected) {
            EXPECT_EQ(lines[i].account, CString(e.account)) << i;
            EXPECT_EQ(lines[i].direction, e.direction) << i;
            EXPECT_DOUBLE_EQ(lines[i].amount, e.amount) << i;
            ++i;
        }
    }
};

TEST_F(VoucherBuilderTest, SalesIncomeTakesTheTaxOutOfThePrice) {
    Param(3, 1);
    Param(7, 0);
    Param(5, 0);
    Document(1, "000001", "1131-01", {{"1-01", "", 60, 113}});
    CChVoucherBuilder builder(1, Batch({"000001"}));
    ExpectLines(Build(builder), {{"5101", -1, 100}, {"2171", -1, 13}, {"1131-01", 1, 113}});
    EXPECT_EQ(builder.Group(1)[0].summary, CString("销货"));
    EXPECT_EQ(builder.Group(5)[0].summary, CString("应收货款"));
}

TEST_F(VoucherBuilderTest, PurchaseCostAddsTheTaxAndEqualLinesMerge) {
    Param(2, 0);
    Param(6, 1);
    Param(4, 0);
    Document(0, "000001", "2121-01", {{"1-01", "春季进货", 100}, {"1-02", "春季进货", 100}});
    CChVoucherBuilder builder(0, Batch({"000001"}));
    ExpectLines(Build(builder), {{"1243", 1, 226}, {"2121-01", -1, 226}});
    EXPECT_EQ(builder.Group(0)[0].summary, CString("春季进货"));  // all lines agreed
    EXPECT_EQ(builder.Group(5)[0].summary, CString("应付进货款"));
    // A second build (after a refused OK) gives the same amounts, not doubled.
    ExpectLines(Build(builder), {{"1243", 1, 226}, {"2121-01", -1, 226}});
}

TEST_F(VoucherBuilderTest, DifferingSummariesGiveTheStandardText) {
    Document(0, "000001", "2121-01", {{"1-01", "甲", 10}});
    Document(0, "000002", "2121-01", {{"1-02", "乙", 10}});
    Document(0, "000003", "2121-01", {{"1-02", "", 10}});
    Document(0, "000004", "2121-01", {{"1-02", "丙", 10}});
    CChVoucherBuilder mixed(0, Batch({"000001", "000002"}));
    Build(mixed);
    EXPECT_EQ(mixed.Group(0)[0].summary, CString("进货"));
    // An empty first summary gives way to the one all later lines agree on.
    CChVoucherBuilder later(0, Batch({"000003", "000004"}));
    Build(later);
    EXPECT_EQ(later.Group(0)[0].summary, CString("丙"));
}

TEST_F(VoucherBuilderTest, TransferDifferenceFollowsTheRetailSubAccount) {
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(100,2,'','1244')");
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(100,3,'','1245')");
    Document(2, "000001", "1244-01", {{"1-01", "", 60, 100}});
    Document(2, "000002", "1244", {{"1-01", "", 60, 100}});
    Document(2, "000003", "5501", {{"1-01", "", 60, 100}});
    struct Case {
        const char* number;
        const char* difference;
    };
    for (const Case& c : {Case{"000001", "1245-01"}, Case{"000002", "1245"}, Case{"000003", ""}}) {
        CChVoucherBuilder builder(2, Batch({c.number}));
        Build(builder);
        const CVoucherLineArray& others = builder.Group(5);
        ASSERT_EQ(others.GetSize(), *c.difference ? 2 : 1) << c.number;
        if (!*c.difference) continue;
        EXPECT_EQ(others[1].account, CString(c.difference));
        EXPECT_DOUBLE_EQ(others[1].amount, 40);
        EXPECT_EQ(others[1].direction, -1);
        EXPECT_EQ(others[1].summary, CString("调入货物差价"));
    }
}

TEST_F(VoucherBuilderTest, ProcessedAndIncompleteDocumentsLeaveTheBatch) {
    Document(1, "000001", "1131-01", {{"1-01", "", 60, 113}});
    Document(1, "000002", "1131-01", {{"1-01", "", 60, 113}}, "04");
    Document(1, "000003", "1131-01", {{"2-01", "", 60, 113}});
    Exec("Update GdDir Set CER='0007',TT='03' Where GNO='000001'");
    Param(11, 1);
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,3,'','')");
    CChVoucherBuilder cost(6, Batch({"000001", "000002", "000003"}));
    EXPECT_TRUE(Build(cost).IsEmpty());
    EXPECT_EQ(cost.Batch().GetSize(), 0);
    ASSERT_EQ(cost.Skipped().GetSize(), 2);
    EXPECT_EQ(cost.Skipped()[0].Left(6), CString("000002"));
    EXPECT_EQ(cost.Skipped()[1].Left(6), CString("000003"));
    EXPECT_NE(cost.SkippedMessage().Find("000003"), -1);
    // The income voucher looks at SCER only, and needs no costed month.
    CChVoucherBuilder income(1, Batch({"000001", "000002"}));
    EXPECT_EQ(Build(income).GetSize(), 2);
    EXPECT_EQ(income.Batch().GetSize(), 2);
}

TEST_F(VoucherBuilderTest, WriteBackMarksTheDocumentsOfTheVoucher) {
    Document(1, "000001", "1131-01", {{"1-01", "", 60, 113}});
    CVoucherHeader v;
    v.T = "20240311";
    v.TT = "03";
    v.CER = "0005";
    v.OPP = "001";
    CChVoucherBuilder both(7, Batch({"000001"}));
    EXPECT_EQ(Build(both).GetSize(), 4);
    EXPECT_TRUE(both.WriteBackReferences(v, &db).IsEmpty());
    EXPECT_EQ(Rows("Select Count(*) From GdDir Where CER='0005' And SCER='0005' And STT='03' And OP2='001'"), 1);
    EXPECT_EQ(Rows("Select Count(*) From P3 Where CER='0005' And T='20240311'"), 1);
    // Everything processed: no line, and nothing more written back.
    CChVoucherBuilder again(7, Batch({"000001"}));
    EXPECT_TRUE(Build(again).IsEmpty());
    EXPECT_EQ(again.Batch().GetSize(), 0);
}

// The write-back compares the batch read again under the lock with what the build read,
// column by column of what a voucher line is made of: any change refuses, naming the
// document, before a reference is written.
TEST_F(VoucherBuilderTest, WriteBackRefusesADocumentChangedInAnyColumnOfItsVoucher) {
    Document(1, "000001", "1131-01", {{"1-01", "", 60, 113, 13}});
    Document(1, "000002", "1131-01", {{"1-01", "甲", 60, 113, 13}, {"1-02", "乙", 30, 56.5, 6.5}});
    Document(1, "000003", "1131-01", {{"2-01", "", 5, 9, 1}});
    CVoucherHeader v;
    v.T = "20240311";
    v.TT = "03";
    v.CER = "0005";
    v.OPP = "001";
    const char* const changed = "单据000002在读取后已被修改，凭证未生成，请重新生成！";
    const char* const generated = "单据000002已生成03月0009号凭证（可能由其他工作站生成），不能再生成凭证！";
    const char* const line2 = " Where GNO='000002' And RN=2";
    const struct {
        std::string change;
        const char* refusal;
    } cases[] = {
        {"", ""},
        {"Update GdDir Set PTT='04' Where GNO='000002'", changed},
        {"Update GdDir Set FNO='1131-02' Where GNO='000002'", changed},
        {std::string("Update P3 Set F=1") + line2, changed},
        {std::string("Update P3 Set MY=30.01") + line2, changed},
        {std::string("Update P3 Set MYS=56.51") + line2, changed},
        {std::string("Update P3 Set TAX=6.51") + line2, changed},
        {std::string("Update P3 Set CNO='02'") + line2, changed},
        {std::string("Update P3 Set KNO='1-01'") + line2, changed},
        {std::string("Update P3 Set MRY='丙'") + line2, changed},
        {std::string("Update P3 Set FNO='1131-02'") + line2, changed},
        {"Update P3 Set RN=3-RN Where GNO='000002'", changed},
        {std::string("Delete From P3") + line2, changed},
        {"Update P3 Set GNO='000002',RN=3 Where GNO='000003'", changed},
        {"Delete From GdDir Where GNO='000002'", "单据000002已被删除，凭证未生成！"},
        {"Update GdDir Set TT='03',CER='0009' Where GNO='000002'", generated},
        {"Update GdDir Set STT='03',SCER='0009' Where GNO='000002'", generated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        CDaoTransaction rolledBack(&db);
        CChVoucherBuilder both(7, Batch({"000001", "000002"}));
        ASSERT_EQ(Build(both).GetSize(), 4);
        if (!c.change.empty()) Exec(c.change);
        EXPECT_EQ(both.WriteBackReferences(v, &db), CString(c.refusal));
        EXPECT_EQ(Rows("Select Count(*) From GdDir Where SCER='0005'"), *c.refusal ? 0 : 2);
        EXPECT_EQ(Rows("Select Count(*) From P3 Where CER='0005'"), *c.refusal ? 0 : 3);
    }
}

// A build read outside any transaction lets the write-back spare its re-read when
// nothing can have changed the batch since; a change made after the build by this
// connection, by another workstation or in a table the build does not read is
// still refused as the re-read refuses it, and a write of the voucher's own
// tables alone leaves the batch as read.
TEST_F(VoucherBuilderTest, WriteBackSeesAChangeAfterABuildOutsideATransaction) {
    Document(1, "000001", "1131-01", {{"1-01", "", 60, 113, 13}});
    Document(1, "000002", "1131-01", {{"1-01", "甲", 60, 113, 13}, {"1-02", "乙", 30, 56.5, 6.5}});
    CVoucherHeader v;
    v.T = "20240311";
    v.TT = "03";
    v.CER = "0005";
    v.OPP = "001";
    CDaoWorkspace workstation;  // a connection of its own
    CDaoDatabase other(&workstation);
    other.Open(path.c_str());
    const char* const changed = "单据000002在读取后已被修改，凭证未生成，请重新生成！";
    const struct {
        bool here;  // this connection, else the other workstation
        const char* change;
        const char* refusal;
    } cases[] = {
        {true, "Update P3 Set MY=30.01 Where GNO='000002' And RN=2", changed},
        {false, "Update P3 Set MY=30.01 Where GNO='000002' And RN=2", changed},
        {false, "Update GdDir Set STT='03',SCER='0009' Where GNO='000002'",
         "单据000002已生成03月0009号凭证（可能由其他工作站生成），不能再生成凭证！"},
        {true, "Delete From GdDir Where GNO='000002'", "单据000002已被删除，凭证未生成！"},
        {true, "Insert Into CerDir(T,TT,CER,OPP) Values('20240311','03','0005','001')", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        CChVoucherBuilder both(7, Batch({"000001", "000002"}));
        ASSERT_EQ(Build(both).GetSize(), 4);
        (c.here ? db : other).Execute(c.change);
        {
            CDaoTransaction store(&db);  // as the voucher store runs it; rolled back
            EXPECT_EQ(both.WriteBackReferences(v, &db), CString(c.refusal));
            EXPECT_EQ(Rows("Select Count(*) From P3 Where CER='0005'"), *c.refusal ? 0 : 3);
        }
        (c.here ? db : other).Execute("Delete From GdDir");
        (c.here ? db : other).Execute("Delete From P3");
        Exec("Delete From CerDir");
        Document(1, "000001", "1131-01", {{"1-01", "", 60, 113, 13}});
        Document(1, "000002", "1131-01", {{"1-01", "甲", 60, 113, 13}, {"1-02", "乙", 30, 56.5, 6.5}});
    }
    other.Close();
}

// A batch longer than one statement's list of numbers reads every document once, whatever
// the order of the numbers and when a number is given twice (the later place leaves).
TEST_F(VoucherBuilderTest, ABatchOfSeveralStatementsReadsEachDocumentOnceInAnyOrder) {
    constexpr int kCount = 520;  // amounts 10 + i % 7: 3378 on odd numbers, 3379 on even ones
    CGdDirArray rising, falling;
    {
        CDaoTransaction fill(&db);
        for (int i = 1; i <= kCount; ++i) {
            CString number;
            number.Format("%06d", i);
            Document(0, number, i % 2 ? "2121-01" : "1131-02", {{i % 3 ? "1-01" : "1-02", "", 10.0 + i % 7}});
            rising.Add(Batch({number.GetString()})[0]);
        }
        fill.Commit();
    }
    for (INT_PTR i = kCount; i-- > 0;) falling.Add(rising[i]);
    CGdDirArray twice;
    twice.Copy(falling);
    twice.InsertAt(10, Batch({"000003"})[0]);  // its first place, in the first list; its own and
    twice.Add(Batch({"000003"})[0]);           // this one are in the second
    Param(2, 0);
    Param(6, 0);  // amounts as stored
    CChVoucherBuilder first(0, rising);
    ExpectLines(Build(first), {{"1243", 1, 6757}, {"2121-01", -1, 3378}, {"1131-02", -1, 3379}});
    EXPECT_EQ(first.Batch().GetSize(), kCount);
    for (const CGdDirArray* batch : {&falling, &twice}) {  // the counterparties come in the batch's order
        CChVoucherBuilder builder(0, *batch);
        ExpectLines(Build(builder), {{"1243", 1, 6757}, {"1131-02", -1, 3379}, {"2121-01", -1, 3378}});
        EXPECT_EQ(builder.Batch().GetSize(), kCount);
        EXPECT_TRUE(builder.Skipped().IsEmpty());
    }
    CChVoucherBuilder builder(0, twice);
    Build(builder);
    CVoucherHeader v;
    v.T = "20240311";
    v.TT = "03";
    v.CER = "0006";
    v.OPP = "001";
    EXPECT_EQ(builder.WriteBackReferences(v, &db), CString());
    EXPECT_EQ(Rows("Select Count(*) From GdDir Where CER='0006'"), kCount);
    EXPECT_EQ(Rows("Select Count(*) From P3 Where CER='0006'"), kCount);
}

// The references go to the batch's documents and lines alone, whether they are written through
// the range of the numbers or through their list: a document between the batch's numbers, a
// line without its document there, another kind's document there.
TEST_F(VoucherBuilderTest, WriteBackWritesTheBatchAloneWhateverLiesBetweenItsNumbers) {
    for (const char* number : {"000010", "000020", "000030", "000040", "000050"})
        Document(0, number, "2121-01", {{"1-01", "", 10}, {"1-02", "", 20}});
    Document(3, "000035", "5501", {{"1-01", "", 10}});
    // A line left without its document, its reference still empty.
    Exec("Insert Into P3(YW,GNO,RN,CNO,KNO,F,NU,MY,CER) Values('0','000025',1,'01','1-01',1,1,5,'')");
    CVoucherHeader v;
    v.T = "20240311";
    v.TT = "03";
    v.CER = "0007";
    v.OPP = "001";
    const struct {
        std::initializer_list<const char*> batch;
        const char* written;  // the documents that carry the voucher afterwards
    } cases[] = {
        {{"000020", "000030", "000040"}, "000020,000030,000040"},  // the orphan line lies between
        {{"000040", "000010", "000020"}, "000010,000020,000040"},  // a document lies between
        {{"000050"}, "000050"},
        {{"000010", "000020", "000030", "000040", "000050"}, "000010,000020,000030,000040,000050"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        CDaoTransaction rolledBack(&db);
        CChVoucherBuilder builder(0, Batch(c.batch));
        ASSERT_EQ(Build(builder).GetSize(), 2);
        EXPECT_EQ(builder.WriteBackReferences(v, &db), CString());
        for (const char* number : {"000010", "000020", "000030", "000040", "000050"})
            EXPECT_EQ(Rows(std::string("Select Count(*) From GdDir Where CER='0007' And GNO='") + number + "'"),
                      std::strstr(c.written, number) ? 1 : 0)
                << number;
        EXPECT_EQ(Rows("Select Count(*) From P3 Where CER='0007'"), 2 * static_cast<long>(c.batch.size()));
        EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000025' And CER=''"), 1);
        EXPECT_EQ(Rows("Select Count(*) From GdDir Where YW='3' And CER=''"), 1);
    }
}

TEST_F(VoucherBuilderTest, ExplanationFollowsTheTaxSettings) {
    Param(2, 1);
    Param(6, 0);
    const CString purchase = CChVoucherBuilder::ExplanationText(0);
    EXPECT_EQ(purchase, CString("        生成记账凭证\r\n借：存货  进货单金额／(1+税率)\r\n"
                                "    贷：应付账款等  进货单金额／(1+税率)"));
    Param(3, 0);
    Param(7, 0);
    const CString sale = CChVoucherBuilder::ExplanationText(1);
    EXPECT_EQ(sale, CString("        生成记账凭证\r\n借：应收账款等  开单金额×(1+税率)\r\n"
                            "    贷：主营业务收入  开单金额\r\n        应交税金  开单金额×税率"));
    EXPECT_DOUBLE_EQ(CChVoucherBuilder::AdjustTax(113, 13, true, false, false, 0), 100);
    EXPECT_DOUBLE_EQ(CChVoucherBuilder::AdjustTax(113, 13, true, false, true, 10), 103);
    EXPECT_DOUBLE_EQ(CChVoucherBuilder::AdjustTax(100, 13, false, true, false, 0), 113);
    EXPECT_DOUBLE_EQ(CChVoucherBuilder::AdjustTax(100, 13, true, true, false, 0), 100);
}

}  // namespace
