// Message maps, command routing, keys and menus of plain windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QThread>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestResources.h"
#include "platform/base/CodePage.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/Menu.h"
#include "platform/win/QtText.h"
#include "platform/win/Shell.h"
#include "platform/win/System.h"
#include "platform/win/Wnd.h"
#include "platform/win/WndBridge.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace wintest;

namespace {

// Checks windows from the outside: a test sends a message, a key, a menu choice or a mouse event
// and then reads what came of it. BaseWnd and DerivedWnd form a class chain whose handlers append
// to one log, so a command that reached the wrong class shows in its text or order. Further tests
// drive timers, the caret, text conversion, printing, the clipboard, geometry and program starts
// through the same platform layer. Tests that load menus or accelerators call
// RegisterTestResources first, and scripted prompts must exist before the call they answer.
class BaseWnd : public CWnd {
public:
    std::vector<CString> log;
    void Note(const char* what) { log.emplace_back(what); }
    void OnNew() { Note("base new"); }
    void OnDelete() { Note("base delete"); }
    DECLARE_MESSAGE_MAP()
};

// DerivedWnd's map repeats 101 but not 100, so 101 tests overriding and 100 tests the walk up to
// the base map.
BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_COMMAND(100, OnNew)
    ON_COMMAND(101, OnDelete)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
    // Read only by OnUpdateDelete, so a change shows in a menu at the next update and not before.
    BOOL m_canDelete = FALSE;
    std::vector<unsigned> bytes;
    bool refuseDigits = false;
    void OnDelete2() { Note("derived delete"); }
    // One handler serves the ids 200 to 203 and gets the id as its argument; 202 is logged as
    // "range 202".
    void OnRange(UINT id) {
        CString s;
        s.Format("range %u", id);
        log.push_back(s);
    }
    void OnUpdateDelete(CCmdUI* ui) { ui->Enable(m_canDelete); }
    // The answer goes back through result: the 7 written here is what SendMessage returns for the
    // WM_NOTIFY.
    void OnNotifyClick(NMHDR* hdr, LRESULT* result) {
        CString s;
        s.Format("click from %u", static_cast<unsigned>(hdr->idFrom));
        log.push_back(s);
        *result = 7;
    }
    LRESULT OnUser(WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp + lp); }
    // The byte is noted before the refusal, so bytes shows what arrived while the control's text
    // shows what was let through. Returning without calling CWnd::OnChar is what keeps a digit
    // from the control.
    void OnChar(UINT nChar, UINT nRep, UINT nFlags) override {
        bytes.push_back(nChar);
        if (refuseDigits && nChar >= '0' && nChar <= '9') return;
        CWnd::OnChar(nChar, nRep, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

// The entry for 101 here is found before the base one, so a single command runs OnDelete2 and not
// OnDelete as well.
BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_COMMAND(101, OnDelete2)
    ON_COMMAND_RANGE(200, 203, OnRange)
    ON_UPDATE_COMMAND_UI(101, OnUpdateDelete)
    ON_NOTIFY(NM_CLICK, 300, OnNotifyClick)
    ON_MESSAGE(WM_USER + 5, OnUser)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, CommandsFindTheMostDerivedHandlerAndRanges) {
    DerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    w.SendMessage(WM_COMMAND, 100);
    w.SendMessage(WM_COMMAND, 101);
    w.SendMessage(WM_COMMAND, 202);
    // 204 is one past the end of the range 200 to 203, so this also checks the upper bound.
    w.SendMessage(WM_COMMAND, 204);  // nobody handles it: nothing happens
    EXPECT_EQ(w.log, (std::vector<CString>{"base new", "derived delete", "range 202"}));
    // OnUser adds both parameters, 3 + 4 = 7, which proves that wParam and lParam both arrive and
    // that the result comes back. The next number, WM_USER + 6, has no entry and gives 0.
    EXPECT_EQ(w.SendMessage(WM_USER + 5, 3, 4), 7);
    EXPECT_EQ(w.SendMessage(WM_USER + 6, 3, 4), 0);

    NMHDR hdr;
    hdr.idFrom = 300;
    // The ON_NOTIFY entry names both a code and an id, so the header carries NM_CLICK and 300 to
    // match it.
    hdr.code = NM_CLICK;
    LRESULT r = w.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(r, 7);
    EXPECT_EQ(w.log.back(), CString("click from 300"));
}

TEST(MessageMap, UpdateCommandUiEnablesMenuItems) {
    RegisterTestResources();
    // No window is created for w: finding a handler needs just the object and its message map.
    DerivedWnd w;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kMenuContext));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 4u);
    // A separator reports id 0 and an item that opens a submenu reports -1, so positions 1 and 3
    // are no commands.
    EXPECT_EQ(popup->GetMenuItemID(1), 0u);
    EXPECT_EQ(popup->GetMenuItemID(3), static_cast<UINT>(-1));
    CCmdUI ui;
    ui.m_pMenu = popup;
    // m_nIndex picks the menu item to change and m_nID picks the handler to ask; the two are set
    // separately and must agree for a real item.
    ui.m_nIndex = 2;
    ui.m_nID = 101;
    ui.DoUpdate(&w, TRUE);
    EXPECT_TRUE(popup->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
    // The flag alone changes nothing in the menu; the second DoUpdate carries it there.
    w.m_canDelete = TRUE;
    ui.DoUpdate(&w, TRUE);
    EXPECT_FALSE(popup->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
    // No update handler: enabled exactly when a command handler exists.
    ui.m_nIndex = 0;
    ui.m_nID = 100;
    ui.DoUpdate(&w, TRUE);
    EXPECT_FALSE(popup->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    // The index stays 0 while the id becomes one that nobody handles, so the item just found
    // enabled must turn gray.
    ui.m_nID = 999;
    ui.DoUpdate(&w, TRUE);
    EXPECT_TRUE(popup->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
}

TEST(MessageMap, PopupChoiceArrivesAsCommandAtTheOwner) {
    RegisterTestResources();
    // Answers the popup menu from the script below, so TrackPopupMenu does not wait for a user,
    // and keeps a copy of the items shown.
    vxtest::TestPrompts prompts;
    DerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kMenuContext));
    CMenu* popup = menu.GetSubMenu(0);
    // Grayed by id before the insertion. The new item at position 0 then moves 101 from position 2
    // to 3, and the state must move with it.
    popup->EnableMenuItem(101, MF_BYCOMMAND | MF_GRAYED);
    popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, 202, "插入");
    // The choice is returned as an id, not a position. 202 lies in DerivedWnd's range, so it must
    // end in OnRange.
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return 202u; });
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &w);
    ASSERT_EQ(prompts.menus.size(), 1u);
    const auto& seen = prompts.menus[0];
    // Four items from the resource and the inserted one; the separator and the submenu count too.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].text, CString("插入"));
    EXPECT_EQ(seen[3].id, 101u);
    EXPECT_TRUE(seen[3].grayed);
    EXPECT_FALSE(seen[1].grayed);
    EXPECT_EQ(w.log.back(), CString("range 202"));
}

TEST(Keys, CharactersArriveAsGbkBytesAndRefusedBytesNeverReachTheControl) {
    DerivedWnd w;
    auto* edit = new QLineEdit;
    w.AttachWidget(edit, true);
    w.refuseDigits = true;
    vxtest::TypeText(&w, "a1中");
    // 中 is the two bytes D6 D0 in GBK and arrives as two OnChar calls. The refused '1' is in this
    // list, but the text below lacks it, and the two halves have become one character again.
    EXPECT_EQ(w.bytes, (std::vector<unsigned>{'a', '1', 0xD6, 0xD0}));
    EXPECT_EQ(w.GetWindowText(), CString("a中"));
}

TEST(Timers, TimerMessagesArriveUntilKilled) {
    struct TimerWnd : CWnd {
        int ticks = 0;
        void OnTimer(UINT_PTR id) override {
            // The id is tested first, so a tick of another timer would not be counted. The second
            // tick kills the timer from inside its own handler.
            if (id == 1 && ++ticks == 2) KillTimer(1);
        }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "t", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    w.SetTimer(1, 1);
    // Gives up after 200 rounds of at least 2 ms each, so a timer that never fires fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && w.ticks < 2; ++i) {
        QThread::msleep(2);
        vxtest::ProcessEvents();
    }
    EXPECT_EQ(w.ticks, 2);
    // FALSE because the handler has already killed timer 1; a TRUE here would mean it was still
    // running.
    EXPECT_FALSE(w.KillTimer(1));
}

// A caret made again while it shows (a new current cell, a new size) repaints the
// place it left, so that no line of it stays drawn there.
TEST(Caret, ACaretMadeAgainRepaintsWhereItWas) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "caret", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    w.ShowWindow(SW_SHOW);
    // A window that is not yet exposed gets no paint events, so the test waits before it draws a
    // caret.
    vx::win::WaitUntilExposed(w.GetWidget());
    w.CreateSolidCaret(2, 18);
    w.SetCaretPos(CPoint(40, 12));
    w.ShowCaret();
    // Lets the painting of the first caret finish before the spy is installed, or the old place
    // would count as repainted without any work by the second caret.
    vxtest::ProcessEvents();
    struct PaintSpy : QObject {
        QRegion painted;
        // Adds up the regions of all paint events, as the old and the new place may come in
        // separate ones. Returning false lets the widget paint as usual.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    w.GetWidget()->installEventFilter(&spy);
    w.CreateSolidCaret(2, 20);
    // Creating a caret leaves it hidden until ShowCaret, even when the one it replaces was
    // showing.
    EXPECT_FALSE(w.IsCaretVisible());
    w.SetCaretPos(CPoint(120, 50));
    w.ShowCaret();
    vxtest::ProcessEvents();
    w.GetWidget()->removeEventFilter(&spy);
    // QRegion::contains with a rectangle is true as soon as the two overlap. The old place has the
    // old height 18, the new one the new height 20.
    EXPECT_TRUE(spy.painted.contains(QRect(40, 12, 2, 18))) << "the old place was not repainted";
    EXPECT_TRUE(spy.painted.contains(QRect(120, 50, 2, 20)));
    w.DestroyWindow();
}

TEST(Text, QtConverterRoundTripsAndMapsPositions) {
    CString s = "现金ab";
    QString q = vx::win::ToQString(s);
    EXPECT_EQ(q, QString::fromUtf16(u"现金ab"));
    EXPECT_EQ(vx::win::FromQString(q), s);
    // The two Chinese characters take four GBK bytes but two QString units, so byte 4 is index 2,
    // the 'a'. Back again, index 3 is 4 + 1 = byte 5, the 'b'.
    EXPECT_EQ(vx::win::QtIndexFromGbk(q, 4), 2);
    EXPECT_EQ(vx::win::GbkIndexFromQt(q, 3), 5);
    // A single & marks a mnemonic and is dropped, while && stands for one real &.
    EXPECT_EQ(vx::win::StripMnemonic(QString::fromUtf16(u"&S.确认 && 继续")), QString::fromUtf16(u"S.确认 & 继续"));
    // \r\n counts as one line break, not two; a lone \r or \n is one as well.
    EXPECT_EQ(vx::win::StaticDisplayText(QString::fromUtf16(u"&A\r\nB\rC\nD")), QString::fromUtf16(u"A\nB\nC\nD"));
}

TEST(Keys, AcceleratorsOfTheTopWindowTurnKeysIntoCommands) {
    RegisterTestResources();
    DerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(w.LoadAccelTable(kAccelMain));
    // Being a child of w's widget makes w the top window of the edit, whose accelerator table is
    // then asked for keys pressed in the edit.
    auto* edit = new QLineEdit(w.GetWidget());
    CWnd child;
    child.AttachWidget(edit, false);
    vxtest::PressKey(&child, Qt::Key_N, Qt::ControlModifier);
    vxtest::PressKey(&child, Qt::Key_Delete, Qt::ShiftModifier);
    // Plain N matches no accelerator, so it must pass on to the edit as text; Ctrl+N and
    // Shift+Delete become commands and leave no text.
    vxtest::PressKey(&child, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    EXPECT_EQ(w.log, (std::vector<CString>{"base new", "range 202"}));
    EXPECT_EQ(child.GetWindowText(), CString("n"));
}

// A window's default handling passes a mouse event on as a copy. The copy
// must keep the time and the device of the original: Qt takes the time of the
// device's last press to tell a double click, and a copy stamped 0 made every
// second click on a real display a plain press.
TEST(Mouse, TheDefaultHandlingKeepsTheTimeAndDeviceOfTheEvent) {
    struct Recorder : QObject {
        std::vector<std::pair<ulong, const QPointingDevice*>> seen;
        // Returning false lets the press go on to the window's own filter, without which no copy
        // would be made.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) {
                auto* m = static_cast<QMouseEvent*>(e);
                seen.emplace_back(m->timestamp(), m->pointingDevice());
            }
            return false;
        }
    };
    DerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    Recorder recorder;
    // Qt calls the filter installed last first, so the recorder sees the original before the
    // window handles it.
    w.GetWidget()->installEventFilter(&recorder);  // runs before the window's own filter
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Any time other than 0 will do: a copy made without taking the time over would report 0.
    press.setTimestamp(123456);
    QApplication::sendEvent(w.GetWidget(), &press);
    ASSERT_EQ(recorder.seen.size(), 2u);  // the event, then the default handling's copy
    EXPECT_EQ(recorder.seen[1].first, 123456u);
    EXPECT_EQ(recorder.seen[1].second, press.pointingDevice());
    w.GetWidget()->removeEventFilter(&recorder);
}

TEST(MessageMap, MenuUpdateAsksEveryItemOfTheTarget) {
    RegisterTestResources();
    DerivedWnd w;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kMenuContext));
    // One call does for the whole menu what the test above did by hand with CCmdUI, going down
    // into submenus as well.
    menu.UpdateCommandUI(&w, TRUE);
    CMenu* popup = menu.GetSubMenu(0);
    EXPECT_FALSE(popup->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);  // 100: handled
    EXPECT_TRUE(popup->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);   // 101: its update handler says no
    EXPECT_TRUE(popup->GetSubMenu(3)->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);  // 102: nobody
}

TEST(Printing, PagesGoToAPdfFileWhenNoPrinterIsNamed) {
    vxtest::TempDir tmp;
    std::string pdf = tmp.file("out.pdf");
    CDC dc;
    // With neither a printer nor a file named there is nowhere to print, so the call must fail;
    // the same dc can then still be set up.
    ASSERT_FALSE(dc.CreatePrinterDC("", ""));
    ASSERT_TRUE(dc.CreatePrinterDC("", pdf.c_str()));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSX), 96);
    // HORZRES counts dots and HORZSIZE millimetres, so this asks for more than one dot per
    // millimetre.
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(HORZSIZE));
    ASSERT_GT(dc.StartDoc("凭证"), 0);
    // Each page needs its own StartPage and EndPage inside StartDoc and EndDoc; two pages are made
    // so that the page count below can be told from a default of one.
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        dc.TextOut(100, 100, "记账凭证");
        dc.MoveTo(100, 300);
        dc.LineTo(2000, 300);
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    std::ifstream in(pdf, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // rfind with start 0 can match at the very beginning only, so this means "starts with". The
    // /Count entry of the PDF page tree gives the number of pages.
    EXPECT_EQ(all.str().rfind("%PDF", 0), 0u);
    EXPECT_NE(all.str().find("/Count 2"), std::string::npos);
}

TEST(Clipboard, PrivateFormatsAndGbkTextTravelTogether) {
    // GBK bytes, a path and line breaks together show that the data comes back byte for byte,
    // without a conversion as text.
    std::string gbk = CString("复制").str() + "/data/2006.zpf\n101\n";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    vx::win::SetClipboardBytes(512, gbk);
    // Both formats are set between one EmptyClipboard and CloseClipboard; emptying in between
    // would drop the first.
    vx::win::SetClipboardBytes(CF_TEXT, CString("现金").str());
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(512));
    EXPECT_FALSE(IsClipboardFormatAvailable(513));
    std::string back;
    ASSERT_TRUE(vx::win::GetClipboardBytes(512, back));
    EXPECT_EQ(back, gbk);
    ASSERT_TRUE(vx::win::GetClipboardBytes(CF_TEXT, back));
    EXPECT_EQ(back, CString("现金").str());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(512));
    // Registering the same name again gives the same number, which lets separate callers agree on
    // a format by name.
    EXPECT_EQ(RegisterClipboardFormat("Vexlor"), RegisterClipboardFormat("Vexlor"));
}

TEST(Geometry, WindowsMoveWithinTheWorkAreaAndConvertPoints) {
    CRect work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_GT(work.Width(), 0);
    EXPECT_GE(GetSystemMetrics(SM_CXSCREEN), work.Width());
    EXPECT_GT(GetSystemMetrics(SM_CXDLGFRAME), 0);  // placing a dialog inside its owner's corner needs it
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), GetSystemMetrics(SM_CXDLGFRAME));
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, CRect(10, 20, 210, 120), nullptr, 0));
    CWnd child;
    // The child is 20 by 10 at (5,6) in w's client area, with id 7; the checks below follow from
    // these numbers.
    ASSERT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 6, 25, 16), &w, 7));
    EXPECT_EQ(w.GetDlgItem(7), &child);
    EXPECT_EQ(child.GetParent(), &w);
    CRect rc;
    child.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 20, 10));
    CPoint p(1, 2);
    child.ClientToScreen(&p);
    w.ScreenToClient(&p);
    // Going through the screen cancels w's own position, so only the child's offset is left: (1,2)
    // + (5,6) = (6,8).
    EXPECT_EQ(p, CPoint(6, 8));
    // SWP_NOSIZE makes the two zeros for the size ignored, so the 20 by 10 child ends at (50,50).
    // The position is relative to the parent, not to the screen.
    child.SetWindowPos(nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    child.GetWindowRect(&rc);
    w.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(30, 40, 50, 50));
    w.CenterWindow();
    w.GetWindowRect(&rc);
    // A tolerance of 2 pixels allows for halves lost when odd widths are centred.
    EXPECT_NEAR(rc.CenterPoint().x, work.CenterPoint().x, 2);
}

TEST(Shell, OpenGoesThroughThePromptHookAndTheDesktopRefusesWhatItCannotOpen) {
    {
        // Takes the place of the desktop inside this block, so nothing is started; the block ends
        // before the desktop's own hook is tested.
        vxtest::TestPrompts prompts;
        prompts.shellAnswers = {SE_ERR_FNF};
        // The line breaks in the parameters must reach the hook unchanged, and the scripted answer
        // must come back as the result.
        EXPECT_EQ(ShellExecute(nullptr, "open", "/nowhere/程序", "\n参数\n", nullptr, SW_SHOWNORMAL), SE_ERR_FNF);
        ASSERT_EQ(prompts.shellRequests.size(), 1u);
        EXPECT_EQ(prompts.shellRequests[0].file, CString("/nowhere/程序"));
        EXPECT_EQ(prompts.shellRequests[0].parameters, CString("\n参数\n"));
    }
    // The desktop's own hook, on requests it refuses before anything could start.
    vxtest::TempDir tmp;
    auto& desktop = vx::win::QtPromptHook();
    EXPECT_EQ(desktop.ShellExecute(nullptr, "open", CString(tmp.file("missing.txt").c_str()), "", "", 1), SE_ERR_FNF);
    // The folder exists, so the refusal is about the verb: there is nothing that prints a folder.
    EXPECT_EQ(desktop.ShellExecute(nullptr, "print", CString(tmp.path().c_str()), "", "", 1), SE_ERR_NOASSOC);
    EXPECT_EQ(desktop.ShellExecute(nullptr, "open", "", "", "", 1), SE_ERR_FNF);
}

TEST(Shell, AProgramNamedWithoutAFolderStartsFromTheGivenDirectory) {
    // A program in one folder, started while another folder is current.
    vxtest::TempDir tmp;
    const std::string program = tmp.file("start.sh");
    {
        // The stream lives in a block of its own, so the script is written out and closed before
        // it is started.
        std::ofstream out(program);
        // The script writes its first argument, without adding a line break, to a file in its
        // current directory. That one file shows both where it ran and what it was given.
        out << "#!/bin/sh\nprintf '%s' \"$1\" > \"$(pwd)/started.txt\"\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const INT_PTR result = vx::win::QtPromptHook().ShellExecute(nullptr, "open", "start.sh", "甲\n乙",
                                                                 CString(tmp.path().c_str()), SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; smaller values are error codes.
    EXPECT_GT(result, 32);
    // The program runs on its own; its note shows it ran in its directory with the text.
    const std::string note = tmp.file("started.txt");
    // Reads the file anew on each call; while it does not exist yet the result is an empty string.
    const auto noted = [&] {
        std::ifstream in(note);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The test passes GBK text, but the script receives UTF-8, so the expected text is converted.
    const std::string expected = vx::GbkToUtf8(CString("甲\n乙").str());
    // Waits for the content and not for the file, because the shell creates the file before printf
    // has filled it. The check after it reports the difference if the wait runs out.
    vxtest::WaitUntil([&] { return noted() == expected; });
    EXPECT_EQ(noted(), expected);
}
