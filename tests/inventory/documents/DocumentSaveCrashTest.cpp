// A business document's replacing save with its re-created voucher, killed at
// random instants: every reopened file holds the old document with its old
// voucher or the new one with the voucher made again, never a document
// without its voucher or a voucher without its references.
#include <gtest/gtest.h>

#include <string>

#include "inventory/documents/BusinessDocumentFixture.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"

using namespace inventorytest;

namespace {

// At 10 a row the voucher's debit side comes to 1500, at 20 a row to 3000, so the totals alone
// tell the old voucher from the new one.
constexpr int kRows = 150;

// The first save and its voucher are made once in the fixture's file; the crash loop's callbacks
// then copy that file, save over the copy and judge what the copy holds.
class DocumentSaveCrashTest : public BusinessDocumentFixture {
protected:
    // kRows rows of goods 1-01, each of quantity 1 at the amount.
    struct Rows {
        // Only cells 0 to 4 are filled. With a quantity of 1 the same text serves for both cells 3
        // and 4.
        Grid g{{1, 3, 10, 14, 18}, {}};
        explicit Rows(const char* amount) {
            for (int i = 0; i < kRows; ++i) {
                CStringArrayEx r;
                r.SetSize(8);
                r[0] = "01";
                r[1] = "1-01";
                r[2] = "1";
                r[3] = amount;
                r[4] = amount;
                g.rows.Add(r);
            }
        }
    };
};

TEST_F(DocumentSaveCrashTest, KilledResaveKeepsDocumentAndVoucherTogether) {
    MakeFile(true);
    Param(8, 1);
    {
        CChDjCore core = Core(0);
        core.m_current.GNO = "000001";
        core.m_current.FNO = "2121-01";
        ASSERT_TRUE(core.ValidateHeader().IsEmpty());
        Rows old("10");
        CP3Array lines;
        core.CollectLines(old.g.grid, "2121-01", "", lines);
        CString message;
        ASSERT_EQ(core.Save(lines, message), CChDjCore::kSaved) << message;
        // The voucher is built from m_loaded, which after a successful save holds the document as
        // stored, not from the lines collected above.
        CGdDirArray batch;
        batch.Add(core.m_loaded);
        StoreVoucher(batch, 1);
    }
    // Closed before the file becomes the master for the copies, so that no copy is taken from a
    // database still open here.
    db.Close();
    const std::string original = path;

    vxtest::CrashLoopOptions options;
    options.loops = 30;
    options.maxDelayUs = 60000;
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options,
        [&](const std::string& file, int) { ASSERT_TRUE(DaoCopyDatabaseFile(original.c_str(), file.c_str())); },
        [](const std::string& file) {
            CDaoWorkspace ws;
            CDaoDatabase work(&ws);
            work.Open(file.c_str());
            CChDjCore core;
            core.Bind(0, &work);
            // Loading 000001 first makes the following save replace the stored document instead of
            // entering a new one.
            core.Load("000001");
            Rows changed("20");
            CP3Array lines;
            core.CollectLines(changed.g.grid, "2121-01", "", lines);
            CString message;
            // This is the callback's only write. The voucher of 3000 expected afterwards must
            // therefore be made again inside Save itself. The result is not looked at here, since
            // the check below judges by the file alone.
            core.Save(lines, message);
            work.Close();
        },
        [](const std::string& file, int, bool finished) {
            CDaoWorkspace ws;
            CDaoDatabase check(&ws);
            check.Open(file.c_str());
            // The CER condition is part of the count: a row that lost its voucher reference counts
            // as neither old nor new, and then both states below fail.
            const long oldRows = ledgertest::Count(check, "Select Count(*) From P3 Where GNO='000001' And MY=10 And CER='0001'");
            const long newRows = ledgertest::Count(check, "Select Count(*) From P3 Where GNO='000001' And MY=20 And CER='0001'");
            const long debit = ledgertest::Count(check, "Select Sum(MY) From P0 Where CER='0001' And F=1");
            const long credit = ledgertest::Count(check, "Select Sum(MY) From P0 Where CER='0001' And F=-1");
            const long headers = ledgertest::Count(check, "Select Count(*) From GdDir Where GNO='000001' And CER='0001'");
            const long vouchers = ledgertest::Count(check, "Select Count(*) From CerDir Where CER='0001'");
            // The voucher must match the rows. 150 rows at 10 with a debit of 3000, or 100 old
            // rows beside 50 new ones, satisfy neither state.
            const bool before = oldRows == kRows && newRows == 0 && debit == 10 * kRows;
            const bool after = newRows == kRows && oldRows == 0 && debit == 20 * kRows;
            EXPECT_TRUE(before || after) << oldRows << " " << newRows << " " << debit;
            EXPECT_EQ(credit, debit);
            EXPECT_EQ(headers, 1);
            EXPECT_EQ(vouchers, 1);
            // A save that ran to its end may no longer show the old state, which is acceptable
            // only after a kill.
            if (finished) {
                EXPECT_TRUE(after);
            }
            check.Close();
        });
    // If no save was cut short, the loop has shown nothing about crashes, so at least one
    // interruption is required.
    EXPECT_GT(tally.interrupted, 0);
}

}  // namespace
