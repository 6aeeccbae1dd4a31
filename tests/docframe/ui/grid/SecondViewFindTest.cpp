// Find, find next and replace over the body of the second grid layer, and the
// find/replace dialog with its histories in the settings table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GridViewFixture.h"
#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/grid/FormFindReplaceDlg.h"
#include "docframe/ui/grid/SecondView.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ComboBox.h"
#include "res/FindReplaceResources.h"
#include "res/ModuleIds.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// The second layer over the test's table; records the cells it reads while
// asked to, until the current cell moves (its own reads and drawing are not
// the search's).
class FindGrid : public gridtest::BasicGridView<CSecondView> {
public:
    bool recording = false;
    std::vector<std::pair<int, int>> reads;  // (row, column) of every body cell read
    int otherReads = 0;                      // reads of any other region
    void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                 int& maxDecimals, int entering) override {
        if (recording && !entering) {
            if (CString(region) == "TEXT") {
                reads.emplace_back(row, column);
                EXPECT_TRUE(row >= 0 && row < m_nRows && column >= 0 && column < this->m_nCols)
                    << "read outside the body: " << row << "," << column;
            } else {
                ++otherReads;
            }
        }
        BasicGridView<CSecondView>::GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
    }
    void OnCellLeaving(int row, int column, LPCTSTR region) override {
        recording = false;
        BasicGridView<CSecondView>::OnCellLeaving(row, column, region);
    }
};

class Enabled : public CCmdUI {
public:
    BOOL on = FALSE;
    void Enable(BOOL bOn) override { on = bOn; }
};

class SecondFindTest : public gridtest::BasicGridFixture<FindGrid> {
protected:
    // The dialog's next run: the texts typed, the box ticked or not, then OK;
    // the view starts recording its reads when OK is pressed.
    void Answer(const char* find, int whole = 0, const char* replace = nullptr) {
        prompts.modalDrivers.push_back([this, find, whole, replace](CDialog& d) {
            d.SetDlgItemText(vxres::IDC_FR_FIND, find);
            if (replace) d.SetDlgItemText(vxres::IDC_FR_REPLACE, replace);
            d.CheckDlgButton(vxres::IDC_FR_WHOLE, whole);
            view.recording = true;
            d.SendMessage(WM_COMMAND, IDOK);
        });
    }
    void Find(const char* text, int whole = 0) {
        Answer(text, whole);
        view.SendMessage(WM_COMMAND, ID_EDIT_FIND, 0);
        view.recording = false;
    }
    void FindNext() {
        view.recording = true;
        view.SendMessage(WM_COMMAND, ID_EDIT_REPEAT, 0);
        view.recording = false;
    }
    void Replace(const char* find, const char* with, int whole = 0) {
        Answer(find, whole, with);
        view.SendMessage(WM_COMMAND, vxres::ID_EDIT_REPLACE, 0);
        view.recording = false;
    }
    std::pair<int, int> Current() const { return {view.m_nCurRow, view.m_nCurCol}; }
    bool Read(int row, int column) const {
        for (const auto& r : view.reads)
            if (r == std::make_pair(row, column)) return true;
        return false;
    }

    vxtest::TestPrompts prompts;
};

TEST_F(SecondFindTest, FindWithoutABlockSearchesOnFromTheCurrentCellButNeverIt) {
    Make(4, 10);
    view.cells[1][1] = "abc";
    view.MoveCurrentCell(1, 1, 0, "TEXT", 0, 0, 1);
    Find("b");
    EXPECT_EQ(Current(), std::make_pair(1, 1));
    EXPECT_EQ(view.reads.size(), 11u);  // every other cell of the 4 x 3 body once
    EXPECT_FALSE(Read(1, 1));
    EXPECT_EQ(view.reads.front(), std::make_pair(1, 2));
    EXPECT_EQ(view.reads[1], std::make_pair(2, 0));
    EXPECT_EQ(view.reads.back(), std::make_pair(1, 0));
    EXPECT_EQ(view.m_strFind, CString("b"));

    // Found further on, and again after wrapping from the bottom-right cell.
    view.cells[3][0] = "xbx";
    view.reads.clear();
    Find("b");
    EXPECT_EQ(Current(), std::make_pair(3, 0));
    view.reads.clear();
    FindNext();
    EXPECT_EQ(Current(), std::make_pair(1, 1));
    EXPECT_EQ(view.reads.size(), 7u);  // (3,1) (3,2) (0,0) .. (1,1)
    EXPECT_EQ(view.otherReads, 0);

    // Cancel ends the command where it is.
    view.cells[1][1] = "";
    view.SendMessage(WM_COMMAND, ID_EDIT_FIND, 0);
    EXPECT_EQ(Current(), std::make_pair(1, 1));
}

TEST_F(SecondFindTest, FindInABlockStartsTopLeftAndNeverReachesBottomRight) {
    Make(6, 10);
    view.cells[4][2] = "key";  // the block's bottom-right cell
    view.cells[2][1] = "key";  // its top-left cell
    Select(4, 2, 2, 1);
    Find("key");
    EXPECT_EQ(view.reads.front(), std::make_pair(2, 1));
    EXPECT_EQ(Current(), std::make_pair(2, 1));

    view.cells[2][1] = "";
    Select(2, 1, 4, 2);
    view.reads.clear();
    Find("key");
    EXPECT_EQ(view.reads.size(), 5u);  // 3 x 2 cells less the bottom-right one
    EXPECT_FALSE(Read(4, 2));
    EXPECT_EQ(Current(), std::make_pair(4, 2));  // nothing found: the selection's end stays current
    for (const auto& [r, c] : view.reads) EXPECT_TRUE(r >= 2 && r <= 4 && c >= 1 && c <= 2);
}

TEST_F(SecondFindTest, FindNextKeepsTheBlockAndEndsInsideABodyThatShrank) {
    Make(8, 10);
    view.cells[2][0] = "x";  // outside the block
    view.cells[3][2] = "x";
    view.cells[5][1] = "x";
    Select(3, 1, 6, 2);
    Find("x");
    EXPECT_EQ(Current(), std::make_pair(3, 2));
    Enabled ui;
    view.OnUpdateFindNext(&ui);
    EXPECT_TRUE(ui.on);

    // Another selection does not change the block searched: from a start
    // above it the search enters it at its top-left cell.
    Select(0, 0, 1, 2);
    FindNext();
    EXPECT_EQ(Current(), std::make_pair(3, 2));
    FindNext();
    EXPECT_EQ(Current(), std::make_pair(5, 1));
    FindNext();
    EXPECT_EQ(Current(), std::make_pair(3, 2));
    EXPECT_FALSE(Read(2, 0));

    // The body shrinks to 5 rows: the rows of the block that are left are
    // searched once, and nothing beyond the body is read.
    view.cells.resize(5, std::vector<CString>(3));
    view.m_nRows = 5;
    view.cells[4][2] = "x";
    view.cells[3][2] = "";
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    view.reads.clear();
    FindNext();
    EXPECT_EQ(Current(), std::make_pair(4, 2));
    EXPECT_EQ(view.reads.back(), std::make_pair(4, 2));
    view.cells[4][2] = "";
    view.reads.clear();
    FindNext();
    EXPECT_EQ(Current(), std::make_pair(4, 2));
    EXPECT_EQ(view.reads.size(), 3u);  // (3,1) (3,2) (4,1): the start cell is not read

    // A start outside the block: every cell of the block once, then the end.
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    view.reads.clear();
    FindNext();
    EXPECT_EQ(view.reads.size(), 4u);
    EXPECT_EQ(Current(), std::make_pair(0, 0));

    // Nothing of the block left: nothing is read.
    view.cells.resize(2, std::vector<CString>(3));
    view.m_nRows = 2;
    view.reads.clear();
    FindNext();
    EXPECT_TRUE(view.reads.empty());
}

TEST_F(SecondFindTest, AStartBeyondTheBodyReadsEveryBodyCellOnce) {
    // The current cell on a head item numbered past the last body column.
    Make(3, 10);
    view.SetLineItems("HEAD", 0, 8, 0, 1, 100, 1, 200, 1, 300, 1, 400, 1, 500, 1, 600, 1, 700, 1);
    view.MoveCurrentCell(0, 7, 0, "HEAD", 0, 0, 1);
    ASSERT_EQ(view.m_nCurCol, 7);
    Find("nowhere");
    std::vector<std::pair<int, int>> seen = view.reads;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    EXPECT_EQ(view.reads.front(), std::make_pair(1, 0));
    EXPECT_EQ(view.otherReads, 0);
}

TEST_F(SecondFindTest, FindNextDoesNothingBeforeAFind) {
    Make(3, 10);
    view.cells[1][1] = "a";
    Enabled ui;
    view.OnUpdateFindNext(&ui);
    EXPECT_FALSE(ui.on);
    FindNext();
    EXPECT_TRUE(view.reads.empty());
    EXPECT_EQ(Current(), std::make_pair(0, 0));
}

TEST_F(SecondFindTest, WholeMatchAndLetterCase) {
    Make(3, 10);
    view.cells[1][0] = "abc";
    view.cells[2][2] = "ab";
    Find("ab", 1);
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    EXPECT_EQ(view.m_bWholeMatch, 1);
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    Find("ab", 0);
    EXPECT_EQ(Current(), std::make_pair(1, 0));
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    Find("AB", 0);
    EXPECT_EQ(Current(), std::make_pair(0, 0));
}

TEST_F(SecondFindTest, AMatchNeverStartsInsideADoubleByteCharacter) {
    // "乕" is 0x81 0x5B: its second byte is '['.
    EXPECT_EQ(CSecondView::MatchesSearch("乕", "[", 0), 0);
    EXPECT_EQ(CSecondView::MatchesSearch("a[乕", "[", 0), 1);
    EXPECT_EQ(CSecondView::MatchesSearch("乕", "乕", 1), 1);
    EXPECT_EQ(CSecondView::MatchesSearch("乕a", "乕", 1), 0);
}

TEST_F(SecondFindTest, ReplaceChangesMatchingEditableCellsAndCountsEachOnce) {
    Make(3, 10);
    view.cells[0][0] = "0101";
    view.cells[0][1] = "01";
    view.cells[1][2] = "x01";
    view.cells[2][0] = "#01";  // protected
    Edit();
    Enabled ui;
    view.OnUpdateReplace(&ui);
    EXPECT_TRUE(ui.on);
    view.m_bModified = 0;
    Replace("01", "1");
    EXPECT_EQ(view.cells[0][0], CString("11"));
    EXPECT_EQ(view.cells[0][1], CString("1"));
    EXPECT_EQ(view.cells[1][2], CString("x1"));
    EXPECT_EQ(view.cells[2][0], CString("#01"));
    EXPECT_EQ(view.Count("changed"), 3);
    EXPECT_TRUE(view.IsEdited());
    EXPECT_EQ(Current(), std::make_pair(0, 0));
    EXPECT_EQ(view.m_strReplaceFind, CString("01"));
    EXPECT_EQ(view.m_strReplaceWith, CString("1"));
    EXPECT_EQ(view.otherReads, 0);

    // Whole match: only the cells that are exactly the text.
    view.cells[0][0] = "0101";
    view.cells[0][1] = "01";
    view.calls.clear();
    Replace("01", "1", 1);
    EXPECT_EQ(view.cells[0][0], CString("0101"));
    EXPECT_EQ(view.cells[0][1], CString("1"));
    EXPECT_EQ(view.Count("changed"), 1);
}

TEST_F(SecondFindTest, ReplaceKeepsToTheBlockAndLeavesRefusedCells) {
    Make(4, 10);
    view.types = {"NUMBER", "NUMBER", "STRING"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) view.cells[r][c] = "12";
    Edit();
    // A number column refuses letters: nothing changes, the flag stays clear.
    Select(1, 0, 2, 1);
    view.m_bModified = 0;
    Replace("1", "a");
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(view.cells[r][c], CString("12"));
    EXPECT_FALSE(view.IsEdited());
    EXPECT_EQ(view.Count("changed"), 0);
    // In the block only, starting at its top-left cell.
    Select(1, 0, 2, 2);
    Replace("1", "a");
    EXPECT_EQ(view.cells[1][2], CString("a2"));
    EXPECT_EQ(view.cells[2][2], CString("a2"));
    EXPECT_EQ(view.cells[0][2], CString("12"));
    EXPECT_EQ(view.cells[3][2], CString("12"));
    EXPECT_TRUE(view.IsEdited());
    std::vector<std::pair<int, int>> changed;
    for (const gridtest::Call& c : view.calls)
        if (c.what == "changed") changed.emplace_back(c.row, c.column);
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // Outside edit mode or the body, Replace is disabled and asks nothing.
    view.m_bEditMode = 0;
    Enabled ui;
    view.OnUpdateReplace(&ui);
    EXPECT_FALSE(ui.on);
    view.SendMessage(WM_COMMAND, vxres::ID_EDIT_REPLACE, 0);
    EXPECT_TRUE(prompts.modalTemplates.size() == 2u);
}

// ---------------- the dialog and its histories ----------------

class FindHistoryTest : public SecondFindTest {
protected:
    void SetUp() override {
        db.Create(dir.file("2026.vxd").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        Make(3, 10);
        view.m_pDatabase = &db;
    }
    void TearDown() override {
        view.m_pDatabase = nullptr;
        db.Close();
    }
    std::vector<std::string> Group(LONG cs) {
        CSysCsTabRecordArray rows;
        CSysCsTabRecord().SelectList(cs, rows, &db);
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            EXPECT_EQ(rows[i].CsN, i);
            out.emplace_back(rows[i].CsVal.GetString());
        }
        return out;
    }
    // The entries the combo offers when the dialog opens, and its text.
    struct Shown {
        std::vector<std::string> entries;
        CString text;
        CString caption;
        bool replaceShown = false;
        UINT whole = 0;
    };
    Shown Open(int findOnly) {
        Shown shown;
        prompts.modalDrivers.push_back([&shown](CDialog& d) {
            auto* box = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_FR_FIND));
            for (int i = 0; i < box->GetCount(); ++i) {
                CString item;
                box->GetLBText(i, item);
                shown.entries.emplace_back(item.GetString());
            }
            shown.text = box->GetWindowText();
            shown.caption = d.GetWindowText();
            shown.replaceShown = d.GetDlgItem(vxres::IDC_FR_REPLACE)->IsWindowVisible();
            shown.whole = d.IsDlgButtonChecked(vxres::IDC_FR_WHOLE);
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
        Edit();
        view.SendMessage(WM_COMMAND, findOnly ? ID_EDIT_FIND : vxres::ID_EDIT_REPLACE, 0);
        return shown;
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(FindHistoryTest, SixtyFindTextsKeepFiftyOneNewestFirst) {
    for (int i = 0; i < 60; ++i) Find(("t" + std::to_string(i)).c_str());
    const std::vector<std::string> rows = Group(CFormFindReplaceDlg::kFindGroup);
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows.front(), "t59");
    EXPECT_EQ(rows.back(), "t9");

    // A text already offered, in another letter case, keeps the order.
    Find("T30");
    EXPECT_EQ(Group(CFormFindReplaceDlg::kFindGroup), rows);
    EXPECT_EQ(view.m_strFind, CString("T30"));

    // Opened with no selected text: the newest entry is selected, in the stored order.
    const Shown shown = Open(1);
    ASSERT_EQ(shown.entries.size(), 51u);
    EXPECT_EQ(shown.entries.front(), "t59");
    EXPECT_EQ(shown.text, CString("t59"));
    EXPECT_EQ(shown.caption, CString("查找"));
    EXPECT_FALSE(shown.replaceShown);
}

TEST_F(FindHistoryTest, ReplaceModeKeepsItsOwnGroupsAndTheFlag) {
    Find("seek", 1);
    EXPECT_EQ(Group(CFormFindReplaceDlg::kFindGroup), std::vector<std::string>{"seek"});
    EXPECT_TRUE(Group(CFormFindReplaceDlg::kReplaceFindGroup).empty());
    EXPECT_EQ(Group(CFormFindReplaceDlg::kWholeMatchGroup), std::vector<std::string>{"1"});

    Edit();
    Replace("old", "new", 0);
    Replace("older", "newer", 0);
    EXPECT_EQ(Group(CFormFindReplaceDlg::kFindGroup), std::vector<std::string>{"seek"});
    EXPECT_EQ(Group(CFormFindReplaceDlg::kReplaceFindGroup), (std::vector<std::string>{"older", "old"}));
    EXPECT_EQ(Group(CFormFindReplaceDlg::kReplaceWithGroup), (std::vector<std::string>{"newer", "new"}));
    EXPECT_EQ(Group(CFormFindReplaceDlg::kWholeMatchGroup), std::vector<std::string>{"0"});

    const Shown shown = Open(0);
    EXPECT_EQ(shown.entries, (std::vector<std::string>{"older", "old"}));
    EXPECT_EQ(shown.caption, CString("替换"));
    EXPECT_TRUE(shown.replaceShown);
    EXPECT_EQ(shown.whole, 0u);
    EXPECT_EQ(Open(1).whole, 0u);
}

TEST_F(FindHistoryTest, TheSelectedTextStartsTheDialogAndTheFlagIsRead) {
    Find("abcdef");
    CSysCsTabRecord(&db).UpdateValue(CFormFindReplaceDlg::kWholeMatchGroup, 0, "1");
    view.cells[1][1] = "abc";
    view.MoveCurrentCell(1, 1, 0, "TEXT", 0, 0, 1);
    const Shown shown = Open(1);
    // The text stays as selected, not the history entry it begins.
    EXPECT_EQ(shown.text, CString("abc"));
    EXPECT_EQ(shown.whole, 1u);
}

TEST_F(FindHistoryTest, AnApostropheIsStoredAndOfferedAgain) {
    view.cells[2][1] = "O'Neil's";
    Find("O'Neil");
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    Edit();
    Replace("'s", "''", 0);
    EXPECT_EQ(view.cells[2][1], CString("O'Neil''"));
    EXPECT_EQ(Group(CFormFindReplaceDlg::kFindGroup), std::vector<std::string>{"O'Neil"});
    EXPECT_EQ(Group(CFormFindReplaceDlg::kReplaceFindGroup), std::vector<std::string>{"'s"});
    EXPECT_EQ(Group(CFormFindReplaceDlg::kReplaceWithGroup), std::vector<std::string>{"''"});
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    EXPECT_EQ(Open(1).entries, std::vector<std::string>{"O'Neil"});
    // Offered again, it is not stored twice.
    Find("o'neil");
    EXPECT_EQ(Group(CFormFindReplaceDlg::kFindGroup), std::vector<std::string>{"O'Neil"});
}

TEST_F(FindHistoryTest, ARefusedStoreKeepsTheHistoryTheViewAndTheDialog) {
    Find("first");
    Find("second");
    // Longer than the value column: the engine refuses the insert after the shift.
    const std::string tooLong(201, 'x');
    bool stayedOpen = false;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        d.SetDlgItemText(vxres::IDC_FR_FIND, tooLong.c_str());
        d.CheckDlgButton(vxres::IDC_FR_WHOLE, 1);
        d.SendMessage(WM_COMMAND, IDOK);
        stayedOpen = d.IsWindowVisible() != FALSE;
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    view.SendMessage(WM_COMMAND, ID_EDIT_FIND, 0);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].type & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(Group(CFormFindReplaceDlg::kFindGroup), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(Group(CFormFindReplaceDlg::kWholeMatchGroup), std::vector<std::string>{"0"});
    EXPECT_EQ(view.m_strFind, CString("second"));
    EXPECT_EQ(view.m_bWholeMatch, 0);
}

TEST_F(FindHistoryTest, AnEmptyFindTextKeepsTheDialogOpenWithoutAMessage) {
    bool stayedOpen = false;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        d.SetDlgItemText(vxres::IDC_FR_FIND, "");
        d.SendMessage(WM_COMMAND, IDOK);
        stayedOpen = d.IsWindowVisible() != FALSE;
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    view.SendMessage(WM_COMMAND, ID_EDIT_FIND, 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(Group(CFormFindReplaceDlg::kFindGroup).empty());
    EXPECT_TRUE(Group(CFormFindReplaceDlg::kWholeMatchGroup).empty());
}

}  // namespace
