// Issue costing from the kept stock histories against a model that reads the
// goods' rows with a statement of its own for every question, as the costing
// did before it kept them: random histories (opening rows, purchases and
// returns, sales, moves both ways, gains and losses, back-dated documents,
// several on one day, another warehouse and goods in between) asked at random
// dates, with and without a stored document left out and with other lines of
// the document. Every figure the entry view shows or stores must agree: the
// average price at its decimals, the layered unit cost and the line's amount
// in cents, the stock on hand.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/costing/IssueCosting.h"
#include "inventory/costing/StockHistory.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqlText.h"
#include "support/TwoWorkstations.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

constexpr double kTiny = 1e-7;

// ---- the model: a statement per question ----

CString Condition(int kind, const CString& number, const CString& date, const CString& warehouse,
                  const CString& goods) {
    CString condition = "Where CNO=" + SqlQuote(warehouse) + " And KNO=" + SqlQuote(goods) + " And PT<=" + SqlQuote(date);
    if (!number.IsEmpty()) {
        CString kindText;
        kindText.Format("%d", kind);
        condition += " And (Yw<>" + SqlQuote(kindText) + " Or GNO<>" + SqlQuote(number) + ")";
    }
    return condition;
}

double ModelAverage(int kind, const CString& number, const CString& date, const CString& warehouse,
                    const CString& goods, int decimals, CDaoDatabase* db) {
    const CString sql = "Select iif(Count(*)>0 And sum(f*nu)>0.0000001,sum(f*my)/sum(f*nu),0) From P3 " +
                        Condition(kind, number, date, warehouse, goods);
    double unit = RoundDouble(QueryDouble(db, sql), decimals);
    if (std::fabs(unit) <= kTiny)
        unit = RoundDouble(QueryDouble(db, sql + " And (Yw='' Or Yw='0' Or (Yw='4' And F=1) Or Yw='5')"), decimals);
    return unit;
}

double ModelLayered(bool firstIn, double issueQuantity, double otherQuantity, double otherAmount, int kind,
                    const CString& number, const CString& date, const CString& warehouse, const CString& goods,
                    CDaoDatabase* db) {
    const CString condition = Condition(kind, number, date, warehouse, goods);
    CP3Array receipts, issues;
    ReadP3RowsOf(condition + " And (Yw='' Or Yw='0' Or (Yw='4' And F=1))", "Order By PT,GNO,RN", receipts, db);
    if (receipts.GetSize() == 0) return 0;
    ReadP3RowsOf(condition + " And (Yw='1' Or Yw='2' Or Yw='3' Or (Yw='4' And F=-1))", "Order By PT,GNO,RN", issues,
                 db);
    double target = otherQuantity + issueQuantity, issued = otherAmount;
    for (INT_PTR i = 0; i < issues.GetSize(); ++i) {
        target += issues[i].NU;
        issued += issues[i].MY;
    }
    const INT_PTR count = receipts.GetSize();
    double q = 0, m = 0;
    for (INT_PTR step = 0; step < count; ++step) {
        const CP3Record& layer = receipts[firstIn ? step : count - 1 - step];
        q += layer.NU;
        m += layer.MY;
        const double d = q - target;
        if (d < -kTiny) continue;
        if (d >= kTiny && std::fabs(layer.NU) >= kTiny) {
            m -= d * layer.MY / layer.NU;
            q = target;
        }
        break;
    }
    if (q - target < -kTiny) {
        const CP3Record& layer = receipts[firstIn ? count - 1 : 0];
        if (std::fabs(layer.NU) > kTiny) m += (target - q) * layer.MY / layer.NU;
    }
    return std::fabs(issueQuantity) > kTiny ? (m - issued) / issueQuantity : 0.0;
}

void ModelStock(double& quantity, double& amount, int kind, const CString& number, const CString& date,
                const CString& warehouse, const CString& goods, CDaoDatabase* db) {
    quantity = QueryDouble(db, "Select sum(f*nu) From P3 " + Condition(kind, number, date, warehouse, goods));
    amount = QueryDouble(db, "Select sum(f*my) From P3 " + Condition(kind, number, date, warehouse, goods));
}

struct Document {
    int kind;
    CString number;
};

class CostingDifferentialTest : public InventoryFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
    }
    void Row(int kind, const CString& number, int rn, const CString& date, int f, const char* warehouse,
             const char* goods, double quantity, double amount) {
        CString kindText;
        if (kind >= 0) kindText.Format("%d", kind);
        CString sql;
        sql.Format("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) Values(%s,%s,'%s',%s,%d,%d,%.6f,%.2f,'%s','%s',0)",
                   SqlQuote(kindText).GetString(), SqlQuote(number).GetString(), date.Mid(4, 2).GetString(),
                   SqlQuote(date).GetString(), rn, f, quantity, amount, warehouse, goods);
        rows.push_back(sql);
    }
    std::vector<CString> rows;
};

TEST_P(CostingDifferentialTest, KeptHistoriesCostAsTheStatementsDid) {
    std::mt19937 random(1234 + GetParam());
    const char* warehouses[] = {"01", "02"};
    const char* goods[] = {"1-01", "1-02"};
    long figures = 0;
    for (int scenario = 0; scenario < 12; ++scenario) {
        db.Execute("Delete From P3");
        rows.clear();
        std::vector<Document> documents;
        const int lines = 20 + static_cast<int>(random() % 60);
        for (int i = 0; i < lines; ++i) {
            CString date;
            date.Format("2024%02d%02d", 1 + static_cast<int>(random() % 3), 1 + static_cast<int>(random() % 28));
            const int what = static_cast<int>(random() % 12);
            const double quantity = (1 + random() % 40) / (random() % 3 ? 1.0 : 4.0);
            const double price = 2 + (random() % 2000) / 100.0;
            CString number;
            number.Format("%06d", i + 1);
            const char* w = warehouses[random() % 4 == 0 ? 1 : 0];
            const char* g = goods[random() % 4 == 0 ? 1 : 0];
            if (what == 0) {  // an opening row
                Row(-1, "", 1, "20240101", 1, w, g, quantity, quantity * price);
                continue;
            }
            int kind = 0, f = 1;
            double q = quantity;
            if (what <= 3) kind = 0;                                   // a purchase
            else if (what == 4) kind = 0, q = -quantity / 2;           // a purchase return
            else if (what <= 7) kind = 1 + static_cast<int>(random() % 3), f = -1;  // sale, transfer, use
            else if (what <= 9) kind = 4, f = random() % 2 ? 1 : -1;   // a move in or out
            else kind = 5, f = random() % 2 ? 1 : -1;                  // a gain or loss
            const int count = 1 + static_cast<int>(random() % 2);
            for (int rn = 1; rn <= count; ++rn) Row(kind, number, rn, date, f, w, g, q, q * price);
            documents.push_back({kind, number});
        }
        // Written in another order than their dates: back-dated documents.
        std::shuffle(rows.begin(), rows.end(), random);
        for (const CString& sql : rows) db.Execute(sql);

        for (int question = 0; question < 40; ++question) {
            CString date;
            date.Format("2024%02d%02d", 1 + static_cast<int>(random() % 4), 1 + static_cast<int>(random() % 28));
            const CString w = warehouses[random() % 4 == 0 ? 1 : 0], g = goods[random() % 4 == 0 ? 1 : 0];
            int kind = 1 + static_cast<int>(random() % 4);
            CString number;
            if (!documents.empty() && random() % 2) {
                const Document& d = documents[random() % documents.size()];
                kind = d.kind;
                number = d.number;
            }
            const double issue = (1 + random() % 30) / 2.0;
            const double otherQuantity = random() % 3 ? 0 : (1 + random() % 5);
            const double otherAmount = otherQuantity * 7.25;
            for (int method = 0; method < 3; ++method) {
                inventory.parameters.Set(12, method);
                inventory.parameters.Set(14, 2 + method);
                double unit = 0;
                GetIssueUnitCost(issue, unit, otherQuantity, otherAmount, kind, number, date, w, g, &db);
                const CString where = "scenario " + CString(std::to_string(scenario).c_str()) + " date " + date +
                                      " number " + number + " " + w + " " + g;
                if (method == 0) {
                    EXPECT_EQ(unit, ModelAverage(kind, number, date, w, g, 2, &db)) << where;
                } else {
                    const double model =
                        ModelLayered(method == 1, issue, otherQuantity, otherAmount, kind, number, date, w, g, &db);
                    EXPECT_NEAR(unit, model, 1e-9 * std::max(1.0, std::fabs(model))) << where << " method " << method;
                    EXPECT_EQ(RoundDouble(unit * issue, 2), RoundDouble(model * issue, 2)) << where;
                }
                ++figures;
            }
            double quantity = 0, amount = 0, modelQuantity = 0, modelAmount = 0;
            GetStockOnHand(quantity, amount, kind, number, date, w, g, &db);
            ModelStock(modelQuantity, modelAmount, kind, number, date, w, g, &db);
            EXPECT_NEAR(quantity, modelQuantity, 1e-9);
            EXPECT_EQ(RoundDouble(amount, 2), RoundDouble(modelAmount, 2));
            figures += 2;
        }
    }
    EXPECT_EQ(figures, 12 * 40 * 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CostingDifferentialTest, ::testing::Range(0, 8));

// A write drops what was kept: the next question reads the new row.
TEST_F(CostingDifferentialTest, AWriteDropsTheKeptHistory) {
    inventory.parameters.Set(12, 0);
    Row(-1, "", 1, "20240101", 1, "01", "1-01", 3, 30);
    db.Execute(rows.back());
    double unit = 0;
    GetIssueUnitCost(1, unit, 0, 0, 1, "", "20240630", "01", "1-01", &db);
    EXPECT_DOUBLE_EQ(unit, 10);
    Row(0, "000001", 1, "20240201", 1, "01", "1-01", 1, 50);
    db.Execute(rows.back());
    GetIssueUnitCost(1, unit, 0, 0, 1, "", "20240630", "01", "1-01", &db);
    EXPECT_DOUBLE_EQ(unit, 20);
    // Inside a transaction the rows are read and answered, not kept.
    {
        CDaoTransaction transaction(&db);
        db.Execute("Delete From P3 Where GNO='000001'");
        GetIssueUnitCost(1, unit, 0, 0, 1, "", "20240630", "01", "1-01", &db);
        EXPECT_DOUBLE_EQ(unit, 10);
    }
    GetIssueUnitCost(1, unit, 0, 0, 1, "", "20240630", "01", "1-01", &db);
    EXPECT_DOUBLE_EQ(unit, 20);
}

// Another workstation's save is seen by the next document priced. The questions of
// one document, asked in one batch, take the file's change stamp once: the save
// shows at the first question of the next batch, and at every question outside
// one. A write of this connection shows at once, inside a batch too.
TEST_F(CostingDifferentialTest, AnotherWorkstationsSaveIsSeenByTheNextDocumentPriced) {
    inventory.parameters.Set(12, 0);
    Row(-1, "", 1, "20240101", 1, "01", "1-01", 3, 30);
    db.Execute(rows.back());
    CDaoWorkspace workstation;  // a connection of its own
    CDaoDatabase other(&workstation);
    other.Open(path.c_str());
    auto unitCost = [this] {
        double unit = 0;
        GetIssueUnitCost(1, unit, 0, 0, 1, "", "20240630", "01", "1-01", &db);
        return unit;
    };
    {
        const CStockHistory::Batch document(&db);
        EXPECT_DOUBLE_EQ(unitCost(), 10);
        Row(0, "000001", 1, "20240201", 1, "01", "1-01", 1, 50);  // 4 for 80
        other.Execute(rows.back());
        EXPECT_DOUBLE_EQ(unitCost(), 10);  // the same document: the stamp it started with
        Row(0, "000002", 1, "20240202", 1, "01", "1-01", 4, 80);  // 8 for 160 with the other's row
        db.Execute(rows.back());
        EXPECT_DOUBLE_EQ(unitCost(), 20);  // its own write: read again, the other's row with it
    }
    Row(0, "000003", 1, "20240203", 1, "01", "1-01", 2, 100);  // 10 for 260
    other.Execute(rows.back());
    {
        const CStockHistory::Batch next(&db);
        EXPECT_DOUBLE_EQ(unitCost(), 26);
        EXPECT_DOUBLE_EQ(unitCost(), 26);
    }
    other.Execute("Delete From P3 Where GNO='000003'");
    EXPECT_DOUBLE_EQ(unitCost(), 20);  // outside a batch: every question
    other.Close();
}

// A history kept across writes: every change of another workstation (or of
// this one) to any row of the goods, in any month, in any column the costing
// reads, shows in the next answer; the months not changed are kept. Random
// writes (inserts, back-dated too, deletes, new quantities and amounts, dates
// moved to another month, rows moved to other goods and back, dates that do
// not start with six digits, codes spelled with a trailing blank, columns the
// costing does not read), each followed by questions against the model.
TEST_F(CostingDifferentialTest, AChangeToAnyRowOfTheGoodsIsSeenByTheNextQuestion) {
    std::mt19937 random(77);
    CDaoWorkspace workstation;
    CDaoDatabase other(&workstation);
    other.Open(path.c_str());
    int number = 0;
    auto insert = [&](CDaoDatabase& into, const CString& date, const char* goods) {
        const int what = static_cast<int>(random() % 4);
        const double quantity = 1 + random() % 20, price = 2 + (random() % 900) / 100.0;
        CString gno;
        gno.Format("%06d", ++number);
        if (what == 0) Row(0, gno, 1, date, 1, "01", goods, quantity, quantity * price);
        else if (what == 1) Row(4, gno, 1, date, 1, "01", goods, quantity, quantity * price);
        else Row(1 + static_cast<int>(random() % 3), gno, 1, date, -1, "01", goods, quantity / 2, quantity * price / 2);
        into.Execute(rows.back());
    };
    auto month = [&random] {
        CString date;
        date.Format("2024%02d%02d", 1 + static_cast<int>(random() % 6), 1 + static_cast<int>(random() % 28));
        return date;
    };
    Row(-1, "", 1, "20240101", 1, "01", "1-01", 50, 500);
    db.Execute(rows.back());
    for (int i = 0; i < 30; ++i) insert(db, month(), i % 5 ? "1-01" : "1-02");
    {
        // A long second half-year the writes never touch: a history whose few changed
        // months hold few of its rows is mended month by month, not read whole.
        CDaoTransaction later(&db);
        for (int i = 0; i < 400; ++i) {
            CString date;
            date.Format("2024%02d%02d", 7 + i % 6, 1 + i % 28);
            Row(0, "L" + CString(std::to_string(i).c_str()), 1, date, 1, "01", "1-01", 1, 10);
            db.Execute(rows.back());
        }
        later.Commit();
    }

    long figures = 0;
    CString odd;  // the document given an odd date
    for (int step = 0; step < 60; ++step) {
        CDaoDatabase& writer = random() % 4 ? other : db;
        // A date that does not start with six digits is rare, and given a plain one at the next step.
        int change = static_cast<int>(random() % 9);
        if (change == 5 && step % 3 != 0) change = 2;
        if (!odd.IsEmpty()) change = 10;
        CString what;
        switch (change) {
        case 0:
            insert(writer, month(), "1-01");
            what = "insert";
            break;
        case 1:
            what.Format("Delete From P3 Where GNO='%06d'", 1 + static_cast<int>(random() % number));
            break;
        case 2:
            what.Format("Update P3 Set Nu=Nu+1,My=My+%d Where GNO='%06d'", static_cast<int>(random() % 30),
                        1 + static_cast<int>(random() % number));
            break;
        case 3:
            what.Format("Update P3 Set PT=%s Where GNO='%06d'", SqlQuote(month()).GetString(),
                        1 + static_cast<int>(random() % number));
            break;
        case 4:
            what.Format("Update P3 Set KNO=iif(KNO='1-01','1-02','1-01') Where GNO='%06d'",
                        1 + static_cast<int>(random() % number));
            break;
        case 5:
            odd.Format("%06d", 1 + static_cast<int>(random() % number));
            what.Format("Update P3 Set PT='2024 %d' Where GNO='%s'", static_cast<int>(random() % 9), odd.GetString());
            break;
        case 10:
            what = "Update P3 Set PT=" + SqlQuote(month()) + " Where GNO=" + SqlQuote(odd);
            odd.Empty();
            break;
        case 6:
            what.Format("Update P3 Set KNO='1-01 ' Where GNO='%06d'", 1 + static_cast<int>(random() % number));
            break;
        case 7:
            what.Format("Update P3 Set MRY='x',F=-F Where GNO='%06d'", 1 + static_cast<int>(random() % number));
            break;
        default:
            what.Format("Update P3 Set MRY='%d' Where KNO='1-01'", step);
            break;
        }
        if (change != 0) writer.Execute(what);
        for (int question = 0; question < 3; ++question) {
            const CString date = month();
            const CString where = "step " + CString(std::to_string(step).c_str()) + " after " + what + " at " + date;
            for (int method = 0; method < 3; ++method) {
                inventory.parameters.Set(12, method);
                inventory.parameters.Set(14, 4);
                double unit = 0;
                GetIssueUnitCost(2, unit, 0, 0, 1, "", date, "01", "1-01", &db);
                if (method == 0) {
                    EXPECT_EQ(unit, ModelAverage(1, "", date, "01", "1-01", 4, &db)) << where;
                } else {
                    const double model = ModelLayered(method == 1, 2, 0, 0, 1, "", date, "01", "1-01", &db);
                    EXPECT_NEAR(unit, model, 1e-9 * std::max(1.0, std::fabs(model))) << where << " method " << method;
                }
            }
            double quantity = 0, amount = 0, modelQuantity = 0, modelAmount = 0;
            GetStockOnHand(quantity, amount, 1, "", date, "01", "1-01", &db);
            ModelStock(modelQuantity, modelAmount, 1, "", date, "01", "1-01", &db);
            EXPECT_NEAR(quantity, modelQuantity, 1e-9) << where;
            EXPECT_NEAR(amount, modelAmount, 1e-6) << where;
            figures += 4;
        }
    }
    EXPECT_EQ(figures, 60 * 3 * 4);
    // A write of other goods leaves the history as it was kept.
    const auto kept = CStockHistory::Find(&db, "01", "1-01");
    insert(other, "20240301", "1-02");
    EXPECT_EQ(CStockHistory::Find(&db, "01", "1-01"), kept);
    other.Close();
}

// A second workstation's write, started when the marks of a kept history have
// been read and before its rows are: it commits at once where nothing holds
// the file, or waits for the reader's lock (rollback journal) and commits
// when the reader lets go.
class CommitBetweenReads {
public:
    CommitBetweenReads(CDaoDatabase& writer, CString sql) : m_writer(writer), m_sql(std::move(sql)) {
        // Waits of its own in place of the busy timeout, so that the test knows it waits.
        sqlite3_busy_handler(writer.RequireConnection().Handle(), &CommitBetweenReads::Busy, this);
    }
    ~CommitBetweenReads() {
        if (m_thread.joinable()) m_thread.join();
        sqlite3_busy_timeout(m_writer.RequireConnection().Handle(), m_writer.GetQueryTimeout() * 1000);
    }
    // The hook: the first call starts the write and returns once it committed or waits for a lock.
    void operator()() {
        if (m_thread.joinable()) return;
        m_thread = std::thread([this] {
            try {
                m_writer.Execute(m_sql);
            } catch (CDaoException& e) {
                m_failure = e.GetErrorCode();
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done || m_waited; });
    }
    // Joins the write; its result.
    int Finish() {
        if (m_thread.joinable()) m_thread.join();
        return m_failure;
    }
    bool Started() const { return m_thread.joinable() || m_done; }
    bool Waited() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_waited;
    }

private:
    static int Busy(void* self, int count) {
        auto* me = static_cast<CommitBetweenReads*>(self);
        {
            std::lock_guard<std::mutex> lock(me->m_mutex);
            me->m_waited = true;
            me->m_changed.notify_all();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return count < 20000 ? 1 : 0;
    }

    CDaoDatabase& m_writer;
    CString m_sql;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false, m_waited = false;
    int m_failure = 0;
};

// Every answer of a kept history is that of one committed state. A second
// workstation saves documents of the goods: first one saved again as it was
// (its month's mark moves), then, between the read of the marks and the read
// of the rows, a document re-saved with its date in another month. The stock
// is 30 for 400 before and after: a history mended from the rows of two
// states counted the moved lines twice (40 for 500, average 12.5) or not at
// all (20 for 300, average 15). Both with the rollback journal of a shared
// year file and in write-ahead-log mode.
TEST_F(CostingDifferentialTest, AKeptHistoryAnswersOneCommittedState) {
    inventory.parameters.Set(12, 0);
    inventory.parameters.Set(14, 6);
    struct Case {
        bool logMode;
        const char* savedAgain;  // the document saved as it was
    } cases[] = {{false, "000001"}, {false, "000002"}, {true, "000001"}, {true, "000002"}};
    for (const Case& c : cases) {
        const std::string where = std::string(c.logMode ? "log mode" : "rollback journal") + ", " + c.savedAgain +
                                  " saved again";
        CStockHistory::Clear();
        db.Close();
        db.SetOwnUserFile(c.logMode);  // a local file of one user runs in write-ahead-log mode
        db.Open(path.c_str());
        ASSERT_EQ(db.RequireConnection().IsWal(), c.logMode) << where;
        db.Execute("Delete From P3");
        rows.clear();
        Row(0, "000001", 1, "20240110", 1, "01", "1-01", 20, 300);  // January
        Row(0, "000002", 1, "20240210", 1, "01", "1-01", 10, 100);  // February
        for (const CString& sql : rows) db.Execute(sql);
        CDaoWorkspace workstation;
        CDaoDatabase other(&workstation);
        other.SetOwnUserFile(c.logMode);
        other.Open(path.c_str());
        // A document's lines priced together, as the entry view asks them.
        auto answer = [&](double& quantity, double& amount) {
            const CStockHistory::Batch document(&db);
            double unit = 0;
            GetAverageUnitCost(unit, 1, "", "20241231", "01", "1-01", &db);
            GetStockOnHand(quantity, amount, 1, "", "20241231", "01", "1-01", &db);
            return unit;
        };
        double quantity = 0, amount = 0;
        EXPECT_DOUBLE_EQ(answer(quantity, amount), 13.333333) << where;  // kept
        other.Execute(CString("Update P3 Set Nu=Nu,My=My Where GNO='") + c.savedAgain + "'");
        {
            CommitBetweenReads move(other, "Update P3 Set PT='20240115',PTT='01' Where GNO='000002'");
            CStockHistory::SetMarksReadHookForTest([&move] { move(); });
            const double unit = answer(quantity, amount);
            CStockHistory::SetMarksReadHookForTest(nullptr);
            EXPECT_TRUE(move.Started()) << where;
            EXPECT_DOUBLE_EQ(unit, 13.333333) << where;
            EXPECT_DOUBLE_EQ(quantity, 30) << where;
            EXPECT_DOUBLE_EQ(amount, 400) << where;
            EXPECT_EQ(move.Finish(), 0) << where;
            // With the rollback journal the reader's lock held the commit until the rows were read.
            EXPECT_EQ(move.Waited(), !c.logMode) << where;
        }
        // The move is seen by the next question, from what was kept.
        EXPECT_EQ(Count("Select Count(*) From P3 Where PT='20240115'"), 1) << where;
        EXPECT_DOUBLE_EQ(answer(quantity, amount), 13.333333) << where;
        EXPECT_DOUBLE_EQ(quantity, 30) << where;
        EXPECT_DOUBLE_EQ(amount, 400) << where;
        double unit = 0;
        GetAverageUnitCost(unit, 1, "", "20240131", "01", "1-01", &db);
        EXPECT_DOUBLE_EQ(unit, 13.333333) << where;  // both in January now
        other.Close();
    }
}
// The same with two workstations released together: one prices document
// after document while the other saves its documents, one again as it was
// and one with its date moved from month to month, until it saves a line of
// other goods. The stock is 30 for 400 in every state the file passes
// through, so every answer must say so. The pricing side's hook stays a
// while between the marks and the rows, so that commits fall there often.
TEST_F(CostingDifferentialTest, AnswersWhileAnotherWorkstationMovesLinesAreThoseOfTheFile) {
    inventory.parameters.Set(12, 0);
    inventory.parameters.Set(14, 6);
    Row(0, "000001", 1, "20240110", 1, "01", "1-01", 20, 300);
    Row(0, "000002", 1, "20240210", 1, "01", "1-01", 10, 100);
    for (const CString& sql : rows) db.Execute(sql);
    db.Close();
    constexpr int kSaves = 40;
    vxtest::Workstation pricing;
    pricing.before = [](CDaoDatabase& d) {
        double unit = 0;
        GetAverageUnitCost(unit, 1, "", "20241231", "01", "1-01", &d);  // the history kept
        // The time between the marks and the rows widened to about a commit's, so that the
        // other's commits fall there often.
        CStockHistory::SetMarksReadHookForTest([] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    };
    pricing.work = [](CDaoDatabase& d) {
        bool whole = true;
        // Until the other has saved its last document (a line of other goods).
        for (int i = 0; i < 100000 && QueryLong(&d, "Select Count(*) From P3 Where KNO='1-02'") == 0; ++i) {
            const CStockHistory::Batch document(&d);
            double unit = 0, quantity = 0, amount = 0;
            GetAverageUnitCost(unit, 1, "", "20241231", "01", "1-01", &d);
            GetStockOnHand(quantity, amount, 1, "", "20241231", "01", "1-01", &d);
            whole = whole && std::fabs(unit - 13.333333) < 1e-9 && std::fabs(quantity - 30) < 1e-9 &&
                    std::fabs(amount - 400) < 1e-9;
        }
        return whole;
    };
    vxtest::Workstation saving;
    saving.work = [](CDaoDatabase& d) {
        // At a pace that lets the other between the saves (a reader waiting for a lock backs off).
        const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        for (int i = 0; i < kSaves; ++i) {
            d.Execute(i % 2 ? "Update P3 Set Nu=Nu,My=My Where GNO='000001'"
                            : "Update P3 Set Nu=Nu,My=My Where GNO='000002'");
            pause();
            d.Execute("Update P3 Set PT=iif(PT='20240210','20240115','20240210'),PTT=iif(PT='20240210','01','02') "
                      "Where GNO='000002'");
            pause();
        }
        d.Execute("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) "
                  "Values('0','000003','01','20240101',1,1,1,1,'01','1-02',0)");
        return true;
    };
    for (unsigned round = 0; round < 3; ++round) {
        db.Open(path.c_str());
        db.Execute("Delete From P3 Where KNO='1-02'");
        db.Close();
        const auto codes = vxtest::RunTwoWorkstations(path, round, pricing, saving, vxtest::RaceLead::Together, 500);
        EXPECT_EQ(codes[0], 0) << "round " << round << ": an answer from two states";
        EXPECT_EQ(codes[1], 0) << "round " << round;
    }
}

}  // namespace
