// The grid's keys typed as a user types them, on a table document in a
// fourth-layer view: moving between cells with the arrows, Enter and Tab, the
// caret that a vertical move keeps, and Escape, which leaves the text alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/grid/ForthView.h"
#include "docframe/ui/grid/TableDocFixture.h"
#include "platform/base/CodePage.h"
#include "support/qt/QtTestUtil.h"

namespace {

CFormFormula Column(int type, int fact, int more, const char* descriptor) {
    CFormFormula f;
    f.Set(type, fact, 0, more, descriptor);
    return f;
}

// A summary and two amounts.
class KeysDoc : public CQxDoc {
    DECLARE_DYNCREATE(KeysDoc)
public:
    std::vector<std::vector<CString>> data;
    int IsReadOnly() override { return 0; }
    void DefaultTemplateRow(CFormTemplate& form) override {
        form.sFna = "明细账";
        form.nOpen = 0;
        form.nTopNum = 1;
    }
    void DefaultColumns(CFormTemplate& form) override {
        form.formulas.Add(Column(101, 1010, 0, "摘要/MDBSTRING/LEFT"));
        form.formulas.Add(Column(102, 1412, 2, "借方/NUMBER/RIGHT"));
        form.formulas.Add(Column(103, 1412, 2, "贷方/NUMBER/RIGHT"));
        CQxDoc::DefaultColumns(form);
    }
    void LoadData() override {
        rows.RemoveAll();
        rowFlags.RemoveAll();
        for (const auto& cells : data) {
            AppendEmptyRow();
            for (std::size_t c = 0; c < cells.size() && static_cast<int>(c) < nColCount; ++c)
                rows[GetRowCount() - 1][static_cast<INT_PTR>(c)] = cells[c];
        }
    }
};
IMPLEMENT_DYNCREATE(KeysDoc, CQxDoc)

class KeysView : public CForthView {
public:
    using CQxFormView::m_bEditMode;
    using CQxFormView::m_nCaretPos;
    using CQxFormView::m_nCurCol;
    using CQxFormView::m_nCurRow;
};

class GridKeysTest : public gridtest::TableDocFixture<KeysDoc, KeysView> {
protected:
    void Show(std::vector<std::vector<CString>> rows) {
        doc.data = std::move(rows);
        ShowDocument();
        view.SetFocus();
        vxtest::ProcessEvents();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { vxtest::PressKey(&view, key, mods); }
    void Type(const char* text) { vxtest::TypeText(&view, text); }
    std::string Cell(int row, int column) { return vx::GbkToUtf8(doc.rows[row][column].GetString()); }
};

// Each step: the key, then where the current cell and the caret must be.
struct Step {
    int key;
    int row, column, caret;
};

TEST_F(GridKeysTest, UpAndDownKeepTheCaretWhereItWasClippedToTheNewTextAndNeverInsideACharacter) {
    Show({{"abc", "1000", ""}, {"中文", "25.5", ""}, {"x", "", ""}});
    ASSERT_TRUE(view.m_bEditMode);
    const Step steps[] = {
        {Qt::Key_End, 0, 0, 3},
        {Qt::Key_Down, 1, 0, 4},   // byte 3 lies inside 文: the caret goes behind it
        {Qt::Key_Down, 2, 0, 1},   // clipped to the end of "x"
        {Qt::Key_Up, 1, 0, 2},     // byte 1 lies inside 中
        {Qt::Key_Up, 0, 0, 2},
        {Qt::Key_Right, 0, 0, 3},  // Right walks the text first
        {Qt::Key_Right, 0, 1, 0},  // and enters the next column at its start
        {Qt::Key_End, 0, 1, 4},
        {Qt::Key_Down, 1, 1, 4},   // behind the number below
    };
    for (const Step& s : steps) {
        Key(s.key);
        SCOPED_TRACE(testing::Message() << "key " << std::hex << s.key);
        EXPECT_EQ(view.m_nCurRow, s.row);
        EXPECT_EQ(view.m_nCurCol, s.column);
        EXPECT_EQ(view.m_nCaretPos, s.caret);
    }
    // Typing after a move down goes on behind the number, not into it.
    Type("1");
    EXPECT_EQ(Cell(1, 1), "25.51");
    EXPECT_EQ(Cell(0, 1), "1000");
}

TEST_F(GridKeysTest, EnterAndTabStepAcrossTheRowAndEnterWrapsToTheNextRow) {
    Show({{"a", "1", "2"}, {"b", "3", "4"}});
    const Step steps[] = {
        {Qt::Key_Tab, 0, 1, 0},   {Qt::Key_Return, 0, 2, 0}, {Qt::Key_Right, 0, 2, 1},
        {Qt::Key_Right, 0, 2, 1},  // the last column: Right stays
        {Qt::Key_Return, 1, 0, 0},  // Enter on the last column: column 0 of the next row
    };
    for (const Step& s : steps) {
        Key(s.key);
        SCOPED_TRACE(testing::Message() << "key " << std::hex << s.key);
        EXPECT_EQ(view.m_nCurRow, s.row);
        EXPECT_EQ(view.m_nCurCol, s.column);
        EXPECT_EQ(view.m_nCaretPos, s.caret);
    }
}

// The grid has no separate editing state to leave: what is typed is in the
// cell at once (Ctrl+Z takes it back), and Escape is not one of its keys.
TEST_F(GridKeysTest, EscapeLeavesTheTextTheCellAndTheCaretAsTheyWere) {
    Show({{"a", "1000", ""}, {"b", "25.5", ""}});
    Key(Qt::Key_Right);
    Type("7");
    ASSERT_EQ(Cell(0, 0), "a7");
    vxtest::PressKey(&view, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b)));
    EXPECT_EQ(Cell(0, 0), "a7");
    EXPECT_EQ(view.m_nCurRow, 0);
    EXPECT_EQ(view.m_nCurCol, 0);
    EXPECT_EQ(view.m_nCaretPos, 2);
    EXPECT_TRUE(view.GetSafeHwnd());
    Type("8");
    EXPECT_EQ(Cell(0, 0), "a78");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 0), "a7");
}

}  // namespace
