// The code-pick dialog: the initial level, open by mode, back and forward,
// new, delete and paste (within a file and from another file), over a small
// table of coded records in a temporary year-file-like database.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/db/DbFiles.h"
#include "core/db/QxData.h"
#include "core/db/QxDataArray.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Resources.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxCodePickDlg.h"

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

// A code of the table CODES: level CLAS, code KNO ("-"), name NA.
class CPickCode : public CQxData {
    DECLARE_DYNCREATE(CPickCode)
public:
    // The call is made here because a base constructor cannot reach this class's override; the
    // arrays must have their sizes before any value is set.
    CPickCode() { AllocateValues(); }
    CPickCode(const CString& code, const CString& name) {
        AllocateValues();
        SetCode(code);
        SetName(name);
    }
    // Names are assigned by index, so the caller must pass an array that already has at least
    // three elements.
    void GetLayout(CString& table, CStringArray& names) override {
        table = "CODES";
        names[0] = "|CLAS";
        names[1] = "#-#KNO";
        names[2] = "?NA";
    }
    // One long and two texts match the table: CLAS is a LONG, KNO and NA are CHAR columns. A
    // column added to GetLayout needs its place here too.
    void AllocateValues() override {
        m_Long.SetSize(1);
        m_Double.SetSize(0);
        m_Text.SetSize(2);
    }
};
IMPLEMENT_DYNCREATE(CPickCode, CQxData)

namespace {

constexpr UINT kDlg = 9570;
constexpr int kList = 1100;

// LVS_SHOWSELALWAYS keeps the selected row visible while a button has the focus.
const DlgItemTemplate kItems[] = {
    {kList, DlgKind::ListCtrl, "", WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 3, 3},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 3, 1, 1, 1},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 3, 2, 1, 1},
};
// The template points to kItems and is itself registered by address, so both are static and
// outlive every dialog made from them.
const vx::win::DlgTemplate kTemplate = {kDlg, "科目代码", WS_POPUP | WS_CAPTION, 300, 200, kItems, std::size(kItems)};

// The codes of one database file, listed one level at a time.
class TestPickDlg : public CQxCodePickDlg {
public:
    // The tests use three modes: 0 only browses, 1 enters codes that have sub-codes and picks
    // leaves, 2 picks any code.
    TestPickDlg(CDaoDatabase* db, int mode) : CQxCodePickDlg(kDlg, kList, db, mode) {}

    // Codes that OnNewOrModify saves, one per call; FALSE (cancel) when none is left.
    std::deque<CString> newCodes;
    // Codes that CanDelete refuses.
    std::vector<CString> kept;

    // Widths and captions are paired by index, and GetRowTexts adds its texts in the same order:
    // code, then name.
    void SetupColumns() override {
        CUIntArray widths;
        widths.Add(100);
        widths.Add(120);
        CStringArray captions;
        captions.Add("代码");
        captions.Add("名称");
        m_list.InsertColumns(widths, captions);
    }
    // Rebuilds the list from the database: the children of m_strCode, one row each. With an empty
    // m_strCode these are the top-level codes, here 101 and 102. The old rows go first, or a
    // refresh would add to them.
    void GetRowTexts() override {
        m_list.DeleteAllItems();
        CQxDataArray rows;
        CPickCode level(m_strCode, "");
        level.LoadList(m_pDatabase, rows, kQxWhereChildren);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            CStringArray texts;
            texts.Add(rows[i].m_Text[0]);
            texts.Add(rows[i].m_Text[1]);
            m_list.InsertRow(texts);
        }
    }
    BOOL CodeExists(const CString& code) override {
        CPickCode c(code, "");
        return c.Load(m_pDatabase, kQxWhereRecord, false) > 0;
    }
    // A code can be opened when it has at least one child. The empty code is ruled out explicitly,
    // because its children are the whole top level and it would otherwise count as one with
    // sub-codes.
    BOOL CanOpenCode(const CString& code) override {
        CQxDataArray rows;
        CPickCode c(code, "");
        return !code.IsEmpty() && c.LoadList(m_pDatabase, rows, kQxWhereChildren) > 0;
    }
    // Existence is tested as well, because a missing code such as 109 has no children either and
    // would pass for a leaf.
    BOOL IsLeafCode(const CString& code) override { return CodeExists(code) && !CanOpenCode(code); }
    BOOL IsCodeUsed(const CString&) override { return FALSE; }
    // Only new codes are supported; a modify request is answered like a cancel. The next queued
    // code is inserted and handed back through the reference. It leaves the queue before the
    // insert, so a code that cannot be inserted is not offered again.
    BOOL OnNewOrModify(CString& code, BOOL bNew) override {
        if (!bNew || newCodes.empty()) return FALSE;
        CPickCode c(newCodes.front(), "新");
        newCodes.pop_front();
        if (!c.Insert(m_pDatabase, false)) return FALSE;
        code = c.GetCode();
        return TRUE;
    }
    // Compares whole codes, so keeping 101-01 does not by itself keep 101-01-02.
    BOOL CanDelete(const CString& code, const CString&) override {
        for (const CString& k : kept)
            if (k == code) return FALSE;
        return TRUE;
    }
    void DeleteCodes(const CString& code) override {
        CPickCode c(code, "");
        c.Remove(m_pDatabase, false);
    }
    // The source record is loaded first, so a code that is gone gives FALSE and the copy takes
    // over its name. A cut is a rename inside m_pDatabase and ignores pSource, so bCut may be set
    // only when both are the same file; otherwise the subtree is read from pSource and written
    // under the new code.
    BOOL MoveOrCopyCodes(CDaoDatabase* pSource, const CString& oldCode, const CString& newCode, BOOL bCut) override {
        CPickCode old(oldCode, "");
        if (old.Load(pSource, kQxWhereRecord, false) < 1) return FALSE;
        CPickCode moved(old);
        moved.SetCode(newCode);
        if (bCut) return moved.Rename(m_pDatabase, old, false);
        return moved.PasteSubtree(m_pDatabase, pSource, old, false);
    }
};

class QxCodePickDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::win::RegisterDialog(&kTemplate);
        Open(a, "2024.zpf");
        // Parents come before their children. Under 101, 101-01 has two leaves and 101-02 leads
        // through 101-02-01 to the single leaf 101-02-01-01; 102 is a leaf at the top level.
        for (const char* code : {"101", "101-01", "101-01-01", "101-01-02", "101-02", "101-02-01", "101-02-01-01", "102"})
            Put(a, code);
        // The clipboard outlives a test, so codes left there by an earlier cut would upset the
        // checks for format 512.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void Open(CDaoDatabase& db, const char* name) {
        ASSERT_TRUE(CreateDatabase(&db, dir.file(name).c_str()));
        db.Execute("CREATE TABLE CODES(CLAS LONG,KNO CHAR(30),NA CHAR(40))");
    }
    static void Put(CDaoDatabase& db, const char* code) {
        CPickCode c(code, "名");
        ASSERT_TRUE(c.Insert(&db, false)) << code;
    }
    // Every code of a file, in code order.
    static CString Codes(CDaoDatabase& db) {
        CQxDataArray rows;
        // The empty code has the whole file as its subtree.
        CPickCode all("", "");
        all.LoadList(&db, rows, kQxWhereSubtree);
        CString out;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) out += (i ? " " : "") + rows[i].m_Text[0];
        return out;
    }
    // The first-column texts of the rows, the selected ones marked with "*".
    static CString Rows(CQxCodePickDlg& d) {
        CString out;
        for (int i = 0; i < d.m_list.GetItemCount(); ++i)
            out += (i ? " " : "") + d.m_list.GetItemText(i, 0) + (d.m_list.GetItemState(i, LVIS_SELECTED) ? "*" : "");
        return out;
    }
    static void Select(CQxCodePickDlg& d, std::initializer_list<const char*> codes) {
        // Item -1 addresses every row, so the old selection is dropped before the listed codes are
        // looked up. A code that is not on the current level gives a negative row and fails the
        // check.
        d.m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (const char* c : codes) ASSERT_GE(d.m_list.FindRow(c, FALSE), 0) << c;
    }
    // Runs the dialog with the initial code; the driver works it and may end it (else Cancel).
    INT_PTR Run(TestPickDlg& dlg, const char* initial, const std::function<void(TestPickDlg&)>& drive) {
        dlg.m_strCode = initial;
        // The driver works on the captured dlg, which has the test's type, so the CDialog
        // reference it receives is not needed. The function is copied into the queue, while dlg is
        // held by reference and must live until DoModal returns.
        prompts.modalDrivers.push_back([&dlg, drive](CDialog&) {
            drive(dlg);
            if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
        });
        return dlg.DoModal();
    }

    // Members are destroyed in reverse order, so the database object goes before the folder object
    // that holds its file.
    vxtest::TempDir dir;
    CDaoDatabase a;
    vxtest::TestPrompts prompts;
};

}  // namespace

TEST_F(QxCodePickDlgTest, TheInitialCodeChoosesTheLevelAndTheSelection) {
    struct Case {
        int mode;
        const char* initial;
        const char* level;
        const char* rows;
    } cases[] = {
        {2, "101-01", "101", "101-01* 101-02"},        // its siblings, itself selected
        {1, "101-01", "101-01", "101-01-01* 101-01-02"},  // mode 1, sub-codes: its children, row 0
        {1, "101-01-02", "101-01", "101-01-01 101-01-02*"},  // mode 1, a leaf: its siblings
        {2, "109", "", "101* 102"},                    // unknown: the top level, row 0
        {0, "", "", "101* 102"},
    };
    for (const Case& c : cases) {
        TestPickDlg dlg(&a, c.mode);
        Run(dlg, c.initial, [&](TestPickDlg& d) {
            // While the dialog is open m_strCode is the level shown, not the selected code:
            // starting from 101-01 in mode 2 it becomes 101.
            EXPECT_EQ(d.m_strCode, CString(c.level)) << c.initial;
            EXPECT_EQ(Rows(d), CString(c.rows)) << c.initial;
        });
    }
}

TEST_F(QxCodePickDlgTest, OpenEntersOrPicksByMode) {
    // Mode 0 only browses: a code with sub-codes is entered, a leaf is ignored; Enter on OK opens.
    TestPickDlg browse(&a, 0);
    EXPECT_EQ(Run(browse, "", [](TestPickDlg& d) {
                  Select(d, {"102"});
                  d.SendMessage(WM_COMMAND, IDOK);
                  EXPECT_EQ(d.m_strCode, CString());
                  EXPECT_FALSE(d.IsEnded());
                  Select(d, {"101"});
                  d.SendMessage(WM_COMMAND, IDOK);
                  EXPECT_EQ(d.m_strCode, CString("101"));
                  EXPECT_EQ(Rows(d), CString("101-01* 101-02"));
                  d.GetDlgItem(IDOK)->SetFocus();
                  // Entering 101 has selected its first row, so this Enter opens 101-01 without
                  // another Select.
                  vxtest::PressKey(d.GetDlgItem(IDOK), Qt::Key_Return);
                  EXPECT_EQ(d.m_strCode, CString("101-01"));
                  EXPECT_EQ(Rows(d), CString("101-01-01* 101-01-02"));
                  EXPECT_FALSE(d.IsEnded());
              }),
              IDCANCEL);

    // Mode 1 enters a code with sub-codes and picks a leaf.
    TestPickDlg leaves(&a, 1);
    EXPECT_EQ(Run(leaves, "", [](TestPickDlg& d) {
                  Select(d, {"101"});
                  // Enter in the list must open the row just as the OK command does.
                  d.m_list.SendMessage(WM_KEYDOWN, VK_RETURN);
                  EXPECT_EQ(d.m_strCode, CString("101"));
                  Select(d, {"101-02"});
                  d.SendMessage(WM_COMMAND, IDOK);
                  Select(d, {"101-02-01"});
                  d.SendMessage(WM_COMMAND, IDOK);
                  // The first three opens go down a level each; this code has no children, so
                  // opening it ends the dialog with IDOK.
                  Select(d, {"101-02-01-01"});
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    // After a pick m_strCode holds the picked code instead of the level.
    EXPECT_EQ(leaves.m_strCode, CString("101-02-01-01"));

    // Mode 2 picks any code, by OK or by a double click.
    TestPickDlg any(&a, 2);
    // The initial code is already selected, so OK picks it at once although it has sub-codes.
    EXPECT_EQ(Run(any, "101-02", [](TestPickDlg& d) { d.SendMessage(WM_COMMAND, IDOK); }), IDOK);
    EXPECT_EQ(any.m_strCode, CString("101-02"));
    TestPickDlg clicked(&a, 2);
    EXPECT_EQ(Run(clicked, "", [](TestPickDlg& d) {
                  CRect rc;
                  // Row 1 of the top level is 102.
                  ASSERT_TRUE(d.m_list.GetItemRect(1, &rc, LVIR_BOUNDS));
                  vxtest::DoubleClick(&d.m_list, rc.CenterPoint());
              }),
              IDOK);
    EXPECT_EQ(clicked.m_strCode, CString("102"));
}

TEST_F(QxCodePickDlgTest, BackAndForwardAreGreyedByTheirConditions) {
    TestPickDlg dlg(&a, 0);
    Run(dlg, "", [](TestPickDlg& d) {
        EXPECT_FALSE(d.m_list.IsCommandEnabled(vxres::ID_MOVE_UP));  // the top level
        Select(d, {"102"});
        EXPECT_FALSE(d.m_list.IsCommandEnabled(vxres::ID_MOVE_DOWN));  // a leaf
        Select(d, {"101", "102"});
        EXPECT_FALSE(d.m_list.IsCommandEnabled(vxres::ID_MOVE_DOWN));  // two rows
        EXPECT_FALSE(d.m_list.IsCommandEnabled(vxres::ID_MODIFY));
        Select(d, {"101"});
        EXPECT_TRUE(d.m_list.IsCommandEnabled(vxres::ID_MOVE_DOWN));

        // The menu holds back and forward before cut, greyed as the commands are.
        CRect rc;
        d.m_list.GetItemRect(0, &rc, LVIR_BOUNDS);
        // The menu is recorded in prompts.menus and checked after the dialog has closed. At this
        // moment 101 is selected on the top level, so back must be greyed and forward must not.
        vxtest::RightClick(&d.m_list, rc.CenterPoint());

        // Right arrow goes forward, Left arrow back with the old code selected.
        vxtest::PressKey(&d.m_list, Qt::Key_Right);
        EXPECT_EQ(d.m_strCode, CString("101"));
        EXPECT_EQ(Rows(d), CString("101-01* 101-02"));
        EXPECT_TRUE(d.m_list.IsCommandEnabled(vxres::ID_MOVE_UP));
        vxtest::PressKey(&d.m_list, Qt::Key_Left);
        EXPECT_EQ(d.m_strCode, CString());
        EXPECT_EQ(Rows(d), CString("101* 102"));
    });
    ASSERT_EQ(prompts.menus.size(), 1u);
    const auto& items = prompts.menus[0];
    // The size is asserted first because the items are then read by index, up to 8.
    ASSERT_GE(items.size(), 9u);
    EXPECT_EQ(items[5].text, CString("后退(&X)\t←"));
    EXPECT_TRUE(items[5].grayed);
    EXPECT_EQ(items[6].text, CString("前进(&I)\t→"));
    EXPECT_FALSE(items[6].grayed);
    EXPECT_EQ(items[7].id, 0u);
    EXPECT_EQ(items[8].id, static_cast<UINT>(ID_EDIT_CUT));
}

TEST_F(QxCodePickDlgTest, NewRepeatsUntilCancelAndDeleteOfALevelGoesBack) {
    TestPickDlg dlg(&a, 0);
    // Two codes are queued, so the third request finds none and ends the repetition.
    dlg.newCodes = {"101-01-03", "101-01-04"};
    Run(dlg, "101-01-01", [](TestPickDlg& d) {
        // One key press creates both codes, and the last one stays selected.
        vxtest::PressKey(&d.m_list, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Rows(d), CString("101-01-01 101-01-02 101-01-03 101-01-04*"));

        // A refused code stays selected; the others go.
        d.kept = {"101-01-02"};
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
        vxtest::PressKey(&d.m_list, Qt::Key_Delete);
        EXPECT_EQ(Rows(d), CString("101-01-02*"));

        // Deleting the last row of the level goes back with the emptied code selected.
        d.kept.clear();
        // No Select is needed here, because the refused code was left as the selected row.
        vxtest::PressKey(&d.m_list, Qt::Key_Delete);
        EXPECT_EQ(d.m_strCode, CString("101"));
        EXPECT_EQ(Rows(d), CString("101-01* 101-02"));
    });
    // One question is asked for each press of Delete, not for each code, and the refused code adds
    // no message of its own.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("真的要删除吗？"));
    EXPECT_EQ(Codes(a), CString("101 101-01 101-02 101-02-01 101-02-01-01 102"));
}

TEST_F(QxCodePickDlgTest, ACodeCutIsNeverPastedBelowItself) {
    TestPickDlg dlg(&a, 0);
    Run(dlg, "101-02", [](TestPickDlg& d) {
        vxtest::PressKey(&d.m_list, Qt::Key_X, Qt::ControlModifier);
        Select(d, {"101-02"});
        vxtest::PressKey(&d.m_list, Qt::Key_Right);
        // Entering 101-02 selected its only row, 101-02-01, so a second Right goes one level
        // deeper, into the code that was cut.
        vxtest::PressKey(&d.m_list, Qt::Key_Right);
        EXPECT_EQ(d.m_strCode, CString("101-02-01"));
        // The paste would make 101-02 a descendant of itself; it must be refused with a message
        // and leave the list as it was.
        vxtest::PressKey(&d.m_list, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Rows(d), CString("101-02-01-01*"));
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("不能剪切：101-02"));
    EXPECT_EQ(Codes(a), CString("101 101-01 101-01-01 101-01-02 101-02 101-02-01 101-02-01-01 102"));
    // The refused paste also uses up the cut, so the codes cannot be pasted a second time.
    EXPECT_FALSE(IsClipboardFormatAvailable(512));
}

TEST_F(QxCodePickDlgTest, ACutWithinTheFileMovesTheCodeUnderTheCurrentCode) {
    TestPickDlg dlg(&a, 0);
    Run(dlg, "101-01-02", [](TestPickDlg& d) {
        vxtest::PressKey(&d.m_list, Qt::Key_X, Qt::ControlModifier);
        // The way leads up to 101 and down into 101-02, because a paste puts the code under the
        // level being shown.
        vxtest::PressKey(&d.m_list, Qt::Key_Left);
        Select(d, {"101-02"});
        vxtest::PressKey(&d.m_list, Qt::Key_Right);
        vxtest::PressKey(&d.m_list, Qt::Key_V, Qt::ControlModifier);
        // The moved code gets the next free number there: after 101-02-01 it becomes 101-02-02.
        EXPECT_EQ(Rows(d), CString("101-02-01 101-02-02*"));
    });
    EXPECT_TRUE(prompts.messages.empty());
    // 101-01-02 is gone from its old place and the number of codes is still eight.
    EXPECT_EQ(Codes(a), CString("101 101-01 101-01-01 101-02 101-02-01 101-02-01-01 101-02-02 102"));
    EXPECT_FALSE(IsClipboardFormatAvailable(512));
}

TEST_F(QxCodePickDlgTest, CodesCutInAnotherFileAreCopied) {
    CDaoDatabase b;
    Open(b, "2025.zpf");
    Put(b, "201");
    Put(b, "201-01");
    TestPickDlg other(&b, 0);
    // The cut is made in a dialog that closes straight away, so only the clipboard carries it to
    // the next one.
    Run(other, "201", [](TestPickDlg& d) { vxtest::PressKey(&d.m_list, Qt::Key_X, Qt::ControlModifier); });
    ASSERT_TRUE(IsClipboardFormatAvailable(512));

    TestPickDlg dlg(&a, 0);
    Run(dlg, "101-02", [](TestPickDlg& d) {
        // Starting from 101-02 shows the level 101; Left goes to the top, where the codes are to
        // be pasted.
        vxtest::PressKey(&d.m_list, Qt::Key_Left);
        vxtest::PressKey(&d.m_list, Qt::Key_V, Qt::ControlModifier);
        // 201 is free in this file, so the code keeps its number.
        EXPECT_EQ(Rows(d), CString("101 102 201*"));
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Codes(a), CString("101 101-01 101-01-01 101-01-02 101-02 101-02-01 101-02-01-01 102 201 201-01"));
    // Although the codes were cut, the source file keeps them, and 201-01 has come along with its
    // parent in the target.
    EXPECT_EQ(Codes(b), CString("201 201-01"));
    EXPECT_FALSE(IsClipboardFormatAvailable(512));
}
