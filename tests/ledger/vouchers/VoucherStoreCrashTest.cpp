// The voucher store under kills and a second process: a deletion or a review
// killed at any instant leaves the voucher whole and its header and lines in
// one state; two processes saving at once never share a number. Races of two
// workstations, round after round, each side leading some rounds and the rest
// released together: a save, a review or a cancel against a closing or a
// re-save; whatever the interleaving, a closed month holds only reviewed
// vouchers and every reviewed voucher balances, and numbers the program
// proposed are never refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/VoucherNumberCounts.h"
#include "ledger/vouchers/MonthEndClosing.h"
#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/TwoLines.h"
#include "ledger/vouchers/VoucherDeletion.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherListFilter.h"
#include "ledger/vouchers/VoucherSave.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"
#include "support/TwoWorkstations.h"

using namespace ledgertest;

namespace {

constexpr int kLines = 200;
constexpr int kRounds = 60;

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
    long headers = 0, lines = 0, reviewedHeaders = 0, reviewedLines = 0, total = 0;
    CString reviewer, date;  // of the last voucher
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
    s.total = Count(db, "Select iif(Count(*)>0,Sum(MY),0) From P0");
    s.reviewer = QueryText(&db, "Select iif(Count(*)>0,Max(Trim(OPN)),'') From CerDir");
    s.date = QueryText(&db, "Select iif(Count(*)>0,Max(T),'') From CerDir");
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
        } catch (const CDaoException& e) {
            // Say why, so that a failure of one round can be told from another.
            fprintf(stderr, "station %s: error %ld: %s\n", makers[c], e.GetErrorCode(), e.what());
            _exit(3);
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
    // The count the file keeps saw each save of both, and none of the refused ones.
    EXPECT_EQ(CVoucherNumberCounts::RangeCount(CString(), "03", &db), 1000);
    EXPECT_EQ(store.GetFirstFreeNumber(CString(), "03", &db), CString("1001"));
    db.Close();
}


CVoucherHeader Header(const char* number) {
    CVoucherHeader h;
    h.T = "20240315";
    h.TT = "03";
    h.CER = number;
    h.OPP = "001";
    return h;
}

// The file of PrepareFile with months 01 and 02 closed; its voucher 03_0001 reviewed by 002 when asked.
void MakeRaceFile(const std::string& path, bool withVoucher, bool reviewed) {
    PrepareFile(path, withVoucher);
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    db.Execute("Update SysTab Set MM=2");
    if (reviewed) {
        db.Execute("Update CerDir Set MK='4',OPN='002'");
        db.Execute("Update P0 Set MK='4'");
    }
    db.Close();
}

// The race files of one kind are alike: each kind is made once in the test's folder
// and copied for every round, which would otherwise spend most of its time making it.
void PrepareRaceFile(const std::string& path, bool withVoucher, bool reviewed) {
    const std::filesystem::path target(path);
    const std::filesystem::path model =
        target.parent_path() / ("model" + std::to_string(withVoucher) + std::to_string(reviewed) + ".zpf");
    if (!std::filesystem::exists(model)) MakeRaceFile(model.string(), withVoucher, reviewed);
    std::filesystem::copy_file(model, target);
}

// What the invariants need of the file after a round.
struct Outcome {
    long closed = 0, vouchers = 0, unreviewedOfClosedMonths = 0, unbalancedReviewed = 0;
};

Outcome ReadOutcome(const std::string& path) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    Outcome o;
    o.closed = Count(db, "Select Max(MM) From SysTab");
    o.vouchers = Count(db, "Select Count(*) From CerDir");
    CString sql;
    sql.Format("Select Count(*) From CerDir Where Val(TT)<=%ld And (MK<>'4' Or OPN='')", o.closed);
    o.unreviewedOfClosedMonths = Count(db, sql.GetString());
    o.unreviewedOfClosedMonths += Count(db, ("Select Count(*) From P0 Where CER<>'' And Val(TT)<=" +
                                             std::to_string(o.closed) + " And MK<>'4'"));
    o.unbalancedReviewed = Count(db,
                                 "Select Count(*) From CerDir Where OPN<>'' And Abs((Select Sum(F*MY) From P0 "
                                 "Where P0.TT=CerDir.TT And P0.CER=CerDir.CER))>0.001");
    db.Close();
    return o;
}

// One round: the two works run as two workstations, each on its own connection as its own operator,
// released in the round's order. Their exit codes: 0 done, 1 refused.
std::vector<int> RunRound(const std::string& path, vxtest::RaceLead lead, unsigned seed, const char* operatorA,
                          const std::function<bool(CDaoDatabase&)>& workA, const char* operatorB,
                          const std::function<bool(CDaoDatabase&)>& workB) {
    OperatorSession a(operatorA), b(operatorB);
    const vxtest::Workstation first{[&](CDaoDatabase&) { vx::ledger::SetLedgerSession(&a); }, workA};
    const vxtest::Workstation second{[&](CDaoDatabase&) { vx::ledger::SetLedgerSession(&b); }, workB};
    const std::array<int, 2> codes = vxtest::RunTwoWorkstations(path, seed, first, second, lead);
    return {codes[0], codes[1]};
}

bool CloseMarch(CDaoDatabase& db) {
    CString message;
    return CMonthEndClosing::Close("03", message, &db) == 1;
}

TEST(VoucherStoreRaceTest, ASaveNeverLandsInAMonthClosedMeanwhile) {
    vxtest::TempDir dir;
    int closedRounds = 0, savedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir.file("save" + std::to_string(round) + ".zpf");
        PrepareRaceFile(path, false, false);
        RunRound(
            path, vxtest::RaceLeadOfRound(round), round, "001",
            [](CDaoDatabase& db) {
                // As the voucher window does: the month is checked when the head is read, before the save.
                if (CVoucherListFilter::ClosedMonthText(&db).Compare("03") >= 0) return false;
                return Save(db, "0001", "001", 2);
            },
            "002", CloseMarch);
        const Outcome o = ReadOutcome(path);
        if (o.closed == 3) ++closedRounds;
        savedRounds += o.vouchers == 1;
        EXPECT_EQ(o.unreviewedOfClosedMonths, 0) << "round " << round;
    }
    EXPECT_GT(closedRounds, 0);
    EXPECT_GT(savedRounds, 0);
}

TEST(VoucherStoreRaceTest, ACancelledReviewNeverStaysInAMonthClosedMeanwhile) {
    vxtest::TempDir dir;
    int closedRounds = 0, cancelledRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir.file("cancel" + std::to_string(round) + ".zpf");
        PrepareRaceFile(path, true, true);
        RunRound(
            path, vxtest::RaceLeadOfRound(round), round, "002",
            [](CDaoDatabase& db) {
                CString message;
                return CVoucherHeader().CancelReview(message, "03", "0001", &db) == 1;
            },
            "001", CloseMarch);
        const Outcome o = ReadOutcome(path);
        if (o.closed == 3) ++closedRounds;
        CDaoWorkspace ws;
        CDaoDatabase db(&ws);
        db.Open(path.c_str());
        if (Count(db, "Select Count(*) From CerDir Where OPN=''") == 1) ++cancelledRounds;
        db.Close();
        EXPECT_EQ(o.unreviewedOfClosedMonths, 0) << "round " << round;
    }
    EXPECT_GT(closedRounds, 0);
    EXPECT_GT(cancelledRounds, 0);
}

TEST(VoucherStoreRaceTest, AReviewNeverMarksAVoucherReSavedUnbalancedMeanwhile) {
    vxtest::TempDir dir;
    int reviewedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir.file("review" + std::to_string(round) + ".zpf");
        PrepareRaceFile(path, true, false);
        RunRound(
            path, vxtest::RaceLeadOfRound(round), round, "002",
            [](CDaoDatabase& db) {
                CString message;
                return CVoucherHeader().Review(message, "03", "0001", &db) == 1;
            },
            "001",
            [](CDaoDatabase& db) {
                // The maker changes the credit to 200 and saves again: the stored voucher is replaced.
                CShownVoucher page;
                if (!page.Load("03", "0001", &db)) return false;
                CVoucherHeader h = page.header;
                CString refusal, note;
                return CVoucherSave::Save(h, page, TwoLines(300, 200), false, nullptr, refusal, note, &db) ==
                       CVoucherSave::kSaved;
            });
        const Outcome o = ReadOutcome(path);
        CDaoWorkspace ws;
        CDaoDatabase db(&ws);
        db.Open(path.c_str());
        if (Count(db, "Select Count(*) From CerDir Where OPN='002'") == 1) ++reviewedRounds;
        db.Close();
        EXPECT_EQ(o.unbalancedReviewed, 0) << "round " << round;
    }
    EXPECT_GT(reviewedRounds, 0);
}

TEST(VoucherStoreRaceTest, TwoWorkstationsKeepingProposedNumbersAreNeverRefused) {
    vxtest::TempDir dir;
    const std::string path = dir.file("numbers.zpf");
    PrepareRaceFile(path, false, false);
    constexpr int kSaves = 150;
    // Each proposes the first free number outside the lock, as a new voucher window does, and keeps it.
    const auto enter = [](CDaoDatabase& db) {
        for (int i = 0; i < kSaves; ++i) {
            CVoucherHeader h = Header("");
            h.OPP = vx::ledger::SessionOperatorNo();
            h.CER = h.GetFirstFreeNumber(CString(), "03", &db);
            CString refusal, note;
            CShownVoucher none;
            if (CVoucherSave::Save(h, none, TwoLines(10, 10), true, nullptr, refusal, note, &db) !=
                CVoucherSave::kSaved)
                return false;
        }
        return true;
    };
    const std::vector<int> codes = RunRound(path, vxtest::RaceLead::Together, 1, "001", enter, "003", enter);
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 2 * kSaves);
    EXPECT_EQ(Count(db, "Select Max(Val(CER)) From CerDir"), 2 * kSaves);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 4 * kSaves);
    db.Close();
}

// A voucher page loaded on two workstations: one saves it again, deletes it, deletes it and
// stores another voucher under the freed number, or reviews it; the other then saves its page,
// which no longer shows what is stored. Whatever the order, that save never replaces what the
// other did: it is refused, or it came wholly first.
TEST(VoucherStoreRaceTest, AStalePageNeverReplacesWhatAnotherWorkstationDid) {
    enum Kind { kReSave, kDelete, kDeleteAndNew, kReview };
    struct Tally {
        int pageSaved = 0, pageRefused = 0;
    };
    constexpr int kRoundsOfKind = 32;
    vxtest::TempDir dir;
    for (const Kind kind : {kReSave, kDelete, kDeleteAndNew, kReview}) {
        Tally tally;
        for (int round = 0; round < kRoundsOfKind; ++round) {
            const std::string path = dir.file("page" + std::to_string(kind) + "_" + std::to_string(round) + ".zpf");
            PrepareRaceFile(path, true, false);
            OperatorSession maker("001"), reviewer("002");
            CShownVoucher page;
            // A saves its page of 03_0001 with two lines of 300.
            vxtest::Workstation a;
            a.before = [&](CDaoDatabase& db) {
                vx::ledger::SetLedgerSession(&maker);
                page.Load("03", "0001", &db);
            };
            a.work = [&](CDaoDatabase& db) {
                CVoucherHeader h = page.header;
                CString refusal, note;
                return CVoucherSave::Save(h, page, TwoLines(300, 300), false, nullptr, refusal, note, &db) ==
                       CVoucherSave::kSaved;
            };
            vxtest::Workstation b;
            b.before = [&](CDaoDatabase& db) {
                vx::ledger::SetLedgerSession(kind == kReview ? &reviewer : &maker);
                page.Load("03", "0001", &db);
            };
            b.work = [&](CDaoDatabase& db) {
                CString refusal, note, message;
                CShownVoucher none;
                switch (kind) {
                case kReSave: {
                    CVoucherHeader h = page.header;
                    return CVoucherSave::Save(h, page, TwoLines(500, 500), false, nullptr, refusal, note, &db) ==
                           CVoucherSave::kSaved;
                }
                case kDelete: return CVoucherHeader().Delete("03", "0001", 1, &db);
                case kDeleteAndNew: {
                    if (!CVoucherHeader().Delete("03", "0001", 1, &db)) return false;
                    CVoucherHeader h = Header("");
                    h.T = "20240320";
                    h.CER = h.GetFirstFreeNumber(CString(), "03", &db);
                    return CVoucherSave::Save(h, none, TwoLines(70, 70), true, nullptr, refusal, note, &db) ==
                           CVoucherSave::kSaved;
                }
                case kReview: return CVoucherHeader().Review(message, "03", "0001", &db) == 1;
                }
                return false;
            };
            const std::array<int, 2> codes =
                vxtest::RunTwoWorkstations(path, round, a, b, vxtest::RaceLeadOfRound(round));
            const bool aSaved = codes[0] == 0, bDone = codes[1] == 0;
            (aSaved ? tally.pageSaved : tally.pageRefused) += 1;
            CDaoWorkspace ws;
            CDaoDatabase db(&ws);
            db.Open(path.c_str());
            const long headers = Count(db, "Select Count(*) From CerDir");
            const long lines = Count(db, "Select Count(*) From P0");
            const long total = Count(db, "Select iif(Count(*)>0,Sum(MY),0) From P0");
            const long reviewed = Count(db, "Select Count(*) From CerDir Where OPN='002'");
            const CString date = QueryText(&db, "Select iif(Count(*)>0,Max(T),'') From CerDir");
            db.Close();
            const std::string where = "kind " + std::to_string(kind) + " round " + std::to_string(round);
            switch (kind) {
            case kReSave:
                // Both read the same voucher: only the first save is taken, and the file holds it.
                EXPECT_NE(aSaved, bDone) << where;
                EXPECT_EQ(headers, 1) << where;
                EXPECT_EQ(lines, 2) << where;
                EXPECT_EQ(total, aSaved ? 600 : 1000) << where;
                break;
            case kDelete:
                EXPECT_TRUE(bDone) << where;
                EXPECT_EQ(headers + lines, 0) << where << ": the stale page stored the deleted voucher again";
                break;
            case kDeleteAndNew:
                EXPECT_TRUE(bDone) << where;
                EXPECT_EQ(headers, 1) << where;
                EXPECT_EQ(date, CString("20240320")) << where << ": the stale page replaced the new voucher";
                EXPECT_EQ(total, 140) << where;
                break;
            case kReview:
                EXPECT_TRUE(bDone) << where;
                EXPECT_EQ(reviewed, 1) << where;
                // Saved only before the review, which then marked the saved lines.
                EXPECT_EQ(lines, aSaved ? 2 : kLines) << where;
                break;
            }
        }
        // Each side came first in some rounds.
        EXPECT_GT(tally.pageSaved, 0) << kind;
        EXPECT_GT(tally.pageRefused, 0) << kind;
    }
}

// Stores the page's voucher again with two lines of the amount (and on another day when asked).
bool ReSave(CDaoDatabase& db, double amount, const char* date = nullptr) {
    CShownVoucher page;
    if (!page.Load("03", "0001", &db)) return false;
    CVoucherHeader h = page.header;
    if (date) h.T = date;
    CString refusal, note;
    return CVoucherSave::Save(h, page, TwoLines(amount, amount), false, nullptr, refusal, note, &db) ==
           CVoucherSave::kSaved;
}

// Deletes 03_0001 and stores a new voucher of two lines of 70 on the day (the 20th unless said), which
// takes the freed number.
bool DeleteAndStoreAnother(CDaoDatabase& db, const char* date = "20240320") {
    if (!CVoucherHeader().Delete("03", "0001", 1, &db)) return false;
    CVoucherHeader h = Header("");
    h.T = date;
    h.CER = h.GetFirstFreeNumber(CString(), "03", &db);
    CShownVoucher none;
    CString refusal, note;
    return CVoucherSave::Save(h, none, TwoLines(70, 70), true, nullptr, refusal, note, &db) == CVoucherSave::kSaved;
}

// Workstation B shows 03_0001 on a page (the maker's kLines lines of 10) and presses F11: it reviews
// it, or, when B's reviewer had reviewed it, takes the review back. Meanwhile workstation A re-saves
// the voucher with other figures, or deletes it and stores another under its number, or (for the
// cancel) takes the review back, has the maker re-save it and reviews it again. Whatever the order,
// B's review acts only on the figures its page shows: it came wholly first, or it is refused.
TEST(VoucherStoreRaceTest, AStalePageNeverActsOnWhatAnotherWorkstationDid) {
    enum Kind { kReviewReSaved, kReviewDeletedAndNew, kCancelReSaved };
    constexpr int kRoundsOfKind = 24;
    vxtest::TempDir dir;
    for (const Kind kind : {kReviewReSaved, kReviewDeletedAndNew, kCancelReSaved}) {
        int pageActed = 0, pageRefused = 0;
        for (int round = 0; round < kRoundsOfKind; ++round) {
            const std::string path = dir.file("f11_" + std::to_string(kind) + "_" + std::to_string(round) + ".zpf");
            const bool cancel = kind == kCancelReSaved;
            PrepareRaceFile(path, true, cancel);
            OperatorSession maker("001"), reviewer("002");
            CShownVoucher page;
            vxtest::Workstation a;
            a.before = [&](CDaoDatabase&) { vx::ledger::SetLedgerSession(cancel ? &reviewer : &maker); };
            a.work = [&](CDaoDatabase& db) {
                CString message;
                switch (kind) {
                case kReviewReSaved: return ReSave(db, 500);
                case kReviewDeletedAndNew: return DeleteAndStoreAnother(db);
                case kCancelReSaved:
                    if (!CVoucherHeader().CancelReview(message, "03", "0001", &db)) return false;
                    vx::ledger::SetLedgerSession(&maker);
                    if (!ReSave(db, 500)) return false;
                    vx::ledger::SetLedgerSession(&reviewer);
                    return CVoucherHeader().Review(message, "03", "0001", &db) == 1;
                }
                return false;
            };
            vxtest::Workstation b;
            b.before = [&](CDaoDatabase& db) {
                vx::ledger::SetLedgerSession(&reviewer);
                page.Load("03", "0001", &db);
            };
            b.work = [&](CDaoDatabase& db) {
                CString message;
                return (cancel ? CVoucherHeader().CancelReview(message, "03", "0001", &db, &page)
                               : CVoucherHeader().Review(message, "03", "0001", &db, &page)) == 1;
            };
            const std::array<int, 2> codes =
                vxtest::RunTwoWorkstations(path, round, a, b, vxtest::RaceLeadOfRound(round));
            const bool aDone = codes[0] == 0, bDone = codes[1] == 0;
            (bDone ? pageActed : pageRefused) += 1;
            const StoredState v = ReadState(path);
            const std::string where = "kind " + std::to_string(kind) + " round " + std::to_string(round);
            if (bDone) {
                // B acted first, on the figures its page shows; A's work found the voucher B left.
                EXPECT_EQ(v.lines, kLines) << where;
                EXPECT_EQ(v.reviewer, cancel ? CString() : CString("002")) << where;
                EXPECT_FALSE(aDone) << where;
            } else {
                // Refused: what A did stands, and B marked none of it.
                EXPECT_TRUE(aDone) << where;
                EXPECT_EQ(v.headers, 1) << where;
                EXPECT_EQ(v.lines, 2) << where;
                EXPECT_EQ(v.total, kind == kReviewDeletedAndNew ? 140 : 1000) << where;
                EXPECT_EQ(v.reviewer, cancel ? CString("002") : CString()) << where;
            }
        }
        // Each side came first in some rounds.
        EXPECT_GT(pageActed, 0) << kind;
        EXPECT_GT(pageRefused, 0) << kind;
    }
}

// Workstation B's voucher list shows 03_0001 of 001 (of the 15th); workstation A, the same operator,
// deletes it and stores another voucher that takes the number 0001 (on the 20th, or on the same
// day: the same header), or stores it again with other lines (on another day, or on the same day).
// B then deletes the row it shows. Whatever the order, B deletes only the voucher its list showed:
// A's voucher is never deleted.
TEST(VoucherStoreRaceTest, AStaleListNeverDeletesAVoucherStoredUnderItsNumberMeanwhile) {
    enum Kind { kDeletedAndNew, kReSavedOnAnotherDay, kDeletedAndNewSameDay, kReSavedSameDay };
    constexpr int kRoundsOfKind = 24;
    vxtest::TempDir dir;
    for (const Kind kind : {kDeletedAndNew, kReSavedOnAnotherDay, kDeletedAndNewSameDay, kReSavedSameDay}) {
        const bool newVoucher = kind == kDeletedAndNew || kind == kDeletedAndNewSameDay;
        const char* date = kind == kDeletedAndNew || kind == kReSavedOnAnotherDay ? "20240320" : "20240315";
        int listDeleted = 0, listRefused = 0;
        for (int round = 0; round < kRoundsOfKind; ++round) {
            const std::string path = dir.file("list_" + std::to_string(kind) + "_" + std::to_string(round) + ".zpf");
            PrepareRaceFile(path, true, false);
            OperatorSession maker("001");
            std::vector<CShownVoucher> rows;
            vxtest::Workstation a;
            a.before = [&](CDaoDatabase&) { vx::ledger::SetLedgerSession(&maker); };
            a.work = [&](CDaoDatabase& db) { return newVoucher ? DeleteAndStoreAnother(db, date) : ReSave(db, 70, date); };
            vxtest::Workstation b;
            b.before = [&](CDaoDatabase& db) {
                vx::ledger::SetLedgerSession(&maker);
                CShownVoucher::ReadRows("", rows, &db);  // the list filled
            };
            b.work = [&](CDaoDatabase& db) {
                if (rows.size() != 1) return false;
                const CVoucherDeletion deletion(CVoucherListFilter::ClosedMonthText(&db), "001", "张三", &db);
                CString message;
                return deletion.Delete(rows[0], message) == CVoucherDeletion::kDeleted;
            };
            const std::array<int, 2> codes =
                vxtest::RunTwoWorkstations(path, round, a, b, vxtest::RaceLeadOfRound(round));
            const bool aDone = codes[0] == 0, bDone = codes[1] == 0;
            (bDone ? listDeleted : listRefused) += 1;
            const StoredState v = ReadState(path);
            const std::string where = "kind " + std::to_string(kind) + " round " + std::to_string(round);
            if (newVoucher) {
                EXPECT_TRUE(aDone) << where;
            }
            if (aDone) {
                // A's voucher is in the file, whole.
                EXPECT_EQ(v.headers, 1) << where << ": the stale list deleted the voucher stored meanwhile";
                EXPECT_EQ(v.date, CString(date)) << where;
                EXPECT_EQ(v.total, 140) << where;
            } else {
                // B deleted the voucher it showed first; A's re-save of it was refused.
                EXPECT_TRUE(bDone) << where;
                EXPECT_EQ(v.headers + v.lines, 0) << where;
            }
        }
        EXPECT_GT(listDeleted, 0) << kind;
        EXPECT_GT(listRefused, 0) << kind;
    }
}

}  // namespace
