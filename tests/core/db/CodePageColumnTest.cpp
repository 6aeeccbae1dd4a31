// Every code page 936 code goes into a database text column and comes back byte
// for byte (the column holds UTF-8; the program sees code page 936).
#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodePageColumn, EveryCodeRoundTripsThroughATextColumn) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("cp.mdb").c_str());
    db.Execute("CREATE TABLE T(N LONG,S MEMO)");
    // Row 0: printable ASCII with 0x80 and 0xFF; row n: all 190 pairs of lead byte 0x80 + n.
    std::vector<std::string> rows;
    std::string singles = "\x80\xFF";
    for (int b = 0x21; b < 0x7F; ++b) singles += static_cast<char>(b);
    rows.push_back(singles);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        std::string row;
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) row += {static_cast<char>(lead), static_cast<char>(trail)};
        rows.push_back(row);
    }
    {
        CDaoTransaction transaction(&db);
        for (size_t n = 0; n < rows.size(); ++n) {
            CString sql;
            sql.Format("Insert Into T(N,S) Values(%d,%s)", static_cast<int>(n),
                       SqlQuote(CString(rows[n].c_str())).GetString());
            db.Execute(sql);
        }
        transaction.Commit();
    }
    for (size_t n = 0; n < rows.size(); ++n) {
        CString sql;
        sql.Format("Select S+'' From T Where N=%d", static_cast<int>(n));
        EXPECT_EQ(std::string(QueryText(&db, sql).GetString()), rows[n]) << "row " << n;
        if (n == 0) continue;
        // The dialect counts the bytes of the program's texts (a pair is two, in the private-use areas too).
        sql.Format("Select Len(S) From T Where N=%d", static_cast<int>(n));
        EXPECT_EQ(QueryLong(&db, sql), static_cast<long>(rows[n].size())) << "row " << n;
    }
}

}  // namespace
