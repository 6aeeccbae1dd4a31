// The directory functions of the account tables: subtree counts, entering,
// proposed codes, move and copy with the item groups of a copy, the
// inventory parameters and the batch change.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/PromptGuard.h"
#include "platform/dao/DaoDatabase.h"

#include "core/db/QxDataArray.h"
#include "ledger/accounts/AccountDirectory.h"
#include "ledger/accounts/LedgerFixture.h"

using namespace ledgertest;
using namespace vx::ledger;

namespace {

// Works on six accounts whose codes matter: 1001-10 begins like 1001-1 without lying below it, and
// 6601-1 has a sub-account and item groups to be moved or copied along.
class AccountDirectoryTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        CZwSubt().CreateTable("XM", &db);
        Add("1001", "0", "0");
        Add("1001-10", "0", "a", "2");
        Add("1403", "1", "0");
        Add("6601", "0", "0");
        Add("6601-1", "0", "a", "1");
        Add("6601-1-1", "0", "1", "1");
    }
    void Add(const char* code, const char* fz, const char* op, const char* k0 = "") {
        CString sql;
        sql.Format("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                   "Values('%s','科目%s',%d,'%s','%s','','0',0,0,'%s','','','','')",
                   code, code, CQxData::CodeLevel(code), op, fz, k0);
        db.Execute(sql);
    }
    // Joins OP and the first group field, so a2 means OP a with group 2, and a bare 0 an account
    // without groups.
    CString Groups(const char* code) {
        return Text(db, std::string("Select Trim(OP) & Trim(K0) From Subt Where KNO='") + code + "'");
    }
};

// The account itself counts: 1001 with 1001-10 makes 2, and 1403 alone 1. 1001-1 gives 0, being
// neither stored nor a parent of 1001-10.
TEST_F(AccountDirectoryTest, SubtreesAndEnteringCountTheDashDescendantsOnly) {
    EXPECT_EQ(CountAccountSubtree(1, "1001", &db), 2);
    EXPECT_EQ(CountAccountSubtree(1, "1001-1", &db), 0);
    EXPECT_EQ(CountAccountSubtree(1, "1403", &db), 1);
    EXPECT_TRUE(AccountExists(1, "1403", &db));
    EXPECT_FALSE(AccountExists(0, "1403", &db));
    EXPECT_TRUE(CanEnterAccount(1, "1001", &db));
    EXPECT_FALSE(CanEnterAccount(1, "1403", &db));     // quantity accounting
    EXPECT_FALSE(CanEnterAccount(1, "1001-10", &db));  // item groups
    EXPECT_FALSE(CanEnterAccount(1, "9999", &db));
}

// The last level of the highest sub-account goes up by one as a number, and the new level alone
// comes back: 1001-10 gives 11. The third argument limits its length, so with 1 the answer is 9,
// the highest single digit.
TEST_F(AccountDirectoryTest, ProposedCodesFollowTheHighestSubAccount) {
    EXPECT_EQ(ProposeAccountCode(1, "1001", 20, &db), CString("11"));
    EXPECT_EQ(ProposeAccountCode(1, "1403", 20, &db), CString("1"));
    EXPECT_EQ(ProposeAccountCode(1, "", 25, &db), CString("6602"));
    EXPECT_EQ(ProposeAccountCode(1, "1001", 1, &db), CString("9"));
}

// Copying 6601-1 takes 6601-1-1 along and clears the item groups of both copies, while the source
// keeps its own. A match on the bare prefix 1001-1 would also clear 1001-10, which has to stay a2.
TEST_F(AccountDirectoryTest, ACopyAsASiblingPrefixLeavesTheLongerSiblingAlone) {
    CString target = "1001-1";
    ASSERT_TRUE(MoveOrCopyAccount(1, &db, &db, "6601-1", target, false));
    EXPECT_EQ(target, CString("1001-1"));
    EXPECT_EQ(Groups("1001-1"), CString("0"));
    EXPECT_EQ(Groups("1001-1-1"), CString("0"));
    EXPECT_EQ(Groups("1001-10"), CString("a2"));
    EXPECT_EQ(Groups("6601-1-1"), CString("11"));

    CString moved = "1403-1";
    // A move keeps the groups, unlike the copy above: 11 arrives as 11.
    ASSERT_TRUE(MoveOrCopyAccount(1, &db, &db, "6601-1", moved, true));
    EXPECT_EQ(Groups("1403-1-1"), CString("11"));
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO Like '6601-*'"), 0);
}

// The first workstation's move is refused (the target code exists) and the
// user reads why; meanwhile a second workstation saves into the same file.
// The message waits until the move's transaction has ended, so the save does
// not meet the first workstation's write lock.
TEST_F(AccountDirectoryTest, ASecondWorkstationSavesWhileARefusedMoveIsShown) {
    Add("1403-1", "0", "0");
    // Closed before the fork, so that the two processes do not share one open file; both open
    // their own below.
    db.Close();
    // One pipe reports that the message is up, the other lets it go. They are static because the
    // handler below captures nothing.
    static int shown[2], release[2];
    ASSERT_EQ(pipe(shown), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t first = fork();
    if (first == 0) {
        vx::SetPromptCheck(nullptr);
        vx::SetMessageBoxHandler([](const CString&, UINT) {
            char c = 'm';
            if (write(shown[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(4);
            return vx::kIdOk;
        });
        // Exit status: 0 for a refused move, 1 for one that went through, 3 for an exception and 4
        // for a broken pipe in the handler.
        int result = 3;
        try {
            CDaoWorkspace workspace;
            CDaoDatabase own(&workspace);
            own.Open(path.c_str());
            CString target = "1403-1";
            result = MoveOrCopyAccount(1, &own, &own, "6601-1", target, true) ? 1 : 0;
            own.Close();
        } catch (...) {
        }
        // Leaves without running the exit handlers or flushing the buffered output inherited from
        // the test program, which belong to the parent.
        _exit(result);
    }
    pollfd wait{shown[0], POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 20000), 1) << "the refusal was never shown";
    char c = 0;
    ASSERT_EQ(read(shown[0], &c, 1), 1);
    CString failure;
    {
        CDaoWorkspace workspace;
        CDaoDatabase second(&workspace);
        second.Open(path.c_str());
        // A short wait, so that a lock held during the message shows up as a failed insert.
        second.SetQueryTimeout(1);
        try {
            second.Execute("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                           "Values('1002','银行存款',1,'0','0','','0',0,0,'','','','','')");
        } catch (const CDaoException& e) {
            failure = e.GetDescription();
        }
        second.Close();
    }
    c = 'r';
    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(failure.IsEmpty()) << failure;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // the move refused
    for (int fd : {shown[0], shown[1], release[0], release[1]}) close(fd);
    db.Open(path.c_str());
    // 1002 from the second workstation, and 6601-1 with 6601-1-1, which the refused move left in
    // place.
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO='1002' Or KNO Like '6601-1*'"), 3);
}

// The values under CsN 2 and 6 are compared. With neither stored it is 1 against 1, then 1 against
// 2, and at last 2 against 2.
TEST_F(AccountDirectoryTest, InventoryParametersCountOneWhenMissing) {
    EXPECT_TRUE(InventoryParametersEqual(&db));
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,6,'','2')");
    EXPECT_FALSE(InventoryParametersEqual(&db));
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,2,'','2')");
    EXPECT_TRUE(InventoryParametersEqual(&db));
}

TEST_F(AccountDirectoryTest, BatchChangesAndExpandedCodes) {
    CStringArray codes;
    codes.Add("1001");
    codes.Add("1403");
    CZwSubt mask(1), values(1);
    // The mask marks the fields to write and the second record gives their contents; both are
    // cleared first, so DL alone changes.
    mask.Clear();
    values.Clear();
    mask.DL() = "1";
    values.DL() = "1";
    ModifyAccounts(1, codes, mask, values, &db);
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where DL='1'"), 2);
    // Fills the list in place with the accounts below its entries: 1001, 1001-10, 1403.
    EXPECT_EQ(ExpandAccountCodes(1, codes, &db), 3);
    EXPECT_EQ(codes[1], CString("1001-10"));
}

// The account entry read 1403 (quantity accounting, an opening balance of 10 for 500.00, shown or
// not); what another workstation did meanwhile decides whether its change may go on.
TEST_F(AccountDirectoryTest, AnEntryChangesOnlyTheAccountItRead) {
    const CString changed = "科目1403在目录读出之后已被修改，没有保存，请刷新目录！";
    const struct {
        bool withBalance;
        const char* meanwhile[2];
        CString refusal;
    } cases[] = {
        {true, {}, ""},
        {true, {"Update Subt Set NA='原材料' Where KNO='1403'"}, changed},
        {true, {"Update Subt Set FZ='0' Where KNO='1403'"}, changed},
        {true, {"Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1403-1','甲料',2,'0','1')"}, changed},
        {true, {"Update P0 Set MY=600 Where KNO='1403'"}, changed},
        {false, {"Update P0 Set MY=600 Where KNO='1403'"}, ""},  // a balance not shown is not compared
        {true, {"Delete From Subt Where KNO='1403'"}, "科目1403在目录读出之后已被删除，请刷新目录！"},
        // Deleted and made again under the code, of amount accounting.
        {true,
         {"Delete From Subt Where KNO='1403'",
          "Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
          "Values('1403','科目1403',1,'0','0','','0',0,0,'','','','','')"},
         changed},
    };
    for (const auto& c : cases) {
        const std::string what = c.meanwhile[0] ? c.meanwhile[0] : "nothing";
        // The pattern has no dash, so it removes 1403 itself as well as the 1403-1 added by an
        // earlier case.
        Exec("Delete From Subt Where KNO Like '1403*'");
        Exec("Delete From P0");
        Add("1403", "1", "0");
        Exec("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT) Values('20240101','',0,'1403',1,500,10,'4','01')");
        CShownAccount shown;
        // Read before the other workstation's statements run; the refusal compares this snapshot
        // with what is stored after them. A new 1403-1 counts as a change although the row of 1403
        // is the same.
        ASSERT_TRUE(ReadShownAccount(1, "1403", c.withBalance, shown, &db));
        for (const char* sql : c.meanwhile)
            if (sql) Exec(sql);
        EXPECT_EQ(ShownAccountRefusal(1, shown, &db), c.refusal) << what;
    }
}

}  // namespace
