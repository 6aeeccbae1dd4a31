// The clipboard stays with the program that put something on it: another program (xclip) owns
// the X clipboard with a picture while a voucher window is used (its grid's Ctrl+V and Ctrl+B
// read the clipboard) and rests (its toolbar's 粘贴 enabled on every idle pass); the owner keeps
// it until the program's own Ctrl+C. Only on a real X server with a window manager (the suite runs offscreen otherwise).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTimer>

#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/QxFormView.h"
#include "main/CommandsFixture.h"
#include "platform/win/FrameWnd.h"

namespace {

using vxtest::CommandsFixture;

const QString kPicture = QStringLiteral("image/png");

void RunEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Whether another program owns the clipboard with the picture.
bool PictureOwnedElsewhere() {
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    return !clipboard->ownsClipboard() && data && data->hasFormat(kPicture);
}

struct ClipboardOwnerTest : CommandsFixture {
    QProcess owner;  // xclip, serving the picture until it loses the clipboard

    void TearDown() override {
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished(10000);
        }
        for (int i = 0; i < app.GetDocTemplateCount(); ++i) app.GetDocTemplateAt(i)->CloseAllDocuments();
        vxtest::ProcessEvents();
        CommandsFixture::TearDown();
    }

    // A new voucher in its frame, shown and active; null when the ledger offers none.
    CQxFormView* OpenNewVoucher() {
        for (int i = 0; i < app.GetDocTemplateCount(); ++i) {
            auto* table = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i));
            if (!table) continue;
            for (INT_PTR e = 0; e < table->m_entries.GetSize(); ++e) {
                if (table->m_entries[e].sTitle != "记账凭证") continue;
                CQxDoc* doc = table->OpenTableDocument(table->m_entries[e], 0, TRUE, 0);
                vxtest::ProcessEvents();
                if (!doc || doc->GetViews().empty()) return nullptr;
                return dynamic_cast<CQxFormView*>(doc->GetViews().front());
            }
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(ClipboardOwnerTest, AnotherProgramKeepsTheClipboardUntilTheProgramCopies) {
    if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs an X server: another program owns its clipboard";
    const std::string picture = dir.file("picture.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    owner.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), kPicture,
                                          QStringLiteral("-i"), QString::fromStdString(picture)});
    ASSERT_TRUE(owner.waitForStarted(10000)) << "xclip";
    ASSERT_TRUE(vxtest::WaitUntil(PictureOwnedElsewhere)) << "xclip owns the clipboard";

    SetRights(app.GetOperatorNumber(), {"0101", "0114", "0116", "0117", "0118"});
    CQxFormView* view = OpenNewVoucher();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->m_bEditMode);
    QWidget* top = view->GetParentFrame()->GetWidget()->window();
    vxtest::SettleOnScreen(top);
    ASSERT_TRUE(vxtest::WaitUntilActive(top));

    // The mouse over the window, a click into the first cell, a summary typed, Ctrl+V (no text to
    // paste) and Ctrl+B (its enabling asks whether a text is there), then idle.
    const CPoint cell(view->GetColumnX(0, 0, "TEXT", 0, 1) + 4, view->GetLineY(0, nullptr, "TEXT") + 4);
    CPoint screen = cell;
    view->ClientToScreen(&screen);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(screen.x + 40), QString::number(screen.y + 20)});
    RunEventLoopFor(300);
    vxtest::UserClick(view, cell);
    vxtest::TextAsTyped(view->GetWidget(), QStringLiteral("abc"));
    vxtest::KeyAsTyped(view->GetWidget(), Qt::Key_V, Qt::ControlModifier, "ctrl+v");
    vxtest::KeyAsTyped(view->GetWidget(), Qt::Key_B, Qt::ControlModifier, "ctrl+b");
    RunEventLoopFor(1500);
    EXPECT_EQ(owner.state(), QProcess::Running) << "xclip lost the clipboard";
    EXPECT_TRUE(PictureOwnedElsewhere());

    // The program's own copy takes it.
    vxtest::KeyAsTyped(view->GetWidget(), Qt::Key_A, Qt::ControlModifier, "ctrl+a");
    vxtest::KeyAsTyped(view->GetWidget(), Qt::Key_C, Qt::ControlModifier, "ctrl+c");
    EXPECT_TRUE(vxtest::WaitUntil([] { return QApplication::clipboard()->ownsClipboard(); }));
    // xclip ends once it has lost the clipboard (maybe while the events above ran).
    EXPECT_TRUE(owner.state() == QProcess::NotRunning || owner.waitForFinished(10000)) << "xclip still runs";
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("abc")));
}
