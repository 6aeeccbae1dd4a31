// The voucher's amounts typed with the grid's keys as a user types them: the
// voucher view's own cell rules leave the caret where the grid puts it.
#include "ledger/vouchers/ui/VoucherEntryFixture.h"

using namespace vouchertest;

namespace {

class VoucherKeysTest : public VoucherEntryFixture {
protected:
    void Key(int key) { vxtest::PressKey(&View(), key); }
    void Expect(int row, int field, int caret) {
        EXPECT_EQ(View().m_nCurRow, row);
        EXPECT_EQ(View().m_nCurCol, Col(field));
        EXPECT_EQ(View().m_nCaretPos, caret);
    }
};

}  // namespace

TEST_F(VoucherKeysTest, UpDownEscapeAndTypingInTheDebitColumn) {
    ASSERT_TRUE(Open(0));
    Line(0, "付款", "1001", "100", "");
    Line(1, "付款", "1001", "2500.5", "");
    Line(2, "付款", "1001", "", "");
    View().SetFocus();
    View().MoveCurrentCell(1, Col(20), 0, "TEXT", 0, 0, 1);
    Key(Qt::Key_End);
    Expect(1, 20, 6);
    Key(Qt::Key_Up);
    Expect(0, 20, 3);  // clipped to the end of "100"
    Key(Qt::Key_Down);
    Expect(1, 20, 3);  // the clipped place stays: inside "2500.5"
    Key(Qt::Key_Down);
    Expect(2, 20, 0);
    Key(Qt::Key_Up);
    Expect(1, 20, 0);  // and from an empty cell at the start
    Key(Qt::Key_End);
    vxtest::TypeText(&View(), "7");
    EXPECT_EQ(Cell(1, 20), CString("2500.57"));
    // Escape keeps what was typed; two decimals are all an amount takes.
    vxtest::PressKey(&View(), Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b)));
    vxtest::TypeText(&View(), "8");
    EXPECT_EQ(Cell(1, 20), CString("2500.57"));
    Expect(1, 20, 7);
    // Right at the end goes on to the credit, at its start.
    Key(Qt::Key_Right);
    Expect(1, 22, 0);
}
