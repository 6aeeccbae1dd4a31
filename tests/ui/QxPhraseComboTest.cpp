// The phrase combo box: phrases listed from, saved to and deleted from the settings table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPointer>

#include <iterator>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Dialog.h"
#include "platform/win/Resources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPhraseCombo.h"

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

constexpr UINT kDlg = 9530;
constexpr int kName = 1100, kUse = 1101;
// The command ids behind the two context menu entries. Run sends them straight to the combo box,
// without opening the menu.
constexpr UINT kSave = 43023, kDelete = 43024;

const DlgItemTemplate kItems[] = {
    {kName, DlgKind::Combo, "", WS_TABSTOP | CBS_DROPDOWN, 0, 0, 1, 2},
    {kUse, DlgKind::Combo, "", WS_TABSTOP | CBS_DROPDOWN, 1, 0, 1, 2},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 2, 0, 1, 1},
};
const vx::win::DlgTemplate kTemplate = {kDlg, "固定资产卡片", WS_POPUP | WS_CAPTION, 200, 80, kItems,
                                        std::size(kItems)};

// Puts two phrase boxes on a real dialog over a fresh settings table. Phrases are rows with
// Cs=9007, the list number in CsN, the control id as text in CsNa and the phrase in CsVal. The
// tests act on a box through Run or the context menu, then compare its items with the rows that
// Stored reads directly, since both must agree after each command.
class QxPhraseComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("p.PST").c_str());
        // CsVal takes 200 characters; the engine error test relies on this limit.
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db.Execute("CREATE Index SYSCSTAB On SysCsTab(CS)");
        vx::win::RegisterDialog(&kTemplate);
        ASSERT_TRUE(dlg.Create(kDlg));
        // Subclassing attaches to a control that exists already, so the dialog must be registered
        // and created first.
        ASSERT_TRUE(name.SubclassDlgItem(kName, &dlg));
        ASSERT_TRUE(use.SubclassDlgItem(kUse, &dlg));
        dlg.ShowWindow(SW_SHOW);
    }
    // Writes a row without going through a combo box, which also allows rows of other groups,
    // lists and fields.
    void Put(LONG cs, LONG csn, const char* na, const char* val) {
        CSysCsTabRecord row;
        row.Set(cs, csn, na, val);
        CSysCsTabRecord(&db).Insert(row);
    }
    // The stored phrases of (list, field), in table order.
    std::vector<CString> Stored(int list, int field) {
        // The constructor's 1 goes with the single text column selected here; where two columns
        // are read, it is 2.
        QX_Dbset rs(0, 0, 1, &db);
        rs.m_TextName[0] = "CsVal";
        CString sql;
        sql.Format("Select CsVal From SysCsTab Where Cs=9007 And CsN=%d And CsNa='%d'", list, field);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        std::vector<CString> out;
        for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.m_Text[0]);
        return out;
    }
    static std::vector<CString> Items(const CComboBox& box) {
        std::vector<CString> out;
        for (int i = 0; i < box.GetCount(); ++i) {
            CString t;
            box.GetLBText(i, t);
            out.push_back(t);
        }
        return out;
    }
    // Types the text and runs the command as the context menu would.
    void Run(CQxPhraseCombo& box, const char* text, UINT command) {
        box.SetWindowText(text);
        box.SendMessage(WM_COMMAND, command);
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
    vxtest::TestPrompts prompts;
    CDialog dlg;
    CQxPhraseCombo name;
    CQxPhraseCombo use;
};

using V = std::vector<CString>;

TEST_F(QxPhraseComboTest, InitListsOnlyItsOwnTrimmedPhrasesInTableOrder) {
    Put(9007, 1, "1100", "生产用");
    Put(9007, 1, "1100", "办公室  ");
    // This row and the next two each differ from the wanted ones in a single key: field, list or
    // group. Init must therefore filter by all three.
    Put(9007, 1, "1101", "其他字段");
    Put(9007, 2, "1100", "其他清单");
    Put(9001, 1, "1100", "其他分组");
    // An item present before Init must disappear, as the list is rebuilt from the table.
    name.AddString("旧项目");
    name.Init(1, kName, &db, "资产名称");
    EXPECT_EQ(Items(name), (V{"生产用", "办公室"}));
    EXPECT_EQ(name.GetText(), CString("资产名称"));
    EXPECT_EQ(name.GetListNo(), 1);
    EXPECT_EQ(name.GetFieldNo(), kName);
    EXPECT_TRUE(name.GetExtendedUI());
    EXPECT_EQ(name.GetStyle() & CBS_DROPDOWN, static_cast<DWORD>(CBS_DROPDOWN));

    // A second Init lists them afresh instead of appending.
    name.Init(1, kName, &db, "资产名称");
    EXPECT_EQ(Items(name), (V{"生产用", "办公室"}));
}

TEST_F(QxPhraseComboTest, ContextMenuOffersBothCommandsAndRunsTheChosenOne) {
    name.Init(1, kName, &db, "");
    name.SetWindowText("办公室");
    // The choice is queued before the right click because the menu asks for it while it is open.
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return kSave; });
    vxtest::RightClick(&name, CPoint(5, 5));
    ASSERT_EQ(prompts.menus.size(), 1u);
    ASSERT_EQ(prompts.menus[0].size(), 2u);
    EXPECT_EQ(prompts.menus[0][0].id, kSave);
    EXPECT_EQ(prompts.menus[0][0].text, CString("保存词语"));
    EXPECT_EQ(prompts.menus[0][1].id, kDelete);
    EXPECT_EQ(prompts.menus[0][1].text, CString("删除词条"));
    CPoint screen(5, 5);
    name.ClientToScreen(&screen);
    // The menu opens at the click, given in screen coordinates, so the client point is converted
    // before comparing.
    EXPECT_EQ(prompts.menuPoints[0], screen);
    EXPECT_EQ(Items(name), V{"办公室"});
    EXPECT_EQ(name.GetCurSel(), 0);
    EXPECT_EQ(Stored(1, kName), V{"办公室"});

    // A right click on the text field itself brings the same menu, not the field's own.
    auto* edit = qobject_cast<QComboBox*>(name.GetWidget())->lineEdit();
    ASSERT_NE(edit, nullptr);
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return kDelete; });
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    // The event goes to the inner line edit, which would otherwise show its own menu. The phrase
    // saved above is still the box's text, so delete finds it.
    QApplication::sendEvent(edit, &ev);
    ASSERT_EQ(prompts.menus.size(), 2u);
    EXPECT_TRUE(Items(name).empty());
    EXPECT_TRUE(Stored(1, kName).empty());

    // Dismissing the menu runs nothing.
    name.SetWindowText("车间");
    // No choice is queued this time, which stands for a dismissed menu.
    vxtest::RightClick(&name, CPoint(5, 5));
    EXPECT_EQ(prompts.menus.size(), 3u);
    EXPECT_TRUE(Items(name).empty());
    EXPECT_TRUE(Stored(1, kName).empty());
}

TEST_F(QxPhraseComboTest, SaveAddsOnlyWhenNoItemBeginsWithTheText) {
    // An empty list takes even an empty phrase.
    name.Init(1, kName, &db, "");
    Run(name, "", kSave);
    EXPECT_EQ(Items(name), V{""});
    EXPECT_EQ(Stored(1, kName), V{""});

    name.Init(1, kName, &db, "");
    // The empty item does not block this phrase. The rule asks whether an item begins with the
    // text, not whether the text begins with an item.
    Run(name, "办公室", kSave);
    ASSERT_EQ(Items(name), (V{"", "办公室"}));
    name.Init(1, kName, &db, "");
    Run(name, "办公", kSave);    // begins 办公室
    Run(name, "", kSave);        // every item begins with the empty text
    // Longer than the stored 办公室, so no item begins with it and it is added.
    Run(name, "办公室用", kSave);
    Run(name, "Desk", kSave);
    Run(name, "DE", kSave);      // begins Desk, in any case
    EXPECT_EQ(Items(name), (V{"", "办公室", "办公室用", "Desk"}));
    // Index 3 is Desk, the item that "DE" matched; it is the current one after the refused save.
    EXPECT_EQ(name.GetCurSel(), 3);
    EXPECT_EQ(Stored(1, kName), (V{"", "办公室", "办公室用", "Desk"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(QxPhraseComboTest, DeleteRemovesOnlyAnExactItemOfItsOwnField) {
    Put(9007, 1, "1100", "Office");
    Put(9007, 1, "1100", "办公室");
    Put(9007, 1, "1101", "Office");
    Put(9007, 2, "1100", "Office");
    name.Init(1, kName, &db, "");
    // Saving matches by prefix, but deleting needs the whole phrase, so neither 办公 nor "Off"
    // removes anything.
    Run(name, "办公", kDelete);  // only a prefix
    Run(name, "Off", kDelete);
    EXPECT_EQ(Items(name), (V{"Office", "办公室"}));
    EXPECT_EQ(Stored(1, kName), (V{"Office", "办公室"}));

    // Case is ignored here as well, so this removes "Office" from the box and the table. The same
    // word under the other field and the other list must stay.
    Run(name, "OFFICE", kDelete);
    EXPECT_EQ(Items(name), V{"办公室"});
    EXPECT_EQ(Stored(1, kName), V{"办公室"});
    EXPECT_EQ(Stored(1, kUse), V{"Office"});
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab Where CsN=2"), 1);
}

TEST_F(QxPhraseComboTest, SameListOtherFieldKeepsSeparatePhrases) {
    name.Init(1, kName, &db, "");
    use.Init(1, kUse, &db, "");
    Run(name, "生产用", kSave);
    Run(use, "生产", kSave);  // a prefix of the other box's phrase, not of its own
    EXPECT_EQ(Items(use), V{"生产"});
    // The phrase exists only in the other box. If the delete ignored the field number, the row of
    // name would vanish.
    Run(use, "生产用", kDelete);  // not in this box
    EXPECT_EQ(Stored(1, kName), V{"生产用"});
    EXPECT_EQ(Stored(1, kUse), V{"生产"});
    name.Init(1, kName, &db, "");
    use.Init(1, kUse, &db, "");
    EXPECT_EQ(Items(name), V{"生产用"});
    EXPECT_EQ(Items(use), V{"生产"});
}

TEST_F(QxPhraseComboTest, QuotesInAPhraseAreStoredAsTyped) {
    name.Init(1, kName, &db, "");
    const char* texts[] = {"O'Neil's", "x' Or 'a'='a", "'); Delete From SysCsTab; --"};
    for (const char* t : texts) Run(name, t, kSave);
    // A plain row after the quoted ones, to show that neither the saves nor the delete below touch
    // their neighbours.
    Put(9007, 1, "1100", "保留");
    EXPECT_EQ(Stored(1, kName), (V{texts[0], texts[1], texts[2], "保留"}));
    name.Init(1, kName, &db, "");
    EXPECT_EQ(Items(name), (V{texts[0], texts[1], texts[2], "保留"}));
    // Taken as part of the SQL condition, this text would hold for every row. Only its own row may
    // go, and the other three must remain.
    Run(name, texts[1], kDelete);
    EXPECT_EQ(Stored(1, kName), (V{texts[0], texts[2], "保留"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(QxPhraseComboTest, EngineErrorIsShownAndLeavesTheListAsStored) {
    name.Init(1, kName, &db, "");
    Run(name, "车间", kSave);
    // Longer than the table's value column takes.
    CString tooLong('x', 201);
    Run(name, tooLong, kSave);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_FALSE(prompts.messages[0].text.IsEmpty());
    // Masked because the type also carries the button bits, which do not matter here.
    EXPECT_EQ(prompts.messages[0].type & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(Items(name), V{"车间"});
    EXPECT_EQ(Stored(1, kName), V{"车间"});

    // Without the table the delete fails in the engine. The item stays in the box, and the message
    // count, not cleared in between, rises to 2.
    db.Execute("Drop Table SysCsTab");
    Run(name, "车间", kDelete);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(Items(name), V{"车间"});
}

TEST_F(QxPhraseComboTest, WithoutADatabaseNothingIsListedOrStored) {
    // A null database is accepted. Save then adds nothing to the box either, so it never shows a
    // phrase that is not stored.
    name.Init(1, kName, nullptr, "");
    Run(name, "车间", kSave);
    EXPECT_TRUE(Items(name).empty());
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab"), 0);
}

}  // namespace
