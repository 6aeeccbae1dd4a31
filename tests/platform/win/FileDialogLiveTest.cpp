// A customised file dialog on the real Qt dialog: it is told when it is set up
// and when the user picks another type, reads and writes the file-name field,
// sets the type, the default extension and the OK button; its detail list
// shows the texts of its columns whole. Every file dialog and the folder chooser
// are Qt's own, their detail lists in Chinese whatever the desktop's language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <QDateTime>
#include <QToolButton>

#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/FileDialog.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtText.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

class ProbeDialog : public CFileDialog {
public:
    ProbeDialog(LPCTSTR name, LPCTSTR filter)
        : CFileDialog(FALSE, "txt", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter) {}
    void OnInitDone() override {
        initName = GetLiveFileName();
        SetLiveFilterIndex(2);
        EnableOkButton(FALSE);
    }
    void OnTypeChange() override {
        changedIndex = GetLiveFilterIndex();
        changedName = GetLiveFileName();
        SetDefExt("xls");
        SetLiveFileName(changedName + ".xls");
    }
    CString initName, changedName;
    int changedIndex = 0;
};

// A cell of a list as its delegate paints it into a picture `width` pixels wide.
class TreeViewPeek : public QTreeView {
public:
    using QTreeView::initViewItemOption;
};
QImage PaintedCell(const QTreeView* view, const QModelIndex& index, int width) {
    QStyleOptionViewItem option;
    (view->*(&TreeViewPeek::initViewItemOption))(&option);
    const int height = view->visualRect(index).height();
    option.rect = QRect(0, 0, width, height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->itemDelegateForIndex(index)->paint(&painter, option, index);
    painter.end();
    return image;
}
// The part of a painted cell that holds ink: what its text looks like, wherever it stands.
QImage Ink(const QImage& cell) {
    QRect box;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return cell.copy(box);
}

}  // namespace

TEST(FileDialogLive, RealDialogNotifiesAndIsWorkedLive) {
    vxtest::TempDir dir;
    ProbeDialog dlg((dir.path() + "/a.txt").c_str(), "text (*.txt)|*.txt|sheet (*.xls)|*.xls||");
    EXPECT_EQ(dlg.GetFilterDescriptions().GetSize(), 2);
    QString afterChange, suffix;
    bool okEnabled = true;
    QString filterShown;
    // The test drives the dialog however slowly it opens: the watchdog leaves it alone
    // until the work below has ended it (the mark is let go after the queued reject, not
    // before: a look of the watchdog may come between the two).
    auto driving = std::make_unique<vxtest::TestPrompts::Driving>();
    QTimer::singleShot(0, [&] {
        auto* qdlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!qdlg) driving.reset();
        ASSERT_NE(qdlg, nullptr);
        filterShown = qdlg->selectedNameFilter();
        auto* box = qdlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) okEnabled = b->isEnabled();
        auto* edit = qdlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* combo = qdlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        edit->setText(QStringLiteral("k.dat"));
        // The user picks the first type.
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        emit combo->textActivated(combo->itemText(0));
        afterChange = edit->text();
        suffix = qdlg->defaultSuffix();
        QMetaObject::invokeMethod(qdlg, &QDialog::reject, Qt::QueuedConnection);
        QMetaObject::invokeMethod(qApp, [&driving] { driving.reset(); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.initName, "a.txt");
    EXPECT_TRUE(filterShown.startsWith(QStringLiteral("sheet")));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(dlg.changedIndex, 1);
    EXPECT_EQ(dlg.changedName, "k.dat");  // as the user left it, not as Qt rewrote it
    EXPECT_EQ(afterChange, QStringLiteral("k.dat.xls"));
    EXPECT_EQ(suffix, QStringLiteral("xls"));
}

// A file's size, type and date in the detail list are painted as they are with
// all the room they could want (Qt elides a date such as "17 Dec 2026 10:35:52"
// in the width of a short numeric one), and every column lies inside the list.
TEST(FileDialogLive, TheDetailListPaintsEveryColumnsTextWhole) {
    vxtest::TempDir dir;
    std::ofstream(dir.file("summary.txt")) << "x";
    CFileDialog dlg(FALSE, "txt", (dir.path() + "/new.txt").c_str(), OFN_OVERWRITEPROMPT, "text (*.txt)|*.txt||");
    int columnsSeen = 0;
    auto driving = std::make_unique<vxtest::TestPrompts::Driving>();
    QTimer::singleShot(0, [&] {
        auto* qdlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!qdlg) driving.reset();
        ASSERT_NE(qdlg, nullptr);
        qdlg->setViewMode(QFileDialog::Detail);
        auto* view = qdlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The folder is read in the background: wait for the file's row, then for the columns' widths.
        QModelIndex file;
        QElapsedTimer clock;
        clock.start();
        while (!file.isValid() && clock.elapsed() < 20000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                const QModelIndex name = model->index(row, 0, view->rootIndex());
                if (name.data().toString() == QStringLiteral("summary.txt")) file = name;
            }
        }
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(file.isValid());
        if (file.isValid()) {
            const QHeaderView* header = view->header();
            for (int column = 1; column < header->count(); ++column) {
                if (header->isSectionHidden(column)) continue;
                const QModelIndex cell = file.siblingAtColumn(column);
                const QRect shown = view->visualRect(cell);
                EXPECT_FALSE(cell.data().toString().isEmpty()) << column;
                EXPECT_LE(shown.right(), view->viewport()->width()) << column;
                const QImage painted = Ink(PaintedCell(view, cell, shown.width()));
                EXPECT_FALSE(painted.isNull()) << column;
                EXPECT_TRUE(painted == Ink(PaintedCell(view, cell, shown.width() * 4)))
                    << column << " " << cell.data().toString().toStdString() << " in " << shown.width() << " pixels";
                ++columnsSeen;
            }
        }
        QMetaObject::invokeMethod(qdlg, &QDialog::reject, Qt::QueuedConnection);
        QMetaObject::invokeMethod(qApp, [&driving] { driving.reset(); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(columnsSeen, 3);
}

namespace {

// The texts (UTF-8) of a row of a file dialog's detail list (name, size, type, date), once
// the folder has been read; empty when the row does not come.
std::vector<std::string> DetailRow(QTreeView* view, const QString& name) {
    QModelIndex row;
    vxtest::WaitUntil(
        [&] {
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                if (const QModelIndex at = model->index(r, 0, view->rootIndex()); at.data().toString() == name) row = at;
            return row.isValid();
        },
        20000);
    std::vector<std::string> texts;
    for (int column = 0; row.isValid() && column < 4; ++column)
        texts.push_back(row.siblingAtColumn(column).data().toString().toStdString());
    return texts;
}

std::string Utf8(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

}  // namespace

// The save dialog and the folder chooser are Qt's own, never the desktop's, and their detail
// lists speak Chinese: a size in 字节, a folder's type 文件夹, a text file's type by its Chinese
// name and the dates as a Chinese desktop writes them, whatever the desktop's language.
TEST(FileDialogLive, TheDetailListOfEveryFileDialogIsInChinese) {
    vxtest::TempDir dir;
    std::ofstream(dir.file("summary.txt")) << "twenty-two bytes here.";
    std::filesystem::create_directory(dir.file("folder"));
    const QDateTime moment(QDate(2025, 3, 7), QTime(9, 5));
    for (const char* name : {"summary.txt", "folder"}) {
        const utimbuf times{moment.toSecsSinceEpoch(), moment.toSecsSinceEpoch()};
        ASSERT_EQ(utime(dir.file(name).c_str(), &times), 0);
    }
    const CString folder(dir.path().c_str());
    // Each dialog, whether it lists files (the folder chooser lists folders only), its opening.
    struct Dialog {
        const char* what;
        bool listsFiles;
        std::function<void()> open;
    };
    const Dialog dialogs[] = {
        {"save dialog", true,
         [&] {
             CFileDialog dlg(FALSE, "txt", folder + "/new.txt", OFN_OVERWRITEPROMPT, "文本文件(*.txt)|*.txt|所有文件|*||");
             dlg.DoModal();
         }},
        {"folder chooser", false,
         [&] {
             CString chosen = folder;
             vx::win::GetPromptHook().ChooseFolder(nullptr, "选择文件夹", chosen);
         }},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.what);
        bool own = false;
        std::vector<std::string> fileRow, folderRow;
        vxtest::OnNextModalWindow([&](QWidget* modal) {
            auto* qdlg = qobject_cast<QFileDialog*>(modal);
            own = qdlg && qdlg->testOption(QFileDialog::DontUseNativeDialog);
            if (auto* detail = modal->findChild<QToolButton*>(QStringLiteral("detailModeButton"))) detail->click();
            if (auto* view = modal->findChild<QTreeView*>(QStringLiteral("treeView"))) {
                if (d.listsFiles) fileRow = DetailRow(view, QStringLiteral("summary.txt"));
                folderRow = DetailRow(view, QStringLiteral("folder"));
            }
            vxtest::KeyAsTyped(modal, Qt::Key_Escape, Qt::NoModifier, "Escape");
        });
        d.open();
        EXPECT_TRUE(own);
        if (d.listsFiles) {
            EXPECT_EQ(fileRow, (std::vector<std::string>{"summary.txt", Utf8(u"22 字节"), Utf8(u"纯文本文档"),
                                                         "2025/3/7 09:05"}));
        }
        EXPECT_EQ(folderRow, (std::vector<std::string>{"folder", "", Utf8(u"文件夹"), "2025/3/7 09:05"}));
    }
}
