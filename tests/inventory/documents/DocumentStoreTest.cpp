// Business document headers and lines in a year file: reading headers with
// their extra items, the guarded insert and delete, voucher references and
// the stored precision of lines.
#include <gtest/gtest.h>

#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoException.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

// Header builds an unsaved header, Line an unsaved line, and Save stores both through the calls
// under test. The tests then change parameters, voucher references or tables directly and watch
// what insert, read and delete make of it.
class DocumentStoreTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
        MakeLedger();  // CerDir for the reviewed-voucher guard
    }
    // InitNew sizes the extra items NT from the file's settings, so a test that changes their
    // number must do so before calling this. The month PTT and the date PT are set separately;
    // changing one leaves the other as it is.
    CGdDirRecord Header(int kind, const char* number, const char* issuer = "001") {
        CGdDirRecord h;
        h.InitNew(kind, &db);
        h.GNO = number;
        h.PTT = "03";
        h.PT = "20240310";
        h.FNO = "2121-01";
        h.OP0 = issuer;
        return h;
    }
    // FNO is filled with a value that must not survive: storing the lines has to replace it with
    // the header's counterparty.
    CP3Record Line(const char* kno, double nu, double my, int f = 1) {
        CP3Record l;
        l.CNO = "01";
        l.KNO = kno;
        l.NU = nu;
        l.MY = my;
        l.F = f;
        l.FNO = "ignored";
        return l;
    }
    // A saved document of the kind with two lines.
    CGdDirRecord Save(int kind, const char* number, const char* issuer = "001") {
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a header. Kind 0 gets lines with F=1, the other kinds F=-1.
        CGdDirRecord h = Header(kind, number, issuer);
        EXPECT_TRUE(h.Insert(&db));
        CP3Array lines;
        lines.Add(Line("1-01", 1, 10, kind == 0 ? 1 : -1));
        lines.Add(Line("1-02", 2, 20, kind == 0 ? 1 : -1));
        InsertP3Rows(h, lines, &db);
        return h;
    }
    // Counted by kind and number together, since the tests use the same number, such as 000001,
    // under several kinds.
    long Lines(int kind, const char* number) {
        CString sql;
        sql.Format("Select Count(*) From P3 Where YW='%d' And GNO='%s'", kind, number);
        return Count(sql.GetString());
    }
};

TEST_F(DocumentStoreTest, HeadersReadWithTheirKindsItems) {
    Exec("Update SysCsTab Set CsVal='3' Where Cs=5 And CsN=40");
    CGdDirRecord h = Header(0, "000001");
    // Fatal on purpose, because the next lines index NT up to 2.
    ASSERT_EQ(h.NT.GetSize(), 3);
    h.NT[0] = "合同A";
    h.NT[2] = "张三";
    ASSERT_TRUE(h.Insert(&db));
    CGdDirRecord read;
    ASSERT_TRUE(read.Read(0, "000001", &db));
    EXPECT_TRUE(read == h);
    // The items stay stored, but with the setting at -1 the same header reads back without them
    // and with its other fields intact.
    Exec("Update SysCsTab Set CsVal='-1' Where Cs=5 And CsN=40");
    ASSERT_TRUE(read.Read(0, "000001", &db));
    EXPECT_EQ(read.NT.GetSize(), 0);
    EXPECT_EQ(read.FNO, "2121-01");
    // The number exists only under kind 0, so kind 1 must not find it. The quote in the next
    // number must yield a plain miss, not a broken query.
    EXPECT_FALSE(read.Read(1, "000001", &db));
    EXPECT_FALSE(read.Read(0, "0'1", &db));

    ASSERT_TRUE(Header(0, "000003").Insert(&db));
    ASSERT_TRUE(Header(1, "000002").Insert(&db));
    CGdDirArray headers;
    EXPECT_EQ(ReadHeaders(0, "", headers, &db), 2);
    EXPECT_EQ(headers[1].GNO, "000003");
    // The array is not cleared between calls: the two headers already read stay, 000003 is
    // appended once more, and the result is the array's size, 3.
    EXPECT_EQ(ReadHeaders(0, " And GNO>'000001'", headers, &db), 3);
    EXPECT_EQ(HasDocuments(&db), 3);
}

TEST_F(DocumentStoreTest, InsertRefusesATakenNumberAndACostedMonth) {
    ASSERT_TRUE(Header(0, "000001").Insert(&db));
    EXPECT_FALSE(Header(0, "000001").Insert(&db));
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 1);
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,3,'','001')");
    EXPECT_TRUE(Header(0, "000002").Insert(&db));  // costing per transaction
    // The row for month 3 blocks nothing until parameter 11 is 1. From then on March is refused,
    // while a header whose PTT is 04 still goes in.
    inventory.parameters.Set(11, 1);
    EXPECT_FALSE(Header(0, "000003").Insert(&db));
    CGdDirRecord april = Header(0, "000004");
    april.PTT = "04";
    EXPECT_TRUE(april.Insert(&db));
}

TEST_F(DocumentStoreTest, LinesStoredWithTheirPrecisionAndTheHeadersCounterparty) {
    CGdDirRecord h = Header(0, "000001");
    CP3Array lines;
    // The amount 10.126 is stored as 10.13, and the value 0.1234567 set below as 0.123457. The
    // quote in the second goods code checks that texts are escaped on writing.
    lines.Add(Line("1-01", 1.5, 10.126));
    lines.Add(Line("1-0'2", 2, 3));
    lines[0].mc[4] = "备注";
    lines[0].mv[0] = 0.1234567;
    InsertP3Rows(h, lines, &db);
    // Str puts a blank before a positive number in place of the sign, hence the Trim.
    EXPECT_EQ(Text("Select Trim(Str(NU))+'/'+Trim(Str(MY)) From P3 Where RN=1"), "1.5/10.13");
    EXPECT_EQ(Count("Select Count(*) From P3 Where FNO='2121-01'"), 2);
    CP3Array read;
    ASSERT_EQ(CP3Record::ReadDocumentLines(0, "000001", read, &db), 2);
    EXPECT_EQ(read[1].KNO, "1-0'2");
    EXPECT_EQ(read[0].mc[4], "备注");
    EXPECT_NEAR(read[0].mv[0], 0.123457, 1e-9);
    EXPECT_NEAR(read[0].MY, 10.13, 1e-9);
    // The expected line is the one passed in, except for its counterparty. A difference of 2e-6 in
    // the amount must already make two lines unequal.
    CP3Record expected = lines[1];
    expected.FNO = "2121-01";
    EXPECT_TRUE(read[1] == expected);
    expected.MY += 2e-6;
    EXPECT_TRUE(read[1] != expected);

    struct Case {
        const char* first;
        const char* last;
        const char* warehouse;
        const char* goods;
        const char* counterparty;
        int count;
    };
    // Codes match by their beginning and an empty one sets no condition: goods 1 finds both lines,
    // counterparty 2121 finds 2121-01, but the longer 2121-01- finds none. The months are an
    // inclusive range, so 01 to 02 misses the March document and 03 to 12 has it.
    const Case cases[] = {
        {"03", "03", "01", "1", "2121", 2}, {"03", "03", "", "1-01", "", 1}, {"03", "03", "02", "", "", 0},
        {"01", "02", "", "", "", 0},        {"03", "12", "", "1-0'2", "", 1}, {"03", "03", "", "", "2121-01-", 0},
    };
    for (const Case& c : cases) {
        CGdDirArray headers;
        CP3Array inRange;
        EXPECT_EQ(ReadLinesInRange(0, c.first, c.last, c.warehouse, c.goods, c.counterparty, headers, inRange, &db),
                  c.count)
            << c.goods;
        // Headers are looked at only when lines were found; otherwise headers[0] would not exist.
        if (c.count > 0) {
            EXPECT_EQ(headers[0].PT, "20240310");
        }
    }
}

TEST_F(DocumentStoreTest, DeleteKeepsOtherIssuersAndVoucheredDocuments) {
    inventory.ledger = true;
    Save(0, "000001", "002");
    EXPECT_FALSE(CGdDirRecord::Delete(0, "000001", false, &db));
    EXPECT_EQ(Lines(0, "000001"), 2);

    Save(0, "000002");
    // The reference goes into the header and both lines. Without the third argument of Delete set,
    // a document with a voucher stays.
    SetVoucherRef(0, "000002", "20240310", "03", "0001", "001", &db);
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000002' And CER='0001'"), 2);
    EXPECT_FALSE(CGdDirRecord::Delete(0, "000002", false, &db));
    // Its voucher goes with it, unless another document shares that voucher.
    Save(3, "000001");
    // The kind 3 document now refers to the same voucher 0001, so even the deletion that takes the
    // voucher along is refused. Once it refers to 0002 instead, 0001 belongs to one document and
    // the deletion succeeds.
    SetVoucherRef(3, "000001", "20240310", "03", "0001", "001", &db);
    EXPECT_FALSE(CGdDirRecord::Delete(0, "000002", true, &db));
    EXPECT_EQ(Lines(0, "000002"), 2);
    SetVoucherRef(3, "000001", "20240310", "03", "0002", "001", &db);
    EXPECT_TRUE(CGdDirRecord::Delete(0, "000002", true, &db));
    EXPECT_EQ(Lines(0, "000002"), 0);

    // A sale whose cost and income vouchers differ.
    Save(1, "000001");
    SetVoucherRef(1, "000001", "20240310", "03", "0003", "001", &db);
    SetIncomeVoucherRef(1, "000001", "20240310", "03", "0004", "001", &db);
    EXPECT_FALSE(CGdDirRecord::Delete(1, "000001", true, &db));
    // With both references on 0003 the sale has a single voucher again and can go.
    SetIncomeVoucherRef(1, "000001", "20240310", "03", "0003", "001", &db);
    EXPECT_TRUE(CGdDirRecord::Delete(1, "000001", true, &db));

    // A reviewed voucher keeps its document.
    Save(3, "000002");
    SetVoucherRef(3, "000002", "20240310", "03", "0005", "001", &db);
    Exec("Insert Into CerDir(T,TT,CER,OPP,OPN) Values('20240310','03','0005','001','002')");
    EXPECT_FALSE(CGdDirRecord::Delete(3, "000002", true, &db));
    EXPECT_FALSE(CGdDirRecord::Delete(3, "000009", false, &db));  // none such: nothing was deleted
}

TEST_F(DocumentStoreTest, DeletedDocumentTakesItsLinesOrKeepsThem) {
    Save(0, "000001");
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,3,'','001')");
    inventory.parameters.Set(11, 1);
    EXPECT_FALSE(CGdDirRecord::Delete(0, "000001", false, &db));  // a costed month
    // The month's row is still there; only the parameter changes, and the same deletion now
    // passes.
    inventory.parameters.Set(11, 0);
    EXPECT_TRUE(CGdDirRecord::Delete(0, "000001", false, &db));
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 0);
    EXPECT_EQ(Lines(0, "000001"), 0);
    // Lines that cannot go keep their header.
    Save(0, "000002");
    // Without the table the deletion of the lines must fail. The exception has to reach the
    // caller, and the header must still be stored afterwards, so no half-deleted document remains.
    Exec("Drop Table P3");
    EXPECT_THROW(CGdDirRecord::Delete(0, "000002", false, &db), CDaoException);
    EXPECT_EQ(Count("Select Count(*) From GdDir Where GNO='000002'"), 1);
}

}  // namespace
