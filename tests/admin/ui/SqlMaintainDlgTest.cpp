// SQL maintenance on a real year file: a statement kept only on Yes, a refused
// text rolled back with the engine's message, the operator's right checked at
// every run, and the SQL files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AdminFixture.h"
#include "admin/OperatorChanges.h"
#include "admin/ui/SqlMaintainDlg.h"
#include "core/db/DbQueries.h"
#include "res/AdminResources.h"

namespace {

// Sends SQL texts through the maintenance dialog and then reads the database to see what was kept.
// Run fills the edit box and presses OK, which executes the text and leaves the dialog open, so
// RunAll can send several texts through one dialog before cancelling it. The outcome depends on
// the logged-in operator's rights and on the queued answer to the commit question. A test that
// logs in again must fetch db again before using it.
class SqlMaintainDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        path = vxtest::MakeYearFile(app, folder, 2006);
        ASSERT_TRUE(LogIn(path, "101"));
        db = app.GetCurrentDatabase();
    }
    // RTrim removes trailing blanks, so the name can be compared exactly.
    CString Entity() { return QueryText(db, "SELECT RTrim(NA) FROM SYSTAB"); }
    static void Run(CSqlMaintainDlg& d, const CString& sql) {
        d.SetDlgItemText(vxres::IDC_SQL_TEXT, sql);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    }
    // Runs the statements in one dialog and closes it.
    void RunAll(std::initializer_list<const char*> statements) {
        CSqlMaintainDlg dlg(db);
        // Copied into a vector so that the lambda owns its texts.
        std::vector<CString> texts(statements.begin(), statements.end());
        EXPECT_EQ(RunDialog<CSqlMaintainDlg>(dlg, [texts](CSqlMaintainDlg& d) {
                      for (const CString& sql : texts) Run(d, sql);
                      d.SendMessage(WM_COMMAND, IDCANCEL);
                  }),
                  IDCANCEL);
    }

    CString path;
    CDaoDatabase* db = nullptr;
};

TEST_F(SqlMaintainDlgTest, AStatementIsCommittedOnYesAndRolledBackOnNo) {
    // Answers are used in order: the statement with 甲公司 meets No and the one with 乙公司 meets Yes.
    prompts.messageAnswers = {IDNO, IDYES};
    RunAll({"UPDATE SYSTAB SET NA='甲公司'", "UPDATE SYSTAB SET NA='乙公司'"});
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("SQL语句处理完毕！提交吗？"));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(Entity(), CString("乙公司"));
}

TEST_F(SqlMaintainDlgTest, TwoStatementsFailWholeAndTheEnginesMessageIsShown) {
    const CString before = Entity();
    // Two texts, two refusals: a pair of statements joined by a semicolon, and an empty text. The
    // first half of the pair is valid by itself, so an unchanged name shows that it was not kept
    // either.
    RunAll({"UPDATE SYSTAB SET NA='甲公司';UPDATE SYSTAB SET KJ='张三'", ""});
    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const auto& m : prompts.messages) {
        EXPECT_EQ(m.type, UINT(MB_OK | MB_ICONERROR));
        const CString head = "SQL语句执行失败，已撤消：\n";
        // The engine's wording is not fixed here: the head is compared, and the greater length
        // proves that something follows it.
        EXPECT_EQ(m.text.Left(head.GetLength()), head);
        EXPECT_GT(m.text.GetLength(), head.GetLength());  // the engine's text follows
    }
    EXPECT_EQ(Entity(), before);
}

TEST_F(SqlMaintainDlgTest, AnOperatorWithoutTheRightRunsNothing) {
    AddOperator(db, "103", "王五");
    ASSERT_TRUE(LogIn(path, "103"));
    db = app.GetCurrentDatabase();
    const CString before = Entity();
    RunAll({"UPDATE SYSTAB SET NA='甲公司'"});
    // The single message is an error, so the commit question was never reached.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(Entity(), before);

    // The right "0007" is enough.
    GrantOperatorRight(db, "103", "0007");
    // The grant is written to the database; the session has to read the rights again before the
    // dialog can see it.
    ASSERT_TRUE(app.GetYearFileSession().ReadRights());
    prompts.messages.clear();
    RunAll({"UPDATE SYSTAB SET NA='甲公司'"});
    // No answer is queued for this question. It is taken as Yes, since the name changes below.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("SQL语句处理完毕！提交吗？"));
    EXPECT_EQ(Entity(), CString("甲公司"));
}

TEST_F(SqlMaintainDlgTest, SqlFilesAreProposedUnderTheEntitysSafeName) {
    db->Execute("UPDATE SYSTAB SET NA='A/B公司'");
    // The name was changed under an open session, so the login is repeated before the dialog is
    // created.
    ASSERT_TRUE(LogIn(path, "101"));
    db = app.GetCurrentDatabase();
    const CString file = folder + "/维护.sql";
    // Two answers for two file prompts, one to save and one to read. Saving the empty text opens
    // no prompt and therefore uses neither.
    prompts.fileAnswers = {std::optional<CString>(file), std::optional<CString>(file)};
    CSqlMaintainDlg dlg(db);
    RunDialog<CSqlMaintainDlg>(dlg, [](CSqlMaintainDlg& d) {
        d.SendMessage(WM_COMMAND, vxres::IDC_SQL_SAVE);  // an empty text is not saved
        d.SetDlgItemText(vxres::IDC_SQL_TEXT, "UPDATE SYSTAB\nSET KJ='张三'");
        d.SendMessage(WM_COMMAND, vxres::IDC_SQL_SAVE);
        d.SetDlgItemText(vxres::IDC_SQL_TEXT, "");
        d.SendMessage(WM_COMMAND, vxres::IDC_SQL_READ);
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_SQL_TEXT)->GetWindowText(), CString("UPDATE SYSTAB\r\nSET KJ='张三'"));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_FALSE(prompts.fileRequests[0].open);
    EXPECT_TRUE(prompts.fileRequests[1].open);
    for (const auto& request : prompts.fileRequests) {
        // A slash cannot stand in a file name, so A/B公司 is proposed as A_B公司, both for saving and
        // for reading.
        EXPECT_EQ(request.fileName, CString("A_B公司"));
        EXPECT_EQ(request.defExt, CString("sql"));
        EXPECT_EQ(request.filter, CString("SQL语句(*.sql)|*.sql||"));
    }
    std::ifstream in(vx::NativePath(file), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The single line feed typed above is stored as CR LF, and 张三 takes two bytes per character.
    EXPECT_EQ(bytes.str(), std::string("UPDATE SYSTAB\r\nSET KJ='\xD5\xC5\xC8\xFD'"));  // code page 936
}

}  // namespace
