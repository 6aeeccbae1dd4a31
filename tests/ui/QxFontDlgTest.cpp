// The text format dialog and the colour picker, driven through their controls.
#include <gtest/gtest.h>

#include <QImage>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

#include "core/util/TextHelpers.h"
#include "platform/base/CodePage.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DC.h"
#include "platform/win/Resources.h"
#include "platform/win/System.h"
#include "platform/win/TabCtrl.h"
#include "res/ListPrintResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxColorDlg.h"
#include "ui/QxFontDlg.h"

namespace {

// Each format dialog test builds a CQxFontDlg from a font, a colour and a string of codes, queues
// a driver that works the controls while DoModal runs, and then reads the outcome with GetFormat.
// The returned codes are compared as one string, so their order matters as much as their letters.
// The picker tests check where the pop-up is placed, which cell is highlighted and whether the
// template's labels agree with the palette. A driver has to be queued before its dialog opens,
// because DoModal does not return until that dialog has ended.
const CString kEsc(static_cast<char>(27));

// Puts kEsc in front of each letter, so Codes("QG") is four characters: 27, Q, 27, G. An empty
// argument gives an empty string.
CString Codes(const char* letters) {
    CString out;
    for (const char* p = letters; *p; ++p) out += kEsc + CString(*p);
    return out;
}

// The height is fixed at 12 so that the size box has a known entry to open on; the other fields
// are the system defaults.
LOGFONT PlainFont() {
    LOGFONT lf = GetDefaultLogFont();
    lf.lfHeight = 12;
    return lf;
}

// The text a tab bar paints for a tab: its style option, elided to the room the tab has.
class TabBarPeek : public QTabBar {
public:
    using QTabBar::initStyleOption;
};
// initStyleOption is protected in QTabBar. The using-declaration in TabBarPeek makes it nameable
// here, and the member pointer still has type "member of QTabBar", so it can be called on a plain
// bar without casting it to TabBarPeek.
QString DrawnTabText(const QTabBar* bar, int tab) {
    QStyleOptionTab option;
    (bar->*(&TabBarPeek::initStyleOption))(&option, tab);
    return option.text;
}

class QxFontDlgTest : public ::testing::Test {
protected:
    // Runs the dialog; the driver works it before OK. The result of DoModal.
    INT_PTR Run(CQxFontDlg& dlg, std::function<void(CQxFontDlg&)> work) {
        // The work is captured by value because the queue holds the driver beyond this statement.
        // A second dialog opened by the work needs its own driver, pushed from inside the work.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& f = static_cast<CQxFontDlg&>(d);
            work(f);
            // OK goes through the dialog's own command handling, after the work is done, so
            // GetFormat later sees what the controls held at that moment.
            f.SendMessage(WM_COMMAND, IDOK);
        });
        return dlg.DoModal();
    }
    vxtest::TestPrompts prompts;
};

TEST_F(QxFontDlgTest, EmptyCodesAndOkGiveEveryStyleAndKeepTheFont) {
    const LOGFONT given = PlainFont();
    CQxFontDlg dlg(given, RGB(10, 20, 30), "");
    EXPECT_EQ(Run(dlg, [](CQxFontDlg& d) {
                  auto* tabs = static_cast<CTabCtrl*>(d.GetDlgItem(vxres::IDC_FONT_TABS));
                  EXPECT_EQ(tabs->GetItemCount(), 4);
                  EXPECT_EQ(tabs->GetItemText(3), CString("删除线"));
                  auto* sizes = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_FONT_SIZE));
                  EXPECT_EQ(sizes->GetCount(), 16);
                  CString size;
                  sizes->GetLBText(sizes->GetCurSel(), size);
                  EXPECT_EQ(size, CString("12"));
                  // The dialog opens on the first tab, bold. A plain font with no codes shows "no"
                  // there, not "keep".
                  EXPECT_EQ(d.GetCheckedRadioButton(vxres::IDC_FONT_YES, vxres::IDC_FONT_KEEP), vxres::IDC_FONT_NO);
              }),
              IDOK);
    LOGFONT font = given;
    COLORREF color = RGB(10, 20, 30);
    CString codes;
    dlg.GetFormat(font, color, codes);
    // One letter for each tab in tab order, with H standing for "not bold". Neither P nor Q
    // appears, since size and colour were left alone.
    EXPECT_EQ(codes, Codes("HBDF"));
    // A byte comparison catches a change in any field, the face name included. It works because
    // font began as a full copy of given.
    EXPECT_EQ(std::memcmp(&font, &given, sizeof font), 0);
    EXPECT_EQ(color, RGB(10, 20, 30));
}

TEST_F(QxFontDlgTest, MixedColourAndBoldAreKeptAsTheyAre) {
    // On the way in, Q marks the colour as mixed and G marks bold as mixed. The dialog must then
    // open on "keep" for bold and write the keep text into the swatch instead of showing the
    // colour alone.
    CQxFontDlg dlg(PlainFont(), RGB(0, 0, 255), Codes("QG"));
    QImage swatch(60, 20, QImage::Format_RGB32);
    Run(dlg, [&](CQxFontDlg& d) {
        EXPECT_EQ(d.GetCheckedRadioButton(vxres::IDC_FONT_YES, vxres::IDC_FONT_KEEP), vxres::IDC_FONT_KEEP);
        CDC dc;
        dc.BeginImage(&swatch);
        dc.StartRecording();
        d.DrawSwatch(&dc, CRect(0, 0, 60, 20));
        // Which recorded entry carries the text does not matter, so one hit is enough. The entries
        // are converted to GBK first because Find compares bytes with the literal.
        bool keepShown = false;
        for (const CString& r : dc.GetRecording())  // recorded in UTF-8
            keepShown = keepShown || CString(vx::Utf8ToGbk(r.str())).Find("保持原状") >= 0;
        EXPECT_TRUE(keepShown);
    });
    LOGFONT font = PlainFont();
    COLORREF color = RGB(0, 0, 255);
    CString codes;
    dlg.GetFormat(font, color, codes);
    // Bold left at "keep" contributes no letter: HBDF loses its H. The mixed colour that was not
    // replaced gives no Q either.
    EXPECT_EQ(codes, Codes("BDF"));
    EXPECT_EQ(color, RGB(0, 0, 255));
    EXPECT_EQ(font.lfWeight, 400);
}

TEST_F(QxFontDlgTest, WeightOtherThan700OpensNotBoldAndLeavesAs400) {
    LOGFONT semi = PlainFont();
    semi.lfWeight = 600;
    CQxFontDlg dlg(semi, 0, "");
    Run(dlg, [](CQxFontDlg& d) {
        EXPECT_EQ(d.GetCheckedRadioButton(vxres::IDC_FONT_YES, vxres::IDC_FONT_KEEP), vxres::IDC_FONT_NO);
    });
    // The answer is still readable after DoModal has returned, so it does not depend on the
    // controls, which are gone by then.
    EXPECT_TRUE(dlg.IsNo(CQxFontDlg::kBold));
    LOGFONT font = semi;
    COLORREF color = 0;
    CString codes;
    dlg.GetFormat(font, color, codes);
    EXPECT_EQ(font.lfWeight, 400);
}

TEST_F(QxFontDlgTest, ChoosingASizeChangesOnlyTheHeightAndStylesFollowTheTabs) {
    CQxFontDlg dlg(PlainFont(), RGB(1, 2, 3), "");
    Run(dlg, [](CQxFontDlg& d) {
        auto* sizes = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_FONT_SIZE));
        // A failed ASSERT leaves only this lambda. Run still sends OK afterwards, so the dialog
        // closes and the test goes on to its later checks.
        ASSERT_TRUE(vxtest::ChooseInList(sizes, sizes->FindStringExact(-1, "36")));
        // The italic tab, by a click on it: "需要".
        auto* tabs = static_cast<CTabCtrl*>(d.GetDlgItem(vxres::IDC_FONT_TABS));
        CRect tab;
        ASSERT_TRUE(tabs->GetItemRect(1, &tab));
        // The tab shows where it is clicked (the dialog's grid keeps the bar's room).
        CRect shown;
        tabs->GetClientRect(&shown);
        EXPECT_TRUE(shown.PtInRect(tab.CenterPoint())) << shown.Height();
        vxtest::UserClick(tabs, tab.CenterPoint());
        EXPECT_EQ(d.GetCurrentTab(), 1);
        // The three radio buttons are shared by the tabs and apply to the current one, so the
        // italic tab has to be selected before this click.
        vxtest::ClickButton(&d, vxres::IDC_FONT_YES);
    });
    LOGFONT font = PlainFont();
    COLORREF color = RGB(1, 2, 3);
    CString codes;
    dlg.GetFormat(font, color, codes);
    // P reports the new size and comes first. Then follow the tabs: H for bold still off, A in
    // place of B because italic was switched on, and D and F unchanged.
    EXPECT_EQ(codes, Codes("PHADF"));
    EXPECT_EQ(font.lfHeight, 36);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(color, RGB(1, 2, 3));
}

// The four style tabs are painted whole, with no scroll arrows: the dialog is as
// wide as its tab row needs.
TEST_F(QxFontDlgTest, EveryStyleTabIsDrawnWholeWithoutScrollArrows) {
    CQxFontDlg dlg(PlainFont(), 0, "");
    Run(dlg, [](CQxFontDlg& d) {
        // Pending layout events have to run first, or the rectangles read below could be older
        // than the final layout.
        vxtest::ProcessEvents();
        auto* bar = qobject_cast<QTabBar*>(d.GetDlgItem(vxres::IDC_FONT_TABS)->GetWidget());
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->count(), 4);
        for (int i = 0; i < bar->count(); ++i) {
            // An elided text would contain an ellipsis and differ from the full tab text.
            EXPECT_EQ(DrawnTabText(bar, i), bar->tabText(i)) << i;
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << i;
        }
        // isVisibleTo asks about the arrow relative to the bar, so the result does not depend on
        // whether the dialog itself is on screen.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisibleTo(bar));
        EXPECT_TRUE(d.GetWidget()->rect().contains(bar->geometry()));
    });
}

TEST_F(QxFontDlgTest, ThePickersColourComesBackWithItsCode) {
    CQxFontDlg dlg(PlainFont(), 0, "");
    Run(dlg, [&](CQxFontDlg& d) {
        // The picker opens inside the outer driver, during the button click below, so its driver
        // is queued here. The click on cell 5 ends the picker by itself; no OK is sent.
        prompts.modalDrivers.push_back([](CDialog& p) {
            auto& picker = static_cast<CQxColorDlg&>(p);
            EXPECT_EQ(picker.GetHighlight(), 0);  // black, the colour given
            vxtest::LeftClick(&picker, picker.GetCellRect(5).CenterPoint());
        });
        vxtest::ClickButton(&d, vxres::IDC_FONT_COLOR_BUTTON);
    });
    LOGFONT font = PlainFont();
    COLORREF color = 0;
    CString codes;
    dlg.GetFormat(font, color, codes);
    // Q in the result means a colour was chosen, and it stands before the style letters. In the
    // codes passed to the constructor the same letter means mixed.
    EXPECT_EQ(codes, Codes("QHBDF"));
    EXPECT_EQ(color, RGB(255, 0, 0));
}

TEST(QxColorDlg, OpensAboveItsControlNearTheScreensBottom) {
    // The arguments are the wanted top, the control's height, the pop-up's height and the screen's
    // height. 100 + 200 fits into 1000 and stays. 900 + 200 = 1100 does not, so the top becomes
    // 900 - 25 - 200 = 675. 800 + 200 = 1000 just fits and stays.
    EXPECT_EQ(CQxColorDlg::PlaceY(100, 20, 200, 1000), 100);
    EXPECT_EQ(CQxColorDlg::PlaceY(900, 20, 200, 1000), 900 - 25 - 200);
    EXPECT_EQ(CQxColorDlg::PlaceY(800, 20, 200, 1000), 800);

    vxtest::TestPrompts prompts;
    CQxColorDlg picker(RGB(0, 128, 128), 0, 0, 20);
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& p = static_cast<CQxColorDlg&>(d);
        EXPECT_EQ(p.GetHighlight(), 10);
        // Cells: colours 0 to 7 down the left column, 8 to 15 down the right one.
        EXPECT_LT(p.GetCellRect(0).right, p.GetCellRect(8).left);
        EXPECT_EQ(p.GetCellRect(0).top, p.GetCellRect(8).top);
        EXPECT_LT(p.GetCellRect(0).bottom, p.GetCellRect(7).bottom);
        p.OnMouseMove(0, p.GetCellRect(14).CenterPoint());
        EXPECT_EQ(p.GetHighlight(), 14);
        p.OnLButtonDown(0, CPoint(-50, -50));  // outside the cells: nothing
        EXPECT_FALSE(p.IsEnded());
        static_cast<CButton*>(p.GetDlgItem(vxres::IDC_COLOR_KEEP))->Click();
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    // The keep button also ends the picker with IDOK, so a caller must look at m_bChosen before
    // taking a colour from it.
    EXPECT_FALSE(picker.m_bChosen);

    // Opened under a control at the bottom of the screen, the pop-up stands above the control.
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    CQxColorDlg low(0, 30, screen - 10, 20);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        CRect client;
        d.GetClientRect(&client);
        // The real client height is used, so this ties the placement of an opened pop-up to the
        // PlaceY formula above.
        EXPECT_EQ(low.GetPlacedAt().y, screen - 10 - 25 - client.Height());
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(low.DoModal(), IDCANCEL);
}

TEST(QxColorDlg, EachLabelNamesTheColourBesideIt) {
    vxres::InstallListPrintResources();
    const vx::win::DlgTemplate* t = vx::win::FindDialogTemplate(vxres::IDD_COLOR_PICKER);
    ASSERT_NE(t, nullptr);
    // The names of the sixteen colours, by their red, green and blue.
    const char* const names[CQxColorDlg::kColors] = {"黑色", "白色", "深灰", "灰色", "深红", "红色", "深黄", "黄色",
                                                     "绿色", "鲜绿", "蓝绿", "青色", "深蓝", "蓝色", "紫色", "粉红"};
    // These entries anchor the palette to the name table: index 4 is dark red in both, for
    // example. The loop below then ties the labels to the same indexes.
    EXPECT_EQ(CQxColorDlg::kPalette[4], RGB(128, 0, 0));
    EXPECT_EQ(CQxColorDlg::kPalette[10], RGB(0, 128, 128));
    EXPECT_EQ(CQxColorDlg::kPalette[11], RGB(0, 255, 255));
    EXPECT_EQ(CQxColorDlg::kPalette[14], RGB(128, 0, 128));
    int labels = 0;
    for (std::size_t i = 0; i < t->itemCount; ++i) {
        const vx::win::DlgItemTemplate& item = t->items[i];
        if (item.kind != vx::win::DlgKind::Static) continue;
        // Labels in column 3 belong to the right half, so row 2 there is cell 2 + 8 = 10, the name
        // beside RGB(0, 128, 128). Other columns count as the left half.
        const int cell = item.row + (item.col == 3 ? 8 : 0);
        EXPECT_STREQ(item.text, names[cell]) << "row " << item.row << " column " << item.col;
        ++labels;
    }
    // Guards against a loop that passes because it found too few labels to compare.
    EXPECT_EQ(labels, 16);
}

}  // namespace
