// The voucher store under kills and a second process: a deletion or a review
// killed at any instant leaves the voucher whole and its header and lines in
// one state; two processes saving at once never share a number.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"

using namespace ledgertest;

namespace {

constexpr int kLines = 200;

class OperatorSession : public TestSession {
public:
    explicit OperatorSession(const char* number) : op(number) {}
    CString GetOperatorNo() override { return op; }
    CString op;
};

// Installs a session for the life of the object.
class UseSession {
public:
    explicit UseSession(ILedgerSession* session) : previous(vx::ledger::SetLedgerSession(session)) {}
    ~UseSession() { vx::ledger::SetLedgerSession(previous); }
    ILedgerSession* previous;
};

CVoucherLineArray BalancedLines(int count) {
    CVoucherLineArray lines;
    for (int i = 0; i < count; ++i) {
        CVoucherLine l;
        l.summary = "行";
        l.account = i % 2 ? "1002" : "1001";
        l.direction = i % 2 ? -1 : 1;
        l.amount = 10;
        lines.Add(l);
    }
    return lines;
}

// Saves a voucher of the maker as the voucher document does: header and lines in one transaction.
bool Save(CDaoDatabase& db, const CString& number, const char* maker, int lines) {
    CVoucherHeader h;
    h.T = "20240315";
    h.TT = "03";
    h.CER = number;
    h.OPP = maker;
    CDaoTransaction save(&db);
    if (h.Insert(h, &db) != 1) return false;
    h.InsertLines(h, BalancedLines(lines), &db);
    save.Commit();
    return true;
}

// A year file with the two accounts and, when asked, voucher 03_0001 of maker 001 with kLines lines.
void PrepareFile(const std::string& path, bool withVoucher) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Create(path.c_str());
    MakeSystemTables(db);
    CLedgerTables::UpgradeDatabase(&db);
    db.Execute("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1001','现金',1,'0','0')");
    db.Execute("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002','银行',1,'0','0')");
    if (withVoucher) Save(db, "0001", "001", kLines);
    db.Close();
}

struct StoredState {
    long headers = 0, lines = 0, reviewedHeaders = 0, reviewedLines = 0;
};

StoredState ReadState(const std::string& path) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    StoredState s;
    s.headers = Count(db, "Select Count(*) From CerDir");
    s.lines = Count(db, "Select Count(*) From P0");
    s.reviewedHeaders = Count(db, "Select Count(*) From CerDir Where MK='4' And OPN='002'");
    s.reviewedLines = Count(db, "Select Count(*) From P0 Where MK='4'");
    db.Close();
    return s;
}

// Runs the work on the voucher in a connection of its own.
template <class F>
void OnOwnConnection(const std::string& path, F f) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    f(db);
    db.Close();
}

TEST(VoucherStoreCrashTest, KilledDeletionLeavesTheVoucherWholeOrGone) {
    vxtest::TempDir dir;
    OperatorSession maker("001");
    UseSession use(&maker);
    vxtest::CrashLoopOptions options;
    options.maxDelayUs = 60000;
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options, [](const std::string& path, int) { PrepareFile(path, true); },
        [](const std::string& path) {
            OnOwnConnection(path, [](CDaoDatabase& db) {
                if (!CVoucherHeader().Delete("03", "0001", 1, &db)) throw std::runtime_error("refused");
            });
        },
        [](const std::string& path, int, bool finished) {
            const StoredState s = ReadState(path);
            EXPECT_TRUE((s.headers == 1 && s.lines == kLines) || (s.headers == 0 && s.lines == 0))
                << s.headers << " " << s.lines;
            if (finished) {
                EXPECT_EQ(s.headers + s.lines, 0);
            }
        });
    EXPECT_EQ(tally.finished + tally.interrupted, 50);
}

TEST(VoucherStoreCrashTest, KilledReviewLeavesHeaderAndLinesInOneState) {
    vxtest::TempDir dir;
    OperatorSession reviewer("002");
    UseSession use(&reviewer);
    vxtest::CrashLoopOptions options;
    options.maxDelayUs = 60000;
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options, [](const std::string& path, int) { PrepareFile(path, true); },
        [](const std::string& path) {
            OnOwnConnection(path, [](CDaoDatabase& db) {
                CString message;
                if (CVoucherHeader().Review(message, "03", "0001", &db) != 1) throw std::runtime_error("refused");
            });
        },
        [](const std::string& path, int, bool finished) {
            const StoredState s = ReadState(path);
            EXPECT_EQ(s.headers, 1);
            EXPECT_EQ(s.lines, kLines);
            EXPECT_TRUE((s.reviewedHeaders == 1 && s.reviewedLines == kLines) ||
                        (s.reviewedHeaders == 0 && s.reviewedLines == 0))
                << s.reviewedHeaders << " " << s.reviewedLines;
            if (finished) {
                EXPECT_EQ(s.reviewedHeaders, 1);
            }
        });
    EXPECT_EQ(tally.finished + tally.interrupted, 50);
}

TEST(VoucherStoreCrashTest, TwoProcessesSavingAtOnceNeverShareANumber) {
    vxtest::TempDir dir;
    const std::string path = dir.file("two.zpf");
    PrepareFile(path, false);
    const char* makers[] = {"001", "003"};
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] != 0) continue;
        try {
            OperatorSession maker(makers[c]);
            UseSession use(&maker);
            OnOwnConnection(path, [&](CDaoDatabase& db) {
                db.SetQueryTimeout(60);
                CVoucherHeader store;
                // Numbered outside the lock, as the voucher document does: a number taken meanwhile is refused.
                for (int saved = 0; saved < 500;)
                    if (Save(db, store.GetNextNumber(CString(), "03", &db), makers[c], 2)) ++saved;
            });
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    CVoucherHeader store;
    CVoucherHeaderArray headers;
    ASSERT_EQ(store.LoadList("", headers, &db), 1000);
    std::set<std::string> keys;
    for (INT_PTR i = 0; i < headers.GetSize(); ++i) {
        keys.insert(std::string(headers[i].TT.GetString()) + headers[i].CER.GetString());
        CVoucherLineArray lines;
        EXPECT_EQ(store.LoadLines(headers[i].TT, headers[i].CER, lines, &db), 2) << headers[i].CER.GetString();
        for (INT_PTR l = 0; l < lines.GetSize(); ++l) EXPECT_EQ(lines[l].op, headers[i].OPP);
    }
    EXPECT_EQ(keys.size(), 1000u);
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir Where OPP='001'"), 500);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 2000);
    db.Close();
}

}  // namespace
