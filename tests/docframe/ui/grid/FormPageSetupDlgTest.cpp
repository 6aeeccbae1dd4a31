// The grid page-setup dialog: fields as printed, the checks of OK and what it
// stores, spin steps, the region list with its font and colour editing, the
// line colours, the defaults and the printer's papers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <cstring>
#include <functional>

#include "docframe/ui/grid/FormPageSetupDlg.h"
#include "docframe/ui/grid/PrintRegionList.h"
#include "platform/win/Menu.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "res/GridPageSetupResources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/DefaultPrintFormatPort.h"
#include "ui/QxPrintFormat.h"

using namespace vxres;

namespace {

// The fields in the dialog's order.
const int kFields[] = {IDC_GPS_WIDTH, IDC_GPS_LENGTH, IDC_GPS_ROW, IDC_GPS_TOP, IDC_GPS_BOTTOM, IDC_GPS_LEFT,
                       IDC_GPS_RIGHT};

// One format and one set of prompts serve a whole test, so a second Run sees what the first one's
// OK stored, and recorded messages pile up until a test clears them.
class FormPageSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The heights -14 to -17 differ by region, so a cell or font request taken from the wrong
        // region shows up as a wrong number.
        for (int i = 0; i < 4; ++i) {
            format.m_Font[i].lfHeight = -(14 + i);
            format.m_Font[i].lfWeight = FW_NORMAL;
            std::strcpy(format.m_Font[i].lfFaceName, "宋体");
        }
        // The key under which the default format is asked for; DefaultsAreShownAsLoaded expects to
        // find it in the source's record.
        format.m_strFieldMode = "3";
    }
    // Runs the dialog on the format with the driver; the result of DoModal.
    INT_PTR Run(std::function<void(CFormPageSetupDlg&)> work) {
        // The dialog gets a pointer, so its edits land in the fixture's format. 100 is the
        // document type that LandscapeDefaults answers to.
        CFormPageSetupDlg dlg(&format, 100);
        // The driver is queued first because DoModal is where it runs. The cast holds only while
        // the page-setup dialog is the one that takes this driver. Each driver must end the dialog
        // itself, through Ok or Cancel.
        prompts.modalDrivers.push_back([work](CDialog& d) { work(static_cast<CFormPageSetupDlg&>(d)); });
        return dlg.DoModal();
    }
    static CString Text(CFormPageSetupDlg& d, int id) {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    // Texts go in by position in kFields. A shorter list leaves the remaining fields as they were;
    // more than seven texts would read past the end of the array.
    static void Fill(CFormPageSetupDlg& d, std::initializer_list<const char*> texts) {
        int i = 0;
        for (const char* t : texts) d.SetDlgItemText(kFields[i++], t);
    }
    // Sent as a command rather than called directly, because the outcome depends on the focus: on
    // a region row the same command edits the font and leaves the dialog open.
    static void Ok(CFormPageSetupDlg& d) { d.SendMessage(WM_COMMAND, IDOK); }
    static void Cancel(CFormPageSetupDlg& d) { d.SendMessage(WM_COMMAND, IDCANCEL); }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // Rows are title, header, body, footer, in the order of m_Font. Columns are region, face,
    // style, size, strikeout, underline, colour.
    static CString Cell(CFormPageSetupDlg& d, int row, int column) {
        return d.GetRegionList().GetItemText(row, column);
    }

    vxtest::TestPrompts prompts;
    CQxPrintFormat format;
};

TEST_F(FormPageSetupDlgTest, APortraitFormatShowsInMillimetresAndComesBackUnchanged) {
    // Lengths are held in tenths of a millimetre, so 65 shows as 6.5. The other six values shown
    // are those a fresh CQxPrintFormat starts with.
    format.PageRow = 65;
    const CQxPrintFormat before = format;
    EXPECT_EQ(Run([](CFormPageSetupDlg& d) {
                  const char* shown[] = {"210.0", "297.0", "6.5", "20.0", "20.0", "20.0", "20.0"};
                  for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(d, kFields[i]), CString(shown[i])) << i;
                  EXPECT_TRUE(d.IsDlgButtonChecked(IDC_GPS_PORTRAIT));
                  EXPECT_FALSE(d.IsDlgButtonChecked(IDC_GPS_LANDSCAPE));
                  EXPECT_EQ(d.GetWindowText(), CString("Vexlor软件－页面设置"));
                  Ok(d);
              }),
              IDOK);
    EXPECT_TRUE(format == before);
}

TEST_F(FormPageSetupDlgTest, LandscapeShowsThePageAsPrintedAndKeepsItsTurnedSheet) {
    // PageCopies holds the orientation here: 0 is landscape, 1 is portrait. Width and length are
    // already stored as printed, 2970 by 2100, so neither showing nor storing may swap them.
    format.PageCopies = 0;
    format.PageWidth = 2970;
    format.PageLength = 2100;
    EXPECT_EQ(Run([](CFormPageSetupDlg& d) {
                  EXPECT_EQ(Text(d, IDC_GPS_WIDTH), CString("297.0"));
                  EXPECT_EQ(Text(d, IDC_GPS_LENGTH), CString("210.0"));
                  EXPECT_TRUE(d.IsDlgButtonChecked(IDC_GPS_LANDSCAPE));
                  Ok(d);
              }),
              IDOK);
    EXPECT_EQ(format.PageWidth, 2970);
    EXPECT_EQ(format.PageLength, 2100);
    EXPECT_EQ(format.PageCopies, 0);

    // Choosing portrait keeps the page as typed and marks it upright.
    EXPECT_EQ(Run([](CFormPageSetupDlg& d) {
                  // The format still holds the landscape page from the first run, so an OK that
                  // turned the sheet along with the orientation would give 2100 by 2970 below.
                  d.CheckRadioButton(IDC_GPS_PORTRAIT, IDC_GPS_LANDSCAPE, IDC_GPS_PORTRAIT);
                  Ok(d);
              }),
              IDOK);
    EXPECT_EQ(format.PageWidth, 2970);
    EXPECT_EQ(format.PageLength, 2100);
    EXPECT_EQ(format.PageCopies, 1);
}

// The initializer_list does not own its texts' array. That array lives as long as the cases table
// it is written in, so an OkCase must not be copied out to outlive the table.
struct OkCase {
    std::initializer_list<const char*> fields;  // width, length, line spacing, top, bottom, left, right
    const char* message;                         // null: accepted
    int focus;
};

TEST_F(FormPageSetupDlgTest, OkChecksTheFieldsInOrderAndStoresTenthsTruncated) {
    const char* leftRight = "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。";
    const char* topBottom = "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。";
    // The first four rows pin the limits of the printable area: 210 - 100 - 61 = 49 mm across is
    // refused and 50 accepted, 20 - 5 - 5 = 10 mm down is accepted and 9.9 refused. Too little
    // width sends the focus to the page width, too little height to the bottom margin. An empty
    // margin is refused although ParseNumber reads it as 0, while a typed 0 passes as left margin
    // in the last run of this test.
    const OkCase cases[] = {
        {{"210", "297", "6", "20", "20", "100", "61"}, leftRight, IDC_GPS_WIDTH},
        {{"210", "297", "6", "20", "20", "100", "60"}, nullptr, 0},
        {{"210", "20", "6", "5", "5", "20", "20"}, nullptr, 0},
        {{"210", "20", "6", "5", "5.1", "20", "20"}, topBottom, IDC_GPS_BOTTOM},
        {{"-5", "297", "6", "20", "20", "20", "20"}, "无效的页面宽度，\r\r输入另一个数。", IDC_GPS_WIDTH},
        {{"9.9", "297", "6", "20", "20", "20", "20"}, "无效的页面宽度，\r\r输入另一个数。", IDC_GPS_WIDTH},
        {{"210", "1000", "6", "20", "20", "20", "20"}, "无效的页面长度，\r\r输入另一个数。", IDC_GPS_LENGTH},
        {{"210", "297", "0", "20", "20", "20", "20"}, "打印行间距无效，\r\r输入另一个数。", IDC_GPS_ROW},
        {{"210", "297", "6", "1 0", "20", "20", "20"}, "无效的页头长度，\r\r输入另一个数。", IDC_GPS_TOP},
        {{"210", "297", "6", "297", "0", "20", "20"}, "无效的页头长度，\r\r输入另一个数。", IDC_GPS_TOP},
        {{"210", "297", "6", "20", "", "20", "20"}, topBottom, IDC_GPS_BOTTOM},
        {{"210", "297", "6", "20", "20", "", "20"}, "无效的页左边距，\r\r输入另一个数。", IDC_GPS_LEFT},
        {{"210", "297", "6", "20", "20", "20", "abc"}, "无效的页右边距，\r\r输入另一个数。", IDC_GPS_RIGHT},
    };
    // Accepted rows write into the shared format, but that does not affect later rows, since Fill
    // replaces all seven fields.
    for (const OkCase& c : cases) {
        prompts.messages.clear();
        const CString first = *c.fields.begin();
        const INT_PTR result = Run([&](CFormPageSetupDlg& d) {
            Fill(d, c.fields);
            Ok(d);
            // An accepted OK has already ended the dialog, so there is nothing left to check or
            // cancel.
            if (!c.message) return;
            // Checked before Cancel, which ends the dialog in any case and would hide an OK that
            // had closed it.
            EXPECT_FALSE(d.IsEnded()) << c.message;
            EXPECT_EQ(FocusId(), c.focus) << c.message;
            Cancel(d);
        });
        if (!c.message) {
            EXPECT_EQ(result, IDOK) << first;
            EXPECT_TRUE(prompts.messages.empty());
            continue;
        }
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(prompts.messages.size(), 1u) << c.message;
        EXPECT_EQ(prompts.messages[0].text, CString(c.message));
        EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件-页面设置"));
        EXPECT_EQ(prompts.messages[0].type, UINT(MB_ICONERROR));
    }

    // Storing cuts off and does not round: 12.56 becomes 125, not 126, and 210.04 becomes 2100.
    // 2.3 and 29.7 have no exact double, yet must still give 23 and 297. The assertion stops the
    // test on a refusal, as the format would then hold values from an earlier case.
    ASSERT_EQ(Run([](CFormPageSetupDlg& d) {
                  Fill(d, {"210.04", "297", "12.56", "12.5", "2.3", "0", "29.7"});
                  Ok(d);
              }),
              IDOK);
    EXPECT_EQ(format.PageWidth, 2100);
    EXPECT_EQ(format.PageRow, 125);
    EXPECT_EQ(format.PageTop, 125);
    EXPECT_EQ(format.PageBottom, 23);
    EXPECT_EQ(format.PageLeft, 0);
    EXPECT_EQ(format.PageRight, 297);
}

TEST_F(FormPageSetupDlgTest, NumbersAreDigitsAndPointsOnly) {
    EXPECT_DOUBLE_EQ(CFormPageSetupDlg::ParseNumber("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(CFormPageSetupDlg::ParseNumber(""), 0);
    // -1 can mark a bad text because no accepted text has a sign. A plain atof would let several
    // of these through, reading 1e3 as 1000 and 12,5 as 12.
    for (const char* bad : {"-5", "1 0", "+3", "1e3", "12,5", "."})
        EXPECT_DOUBLE_EQ(CFormPageSetupDlg::ParseNumber(bad), -1) << bad;
    EXPECT_EQ(CFormPageSetupDlg::ToTenths(12.56), 125);
    EXPECT_EQ(CFormPageSetupDlg::ToTenths(2.3), 23);
}

TEST_F(FormPageSetupDlgTest, SpinStepsMoveByATenthWithinTheirBounds) {
    Run([](CFormPageSetupDlg& d) {
        auto spin = [&d](int id) { return static_cast<CSpinButtonCtrl*>(d.GetDlgItem(id)); };
        // Beeps are counted from this starting value, so those of earlier tests do not matter.
        const int beeps = vx::win::MessageBeepCount();
        spin(IDC_GPS_WIDTH_SPIN)->ClickArrow(TRUE);
        EXPECT_EQ(Text(d, IDC_GPS_WIDTH), CString("210.1"));
        // A fresh format has a line spacing of 2.5. The 2.4 left by this step enters the length's
        // lower bound further down.
        spin(IDC_GPS_ROW_SPIN)->ClickArrow(FALSE);
        EXPECT_EQ(Text(d, IDC_GPS_ROW), CString("2.4"));
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps);

        // Each step re-reads its own field.
        d.SetDlgItemText(IDC_GPS_LEFT, "0.0");
        spin(IDC_GPS_LEFT_SPIN)->ClickArrow(FALSE);
        EXPECT_EQ(Text(d, IDC_GPS_LEFT), CString("0.0"));
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
        // A refused step beeps and leaves the text exactly as typed: it stays 10000 and is not
        // rewritten as 10000.0.
        d.SetDlgItemText(IDC_GPS_WIDTH, "10000");
        spin(IDC_GPS_WIDTH_SPIN)->ClickArrow(TRUE);
        EXPECT_EQ(Text(d, IDC_GPS_WIDTH), CString("10000"));
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 2);

        // The length's bounds take the margins read when the length field got the focus.
        // Each field is clicked into and filled (in the active dialog: a click activates it); the
        // click into the length field reads the margins.
        d.GetWidget()->activateWindow();
        // Activation arrives through the event loop, and the clicks below can only move the focus
        // once the dialog is active.
        QCoreApplication::processEvents();
        // The length comes last, so that both margins already read 5 when its click picks them up.
        const std::pair<int, const char*> typed[] = {{IDC_GPS_TOP, "5"}, {IDC_GPS_BOTTOM, "5"}, {IDC_GPS_LENGTH, "12.4"}};
        for (const auto& [id, text] : typed) {
            vxtest::UserClick(d.GetDlgItem(id), CPoint(4, 4));
            ASSERT_EQ(CWnd::GetFocus(), d.GetDlgItem(id));
            d.SetDlgItemText(id, text);
        }
        // The page must hold both margins and one line, 5 + 5 + 2.4 = 12.4. The bound is tested on
        // the value before the step, which is why 12.4 may still go down to 12.3 but no further.
        spin(IDC_GPS_LENGTH_SPIN)->ClickArrow(FALSE);  // 12.4 - 5 - 5 - 2.4 >= 0
        EXPECT_EQ(Text(d, IDC_GPS_LENGTH), CString("12.3"));
        spin(IDC_GPS_LENGTH_SPIN)->ClickArrow(FALSE);  // 12.3 - 12.4 < 0: refused
        EXPECT_EQ(Text(d, IDC_GPS_LENGTH), CString("12.3"));
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 3);
        spin(IDC_GPS_TOP_SPIN)->ClickArrow(TRUE);  // no room left for a larger margin
        EXPECT_EQ(Text(d, IDC_GPS_TOP), CString("5"));
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 4);
        Cancel(d);
    });
}

TEST_F(FormPageSetupDlgTest, TheRegionListNamesFontsStylesAndColours) {
    format.m_Font[0].lfItalic = 1;  // 斜体
    format.m_Font[1].lfItalic = 1;  // 粗斜
    format.m_Font[1].lfWeight = FW_BOLD;
    format.m_Font[2].lfWeight = FW_BOLD;  // 粗体
    format.m_Font[2].lfStrikeOut = 1;
    format.m_Font[3].lfUnderline = 1;
    format.TopicColor = RGB(128, 128, 0);
    format.HeadColor = RGB(1, 2, 3);
    format.TextColor = RGB(0, 255, 255);
    Run([](CFormPageSetupDlg& d) {
        CPrintRegionList& list = d.GetRegionList();
        ASSERT_EQ(list.GetItemCount(), 4);
        // The size is lfHeight without its sign. A colour has a name only when it matches exactly,
        // so RGB(1, 2, 3) counts as custom; the footer's colour was never set and is black.
        const char* rows[4][7] = {{"标题", "宋体", "斜体", "14", "×", "×", "橄榄色"},
                                  {"页头", "宋体", "粗斜", "15", "×", "×", "自定义色"},
                                  {"正文", "宋体", "粗体", "16", "√", "×", "浅青色"},
                                  {"页脚", "宋体", "常规", "17", "×", "√", "黑色"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c) EXPECT_EQ(Cell(d, r, c), CString(rows[r][c])) << r << " " << c;
        EXPECT_FALSE(list.IsCommandAllowed(ID_NEW));
        EXPECT_FALSE(list.IsCommandAllowed(ID_EDIT_PASTE));
        EXPECT_FALSE(list.IsCommandAllowed(ID_EDIT_SELECT_ALL));
        EXPECT_TRUE(list.IsCommandAllowed(ID_MODIFY));
        Cancel(d);
    });
}

TEST_F(FormPageSetupDlgTest, EnterOnARegionRowEditsItsFontAndKeepsTheDialogOpen) {
    format.HeadColor = RGB(0, 0, 255);
    Run([this](CFormPageSetupDlg& d) {
        CPrintRegionList& list = d.GetRegionList();
        list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.SetFocus();
        // This answer runs while the font prompt is open, the only moment at which the disabled
        // buttons can be seen. Returning TRUE accepts the changed font and colour.
        prompts.fontAnswers.push_back([&d](LOGFONT& f, COLORREF& c) {
            for (int id : {IDOK, IDCANCEL, IDC_GPS_DEFAULTS, IDC_GPS_FRAME_COLOR, IDC_GPS_LINE_COLOR})
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
            std::strcpy(f.lfFaceName, "黑体");
            f.lfHeight = -20;
            f.lfWeight = FW_BOLD;
            f.lfItalic = 1;
            c = RGB(1, 2, 3);
            return TRUE;
        });
        // Enter would normally press the default button; with the focus on the list it has to
        // reach the row instead.
        vxtest::PressKey(&list, Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(prompts.fontRequests.size(), 1u);
        // CF_INITTOLOGFONTSTRUCT opens the prompt on the region's present font, and CF_EFFECTS
        // adds the choice of colour, strikeout and underline.
        EXPECT_EQ(prompts.fontRequests[0].flags, CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
        EXPECT_EQ(prompts.fontRequests[0].font.lfHeight, -15);
        EXPECT_EQ(prompts.fontRequests[0].color, RGB(0, 0, 255));
        EXPECT_EQ(Cell(d, 1, 1), CString("黑体"));
        EXPECT_EQ(Cell(d, 1, 2), CString("粗斜"));
        EXPECT_EQ(Cell(d, 1, 3), CString("20"));
        EXPECT_EQ(Cell(d, 1, 6), CString("自定义色"));
        // Refreshing the row must not lose its selection.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());

        // OK with the focus on the row edits the font too (cancelled: nothing changes).
        list.SetFocus();
        // The one queued answer is used up, so this second prompt is recorded but counts as
        // cancelled.
        Ok(d);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(prompts.fontRequests.size(), 2u);
        EXPECT_EQ(Cell(d, 1, 1), CString("黑体"));
        Cancel(d);
    });
    EXPECT_STREQ(format.m_Font[1].lfFaceName, "黑体");  // the dialog edits the caller's copy
    // The driver ended with Cancel, yet the new font and colour remain: region edits go into the
    // format at once and do not wait for OK.
    EXPECT_EQ(format.HeadColor, RGB(1, 2, 3));
}

TEST_F(FormPageSetupDlgTest, FrameAndLineColoursOpenOnTheirColour) {
    format.OutBox = RGB(255, 0, 0);
    format.FormLine = RGB(0, 128, 0);
    Run([this](CFormPageSetupDlg& d) {
        // Only one answer is queued. The frame colour's prompt takes it, and the line colour's
        // prompt, finding none, counts as cancelled.
        prompts.colorAnswers.push_back([](COLORREF& c) {
            c = RGB(0, 0, 128);
            return TRUE;
        });
        d.SendMessage(WM_COMMAND, IDC_GPS_FRAME_COLOR);
        d.SendMessage(WM_COMMAND, IDC_GPS_LINE_COLOR);  // cancelled
        Ok(d);
    });
    // Each request records the colour its prompt opened on, in the order of the two commands.
    EXPECT_EQ(prompts.colorRequests, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 128, 0)}));
    EXPECT_EQ(format.OutBox, RGB(0, 0, 128));
    EXPECT_EQ(format.FormLine, RGB(0, 128, 0));
}

// Defaults of document type 100: a landscape A4 with red titles.
class LandscapeDefaults : public IDefaultPrintFormatSource {
public:
    void GetDefaultPrintFormat(int nFlag, const CString& key, CQxPrintFormat& f) override {
        // Noted before the type is checked, so the key is recorded even for a type that gets no
        // defaults.
        asked.push_back(key);
        if (nFlag != 100) return;
        f.PageCopies = 0;
        f.PageWidth = 2970;
        f.PageLength = 2100;
        f.TopicColor = RGB(255, 0, 0);
    }
    std::vector<CString> asked;
};

TEST_F(FormPageSetupDlgTest, DefaultsAreShownAsLoaded) {
    LandscapeDefaults defaults;
    // The source is a global pointer to a local object; the previous one must be put back before
    // defaults goes out of scope.
    IDefaultPrintFormatSource* previous = vx::ui::SetDefaultPrintFormatSource(&defaults);
    Run([](CFormPageSetupDlg& d) {
        d.SendMessage(WM_COMMAND, IDC_GPS_DEFAULTS);
        EXPECT_EQ(Text(d, IDC_GPS_WIDTH), CString("297.0"));
        EXPECT_EQ(Text(d, IDC_GPS_LENGTH), CString("210.0"));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_GPS_LANDSCAPE));
        EXPECT_EQ(Cell(d, 0, 6), CString("红色"));
        Ok(d);
    });
    vx::ui::SetDefaultPrintFormatSource(previous);
    // Asked exactly once, with the format's m_strFieldMode as the key.
    EXPECT_EQ(defaults.asked, std::vector<CString>{"3"});
    EXPECT_EQ(format.PageWidth, 2970);
    EXPECT_EQ(format.PageLength, 2100);
    EXPECT_EQ(format.PageCopies, 0);
}

TEST_F(FormPageSetupDlgTest, AvailablePapersListThePrintersPapers) {
    Run([](CFormPageSetupDlg& d) {
        d.SendMessage(WM_COMMAND, IDC_GPS_PAPERS);
        Cancel(d);
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Only the heading is compared, since the lines after it depend on the printer.
    EXPECT_EQ(prompts.messages[0].text.Find("宽×长(mm)\t名称\n"), 0);
}

}  // namespace
