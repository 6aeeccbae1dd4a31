// The formats and items dialog on payroll year files, driven through its
// lists' commands with the prompts answered: the editors' checks, pastes
// within and between year files, the clearing of an item's values, the log.
#include <gtest/gtest.h>

#include "core/db/ListRowRefusal.h"
#include "payroll/ui/GzFormatEditDlg.h"
#include "payroll/ui/GzFormatItemDlg.h"
#include "payroll/ui/GzItemEditDlg.h"
#include "payroll/ui/PayrollDialogFixture.h"
#include "res/PayrollResources.h"
#include "res/ResourceIds.h"
#include "ui/QxDlg.h"

using namespace payrolltest;

namespace {

// Every LogNotes call in this file reads the log under this id; the expected notes stand in the
// order the operations ran.
constexpr LONG kItemsLog = 600;

// Starts each test from two formats and three items. A test opens the dialog through Show and
// works on it inside the lambda. Editors opened from there are modal, so their work has to be
// queued with Next before the command that opens them.
class GzFormatItemDlgTest : public PayrollDialogFixture {
protected:
    // The base SetUp comes first because the inserts need its db. Format 1 holds items 01 and 02,
    // format 2 only its own 01, so pasting both items of format 1 into format 2 collides on 01 and
    // adds 02. The COPY flags differ so that both texts of the copy column appear.
    void SetUp() override {
        PayrollDialogFixture::SetUp();
        Format(db, "1", "管理");
        Format(db, "2", "生产");
        Item(db, "1", "01", "基本", "1");
        Item(db, "1", "02", "奖金", "0");
        Item(db, "2", "01", "计件", "1");
    }
    // Takes the database as a parameter so that it can fill a second year file too. The arguments
    // are joined into the SQL text as they are, so they must not contain an apostrophe.
    static void Format(CDaoDatabase& target, const char* code, const char* name) {
        target.Execute(CString("Insert Into GzFmt(KNO,Na) Values('") + code + "','" + name + "')");
    }
    // Stores an empty formula and bSTR '0', which the item list shows as 数值; copy is "1" for 复制
    // and "0" for 不复制. The arguments must be free of apostrophes here as well.
    static void Item(CDaoDatabase& target, const char* fmt, const char* code, const char* name, const char* copy) {
        target.Execute(CString("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('") + fmt + "','" + code + "','" +
                       name + "','" + copy + "','0','')");
    }
    // Confirms at once after filling both fields. Refused input leaves the editor open, so a test
    // can call this again with other values and check IsEnded and the focus in between.
    static void FormatFields(CGzFormatEditDlg& e, const char* code, const char* name) {
        e.SetDlgItemText(vxres::IDC_GZ_FORMAT_CODE, code);
        e.SetDlgItemText(vxres::IDC_GZ_FORMAT_NAME, name);
        e.SendMessage(WM_COMMAND, IDOK);
    }
    // Sets only number and name before confirming, so a formula or copy mark has to be set before
    // the call and is then stored with them.
    static void ItemFields(CGzItemEditDlg& e, const char* code, const char* name) {
        e.SetDlgItemText(vxres::IDC_GZ_ITEM_CODE, code);
        e.SetDlgItemText(vxres::IDC_GZ_ITEM_NAME, name);
        e.SendMessage(WM_COMMAND, IDOK);
    }
};

TEST_F(GzFormatItemDlgTest, TheItemListFollowsOneSelectedFormatAndNewNeedsOne) {
    Show<CGzFormatItemDlg>(&db, [](CGzFormatItemDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("工资表格式和工资项目"));
        EXPECT_EQ(Column(d.m_formatList, 1), (Texts{"管理", "生产"}));
        // Opening selects the first format by itself, and the items expected below are those of
        // format 1.
        EXPECT_EQ(SelectedTexts(d.m_formatList), Texts{"1"});
        EXPECT_EQ(Column(d.m_itemList, 0), (Texts{"01", "02"}));
        EXPECT_EQ(Column(d.m_itemList, 4), (Texts{"复制", "不复制"}));
        EXPECT_EQ(Column(d.m_itemList, 3), (Texts{"数值", "数值"}));
        EXPECT_EQ(SelectedTexts(d.m_itemList), Texts{"01"});
        EXPECT_TRUE(d.m_itemList.IsCommandEnabled(vxres::ID_NEW));

        Select(d.m_formatList, {1});
        EXPECT_EQ(Column(d.m_itemList, 1), Texts{"计件"});
        // With two formats selected there is no single format a new item could belong to, so the
        // list empties and New is disabled.
        Select(d.m_formatList, {0, 1});
        EXPECT_EQ(d.m_itemList.GetItemCount(), 0);
        EXPECT_FALSE(d.m_itemList.IsCommandEnabled(vxres::ID_NEW));
    });
}

TEST_F(GzFormatItemDlgTest, TheFormatEditorChecksNumberAndNameAndRefusesATakenNumber) {
    // Together with 1 and 2 from SetUp this takes all nine numbers. The editor then has no free
    // number to propose and shows 9, which is certain to be a duplicate.
    for (const char* code : {"3", "4", "5", "6", "7", "8", "9"}) Format(db, code, "其他");
    Show<CGzFormatItemDlg>(&db, [this](CGzFormatItemDlg& d) {
        Next<CGzFormatEditDlg>([this](CGzFormatEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("新增工资表格式"));
            EXPECT_EQ(Field(e, vxres::IDC_GZ_FORMAT_CODE), CString("9"));
            // Neither a blank nor the characters SQL and the grids reserve can be typed.
            e.m_nameEdit.SetFocus();
            // Emptied first so that the comparison sees only what was typed: the blank, the bar,
            // both brackets and the apostrophe drop out, and three characters remain.
            e.SetDlgItemText(vxres::IDC_GZ_FORMAT_NAME, "");
            vxtest::TypeText(&e.m_nameEdit, "临 时|[]'工");
            EXPECT_EQ(Field(e, vxres::IDC_GZ_FORMAT_NAME), CString("临时工"));
            // Number 9 and the name are well formed, so this OK gets as far as the duplicate
            // check.
            e.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_FORMAT_CODE));
            FormatFields(e, "", "临时工");
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_FORMAT_CODE));
            // 5 is taken too, yet the prompt is about the empty name: the name is checked before
            // the duplicate.
            FormatFields(e, "5", "");
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_FORMAT_NAME));
            EXPECT_FALSE(e.IsEnded());
        });
        d.m_formatList.OnNew();
    });
    EXPECT_EQ(Asked(), (Texts{"格式号重复!", "格式号必须是１～９之一!", "格式名不能为空!"}));
    // Index 1 is the refusal of the empty number, the second prompt in the list above.
    EXPECT_EQ(prompts.messages[1].type & MB_ICONMASK, UINT(MB_ICONERROR));
    // Two formats from SetUp and seven added here: none of the refused confirmations stored a row.
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 9);
    EXPECT_TRUE(LogNotes(kItemsLog).empty());
}

TEST_F(GzFormatItemDlgTest, NewFormatsRepeatAndAChangedFormatIsLogged) {
    // Frees number 2 for the later change of format 1. Its item has to go as well, or the final
    // count of items under format 2 would include it.
    Exec("Delete From gzCol Where FMT='2'");
    Exec("Delete From GzFmt Where KNO='2'");
    // Needs no Where, since format 1 is the only row left.
    Exec("Update GzFmt Set NA='甲'");
    Show<CGzFormatItemDlg>(&db, [this](CGzFormatItemDlg& d) {
        // Two editors are queued for one OnNew, because storing a format opens the next new one.
        // The second is not confirmed, so only 3 is added.
        Next<CGzFormatEditDlg>([](CGzFormatEditDlg& e) { FormatFields(e, "3", "丙"); });
        Next<CGzFormatEditDlg>([](CGzFormatEditDlg& e) {
            // The next proposal follows the last stored format and keeps its name.
            EXPECT_EQ(Field(e, vxres::IDC_GZ_FORMAT_CODE), CString("4"));
            EXPECT_EQ(Field(e, vxres::IDC_GZ_FORMAT_NAME), CString("丙"));
        });
        d.m_formatList.OnNew();
        EXPECT_EQ(Column(d.m_formatList, 0), (Texts{"1", "3"}));
        EXPECT_EQ(SelectedTexts(d.m_formatList), Texts{"3"});

        // Enter modifies in the list that has the focus and never closes the dialog.
        Select(d.m_formatList, {0});
        // The Enter command goes to the dialog, not to a list, so the focus decides which list
        // modifies its row.
        d.m_formatList.SetFocus();
        Next<CGzFormatEditDlg>([](CGzFormatEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改工资表格式"));
            FormatFields(e, "2", "乙");
        });
        d.SendMessage(WM_COMMAND, CQxDlg::kEnterCommand);
        EXPECT_FALSE(d.IsEnded());
        // The changed row moves from 1 to 2, still sorts before 3, and keeps the selection under
        // its new number.
        EXPECT_EQ(Column(d.m_formatList, 0), (Texts{"2", "3"}));
        EXPECT_EQ(SelectedTexts(d.m_formatList), Texts{"2"});
    });
    // Both items were stored under format 1; finding them under 2 shows that renumbering a format
    // takes its items along.
    EXPECT_EQ(Count("Select Count(*) From gzCol Where FMT='2'"), 2);
    EXPECT_EQ(LogNotes(kItemsLog), (Texts{"新增工资表格式：3", "修改工资表格式：1 甲 为 2 乙"}));
}

TEST_F(GzFormatItemDlgTest, TheItemEditorStoresTwoDigitsAndRefusesOtherNumbers) {
    Show<CGzFormatItemDlg>(&db, [this](CGzFormatItemDlg& d) {
        Next<CGzItemEditDlg>([](CGzItemEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("新增工资表项目"));
            EXPECT_EQ(Field(e, vxres::IDC_GZ_ITEM_FORMAT), CString("工资表格式：1"));
            // The highest stored item is 02, and the proposal appears without a leading zero.
            EXPECT_EQ(Field(e, vxres::IDC_GZ_ITEM_CODE), CString("3"));
            // The formula column holds 240 bytes.
            EXPECT_EQ(e.m_formulaEdit.GetLimitText(), 240u);
            // 0 and 97 lie just outside the range 1 to 96, and ab is no number. Each gives one
            // prompt and puts the focus back on the number.
            for (const char* bad : {"0", "97", "ab"}) {
                ItemFields(e, bad, "津贴");
                EXPECT_FALSE(e.IsEnded()) << bad;
                EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_ITEM_CODE)) << bad;
            }
            // 7 passes the number check, so the empty name is what stops this attempt.
            ItemFields(e, "7", "");
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_ITEM_NAME));
            // Formula and copy mark are set before ItemFields because that call confirms the
            // editor.
            e.SetDlgItemText(vxres::IDC_GZ_ITEM_FORMULA, "#c01+#c02");
            e.CheckDlgButton(vxres::IDC_GZ_ITEM_COPY, BST_CHECKED);
            ItemFields(e, "7", "津贴");
            EXPECT_TRUE(e.IsEnded());
        });
        d.m_itemList.OnNew();
        // The 7 typed is stored as 07, so it sorts after 02 as text.
        EXPECT_EQ(Column(d.m_itemList, 0), (Texts{"01", "02", "07"}));
        EXPECT_EQ(SelectedTexts(d.m_itemList), Texts{"07"});
    });
    EXPECT_EQ(Asked(), (Texts{"序号必须是 1～96之一!", "序号必须是 1～96之一!", "序号必须是 1～96之一!", "名称不能为空!"}));
    // The condition on COPY makes this one query check the copy mark along with the formula;
    // without the mark no row would match.
    EXPECT_EQ(Text("Select Trim(FLA) From gzCol Where FMT='1' And KNO='07' And COPY='1'"), CString("#c01+#c02"));
    EXPECT_EQ(LogNotes(kItemsLog), Texts{"新增工资表项目：07"});
}

TEST_F(GzFormatItemDlgTest, PastesComeFromAnotherFileOrAnotherFormat) {
    // Copies within this file: formats cannot go back into it, items only into another format.
    Show<CGzFormatItemDlg>(&db, [this](CGzFormatItemDlg& d) {
        // Copies format 1, which the dialog selected on opening.
        d.m_formatList.OnCopy();
        d.m_formatList.OnPaste();
        EXPECT_EQ(Asked(), Texts{"不能就地粘贴！"});

        Select(d.m_itemList, {0, 1});
        d.m_itemList.OnCopy();
        // The item list still shows format 1, the format the items were copied from, so this paste
        // is refused.
        d.m_itemList.OnPaste();
        EXPECT_EQ(Asked(), (Texts{"不能就地粘贴！", "不能就地粘贴！"}));
        Select(d.m_formatList, {1});
        // The same copied items are accepted once format 2 is the selected one.
        d.m_itemList.OnPaste();
        // 01 is taken in format 2; 02 joins it.
        EXPECT_EQ(Column(d.m_itemList, 1), (Texts{"计件", "奖金"}));
        EXPECT_EQ(SelectedTexts(d.m_itemList), Texts{"02"});
    });
    // The duplicate 01 is reported but does not stop the paste, and the log names only 02.
    EXPECT_EQ(Asked().back(), CString("工资项目号重复!"));
    EXPECT_EQ(LogNotes(kItemsLog), Texts{"在“2”格式中粘贴下列项目：02"});

    // Formats of another year file arrive with their items; the item list shows the first format.
    CDaoDatabase other;
    MakeOtherYear(other, "2023.zpf");
    Format(other, "5", "外聘");
    Item(other, "5", "03", "补贴", "0");
    Show<CGzFormatItemDlg>(&other, [](CGzFormatItemDlg& d) { d.m_formatList.OnCopy(); });
    // Closed before the paste, so what was copied has to outlive both the dialog and this
    // connection.
    other.Close();
    Show<CGzFormatItemDlg>(&db, [](CGzFormatItemDlg& d) {
        // Moves the item list to format 2 first. Finding format 1 there after the paste then shows
        // that the list was reloaded and not just left alone.
        Select(d.m_formatList, {1});
        d.m_formatList.OnPaste();
        EXPECT_EQ(Column(d.m_formatList, 0), (Texts{"1", "2", "5"}));
        EXPECT_EQ(SelectedTexts(d.m_formatList), Texts{"5"});
        EXPECT_EQ(d.m_itemList.m_strFormat, CString("1"));
        EXPECT_EQ(Column(d.m_itemList, 1), (Texts{"基本", "奖金"}));
    });
    EXPECT_EQ(Count("Select Count(*) From gzCol Where FMT='5' And KNO='03'"), 1);
    EXPECT_EQ(LogNotes(kItemsLog).back(), CString("复制工资表格式：5"));
}

TEST_F(GzFormatItemDlgTest, APasteNamingNoYearFileOpensNothing) {
    CDaoDatabase other;
    // The counterpart of 2023.zpf in the test before: the file is made and filled the same way,
    // and only its name does not fit a year file.
    MakeOtherYear(other, "notes.dat");
    Format(other, "5", "外聘");
    Show<CGzFormatItemDlg>(&other, [](CGzFormatItemDlg& d) { d.m_formatList.OnCopy(); });
    other.Close();
    Show<CGzFormatItemDlg>(&db, [](CGzFormatItemDlg& d) { d.m_formatList.OnPaste(); });
    // The paste is dropped without a prompt, and the format count below stays at two.
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 2);
}

// 删除 from the item list leaves an item another workstation changed since
// the list read it, and the format editor opened on a format renamed there
// does not write over it: each is named, the lists show what is stored.
TEST_F(GzFormatItemDlgTest, AStaleItemOrFormatIsLeftAsTheOtherWorkstationLeftIt) {
    CDaoDatabase other;  // another workstation on the same year file
    // A second connection to the same file changes rows behind the dialog's back, so its lists
    // keep the old values until they read again.
    other.Open(path.c_str());
    Show<CGzFormatItemDlg>(&db, [&](CGzFormatItemDlg& d) {
        // Comes after the dialog has read its items, which makes row 02 stale while 01 still
        // matches.
        other.Execute("Update gzCol Set FLA='[01]*0.1' Where FMT='1' And KNO='02'");
        Select(d.m_itemList, {0, 1});
        // Both items are selected. 01 is deleted, 02 is refused and shown again with the formula
        // the other connection wrote.
        ChooseFromMenu(prompts, d.m_itemList, 1, vxres::ID_DELETE);
        EXPECT_EQ(Column(d.m_itemList, 0), Texts{"02"});
        EXPECT_EQ(Column(d.m_itemList, 2), Texts{"[01]*0.1"});

        other.Execute("Update GzFmt Set NA='行政' Where KNO='1'");
        Next<CGzFormatEditDlg>([](CGzFormatEditDlg& e) {
            // The editor opens with the name the list had read, not with 行政 as now stored; that
            // difference is what the save has to notice.
            EXPECT_EQ(Field(e, vxres::IDC_GZ_FORMAT_NAME), CString("管理"));
            FormatFields(e, "1", "管理部");
            EXPECT_FALSE(e.IsEnded());
        });
        Select(d.m_formatList, {0});
        ChooseFromMenu(prompts, d.m_formatList, 0, vxres::ID_MODIFY);
        // The list shows the stored name after the refused save, so it was read again although
        // nothing was written.
        EXPECT_EQ(Column(d.m_formatList, 1), (Texts{"行政", "生产"}));
    });
    other.Close();
    EXPECT_EQ(Asked(), (Texts{ListRowRefusal("工资项目02", EListRowChange::kChanged),
                              ListRowRefusal("工资格式1", EListRowChange::kChanged, "保存")}));
    EXPECT_EQ(Text("Select RTrim(NA) From GzFmt Where KNO='1'"), CString("行政"));
    EXPECT_EQ(Count("Select Count(*) From gzCol Where FMT='1'"), 1);
    // Only 01, the item really deleted, reaches the log; the refused item and the refused format
    // leave no note.
    EXPECT_EQ(LogNotes(kItemsLog), Texts{"删除格式“1”下的项目：01"});
}

TEST_F(GzFormatItemDlgTest, ClearingItemsAsksAndEmptiesTheirValuesOfEveryMonth) {
    // Two values belong to the items to be cleared, in months 01 and 05. The third belongs to item
    // 03, which will not be selected and has to survive.
    Value("01", "01", "01", "1", "01", 100);
    Value("05", "01", "01", "1", "02", 50);
    Value("05", "01", "01", "1", "03", 7);
    // The 2 counts selected items, not stored values or months.
    const CString question = "数据被清空后，不能恢复！\n\n真的要清空这 2 项的全年数据吗？";
    Show<CGzFormatItemDlg>(&db, [&](CGzFormatItemDlg& d) {
        d.m_itemList.OnContextMenu(&d.m_itemList, CPoint(1, 1));
        // Leaves only the lambda when it fails, and keeps back() below from being called on an
        // empty list.
        ASSERT_FALSE(prompts.menus.empty());
        bool clear = false, cut = false;
        for (const auto& item : prompts.menus.back()) {
            clear = clear || (item.id == vxres::ID_GZ_CLEAR_VALUES && item.text == "清空所选项目的全年数据");
            cut = cut || item.id == ID_EDIT_CUT;
        }
        EXPECT_TRUE(clear);
        EXPECT_FALSE(cut);

        Select(d.m_itemList, {0, 1});
        // The answer must be queued before the command, because the question is asked while
        // SendMessage runs. No leaves all three values.
        prompts.messageAnswers.push_back(IDNO);
        d.m_itemList.SendMessage(WM_COMMAND, vxres::ID_GZ_CLEAR_VALUES);
        EXPECT_EQ(Count("Select Count(*) From GzVal"), 3);
        prompts.messageAnswers.push_back(IDYES);
        d.m_itemList.SendMessage(WM_COMMAND, vxres::ID_GZ_CLEAR_VALUES);
    });
    EXPECT_EQ(Asked(), (Texts{question, question}));
    EXPECT_EQ(prompts.messages[0].type & MB_TYPEMASK, UINT(MB_YESNO));
    // Three values less the two of items 01 and 02 leave the one of item 03, so months 01 and 05
    // were both cleared.
    EXPECT_EQ(Count("Select Count(*) From GzVal"), 1);
    EXPECT_EQ(LogNotes(kItemsLog), Texts{"清空格式“1”下的下列项目的全年数据：01 02"});
}

}  // namespace
