// The column, block and field pages of the document-properties sheet with
// their editors, driven on a real year file.
#include "docframe/ui/sheet/SheetFixture.h"

#include "core/util/ClipboardText.h"
#include "docframe/ui/sheet/ColumnEditDlg.h"
#include "docframe/ui/sheet/HeadNoteEditDlg.h"
#include "docframe/ui/sheet/TopWordEditDlg.h"
#include "platform/win/ComboBox.h"
#include "res/DocPropertiesResources.h"
#include "res/ResourceIds.h"

namespace sheettest {
namespace {

// Takes the name part of each descriptor in template order, so one comparison checks both
// membership and order.
std::vector<CString> Names(const CFormTemplate& t) {
    std::vector<CString> names;
    for (const CFormFormula& f : t.formulas) names.push_back(CFormFormula::DescriptorName(f.sFormula));
    return names;
}

std::vector<CString> RowTexts(CListCtrl& list, int row, int columns) {
    std::vector<CString> texts;
    for (int c = 0; c < columns; ++c) texts.push_back(list.GetItemText(row, c));
    return texts;
}

void SelectOnly(CListCtrl& list, std::initializer_list<int> rows) {
    // Item -1 addresses every row, so the old selection and focus are cleared first; an empty list
    // of rows leaves nothing selected.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

class SheetPagesTest : public SheetTest {
protected:
    // Runs the column editor from the list with the driver working it.
    void Edit(std::function<void()> open, std::function<void(CDialog&)> driver) {
        // The driver must be queued before open() runs, since open() does not come back until the
        // editor has closed. The sheet's own driver is already running at this point, so the next
        // modal dialog to appear is the editor.
        prompts.modalDrivers.push_back([driver](CDialog& d) {
            driver(d);
            if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
        });
        open();
    }
};

// Works through one template in sequence, so each step builds on the column order left by the one
// before. Row numbers given to SelectOnly count from 0, while the order typed in the editor counts
// from 1.
TEST_F(SheetPagesTest, ColumnsAreAddedMovedAndRestrictedByTheirDefaults) {
    StoreTemplate(0, "凭证", 1, 5, {{1, 1, 5, 1, "表头"}});
    auto doc = OpenDoc(0);
    RunSheet(doc.get(), [&](CQxPublicSheet& s) {
        ASSERT_TRUE(s.SetActivePage(1));
        CColumnList& list = s.m_page2.m_list;
        ASSERT_EQ(list.GetItemCount(), 5);
        EXPECT_EQ(RowTexts(list, 3, 12), (std::vector<CString>{"4", "金额", "", "固定栏", "数值", "居右", "13", "8",
                                                                "0", "2", "原数", "√↓"}));
        // New with row 3 selected, order 1: the column goes first.
        SelectOnly(list, {2});
        // Row index 2 is selected, so the editor proposes order 3; typing 1 overrides that and the
        // new column lands at index 0.
        Edit([&] { list.OnNew(); },
             [&](CDialog& d) {
                 EXPECT_EQ(Text(d, vxres::IDC_COL_ORDER), CString("3"));
                 EXPECT_EQ(Text(d, vxres::IDC_COL_SHOW_WIDTH), CString("10"));
                 EXPECT_TRUE(static_cast<CButton*>(d.GetDlgItem(vxres::IDC_COL_RIGHT))->GetCheck());
                 SetText(d, vxres::IDC_COL_NAME, "税额");
                 SetText(d, vxres::IDC_COL_ORDER, "1");
                 d.SendMessage(WM_COMMAND, IDOK);
             });
        EXPECT_EQ(Names(s.m_template), (std::vector<CString>{"税额", "日期", "摘要", "科目", "金额", "数量"}));
        // Type 100 marks a formula column, while field columns have 101 and up, or 100 less when
        // hidden.
        EXPECT_EQ(s.m_template.formulas[0].nType, 100);
        // In the fourth part of the descriptor the first digit is the total and the second the
        // kind: 01 is no total and a formula column, where the default field columns have 10.
        EXPECT_EQ(s.m_template.formulas[0].sFormula, CString("税额/NUMBER/RIGHT/01/0/"));
        EXPECT_EQ(RowTexts(list, 0, 12), (std::vector<CString>{"1", "税额", "", "公式栏", "数值", "居右", "10", "10",
                                                                "2", "2", "原数", ""}));
        EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED));
        // Column 5 to order 2: columns 2 to 4 move down one place.
        SelectOnly(list, {4});
        // After the insertion row index 4 holds 金额, whose default width is 1308 / 100 = 13.
        Edit([&] { list.OnModify(); },
             [&](CDialog& d) {
                 // A field column: kind and value type stay; its width stays within its default's 13
                 // (the default column of its field, wherever it now stands).
                 EXPECT_FALSE(d.GetDlgItem(vxres::IDC_COL_KIND)->IsWindowEnabled());
                 EXPECT_FALSE(d.GetDlgItem(vxres::IDC_COL_TEXT)->IsWindowEnabled());
                 // 14 is one over the limit, so OK shows the message and leaves the editor open.
                 // The order typed with it stays in its box and takes effect at the second OK,
                 // once the width is 13.
                 SetText(d, vxres::IDC_COL_SHOW_WIDTH, "14");
                 SetText(d, vxres::IDC_COL_ORDER, "2");
                 d.SendMessage(WM_COMMAND, IDOK);
                 EXPECT_FALSE(d.IsEnded());
                 SetText(d, vxres::IDC_COL_SHOW_WIDTH, "13");
                 d.SendMessage(WM_COMMAND, IDOK);
             });
        EXPECT_EQ(Names(s.m_template), (std::vector<CString>{"税额", "金额", "日期", "摘要", "科目", "数量"}));
        // The type number goes with the field and not with the place: 金额 is still 101 + 3 = 104
        // after moving to index 1.
        EXPECT_EQ(s.m_template.formulas[1].nType, 104);
        EXPECT_TRUE(list.GetItemState(1, LVIS_SELECTED));
        // Text columns have no total; a formula column's total across the row becomes a vertical sum.
        SelectOnly(list, {});
        // With no row selected the new column goes to the first place, which is why the checks
        // below read formulas[0].
        Edit([&] { list.OnNew(); },
             [&](CDialog& d) {
                 SetText(d, vxres::IDC_COL_NAME, "备注");
                 // A total is chosen first and the value type changed afterwards, to prove that
                 // the switch to text drops it: the descriptor ends up with 0 as its total digit.
                 static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_COL_TOTAL))->SetCurSel(1);
                 Click(d, vxres::IDC_COL_TEXT);
                 EXPECT_FALSE(d.GetDlgItem(vxres::IDC_COL_TOTAL)->IsWindowEnabled());
                 d.SendMessage(WM_COMMAND, IDOK);
             });
        EXPECT_EQ(s.m_template.formulas[0].sFormula, CString("备注/MDBSTRING/RIGHT/01/0/"));
        // Both passes pick total 2. Kind 0 stores 11, its total turned into 1, while kind 1 keeps
        // the choice and stores 22.
        for (int kind : {0, 1}) {
            Edit([&] { list.OnNew(); },
                 [&](CDialog& d) {
                     SetText(d, vxres::IDC_COL_NAME, "合计");
                     SetText(d, vxres::IDC_COL_FORMULA, "@02+@03");
                     static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_COL_KIND))->SetCurSel(kind);
                     static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_COL_TOTAL))->SetCurSel(2);
                     d.SendMessage(WM_COMMAND, IDOK);
                 });
            EXPECT_EQ(s.m_template.formulas[0].sFormula,
                      CString(kind == 0 ? "合计/NUMBER/RIGHT/11/0/@02+@03" : "合计/NUMBER/RIGHT/22/0/@02+@03"));
        }
        // The list covers the whole run, so it also proves that none of the New editors raised a
        // message.
        EXPECT_EQ(Messages(), std::vector<CString>{"显示宽度超界！"});
        s.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

TEST_F(SheetPagesTest, FieldColumnsStayAndTheDocumentDecidesTheirBoxes) {
    StoreTemplate(0, "凭证", 1, 5, {{1, 1, 5, 1, "表头"}});
    DocAnswers::shown = {{0, 1}};  // the date always shows; the others are the user's
    auto doc = OpenDoc(0);
    RunSheet(doc.get(), [&](CQxPublicSheet& s) {
        ASSERT_TRUE(s.SetActivePage(1));
        CColumnList& list = s.m_page2.m_list;
        // The document answers 1 for column 0, so clearing its box has no effect; column 1 falls
        // back to 2 and can be cleared.
        list.SetCheck(0, FALSE);
        EXPECT_TRUE(list.GetCheck(0));
        list.SetCheck(1, FALSE);
        EXPECT_FALSE(list.GetCheck(1));
        // Hiding takes 100 off the type: 102 becomes 2.
        EXPECT_EQ(s.m_template.formulas[1].nType, 2);
        // A field column cannot be deleted; a formula column can, the new last row is selected.
        SelectOnly(list, {4});
        EXPECT_FALSE(list.IsCommandAllowed(vxres::ID_DELETE));
        // Called directly although the command is disabled, to show that the handler itself keeps
        // field columns and does not rely on the menu state.
        list.OnDelete();
        EXPECT_EQ(list.GetItemCount(), 5);
        CFormFormula f;
        // The column is put straight into the template without the editor, so FillRows has to run
        // before the list has a row 5 to select.
        f.Set(100, 1010, 2, 2, "差额/NUMBER/RIGHT/12/0/@04-@05");
        s.m_template.formulas.Add(f);
        list.FillRows();
        SelectOnly(list, {5});
        EXPECT_TRUE(list.IsCommandAllowed(vxres::ID_DELETE));
        EXPECT_FALSE(list.IsCommandAllowed(ID_EDIT_COPY));
        list.OnDelete();
        EXPECT_EQ(list.GetItemCount(), 5);
        // The deleted row was the last one, so the selection moves up to index 4.
        EXPECT_TRUE(list.GetItemState(4, LVIS_SELECTED));
        s.SendMessage(WM_COMMAND, IDOK);
    });
    // Read back from the database after OK, so the hidden state was stored and not just changed in
    // the sheet's copy.
    EXPECT_EQ(Stored(0).formulas[1].nType, 2);
}

TEST_F(SheetPagesTest, BlocksAreProposedCheckedCopiedAndPasted) {
    // Two header rows over three shown columns make six cells. The blocks take (1,1) to (2,1) and
    // (1,2) to (3,2), which leaves (3,1) as the one free cell.
    StoreTemplate(0, "凭证", 2, 3, {{1, 1, 2, 1, "甲乙"}, {1, 2, 3, 2, "下"}});
    auto doc = OpenDoc(0);
    RunSheet(doc.get(), [&](CQxPublicSheet& s) {
        ASSERT_TRUE(s.SetActivePage(2));
        CTopWordList& list = s.m_page3.m_list;
        EXPECT_EQ(RowTexts(list, 0, 3), (std::vector<CString>{"甲乙", "(1,1)", "(2,1)"}));
        // The first free cell is proposed; a block over a taken cell is refused.
        Edit([&] { list.OnNew(); },
             [&](CDialog& d) {
                 EXPECT_EQ(Text(d, vxres::IDC_BLK_COL1), CString("3"));
                 EXPECT_EQ(Text(d, vxres::IDC_BLK_ROW1), CString("1"));
                 EXPECT_EQ(Text(d, vxres::IDC_BLK_COL2), CString("3"));
                 EXPECT_EQ(Text(d, vxres::IDC_BLK_ROW2), CString("1"));
                 SetText(d, vxres::IDC_BLK_NAME, "丙");
                 // The right edge is still 3, so the block now spans (2,1) to (3,1) and meets 甲乙
                 // at (2,1).
                 SetText(d, vxres::IDC_BLK_COL1, "2");
                 d.SendMessage(WM_COMMAND, IDOK);
                 EXPECT_FALSE(d.IsEnded());
                 // Column 4 lies past the third shown column and past the block's own right edge,
                 // so this is refused for its range and not for an overlap.
                 SetText(d, vxres::IDC_BLK_COL1, "4");
                 d.SendMessage(WM_COMMAND, IDOK);
                 EXPECT_FALSE(d.IsEnded());
                 SetText(d, vxres::IDC_BLK_COL1, "3");
                 d.SendMessage(WM_COMMAND, IDOK);
             });
        EXPECT_EQ(Messages(), (std::vector<CString>{"当前定义的单元块与已定义的重叠！", "左上角栏坐标超界！"}));
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(RowTexts(list, 2, 3), (std::vector<CString>{"丙", "(3,1)", "(3,1)"}));
        EXPECT_TRUE(list.GetItemState(2, LVIS_SELECTED));
        // Every cell covered: New says so and adds nothing.
        prompts.messages.clear();
        // No driver is queued here, because New must answer with a message in place of an editor.
        list.OnNew();
        EXPECT_EQ(Messages(), std::vector<CString>{"栏头单元块已被定义完毕！"});
        EXPECT_EQ(s.m_template.topWords.GetSize(), 3);
        // An edit that changes nothing closes without a check; moving onto its own cells is allowed.
        SelectOnly(list, {1});
        prompts.messages.clear();
        Edit([&] { list.OnModify(); }, [&](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); });
        // Shrinks 下 from (3,2) to (2,2). The cells it keeps were its own, so the overlap check has
        // to leave the edited block out.
        Edit([&] { list.OnModify(); },
             [&](CDialog& d) {
                 SetText(d, vxres::IDC_BLK_COL2, "2");
                 d.SendMessage(WM_COMMAND, IDOK);
             });
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(s.m_template.topWords[1].nCol2, 2);
        // Two blocks copied and pasted make four; an odd line count pastes nothing.
        SelectOnly(list, {0, 2});
        // Each block is written as two lines, its text and then its four coordinates as column,
        // row, column, row.
        list.OnCopy();
        CString text;
        ASSERT_TRUE(GetClipboardText(text, CTopWordList::kClipboardFormat, nullptr));
        EXPECT_EQ(text, CString("甲乙\n1,1,2,1\n丙\n3,1,3,1\n"));
        // Pasting does not check for overlaps: the copies lie on the same cells as their
        // originals, and three rows become five.
        list.OnPaste();
        EXPECT_EQ(list.GetItemCount(), 5);
        EXPECT_EQ(RowTexts(list, 4, 3), (std::vector<CString>{"丙", "(3,1)", "(3,1)"}));
        // The first two lines would make a whole block, yet the odd third line rejects the entire
        // text.
        SetClipboardText("多\n1,1,1,1\n余\n", CTopWordList::kClipboardFormat, nullptr);
        list.OnPaste();
        EXPECT_EQ(list.GetItemCount(), 5);
        s.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

TEST_F(SheetPagesTest, FieldsKeepTheirPlacesPromptsAndSystemFields) {
    StoreTemplate(0, "凭证", 1, 5, {{1, 1, 5, 1, "表头"}});
    auto doc = OpenDoc(0);
    RunSheet(doc.get(), [&](CQxPublicSheet& s) {
        CFormHeadNote label;
        label.Set(0, 1, 439, 1, 0, "单位", "某公司");
        // Added before the page is activated, so the list already has the third row when it is
        // first read.
        s.m_template.headNotes.Add(label);
        ASSERT_TRUE(s.SetActivePage(3));
        CHeadNoteList& list = s.m_page4.m_list;
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(RowTexts(list, 2, 7),
                  (std::vector<CString>{"单位", "某公司", "表头", "2", "39％", "4", "套打"}));
        EXPECT_EQ(RowTexts(list, 1, 7), (std::vector<CString>{"制单", "制单：", "表尾", "1", "50％", "8", "套打"}));
        // A system field is never deleted.
        SelectOnly(list, {0});
        EXPECT_FALSE(list.IsCommandAllowed(vxres::ID_DELETE));
        // As with the columns, the handler is called past its disabled command to show that it
        // refuses by itself.
        list.OnDelete();
        EXPECT_EQ(list.GetItemCount(), 3);
        // New: a label of length 0; a taken place, position 100 and a long prompt are refused.
        Edit([&] { list.OnNew(); },
             [&](CDialog& d) {
                 // The four refused OKs below each break one rule and appear in Messages() in the
                 // same order. A corrected value stays in its box for the next try, so every
                 // attempt differs from the last in just what it tests.
                 EXPECT_FALSE(d.GetDlgItem(vxres::IDC_FLD_LENGTH)->IsWindowEnabled());
                 SetText(d, vxres::IDC_FLD_PROMPT, "备注");
                 SetText(d, vxres::IDC_FLD_CONTENT, "说明");
                 d.SendMessage(WM_COMMAND, IDOK);  // head line 1 at 0 %: the date's place
                 // Position 100 is the first value out of range; 99 is accepted further down.
                 SetText(d, vxres::IDC_FLD_POSITION, "100");
                 d.SendMessage(WM_COMMAND, IDOK);
                 SetText(d, vxres::IDC_FLD_POSITION, "99");
                 // Eleven characters take 22 bytes by the message's own count of two each, just
                 // over the limit of 20.
                 SetText(d, vxres::IDC_FLD_PROMPT, "一二三四五六七八九十一");
                 d.SendMessage(WM_COMMAND, IDOK);
                 // The label added at the start already uses this prompt.
                 SetText(d, vxres::IDC_FLD_PROMPT, "单位");
                 d.SendMessage(WM_COMMAND, IDOK);
                 EXPECT_FALSE(d.IsEnded());
                 SetText(d, vxres::IDC_FLD_PROMPT, "备注");
                 // SetCheck changes just the button it is called on, unlike a click, so the other
                 // one is cleared by hand.
                 static_cast<CButton*>(d.GetDlgItem(vxres::IDC_FLD_TAIL))->SetCheck(1);
                 static_cast<CButton*>(d.GetDlgItem(vxres::IDC_FLD_HEAD))->SetCheck(0);
                 d.SendMessage(WM_COMMAND, IDOK);
             });
        EXPECT_EQ(Messages(), (std::vector<CString>{"该字域的位置已存在!", "栏位置超界！",
                                                    "字域提示不能超过20个字节（10个汉字），重输！", "该字域提示已存在!"}));
        ASSERT_EQ(s.m_template.headNotes.GetSize(), 4);
        const CFormHeadNote& added = s.m_template.headNotes[3];
        EXPECT_EQ(added.bIsTail, 1);
        // Length 0 and position 99 pack to 0 * 100 + 99.
        EXPECT_EQ(added.nColPecent, 99);
        EXPECT_EQ(added.bIsSystem, 0);
        EXPECT_TRUE(list.GetItemState(3, LVIS_SELECTED));
        // A system field: prompt and content fixed, its length within the default's 10.
        prompts.messages.clear();
        SelectOnly(list, {0});
        Edit([&] { list.OnModify(); },
             [&](CDialog& d) {
                 EXPECT_FALSE(d.GetDlgItem(vxres::IDC_FLD_PROMPT)->IsWindowEnabled());
                 EXPECT_TRUE(d.GetDlgItem(vxres::IDC_FLD_LENGTH)->IsWindowEnabled());
                 // One more than the default length of 10, which is the upper limit for this
                 // system field.
                 SetText(d, vxres::IDC_FLD_LENGTH, "11");
                 d.SendMessage(WM_COMMAND, IDOK);
                 SetText(d, vxres::IDC_FLD_LENGTH, "6");
                 SetText(d, vxres::IDC_FLD_POSITION, "30");
                 d.SendMessage(WM_COMMAND, IDOK);
             });
        EXPECT_EQ(Messages(), std::vector<CString>{"编辑框长度不合适！"});
        // The new length and position pack to 6 * 100 + 30.
        EXPECT_EQ(s.m_template.headNotes[0].nColPecent, 630);
        EXPECT_EQ(s.m_template.headNotes[0].bIsSystem, 1);
        // A copied system field pastes as a second system field; a text of eight lines pastes nothing.
        SelectOnly(list, {0});
        list.OnCopy();
        list.OnPaste();
        ASSERT_EQ(s.m_template.headNotes.GetSize(), 5);
        // The pasted field equals its source in full, place and system flag included, so pasting
        // skips the checks for a taken place or prompt that the editor makes.
        EXPECT_EQ(s.m_template.headNotes[4], s.m_template.headNotes[0]);
        // A field is set from seven values; the eighth line makes the text unfit, and none of it
        // is used.
        SetClipboardText("a\nb\n0\n0\n0\n1\n0\nextra\n", CHeadNoteList::kClipboardFormat, nullptr);
        list.OnPaste();
        EXPECT_EQ(list.GetItemCount(), 5);
        s.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

}  // namespace
}  // namespace sheettest
