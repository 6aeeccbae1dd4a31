// The voucher number counts a year file keeps: after any write, of any shape
// of number, each count the file gives is the count of the class's range in
// the month (or none is given), and an older file gains the counts silently.
#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/VoucherNumberCounts.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"

using namespace ledgertest;

namespace {

class VoucherNumberCounts : public LedgerFixture {
protected:
    void Add(const char* month, const char* number) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240301','") + month + "','" +
             number + "','001','',0,'0','0','0')");
    }
    // Every count the file gives against the range counted by a statement;
    // the months listed in noCount must give none.
    void ExpectCounts(std::initializer_list<const char*> noCount = {}) {
        for (const char* month : {"01", "03", "04", "05"}) {
            bool expectNone = false;
            for (const char* m : noCount) expectNone = expectNone || CString(m) == month;
            for (const char* c : {"", "A", "a", "B", "0", "00", "000", "A0", "AB"}) {
                const CString code(c);
                CString low = code, high = code;
                while (low.GetLength() < 4) low += "0", high += "9";
                const long counted = Count(db, std::string("Select Count(*) From CerDir Where TT='") + month +
                                                   "' And CER>='" + low.GetString() + "' And CER<='" +
                                                   high.GetString() + "'");
                const long kept = CVoucherNumberCounts::RangeCount(code, month, &db);
                if (expectNone)
                    EXPECT_EQ(kept, -1) << month << " class " << c;
                else
                    EXPECT_EQ(kept, counted) << month << " class " << c;
            }
        }
    }
};

TEST_F(VoucherNumberCounts, EveryCountGivenIsTheRangesCountAfterEveryKindOfWrite) {
    MakeLedger();
    ASSERT_TRUE(CVoucherNumberCounts::IsInstalled(&db));
    for (const char* n : {"0001", "0002", "0004", "A001", "a002", "A003", "AB01", "A0", "0A12", "9999"}) Add("03", n);
    Add("01", "0001");
    Add("04", "0001");
    Add("04", "A 01");  // a blank inside: the month's counts are not kept
    Add("05", "0001");
    Add("05", "现01");  // other characters: neither
    Exec("Insert Into CerDir(T,TT,OPP) Values('20240301','03','001')");  // no number: in no range
    ExpectCounts({"04", "05"});

    // Renumbering, moving between months, deleting, and a change of other columns.
    Exec("Update CerDir Set CER='0003' Where TT='03' And CER='0004'");
    Exec("Update CerDir Set TT='01' Where CER='A003'");
    Exec("Update CerDir Set CER='A002' Where CER='A 01'");
    Exec("Delete From CerDir Where CER='现01'");
    Exec("Delete From CerDir Where TT='03' And CER='0001'");
    Exec("Update CerDir Set MK='4'");
    ExpectCounts();
    EXPECT_EQ(CVoucherNumberCounts::RangeCount("A", "03", &db), 2);  // A001, a002

    // A change rolled back leaves the counts as they were.
    {
        CDaoTransaction transaction(&db);
        Add("03", "0005");
        Exec("Delete From CerDir Where TT='01'");
    }
    ExpectCounts();
    EXPECT_EQ(CVoucherNumberCounts::RangeCount("", "01", &db), 1);
}

TEST_F(VoucherNumberCounts, AFileWithoutTheCountsGainsThemSilently) {
    MakeLedger();
    Add("03", "0001");
    // Another tool removed the triggers and the table: no count is given.
    db.RequireConnection().ExecuteNative(
        "DROP TRIGGER CERDIR_COUNT_INSERT;DROP TRIGGER CERDIR_COUNT_DELETE;DROP TRIGGER CERDIR_COUNT_UPDATE;"
        "DROP TABLE MSysVxCerCount");
    Add("03", "0002");
    EXPECT_FALSE(CVoucherNumberCounts::IsInstalled(&db));
    EXPECT_EQ(CVoucherNumberCounts::RangeCount("", "03", &db), -1);
    // Only one trigger gone: still none, and the next log-in counts afresh.
    CLedgerTables::UpgradeDatabase(&db);
    db.RequireConnection().ExecuteNative("DROP TRIGGER CERDIR_COUNT_DELETE");
    Exec("Delete From CerDir Where CER='0001'");
    EXPECT_EQ(CVoucherNumberCounts::RangeCount("", "03", &db), -1);
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(CVoucherNumberCounts::RangeCount("", "03", &db), 1);
    Add("03", "0003");
    ExpectCounts();
    const long before = vx::ledger::StatementCount();
    CLedgerTables::UpgradeDatabase(&db);
    EXPECT_EQ(vx::ledger::StatementCount(), before);

    // A file without the counts opened read-only logs in as before, uncounted.
    db.RequireConnection().ExecuteNative("DROP TRIGGER CERDIR_COUNT_INSERT");
    db.Close();
    db.Open(path.c_str(), FALSE, TRUE);
    EXPECT_NO_THROW(CLedgerTables::UpgradeDatabase(&db));
    EXPECT_FALSE(CVoucherNumberCounts::IsInstalled(&db));
    EXPECT_EQ(CVoucherNumberCounts::RangeCount("", "03", &db), -1);
}

}  // namespace
