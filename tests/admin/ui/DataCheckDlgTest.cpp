// The data-relation check on a real year file: verdict pictures, checking the
// selected rows, the topic dialog, copy and paste of topics, the rights.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AdminFixture.h"
#include "admin/DataCheckTopics.h"
#include "admin/ui/DataCheckDlg.h"
#include "admin/ui/DataCheckTopicDlg.h"
#include "admin/ui/VariableTableDlg.h"
#include "app/QxDataType.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/ClipboardText.h"
#include "core/util/TextHelpers.h"
#include "formula/CaculateChild.h"
#include "res/CheckPrintResources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"

namespace {

// A module whose function yue() answers the evaluator's working month.
class MonthModule : public CQxDataType {
public:
    void Register() override {
        m_nModule = 7;
        RegisterDocTemplate(nullptr);
    }
    // Answers yue() with the month of the child calculator that runs the formula. For another
    // name, or a calculator that is no CCaculateChild, it returns 0 and leaves result and type as
    // they were. The topic nosuchfunction(1) takes that way and ends with picture 1.
    int CallFunction(CCaculate* pCalc, const CString& name, const CString&, CString& result, int& type) override {
        auto* child = dynamic_cast<CCaculateChild*>(pCalc);
        if (name != "yue" || !child) return 0;
        result.Format("%d", child->m_defaultSnapshot.m_nMonth);
        type = kValueNumber;
        return 1;
    }
};

// Pictures of the rows: 0 not evaluated, 1 failed, 2 does not hold, 3 holds.
using Images = std::vector<int>;

// Each test gets a fresh fixture with its own 2008 year file, so topics, rights and recorded
// prompts do not pass from one test to the next. A test logs in with Enter, stores its topics and
// then works the dialog through Show.
class DataCheckDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        app.InitializeDataType(std::make_unique<MonthModule>());
        path = vxtest::MakeYearFile(app, folder, 2008);
        // With the two operators a new year file already has, OPR now holds four rows, the number
        // the topic 操作员 compares with in the first test. 103 and 104 get one right each, so the
        // two rights can be tested apart.
        vxtest::ExecuteOn(path, {"INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','检测员','')",
                                 "INSERT INTO PWR(OPNO,PWR) VALUES('103','0003')",
                                 "INSERT INTO OPR(OPNO,NA,PSD) VALUES('104','主题员','')",
                                 "INSERT INTO PWR(OPNO,PWR) VALUES('104','0004')"});
    }
    // Numbers the topics 1, 2, 3 and so on in the order given, so the row r of a freshly filled
    // list shows the number r + 1. The count starts again with each call, so a test calls it once,
    // after Enter, when there is a current database to write to.
    void Topics(std::initializer_list<std::pair<const char*, const char*>> topics) {
        LONG n = 0;
        for (const auto& t : topics) CDataCheckTopics(Db()).Store(TRUE, 0, ++n, t.first, t.second);
    }
    CDaoDatabase* Db() { return app.GetCurrentDatabase(); }
    // Logs the operator in with the rights the file grants.
    bool Enter(const char* operatorNo) { return LogIn(path, operatorNo) && app.GetYearFileSession().ReadRights(); }
    // Runs the dialog; the driver works it, then it is cancelled.
    void Show(std::function<void(CDataCheckDlg&)> work) {
        CDataCheckDlg dlg;
        // An ASSERT_ that fails inside work leaves just that function, so the cancel is still sent
        // and the modal run ends instead of waiting for input.
        RunDialog<CDataCheckDlg>(dlg, [work](CDataCheckDlg& d) {
            work(d);
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // The result is by row and not by topic number: after a topic is added, deleted or renumbered,
    // the same index can stand for another topic.
    static Images ImagesOf(CDataCheckDlg& d) {
        Images out;
        for (int r = 0; r < d.m_list.GetItemCount(); ++r) out.push_back(d.m_list.GetItemImage(r));
        return out;
    }
    static std::vector<int> Selected(CDataCheckDlg& d) {
        std::vector<int> out;
        for (int r = 0; r < d.m_list.GetItemCount(); ++r)
            if (d.m_list.GetItemState(r, LVIS_SELECTED)) out.push_back(r);
        return out;
    }
    static void Select(CDataCheckDlg& d, std::initializer_list<int> rows) {
        // The index -1 addresses every row, so the old selection is dropped first and exactly the
        // given rows end up selected. An empty list therefore clears the selection.
        d.m_list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int r : rows) d.m_list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The numbers as column 0 shows them. The expected lists, such as 1, 2, 3, 9, 10, also prove
    // that the rows are ordered by value; sorted as text, 10 would come before 2.
    static std::vector<CString> Numbers(CDataCheckDlg& d) {
        std::vector<CString> out;
        for (int r = 0; r < d.m_list.GetItemCount(); ++r) out.push_back(d.m_list.GetItemText(r, 0));
        return out;
    }
    // The next topic dialog gets the three texts and OK; it is cancelled when still open.
    void AnswerTopic(const char* number, const char* topic, const char* formula) {
        // Queue this before the command that opens the dialog. The driver keeps the bare pointers
        // and runs after this method has returned, so the arguments must live that long, as string
        // literals do. If a different dialog opens, the cast throws and the test fails.
        prompts.modalDrivers.push_back([number, topic, formula](CDialog& dlg) {
            auto& t = dynamic_cast<CDataCheckTopicDlg&>(dlg);
            t.SetDlgItemText(vxres::IDC_TOPIC_NUMBER, number);
            t.SetDlgItemText(vxres::IDC_TOPIC_TEXT, topic);
            t.SetDlgItemText(vxres::IDC_TOPIC_FORMULA, formula);
            t.SendMessage(WM_COMMAND, IDOK);
            if (!t.IsEnded()) t.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // The messages gather over the whole test, in the order they were shown, so a comparison with
    // this list also proves that no further message appeared.
    std::vector<CString> Texts() {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }

    CString path;
};

TEST_F(DataCheckDlgTest, TheCheckShowsEachVerdictAsThePictureOfItsRow) {
    ASSERT_TRUE(Enter("102"));
    // The first four formulas probe where a plain number counts as true: 0.05 is treated like 0
    // and does not hold, while -0.1 holds just as 1 does, so the sign does not matter. The other
    // three cover an unknown function, the working month and a query.
    Topics({{"小于一成", "0.05"}, {"零", "0"}, {"负一成", "-0.1"}, {"一", "1"}, {"无此函数", "nosuchfunction(1)"},
            {"三月", "yue()=3"}, {"操作员", "sql(\"Select Count(*) From OPR\")=4"}});
    // Must stand before the dialog opens, because the dialog preselects the month from the clock.
    // With March fixed, yue()=3 holds on whatever day the test is run.
    vxtest::FixedClock clock(CTime(2008, 3, 15, 9, 0, 0));
    Show([&](CDataCheckDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("数据关系检测..."));
        EXPECT_EQ(d.m_list.GetItemText(0, 1), CString("小于一成"));
        EXPECT_EQ(d.m_list.GetItemText(0, 2), CString("0.05"));
        EXPECT_EQ(ImagesOf(d), (Images{0, 0, 0, 0, 0, 0, 0}));
        CUIntArray icons;
        d.m_list.GetIcons(icons);
        ASSERT_EQ(icons.GetSize(), 4);
        // The position in this list is the picture number that ImagesOf returns, so the order
        // matters and not the resource id: picture 2 is icon 700, although that is the lowest id
        // of the four.
        EXPECT_EQ(icons[0], 703u);
        EXPECT_EQ(icons[1], 702u);
        EXPECT_EQ(icons[2], 700u);
        EXPECT_EQ(icons[3], 701u);
        ASSERT_EQ(d.m_monthCombo.GetCount(), 12);
        EXPECT_EQ(d.m_monthCombo.GetCurSel(), 2);  // the clock's month
        CString text;
        // The index in the box is the month less one: entry 11 is December, and the index 2 above
        // is March.
        d.m_monthCombo.GetLBText(11, text);
        EXPECT_EQ(text, CString("12 月"));

        d.SendMessage(WM_COMMAND, IDOK);  // 检测: nothing selected, every row
        EXPECT_FALSE(d.IsEnded());
        // Row by row: 0.05 and 0 give 2, -0.1 and 1 give 3, the unknown function gives 1, 3=3
        // gives 3, and four operators =4 gives 3.
        EXPECT_EQ(ImagesOf(d), (Images{2, 2, 3, 3, 1, 3, 3}));
        // Another month: only yue()=3 changes, and only the selected rows are checked.
        d.m_monthCombo.SetCurSel(3);
        // Rows 4 and 5 are the unknown function and yue()=3. With April chosen the second becomes
        // 4=3 and falls from 3 to 2; the first fails again and stays at 1. The check leaves the
        // selection as it was.
        Select(d, {4, 5});
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(ImagesOf(d), (Images{2, 2, 3, 3, 1, 2, 3}));
        EXPECT_EQ(Selected(d), (std::vector<int>{4, 5}));
    });
    EXPECT_TRUE(prompts.messages.empty());
    // The system variables got their defaults when the dialog opened.
    EXPECT_EQ(QueryLong(Db(), "Select Count(*) From QxVar Where nSoft=0"), 3);
}

TEST_F(DataCheckDlgTest, TwoOfFiveSelectedRowsChangeTheOthersKeepTheirPictures) {
    ASSERT_TRUE(Enter("102"));
    Topics({{"甲", "1"}, {"乙", "0"}, {"丙", "1"}, {"丁", "0"}, {"戊", "1"}});
    Show([&](CDataCheckDlg& d) {
        Select(d, {1, 3});
        // The list's own command runs the same check as the dialog's OK button, for the selected
        // rows 1 and 3, whose formulas are 0.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_OPEN);  // the list's 检测
        EXPECT_EQ(ImagesOf(d), (Images{0, 2, 0, 2, 0}));
        Select(d, {0});
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(ImagesOf(d), (Images{3, 2, 0, 2, 0}));
        // Without a month nothing is checked.
        d.m_monthCombo.SetCurSel(-1);
        // With nothing selected the check would take every row, so rows 2 and 4 still at picture 0
        // prove that the missing month stopped it before the first formula.
        Select(d, {});
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(ImagesOf(d), (Images{3, 2, 0, 2, 0}));
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("未选择月份！"));
    // The type also carries the button bits, so the mask cuts out the icon before the comparison.
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(DataCheckDlgTest, NewAndModifyRefuseANumberInUse) {
    ASSERT_TRUE(Enter("102"));
    Topics({{"甲", "1"}, {"乙", "0"}, {"丙", "1"}});
    Show([&](CDataCheckDlg& d) {
        // Gives topics 1 to 3 the pictures 3, 2, 3 first, so that it can be seen below which
        // verdicts survive adding and renumbering.
        d.SendMessage(WM_COMMAND, IDOK);
        // New: the first proposes 4; a number in use is refused, the dialog stays.
        prompts.modalDrivers.push_back([this](CDialog& dlg) {
            auto& t = dynamic_cast<CDataCheckTopicDlg&>(dlg);
            EXPECT_EQ(t.GetWindowText(), CString("新增数据关系检测主题"));
            EXPECT_EQ(t.m_strNumber, CString("4"));
            t.SetDlgItemText(vxres::IDC_TOPIC_NUMBER, "2");
            t.SetDlgItemText(vxres::IDC_TOPIC_TEXT, "重号");
            t.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(t.IsEnded());
            EXPECT_EQ(FocusId(), vxres::IDC_TOPIC_NUMBER);
            // The refused dialog is still the same one and keeps the text 重号, so changing the
            // number alone is enough for the second OK.
            t.SetDlgItemText(vxres::IDC_TOPIC_NUMBER, "9");
            t.SendMessage(WM_COMMAND, IDOK);
        });
        AnswerTopic("10", "十", "a'b");  // the apostrophe never reaches the edit
        // Two drivers are queued. After topics 9 and 10 are stored a third dialog opens, finds no
        // driver and ends as a cancel, which stops the repetition.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_NEW);  // again and again until cancelled
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"1", "2", "3", "9", "10"}));
        // Row 4 is topic 10, the last one stored; the selection moves to it and leaves topic 9.
        EXPECT_EQ(Selected(d), std::vector<int>{4});
        EXPECT_EQ(ImagesOf(d), (Images{3, 2, 3, 0, 0}));  // the verdicts stay with their numbers

        // Modify: keeping the number is allowed, another one in use is not.
        Select(d, {1});
        AnswerTopic("2", "乙改", "0.5");
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        EXPECT_EQ(d.m_list.GetItemText(1, 1), CString("乙改"));
        // Number 3 belongs to another topic, so OK is refused and the dialog stays open; the
        // cancel in AnswerTopic then closes it, and topic 2 keeps its number.
        AnswerTopic("3", "乙改", "0.5");
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        AnswerTopic("5", "乙", "0.5");
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        // Topic 2 has become 5 and moves behind 3, so it is now row 2 and is selected there. Its
        // old picture does not move along: the pictures are those of topics 1 and 3, followed by
        // three unchecked ones.
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"1", "3", "5", "9", "10"}));
        EXPECT_EQ(Selected(d), std::vector<int>{2});
        EXPECT_EQ(ImagesOf(d), (Images{3, 3, 0, 0, 0}));  // a verdict belongs to its number
    });
    EXPECT_EQ(Texts(), (std::vector<CString>{"此序号的主题已存在！", "此序号的主题已存在！"}));
    // A topic is a row of SysCsTab with Cs 9005: CsN is the number, CsNa the topic and CsVal the
    // formula. The formula of topic 10 is empty and not ab, so the edit turned away the whole text
    // and not just the apostrophe.
    CSysCsTabRecord ten;
    ASSERT_EQ(CSysCsTabRecord(Db()).Select(9005, 10, ten), 1);
    EXPECT_EQ(ten.CsVal, CString());
}

TEST_F(DataCheckDlgTest, AMissingTopicCannotBeModified) {
    ASSERT_TRUE(Enter("102"));
    // No topic is stored in this test, so number 42 cannot be read. DoModal answers with the
    // message and a cancel by itself, and no driver is needed.
    CDataCheckTopicDlg dlg(0, 42);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Texts(), std::vector<CString>{"无此主题！"});
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(DataCheckDlgTest, DeleteAsksAndSelectsTheRowAtTheSamePlace) {
    ASSERT_TRUE(Enter("102"));
    Topics({{"甲", "1"}, {"乙", "0"}, {"丙", "1"}});
    Show([&](CDataCheckDlg& d) {
        Select(d, {2});
        prompts.messageAnswers.push_back(IDNO);
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(d.m_list.GetItemCount(), 3);
        // No answer is queued this time and the deletion goes ahead, so a question without a
        // queued answer counts as agreed.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"1", "2"}));
        EXPECT_EQ(Selected(d), std::vector<int>{1});  // the new last row
        Select(d, {0});
        // Topic 1 goes and topic 2 moves up into row 0, which stays the selected place. Had the
        // selection followed the neighbour's old index, it would point at row 1, which is gone.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Numbers(d), std::vector<CString>{"2"});
        EXPECT_EQ(Selected(d), std::vector<int>{0});
    });
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].text, CString("真的以删除此主题吗？"));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
}

TEST_F(DataCheckDlgTest, DeleteAndModifyLeaveATopicChangedMeanwhileAndSaySo) {
    ASSERT_TRUE(Enter("102"));
    Topics({{"甲", "1"}, {"乙", "0"}});
    Show([&](CDataCheckDlg& d) {
        // Another workstation changes the formula of topic 2 after the list was filled.
        Db()->Execute("Update SysCsTab Set CsVal='2' Where Cs=9005 And CsN=2");
        Select(d, {1});
        // The question comes first and is agreed to; the refusal follows when the stored topic no
        // longer matches the one the list had read. So this one command gives two messages.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"1", "2"}));
        EXPECT_EQ(d.m_list.GetItemText(1, 2), CString("2"));  // read again

        // A change whose dialog read the topic before another workstation changed it: refused the same way.
        prompts.modalDrivers.push_back([this](CDialog& dlg) {
            Db()->Execute("Update SysCsTab Set CsNa='乙乙' Where Cs=9005 And CsN=2");
            // Here the topic text was changed by the other side and the formula by the user. The
            // two do not overlap, yet the change is refused as a whole, and the formula stays 2
            // instead of becoming 3.
            dlg.SetDlgItemText(vxres::IDC_TOPIC_FORMULA, "3");
            dlg.SendMessage(WM_COMMAND, IDOK);
            // Unlike a number in use, which keeps the dialog open for another try, a topic changed
            // meanwhile closes it, since its fields show an outdated state.
            EXPECT_TRUE(dlg.IsEnded());
        });
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        EXPECT_EQ(d.m_list.GetItemText(1, 1), CString("乙乙"));  // read again
        EXPECT_EQ(d.m_list.GetItemText(1, 2), CString("2"));
    });
    // The question before the deletion, the refused deletion and the refused change, in this
    // order.
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[1].text, CString("主题2在目录读出之后已被修改，没有删除，请刷新目录！"));
    EXPECT_EQ(prompts.messages[2].text, CString("主题2在目录读出之后已被修改，没有保存，请刷新目录！"));
    EXPECT_EQ(QueryLong(Db(), "Select Count(*) From SysCsTab Where Cs=9005"), 2);
}

TEST_F(DataCheckDlgTest, CopiedTopicsArePastedAfterTheLargestNumber) {
    ASSERT_TRUE(Enter("102"));
    Topics({{"一", "1"}, {"二", "2"}, {"三", "3"}, {"四", "4"}, {"五", "5"}, {"六", "6"}, {"七", "7>6"}});
    Show([&](CDataCheckDlg& d) {
        // Rows 1 and 6 are topics 2 and 7. They are not neighbours, so the copy must follow the
        // selection and not a range.
        Select(d, {1, 6});
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_COPY);
        CString text;
        ASSERT_TRUE(GetClipboardText(text, 537, nullptr));
        // Each topic gives two lines, the text and the formula, both closed by a line break. The
        // number is not copied, because a paste assigns new ones.
        EXPECT_EQ(text, CString("二\n2\n七\n7>6\n"));
        ASSERT_TRUE(d.m_list.IsCommandEnabled(ID_EDIT_PASTE));
        // The largest number is 7, so the two topics become 8 and 9 in the order they were copied,
        // and they replace the copied rows as the selection.
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(d.m_list.GetItemCount(), 9);
        EXPECT_EQ(d.m_list.GetItemText(7, 0), CString("8"));
        EXPECT_EQ(d.m_list.GetItemText(7, 1), CString("二"));
        EXPECT_EQ(d.m_list.GetItemText(8, 0), CString("9"));
        EXPECT_EQ(d.m_list.GetItemText(8, 2), CString("7>6"));
        EXPECT_EQ(Selected(d), (std::vector<int>{7, 8}));

        // A text whose topics do not all fit pastes none of them.
        CString wide;
        // 101 wide characters pass the limit of 200 that the message names, so each one counts as
        // two: 202. The topic 好 before it would fit and must still be left out.
        for (int i = 0; i < 101; ++i) wide += "宽";
        SetClipboardText("好\n1\n" + wide + "\n1\n", 537, nullptr);
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(d.m_list.GetItemCount(), 9);
        // Texts of other shapes paste what they hold, never more.
        SetClipboardText("x", 537, nullptr);
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        SetClipboardText("末\n", 537, nullptr);
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        // The count rises from 9 by one for both texts together: x has no line break and adds
        // nothing, while 末 with its line break becomes a topic with an empty formula.
        EXPECT_EQ(d.m_list.GetItemCount(), 10);
        EXPECT_EQ(d.m_list.GetItemText(9, 1), CString("末"));
        EXPECT_EQ(d.m_list.GetItemText(9, 2), CString());
    });
    // The one message is for the text that was too long; the text x is passed over without a word.
    EXPECT_EQ(Texts(), std::vector<CString>{"主题和公式都不能超过200个字符，未粘贴任何主题！"});
}

TEST_F(DataCheckDlgTest, WithoutTopicRightsOnlyTheCheckIsOffered) {
    ASSERT_TRUE(Enter("103"));  // right 0003 alone
    // Written straight through CDataCheckTopics, so the operator's missing topic right does not
    // get in the way; the right is enforced in the list.
    Topics({{"甲", "1"}, {"乙", "0"}});
    SetClipboardText("丙\n1\n", 537, nullptr);
    Show([&](CDataCheckDlg& d) {
        // With a row selected and a well-formed topic on the clipboard, the commands below have
        // what they need. What disables them can then be just the missing right.
        Select(d, {0});
        for (UINT id : {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_DELETE, static_cast<UINT>(ID_EDIT_PASTE),
                        static_cast<UINT>(ID_EDIT_CUT)})
            EXPECT_FALSE(d.m_list.IsCommandEnabled(id)) << id;
        EXPECT_TRUE(d.m_list.IsCommandEnabled(vxres::ID_OPEN));
        EXPECT_TRUE(d.m_list.IsCommandEnabled(ID_EDIT_COPY));

        vxtest::RightClick(&d.m_list, CPoint(10, 30));
        ASSERT_EQ(prompts.menus.size(), 1u);
        // The loop checks the items it meets, so a menu without 检测 would pass it unnoticed; the
        // flag closes that gap.
        bool sawCheck = false;
        for (const auto& item : prompts.menus[0]) {
            // Cut is left out of the menu altogether, while the writing commands stay visible and
            // grayed.
            EXPECT_NE(item.id, static_cast<UINT>(ID_EDIT_CUT));
            if (item.id == vxres::ID_OPEN) {
                sawCheck = true;
                EXPECT_EQ(item.text, CString("检测"));
                EXPECT_FALSE(item.grayed);
            }
            if (item.id == vxres::ID_NEW || item.id == vxres::ID_MODIFY || item.id == vxres::ID_DELETE ||
                item.id == ID_EDIT_PASTE) {
                EXPECT_TRUE(item.grayed) << item.id;
            }
        }
        EXPECT_TRUE(sawCheck);

        // Reached any other way, the writing commands do nothing.
        const size_t dialogs = prompts.modalTemplates.size();
        // Calling the handlers directly goes past the disabled commands, so each handler has to
        // test the right itself. Otherwise OnNew or OnModify would open a dialog, OnPaste would
        // add a row and OnDelete would ask its question.
        d.m_list.OnNew();
        d.m_list.OnModify();
        d.m_list.OnPaste();
        d.m_list.OnDelete();
        EXPECT_EQ(prompts.modalTemplates.size(), dialogs);
        EXPECT_EQ(d.m_list.GetItemCount(), 2);

        // The check still works with right 0003 and takes the selected row alone: topic 1 holds,
        // and row 1 stays unchecked.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_OPEN);
        EXPECT_EQ(ImagesOf(d), (Images{3, 0}));
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(QueryLong(Db(), "Select Count(*) From SysCsTab Where Cs=9005"), 2);
}

TEST_F(DataCheckDlgTest, TopicRightsWithoutTheCheckRight) {
    ASSERT_TRUE(Enter("104"));  // right 0004 alone
    Topics({{"甲", "1"}});
    // Paste is enabled here with the same clipboard text that left it disabled for operator 103,
    // so the right makes the difference.
    SetClipboardText("丙\n1\n", 537, nullptr);
    Show([&](CDataCheckDlg& d) {
        Select(d, {0});
        for (UINT id : {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_DELETE, static_cast<UINT>(ID_EDIT_PASTE)})
            EXPECT_TRUE(d.m_list.IsCommandEnabled(id)) << id;
        EXPECT_FALSE(d.m_list.IsCommandEnabled(vxres::ID_OPEN));
        // The formula 1 would give picture 3; the row staying at 0 proves that the handler refuses
        // without right 0003, even when it is called directly.
        d.m_list.OnOpen();
        EXPECT_EQ(ImagesOf(d), Images{0});
    });
}

TEST_F(DataCheckDlgTest, TheVariableTableIsStoredOnlyWhenChanged) {
    ASSERT_TRUE(Enter("102"));
    Show([&](CDataCheckDlg& d) {
        prompts.modalDrivers.push_back([](CDialog& dlg) { dlg.EndDialog(IDOK); });  // unchanged
        d.SendMessage(WM_COMMAND, vxres::IDC_CHECK_VARIABLES);
        prompts.modalDrivers.push_back([](CDialog& dlg) {
            auto& v = dynamic_cast<CVariableTableDlg&>(dlg);
            EXPECT_EQ(v.GetTable().GetSize(), 3);
            // Goes into the table the dialog works on. The cancel drops it, so QxVar still has
            // three rows afterwards.
            v.GetTable().Add("#x", "1", 4, "新");
            v.EndDialog(IDCANCEL);
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_CHECK_VARIABLES);
        EXPECT_EQ(QueryLong(Db(), "Select Count(*) From QxVar Where nSoft=0"), 3);
        // The same addition closed with OK is the one run of the three that changes what is
        // stored: the count goes from 3 to 4.
        prompts.modalDrivers.push_back([](CDialog& dlg) {
            dynamic_cast<CVariableTableDlg&>(dlg).GetTable().Add("#x", "1", 4, "新");
            dlg.EndDialog(IDOK);
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_CHECK_VARIABLES);
    });
    EXPECT_EQ(QueryLong(Db(), "Select Count(*) From QxVar Where nSoft=0 And nNo=0"), 4);
}

}  // namespace
