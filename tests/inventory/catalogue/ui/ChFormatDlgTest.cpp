// The data format dialog on a real year file, driven through its lists and its
// count combo: counts raised and lowered with their item rows, the log of an
// unchanged count, renaming an item in place and the commands the lists offer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <functional>

#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ui/ChFormatDlg.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "platform/win/ComboBox.h"
#include "platform/win/QtText.h"
#include "platform/win/WndBridge.h"
#include "res/InventoryDialogResources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"

using namespace ledgertest;

namespace {

// Opens the dialog on a prepared year file, lets a piece of work act on its lists and combo while
// it runs, then reads back what was stored. Run hands the work over and starts the modal loop; the
// Rename helpers and ChooseCount act inside that loop, while Items and the log queries look at the
// database after it has ended. The screen and the stored rows are thus checked apart, so a change
// that reached just one of them fails. The database and the inventory session belong to the
// fixture, which puts the former session back at the end.
constexpr LONG kFormatLog = 705;  // module 7, operation 5

class ChFormatDlgTest : public AccountDialogFixture {
protected:
    void SetUp() override {
        AccountDialogFixture::SetUp();
        CChTables::UpgradeDatabase(&db);
        CChTables::InitNewDatabase(&db, 2024);
        previous = vx::inventory::SetInventorySession(&inventory);
        SetRight(db, "001", "0706");
    }
    void TearDown() override {
        vx::inventory::SetInventorySession(previous);
        AccountDialogFixture::TearDown();
    }
    inventorytest::TestSession inventory;
    IInventorySession* previous = nullptr;
    // The work is registered first because DoModal does not return until the dialog has ended.
    void Run(std::function<void(CChFormatDlg&)> work) {
        Next<CChFormatDlg>(work);
        CChFormatDlg(&db).DoModal();
    }
    // The count chosen as a user does: a click on its item in the open list, or by keys.
    static void ChooseCount(CChFormatDlg& d, int n, bool byKeys = false) {
        auto* box = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_FORMAT_COUNT));
        ASSERT_TRUE(byKeys ? vxtest::ChooseByKeys(box, n) : vxtest::ChooseInList(box, n)) << n;
        EXPECT_EQ(box->GetCurSel(), n);
    }
    // Reads the group back from the year file rather than from the list, one text per row: number
    // 1 with the value 电话 becomes "1=电话". A missing or renumbered row therefore shows as well as a
    // wrong name.
    Texts Items(LONG cs) {
        CSysCsTabRecordArray rows;
        CSysCsTabRecord().SelectList(cs, rows, &db);
        Texts texts;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i)
            texts.push_back(FormatString("%d=", static_cast<int>(rows[i].CsN)) + rows[i].CsVal);
        return texts;
    }
    // Edits the label of the row in place and ends the editing with Enter.
    static void Rename(CChFormatDlg& d, int row, const char16_t* text) {
        // One row has to be selected before the command is sent, as Modify is disabled for a
        // selection of two.
        Select(d.m_names, {row});
        d.m_names.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        auto* tree = qobject_cast<QTreeWidget*>(d.m_names.GetWidget());
        // A widget that is no tree gives null here too, so the one assertion below covers both a
        // wrong widget and an editor that did not open.
        auto* line = tree ? tree->findChild<QLineEdit*>() : nullptr;
        ASSERT_NE(line, nullptr);
        line->setText(QString::fromUtf16(text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &enter);
        QApplication::processEvents();
        // Item views dispose of their editor with deleteLater, and processEvents may leave that
        // deletion pending. Flushing it here keeps the next findChild from returning the old
        // editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Renames the item list's current row as a user does: Ctrl+M opens its name for editing
    // (the whole name selected), the new one is typed, Return ends the editing.
    static void RenameByKeys(CChFormatDlg& d, const QString& text) {
        // Works on the current row, so the caller must have given the tree the focus and moved to
        // the row first.
        auto* tree = qobject_cast<QTreeWidget*>(d.m_names.GetWidget());
        vxtest::KeyAsTyped(tree, Qt::Key_M, Qt::ControlModifier, "ctrl+m");
        // A QPointer turns null once the editor is deleted, which lets the waits below test it
        // after Return without touching freed memory.
        QPointer<QLineEdit> line;
        ASSERT_TRUE(vxtest::WaitUntil([&] {
            line = tree->findChild<QLineEdit*>();
            return line && line->isVisible() && line->hasFocus();
        })) << "Ctrl+M opened no editor with the focus";
        vxtest::TextAsTyped(line, text);
        ASSERT_TRUE(vxtest::WaitUntil([&] { return line && line->text() == text; }))
            << (line ? line->text().toStdString() : std::string("(editor gone)"));
        vxtest::KeyAsTyped(line, Qt::Key_Return, Qt::NoModifier, "Return");
        // Either a hidden or an already deleted editor counts as closed.
        ASSERT_TRUE(vxtest::WaitUntil([&] { return !line || !line->isVisible(); })) << "Return left the editor open";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ChFormatDlgTest, ACountRaisedAddsNumberedItemsAndLoweredDropsTheLast) {
    Run([this](CChFormatDlg& d) {
        EXPECT_EQ(d.m_groups.GetItemCount(), 21);
        EXPECT_EQ(d.m_groups.GetItemText(0, 0), CString("仓库附加要素项"));
        EXPECT_EQ(Column(d.m_names, 0), (Texts{"地址", "电话", "仓管员"}));
        auto* box = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_FORMAT_COUNT));
        // Eleven entries stand for the counts 0 to 10, so index 3 is the count of the three items
        // above.
        EXPECT_EQ(box->GetCount(), 11);
        EXPECT_EQ(box->GetCurSel(), 3);

        ChooseCount(d, 5);
        // New items are named by their zero-based number: going from 3 to 5 adds numbers 3 and 4.
        EXPECT_EQ(Column(d.m_names, 0), (Texts{"地址", "电话", "仓管员", "参数 3", "参数 4"}));
        EXPECT_EQ(d.m_groups.GetItemText(0, 1), CString("5"));
        ChooseCount(d, 2, true);
        EXPECT_EQ(Column(d.m_names, 0), (Texts{"地址", "电话"}));
        // Choosing the count already set changes no item but still writes a note, the 2->2
        // expected at the end.
        ChooseCount(d, 2);

        // The price kinds offer 0..5, a document's number columns 0..5.
        for (int row : {2, 9}) {
            // The combo is shared by the groups and refilled when the selection moves, so the
            // pointer fetched earlier stays in use.
            Select(d.m_groups, {row});
            EXPECT_EQ(box->GetCount(), 6) << row;
        }
    });
    // The rows that were added and dropped again are gone from the file, not merely from the list.
    EXPECT_EQ(Items(10), (Texts{"0=地址", "1=电话"}));
    // The count is kept apart from the items: row 10 of group 5 holds how many items group 10 has.
    EXPECT_EQ(Text(db, "Select RTrim(CsVal) From SysCsTab Where Cs=5 And CsN=10"), CString("2"));
    EXPECT_EQ(LogNotes(kFormatLog), (Texts{"修改数据格式：仓库附加要素项:3->5", "修改数据格式：仓库附加要素项:5->2",
                                           "修改数据格式：仓库附加要素项:2->2"}));
}

TEST_F(ChFormatDlgTest, AnItemIsRenamedInPlaceAndAnEmptyOrTooLongNameIsIgnored) {
    Run([](CChFormatDlg& d) {
        Rename(d, 1, u"联系电话");
        // That is 26 characters at two bytes each, so the length is one of bytes and not of
        // characters.
        Rename(d, 2, u"一二三四五六七八九十一二三四五六七八九十一二三四五六");  // 52 bytes
        Rename(d, 0, u"");
        EXPECT_EQ(Column(d.m_names, 0), (Texts{"地址", "联系电话", "仓管员"}));
    });
    EXPECT_EQ(Items(10), (Texts{"0=地址", "1=联系电话", "2=仓管员"}));
    // One note for three attempts: a name that is ignored leaves no trace in the log.
    EXPECT_EQ(LogNotes(kFormatLog), Texts{"修改数据格式参数值：电话->联系电话"});
}

// As a user renames: a click on the row, Ctrl+M, the name typed and Return; the list keeps the
// focus, so Down and Ctrl+M rename the next row. On a real display the keys come from the X server.
TEST_F(ChFormatDlgTest, TheItemListKeepsTheFocusAfterARenameSoTheNextOneFollowsByKeys) {
    Run([](CChFormatDlg& d) {
        auto* tree = qobject_cast<QTreeWidget*>(d.m_names.GetWidget());
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(vx::win::WaitUntilExposed(d.GetWidget()));
        // Typed keys go to the active window, so clicking and typing must wait for the activation.
        ASSERT_TRUE(vxtest::WaitUntilActive(d.GetWidget())) << "the dialog never became the active window";
        const QRect row1 = tree->visualItemRect(tree->topLevelItem(1));
        // The item's rectangle is relative to the viewport, while the click is given relative to
        // the whole tree; the mapping adds the offset between the two, such as the header's
        // height.
        const QPoint at = tree->viewport()->mapTo(tree, row1.center());
        vxtest::UserClick(&d.m_names, CPoint(at.x(), at.y()));
        ASSERT_TRUE(vxtest::WaitUntil([&] { return tree->hasFocus() && d.m_names.GetSelectedCount() == 1; }));
        // Ctrl+M edits the current item, which is not the same thing as the selected one, so both
        // are checked before typing.
        ASSERT_EQ(tree->currentItem(), tree->topLevelItem(1));

        RenameByKeys(d, "Tel");
        EXPECT_EQ(QApplication::focusWidget(), tree) << "the focus left the item list after the rename";
        vxtest::KeyAsTyped(tree, Qt::Key_Down, Qt::NoModifier, "Down");
        // Without this wait Ctrl+M could arrive before the move and rename row 1 a second time.
        ASSERT_TRUE(vxtest::WaitUntil([&] { return tree->currentItem() == tree->topLevelItem(2); }));
        RenameByKeys(d, "Keeper 2");
        EXPECT_EQ(QApplication::focusWidget(), tree);
        // Cancel takes nothing back: both names are still found in the file afterwards.
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(Items(10), (Texts{"0=地址", "1=Tel", "2=Keeper 2"}));
}

TEST_F(ChFormatDlgTest, EscapeInTheItemEditorDropsTheEditAndKeepsTheDialogOpen) {
    Run([](CChFormatDlg& d) {
        Select(d.m_names, {1});
        d.m_names.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        auto* tree = qobject_cast<QTreeWidget*>(d.m_names.GetWidget());
        auto* line = tree ? tree->findChild<QLineEdit*>() : nullptr;
        ASSERT_NE(line, nullptr);
        line->setText("abc");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(line, &escape);
        QApplication::processEvents();
        // An Escape that got past the editor would act as the dialog's Cancel and end it.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Column(d.m_names, 0), (Texts{"地址", "电话", "仓管员"}));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(Items(10), (Texts{"0=地址", "1=电话", "2=仓管员"}));
}

TEST_F(ChFormatDlgTest, TheGroupListOffersNoRecordCommandAndTheItemListOnlyModify) {
    Run([](CChFormatDlg& d) {
        // A single selected item is what makes Modify available; otherwise the item list would
        // refuse it along with the rest.
        Select(d.m_names, {0});
        for (UINT id : {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY, vxres::ID_DELETE, UINT(ID_EDIT_COPY),
                        UINT(ID_EDIT_CUT), UINT(ID_EDIT_PASTE)}) {
            EXPECT_FALSE(d.m_groups.IsCommandEnabled(id)) << id;
            // Comparing with FALSE turns the BOOL into a bool, so that a nonzero value other than
            // 1 still equals true.
            EXPECT_EQ(d.m_names.IsCommandEnabled(id) != FALSE, id == vxres::ID_MODIFY) << id;
        }
        // In-place editing takes one row, so a second selected row disables the command.
        Select(d.m_names, {0, 1});
        EXPECT_FALSE(d.m_names.IsCommandEnabled(vxres::ID_MODIFY));
    });
}

}  // namespace
