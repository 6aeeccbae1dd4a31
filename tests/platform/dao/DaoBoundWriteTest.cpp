// Bound writes: a statement translated once, run once per row with the row's values.
#include "platform/dao/DaoBoundWrite.h"
#include "platform/base/DecimalRounding.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqlText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every stored value of the table, exactly: its engine type and its bytes (doubles bit for bit).
std::vector<std::string> Rows(CDaoDatabase& db, const char* table) {
    sqlite3* h = db.RequireConnection().Handle();
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            char number[64];
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: row += "null"; break;
            case SQLITE_INTEGER: row += "i:" + std::to_string(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT:
                std::snprintf(number, sizeof number, "f:%a", sqlite3_column_double(st, i));
                row += number;
                break;
            default:
                row += "t:'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                           static_cast<size_t>(sqlite3_column_bytes(st, i))) + "'";
            }
            row += '|';
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    return rows;
}

long ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const CDaoException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// A double as Rows writes it.
std::string Figure(double value) {
    char number[64];
    std::snprintf(number, sizeof number, "%a", value);
    return number;
}

class DaoBoundWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2024.QXD").c_str());
        for (const char* t : {"A", "B"})
            db.Execute((std::string("Create Table ") + t +
                        "(K Long, C Char(6), V Text(12), D Double, M Memo, S Short, Y Currency)")
                           .c_str());
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

// One row of values: text places hold a text or nothing (Null), number places a
// literal as a statement writes it (a %d or %.2f text) or nothing.
struct Row {
    long long k;
    std::optional<CString> c, v, m;
    std::optional<CString> d;  // as written
    int s;
    double y;  // written with 2 decimals
};

TEST_F(DaoBoundWriteTest, StoresWhatTheStatementWithLiteralsStores) {
    const Row rows[] = {
        {1, CString("ab"), CString("it's"), CString("\"q\" 'x''"), CString("1.5"), 7, 2.125},
        {-2, CString(""), CString(""), CString(""), CString("-3"), -32768, -0.005},
        {3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 1e12 / 3},
        {4, CString("现金"), CString("日记账'甲"), CString("长文本") + CString('x', 300), CString("1e3"), 255, 0},
        {2147483647, CString("abc   "), CString("trailing  "), CString("\x0f'"), CString("0.1"), 1, -7.3},
    };
    // The same statement written with literals, as a caller through SqlQuote writes it...
    for (const Row& r : rows) {
        auto text = [](const std::optional<CString>& t) { return t ? SqlQuote(*t) : CString("Null"); };
        CString sql;
        sql.Format("Insert Into A(K,C,V,D,M,S,Y) Values(%lld,%s,%s,%s,%s,%d,%s)", r.k, text(r.c).GetString(),
                   text(r.v).GetString(), r.d ? r.d->GetString() : "Null", text(r.m).GetString(), r.s,
                   vx::RoundedFixed(r.y, 2).c_str());
        db.Execute(sql, dbFailOnError);
    }
    // ... and bound, one statement for every row, values never quoted.
    CDaoBoundWrite insert(&db, "Insert Into B(K,C,V,D,M,S,Y) Values(0,'','',0,'',0,0)");
    for (const Row& r : rows) {
        insert.Long(r.k);
        for (const auto* t : {&r.c, &r.v}) *t ? insert.Text(**t) : insert.Null();
        if (!r.d) insert.Null();
        else if (r.d->Find('.') < 0 && r.d->Find('e') < 0) insert.Long(std::atoll(r.d->GetString()));
        else insert.Double(std::atof(r.d->GetString()));
        r.m ? insert.Text(*r.m) : insert.Null();
        EXPECT_EQ(insert.Long(r.s).Figure(r.y, 2).Run(), 1);
    }
    EXPECT_EQ(Rows(db, "B"), Rows(db, "A"));
    EXPECT_EQ(Rows(db, "B")[0].rfind("i:1|t:'ab    '|t:'it's'|f:0x1.8p+0|t:'\"q\" 'x'''|i:7|f:", 0), 0u);
    // A figure is rounded as a page shows it: a half cent away from zero, at any size.
    CDaoBoundWrite figures(&db, "Insert Into B(K,Y) Values(0,0)");
    figures.Long(10).Figure(1048906.125, 2).Run();
    figures.Long(11).Figure(-99999999999.995, 2).Run();
    figures.Long(12).Figure(-0.004, 2).Run();
    const std::vector<std::string> stored = Rows(db, "B");
    ASSERT_EQ(stored.size(), 8u);
    // The row's last column, the figure (each column is followed by a "|").
    const auto figure = [](const std::string& row) {
        const size_t start = row.rfind("|f:") + 3;
        return row.substr(start, row.size() - 1 - start);
    };
    EXPECT_EQ(figure(stored[0]), Figure(2.13));  // 2.125
    EXPECT_EQ(figure(stored[5]), Figure(1048906.13));
    EXPECT_EQ(figure(stored[6]), Figure(-100000000000.0));
    EXPECT_EQ(figure(stored[7]), "0x0p+0");  // -0.004: a zero without its minus sign
}

TEST_F(DaoBoundWriteTest, ReusedForManyRowsInsideTheCallersTransaction) {
    {
        CDaoTransaction transaction(&db);
        CDaoBoundWrite insert(&db, "Insert Into A(K,C,D) Values(0,'',0)");
        for (int i = 0; i < 2000; ++i) insert.Long(i).Text(i % 2 ? "odd" : "even").Double(i / 4.0).Run();
        CDaoBoundWrite update(&db, "Update A Set V='' Where K>=0 And C=''");
        EXPECT_EQ(update.Text("half").Long(1000).Text("odd").Run(), 500);
        CDaoBoundWrite remove(&db, "Delete From A Where K<0");
        EXPECT_EQ(remove.Long(10).Run(), 10);
        // Left without its commit: everything goes.
    }
    EXPECT_TRUE(Rows(db, "A").empty());
    {
        CDaoTransaction transaction(&db);
        CDaoBoundWrite insert(&db, "Insert Into A(K) Values(0)");
        for (int i = 0; i < 3; ++i) insert.Long(i).Run();
        transaction.Commit();
    }
    EXPECT_EQ(Rows(db, "A").size(), 3u);
    // More statements than the connection keeps: the first still runs when used again.
    CDaoBoundWrite first(&db, "Insert Into A(K) Values(0)");
    first.Long(10).Run();
    for (int i = 1; i <= 300; ++i) {
        CDaoBoundWrite other(&db, ("Insert Into A(K)" + std::string(static_cast<size_t>(i), ' ') + "Values(0)").c_str());
        other.Long(10 + i).Run();
    }
    first.Long(400).Run();
    EXPECT_EQ(Rows(db, "A").size(), 305u);
    EXPECT_EQ(Rows(db, "A").back(), "i:400|null|null|null|null|null|null|");
}

TEST_F(DaoBoundWriteTest, AFailingRowRaisesAndItsTransactionRollsBack) {
    db.Execute("Create Unique Index AK On A(K)");
    CDaoBoundWrite insert(&db, "Insert Into A(K,C,S) Values(0,'',0)");
    struct Case {
        const char* what;
        std::function<void()> row;
        long error;
    } cases[] = {
        {"text wider than its column", [&] { insert.Long(9).Text("1234567").Long(0).Run(); }, kJetFieldTooSmall},
        {"number beyond its field", [&] { insert.Long(9).Text("").Long(40000).Run(); }, kJetNumericFieldOverflow},
        {"key taken", [&] { insert.Long(1).Text("").Long(0).Run(); }, kJetKeyViolation},
        {"text in a number's place", [&] { insert.Text("9").Text("").Long(0).Run(); }, kJetTypeMismatch},
        {"too few values", [&] { insert.Long(9).Text("").Run(); }, kJetInvalidOperation},
        {"not finite", [&] { insert.Double(NAN).Text("").Long(0).Run(); }, kJetOverflow},
        {"a figure not finite", [&] { insert.Figure(NAN, 2).Text("").Long(0).Run(); }, kJetOverflow},
        {"a figure infinite", [&] { insert.Figure(-INFINITY, 0).Text("").Long(0).Run(); }, kJetOverflow},
        {"a byte that is no character", [&] { insert.Long(9).Text("\x81").Long(0).Run(); }, kJetInvalidText},
    };
    for (const Case& c : cases) {
        {
            CDaoTransaction transaction(&db);
            insert.Long(1).Text("kept?").Long(1).Run();
            EXPECT_EQ(ErrorOf(c.row), c.error) << c.what;
        }  // the guard rolls back what the transaction wrote
        EXPECT_TRUE(Rows(db, "A").empty()) << c.what;
        // The same object goes on with the next row.
        insert.Long(2).Text("ok").Long(2).Run();
        db.Execute("Delete From A");
    }
    // Statements whose translation depends on a literal's value, and no writes, are refused at their run.
    for (const char* sql : {"Delete From A Where C Like 'a*'", "Select K From A Where K=0",
                            "Create Table Z(K Long)", "Insert Into A(K,D) Values(0,#2024-01-01#)"}) {
        CDaoBoundWrite write(&db, sql);
        EXPECT_NE(ErrorOf([&] { write.Long(0).Run(); }), 0) << sql;
    }
}

TEST_F(DaoBoundWriteTest, ARefusedValueNamesItsColumnNeverTheStatement) {
    CDaoBoundWrite insert(&db, "Insert Into A(K,D,C) Values(0,0,'')");
    struct Case {
        std::function<void()> row;
        const char* named;
    } cases[] = {
        {[&] { insert.Long(1).Figure(NAN, 2).Text("").Run(); }, "数值溢出：D"},
        {[&] { insert.Long(1).Figure(INFINITY, 6).Text("").Run(); }, "数值溢出：D"},
        {[&] { insert.Long(1).Double(-INFINITY).Text("").Run(); }, "数值溢出：D"},
        {[&] { insert.Long(1).Text("x").Text("").Run(); }, "：D"},
        {[&] { insert.Long(1).Double(0).Text("1234567").Run(); }, "“C”"},
    };
    for (const Case& c : cases) {
        try {
            c.row();
            ADD_FAILURE() << c.named;
        } catch (const CDaoException& e) {
            EXPECT_GE(e.GetDescription().Find(c.named), 0) << e.GetDescription().GetString();
            EXPECT_LT(e.GetDescription().Find("Insert"), 0) << e.GetDescription().GetString();
        }
    }
    EXPECT_TRUE(Rows(db, "A").empty());
}

TEST_F(DaoBoundWriteTest, FollowsTheTableWhenItsDefinitionChanges) {
    CDaoBoundWrite insert(&db, "Insert Into A(K,C) Values(0,'')");
    insert.Long(1).Text("ab").Run();
    db.Execute("Drop Table A");
    db.Execute("Create Table A(K Long, C Char(3))");
    insert.Long(2).Text("ab").Run();  // padded to the new width
    EXPECT_EQ(ErrorOf([&] { insert.Long(3).Text("abcd").Run(); }), kJetFieldTooSmall);
    // Another connection changes it: the next run outside a transaction sees the change.
    {
        CDaoWorkspace workspace;  // a connection of its own
        CDaoDatabase other(&workspace);
        other.Open(dir.file("2024.QXD").c_str());
        other.Execute("Drop Table A");
        other.Execute("Create Table A(K Long, C Char(5))");
    }
    insert.Long(4).Text("ab").Run();
    EXPECT_EQ(Rows(db, "A"), std::vector<std::string>{"i:4|t:'ab   '|"});
}

}  // namespace
