// Input methods: a commit reaches OnChar as GBK bytes through the same path as
// typed keys, in edits and in windows the program draws (CreateEx), whose caret
// answers the input method's questions; characters outside GBK are refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/win/Edit.h"
#include "platform/win/QtText.h"
#include "platform/win/WndBridge.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// Keeps every byte it is given; refuses the byte '3' as a filtering edit does.
class ByteEdit : public CEdit {
public:
    std::string bytes;
    void OnChar(UINT nChar, UINT, UINT) override {
        bytes += static_cast<char>(nChar);
        if (nChar != '3') Default();
    }
};

// A window the program draws, as the grid and report views are.
class DrawnWnd : public CWnd {
public:
    std::string bytes;
    CString around;
    int caretByte = 0;
    void OnChar(UINT nChar, UINT, UINT) override { bytes += static_cast<char>(nChar); }
    BOOL GetImeSurroundingText(CString& text, int& caret) const override {
        if (around.IsEmpty()) return FALSE;
        text = around;
        caret = caretByte;
        return TRUE;
    }
};

QVariant Ask(CWnd& wnd, Qt::InputMethodQuery query) {
    QInputMethodQueryEvent q(query);
    QApplication::sendEvent(wnd.GetWidget(), &q);
    return q.value(query);
}

struct InputMethodTest : ::testing::Test {
    CWnd parent;
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "输入", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(50, 50, 450, 250), nullptr, 0));
    }
    vxtest::TestPrompts prompts;
};

}  // namespace

TEST_F(InputMethodTest, ACommitReachesAnEditAsTheBytesOfTypedCharacters) {
    ByteEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &parent, 100));
    vxtest::CommitInput(&edit, QStringLiteral(u"王五"));
    EXPECT_EQ(edit.bytes, std::string("王五"));
    EXPECT_EQ(edit.GetWindowText(), CString("王五"));
    // A commit holding a refused character loses that character only, as typed keys do.
    edit.bytes.clear();
    vxtest::CommitInput(&edit, QStringLiteral(u"1科3目"));
    EXPECT_EQ(edit.bytes, std::string("1科3目"));
    EXPECT_EQ(edit.GetWindowText(), CString("王五1科目"));
    // Text being composed is the edit's own: shown, not typed.
    edit.bytes.clear();
    vxtest::CommitInput(&edit, QString(), QStringLiteral("zhang"));
    EXPECT_TRUE(edit.bytes.empty());
    EXPECT_EQ(edit.GetWindowText(), CString("王五1科目"));
}

TEST_F(InputMethodTest, ACharacterOutsideGbkIsRefusedAtEntryNeverStoredAsAQuestionMark) {
    ByteEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &parent, 100));
    vxtest::CommitInput(&edit, QStringLiteral(u"王䶮"));  // U+4DAE is not in GBK
    EXPECT_EQ(edit.GetWindowText(), CString("王"));
    EXPECT_EQ(edit.bytes, std::string("王"));
    vxtest::PressKey(&edit, 0, Qt::NoModifier, QStringLiteral(u"䶮"));
    vxtest::PressKey(&edit, 0, Qt::NoModifier, QStringLiteral(u"😀"));
    EXPECT_EQ(edit.GetWindowText(), CString("王"));
    // Pasted text loses those characters only, in a single-line and a multi-line edit.
    auto* line = static_cast<QLineEdit*>(edit.GetWidget());
    line->insert(QStringLiteral(u"李䶮四"));
    EXPECT_EQ(edit.GetWindowText(), CString("王李四"));
    EXPECT_EQ(line->cursorPosition(), 3);
    CEdit multi;
    ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 40, 200, 120), &parent, 101));
    QApplication::clipboard()->setText(QStringLiteral(u"摘要䶮\n第二行"));
    static_cast<QPlainTextEdit*>(multi.GetWidget())->paste();
    EXPECT_EQ(multi.GetWindowText(), CString("摘要\r\n第二行"));
}

TEST_F(InputMethodTest, AWindowMadeWithCreateExTakesInputMethodsAndAnswersAtItsCaret) {
    DrawnWnd view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 150), &parent, 200));
    EXPECT_TRUE(view.GetWidget()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(Ask(view, Qt::ImEnabled).toBool());
    vxtest::CommitInput(&view, QStringLiteral(u"张三"));
    EXPECT_EQ(view.bytes, std::string("张三"));
    view.bytes.clear();
    vxtest::CommitInput(&view, QStringLiteral(u"䶮A"));
    EXPECT_EQ(view.bytes, "A");

    view.CreateSolidCaret(2, 18);
    view.SetCaretPos(CPoint(40, 12));
    view.ShowCaret();
    EXPECT_EQ(Ask(view, Qt::ImCursorRectangle).toRect(), QRect(40, 12, 2, 18));
    EXPECT_EQ(Ask(view, Qt::ImSurroundingText).toString(), QString());
    view.around = "借方金额";
    view.caretByte = 4;  // after two characters
    EXPECT_EQ(Ask(view, Qt::ImSurroundingText).toString(), QStringLiteral(u"借方金额"));
    EXPECT_EQ(Ask(view, Qt::ImCursorPosition).toInt(), 2);

    // Through the application's input method, as the platform's input method asks.
    view.SetFocus();
    vx::win::WaitUntilExposed(view.GetWidget());
    if (QGuiApplication::focusObject() == view.GetWidget()) {
        const QRectF r = QGuiApplication::inputMethod()->cursorRectangle();
        EXPECT_EQ(r.toRect().size(), QSize(2, 18));
        const QPoint atCaret = view.GetWidget()->mapTo(view.GetWidget()->window(), QPoint(40, 12));
        EXPECT_EQ(r.toRect().topLeft(), atCaret);
    }
}

// The pinyin being composed shows at the caret of a window the program draws (a grid
// cell), underlined, until the commit replaces it with the characters the window takes.
TEST_F(InputMethodTest, TextBeingComposedShowsAtTheCaretOfADrawnWindow) {
    DrawnWnd view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 150), &parent, 200));
    view.CreateSolidCaret(2, 18);
    view.SetCaretPos(CPoint(40, 12));
    view.ShowCaret();
    const QRect atCaret(40, 12, 120, 18);
    auto inkAtCaret = [&] {
        const QImage shot = view.GetWidget()->grab().toImage();
        const QColor base = view.GetWidget()->palette().color(QPalette::Base);
        int ink = 0;
        for (int y = atCaret.top(); y <= atCaret.bottom(); ++y)
            for (int x = atCaret.left() + 3; x <= atCaret.right(); ++x)
                if (shot.pixelColor(x, y) != base && shot.pixelColor(x, y).lightness() < 128) ++ink;
        return ink;
    };
    EXPECT_EQ(inkAtCaret(), 0);
    vxtest::CommitInput(&view, QString(), QStringLiteral("zhang san"));
    EXPECT_GT(inkAtCaret(), 20);
    EXPECT_TRUE(view.bytes.empty());
    vxtest::CommitInput(&view, QStringLiteral(u"张三"));
    EXPECT_EQ(view.bytes, std::string("张三"));
    EXPECT_EQ(inkAtCaret(), 0);
}
