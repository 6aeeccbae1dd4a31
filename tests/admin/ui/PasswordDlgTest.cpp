// The password dialog: the old password first, then the new one twice; what
// it stores, shows and logs.
#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "admin/login/OperatorRecord.h"
#include "admin/ui/login/PasswordDlg.h"
#include "app/OperationLog.h"
#include "res/AdminResources.h"

namespace {

// Operator 101 is logged in and has the password old1, while 102 keeps the state the year file
// gave it. No module is registered, as passwords need none.
class PasswordDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        path = vxtest::MakeYearFile(app, folder, 2006);
        // The log-in passes no password, so old1 is stored after it.
        ASSERT_TRUE(LogIn(path, "101"));
        db = app.GetCurrentDatabase();
        ASSERT_TRUE(StoreOperatorPassword(db, "101", "old1"));
        // PasswordNotes() reads the entries of the current log task, so the work is begun before a
        // dialog can write any.
        app.m_logTask.BeginWork("");
    }
    // Loads the operator from the database at each call, so the result shows what is stored and
    // not what a dialog still holds.
    CString Stored(const char* number = "101") {
        COperatorRecord record;
        LoadOperator(number, record, db);
        return record.m_strPassword;
    }
    // A null second text leaves the second field alone, as the first step needs, where that field
    // is disabled. An empty text is different: it is entered and counts as an empty password.
    static void Ok(CPasswordDlg& d, const char* first, const char* second = nullptr) {
        d.SetDlgItemText(vxres::IDC_PASSWORD_FIRST, first);
        if (second) d.SetDlgItemText(vxres::IDC_PASSWORD_SECOND, second);
        d.SendMessage(WM_COMMAND, IDOK);
    }
    // The notes of the log's password entries.
    std::vector<CString> PasswordNotes() {
        CLogEntryArray entries;
        COperationLog::ReadEntries(app.m_logTask.nTask, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == 3) notes.push_back(entries[i].sNote);
        return notes;
    }

    CString path;
    CDaoDatabase* db = nullptr;
};

// Two wrong entries in a row each bring a message and leave the dialog in step 0, ready for
// another try.
TEST_F(PasswordDlgTest, AWrongOldPasswordKeepsTheFirstStep) {
    CPasswordDlg dlg(db, "101");
    EXPECT_EQ(RunDialog<CPasswordDlg>(dlg, [this](CPasswordDlg& d) {
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_PASSWORD_FIRST_LABEL)->GetWindowText(), CString("输入老口令："));
                  // In step 0 there is just the old password to enter, so the second field is
                  // disabled and its label hidden.
                  EXPECT_FALSE(d.GetDlgItem(vxres::IDC_PASSWORD_SECOND)->IsWindowEnabled());
                  EXPECT_FALSE(d.GetDlgItem(vxres::IDC_PASSWORD_SECOND_LABEL)->IsWindowVisible());
                  Ok(d, "old2");
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(d.GetStep(), 0);
                  EXPECT_EQ(FocusId(), vxres::IDC_PASSWORD_FIRST);
                  Ok(d, "OLD1");  // letter case counts
                  EXPECT_EQ(d.GetStep(), 0);
                  d.SendMessage(WM_COMMAND, IDCANCEL);
              }),
              IDCANCEL);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("老口令校验不能通过！"));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    // The old password must still fit what is stored.
    EXPECT_TRUE(CheckOperatorPassword(Stored(), "old1"));
}

// One dialog goes through both steps: the right old password, two entries that differ, then two
// equal ones, which end it with IDOK.
TEST_F(PasswordDlgTest, ANewPasswordIsStoredAsItsHashAfterTwoEqualEntries) {
    CPasswordDlg dlg(db, "101");
    EXPECT_EQ(RunDialog<CPasswordDlg>(dlg, [this](CPasswordDlg& d) {
                  Ok(d, "old1");
                  // The right password leads to step 1 without a message; the two messages counted
                  // below come from the second step.
                  ASSERT_EQ(d.GetStep(), 1);
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_PASSWORD_FIRST_LABEL)->GetWindowText(), CString("输入口令："));
                  EXPECT_TRUE(d.GetDlgItem(vxres::IDC_PASSWORD_SECOND)->IsWindowEnabled());
                  // The first field is used again for the new password, so the old one must be
                  // gone from it.
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_PASSWORD_FIRST)->GetWindowText(), CString());
                  // The entries differ in the last letter, d against e. The dialog stays open with
                  // the focus on the repeated entry.
                  Ok(d, "new9word", "new9wore");
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(FocusId(), vxres::IDC_PASSWORD_SECOND);
                  Ok(d, "new9word", "new9word");
              }),
              IDOK);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("两次输入不一致！请重新确认。"));
    EXPECT_EQ(prompts.messages[1].text, CString("您的口令设置成功，请牢记之！"));
    EXPECT_EQ(prompts.messages[1].caption, CString("Vexlor软件"));
    EXPECT_EQ(prompts.messages[1].type, UINT(MB_OK | MB_ICONINFORMATION));
    // The stored text is a hash, so the password is tested through CheckOperatorPassword and not
    // compared as text.
    const CString stored = Stored();
    EXPECT_TRUE(IsOperatorPasswordHash(stored));
    EXPECT_TRUE(CheckOperatorPassword(stored, "new9word"));
    EXPECT_EQ(PasswordNotes(), std::vector<CString>{CString("操作员(101)设置口令")});
    EXPECT_TRUE(dlg.m_strFirst.IsEmpty());  // no typed password is kept
    EXPECT_TRUE(dlg.m_strSecond.IsEmpty());
    // 102 has no password and still accepts the empty text, so the change was written for 101
    // alone.
    EXPECT_TRUE(CheckOperatorPassword(Stored("102"), ""));  // nobody else's
}

TEST_F(PasswordDlgTest, EmptyTwiceClearsThePassword) {
    CPasswordDlg dlg(db, "101");
    EXPECT_EQ(RunDialog<CPasswordDlg>(dlg, [](CPasswordDlg& d) {
                  Ok(d, "old1");
                  // Two empty entries are equal, so they pass the comparison and are taken as the
                  // wish to have no password.
                  Ok(d, "", "");
              }),
              IDOK);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("您的口令已被取消!"));
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
    // A cleared password is stored as a single backspace character, not as an empty text.
    EXPECT_EQ(Stored(), CString("\b"));
    EXPECT_EQ(PasswordNotes(), std::vector<CString>{CString("操作员(101)取消口令")});

    // Without a password the old one is the empty text; cancel in the second step changes nothing.
    prompts.messages.clear();
    CPasswordDlg again(db, "101");
    EXPECT_EQ(RunDialog<CPasswordDlg>(again, [](CPasswordDlg& d) {
                  // With \b stored, the empty text passes as the old password and step 1 follows
                  // without a message.
                  Ok(d, "");
                  EXPECT_EQ(d.GetStep(), 1);
                  d.SetDlgItemText(vxres::IDC_PASSWORD_FIRST, "abc");
                  // Text typed in the second step is dropped on cancel; the stored value must
                  // still be \b.
                  d.SendMessage(WM_COMMAND, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Stored(), CString("\b"));
}

// Checks the limits on the edit fields themselves; nothing is confirmed or stored.
TEST_F(PasswordDlgTest, TypedPasswordsAreDigitsAndSmallLettersUpToNine) {
    CPasswordDlg dlg(db, "101");
    RunDialog<CPasswordDlg>(dlg, [](CPasswordDlg& d) {
        // The word STRING is followed by the characters allowed. Capitals are not among them, so
        // Abc fails on its first letter while abc123 passes.
        EXPECT_EQ(d.m_firstEdit.GetInputFormat(), CString("STRING 0123456789abcdefghijklmnopqrstuvwxyz"));
        EXPECT_FALSE(d.m_firstEdit.IsTextValid("Abc"));
        EXPECT_TRUE(d.m_secondEdit.IsTextValid("abc123"));
        // Both fields need the same limit, or a password that fits the first could not be repeated
        // in the second.
        EXPECT_EQ(d.m_firstEdit.GetLimitText(), 9u);
        EXPECT_EQ(d.m_secondEdit.GetLimitText(), 9u);
        EXPECT_EQ(d.GetWindowText(), CString("操作员口令设置"));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

}  // namespace
