// A customised file dialog on the real Qt dialog: it is told when it is set up
// and when the user picks another type, reads and writes the file-name field,
// sets the type, the default extension and the OK button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "platform/win/FileDialog.h"
#include "support/TempDir.h"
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
