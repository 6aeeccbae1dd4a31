// The voucher window opened by its document type in an MDI main window: the
// frame's fetch-flag list in the tool bar, the flag shown and changed through
// it, the window's document and view classes, and the number its head draws
// while the date is typed and after Ctrl+S.
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/QxzwpzChild.h"
#include "ledger/vouchers/ui/TemplateVoucherDlg.h"
#include "ledger/vouchers/ui/VoucherListDlg.h"
#include "ledger/vouchers/ui/VoucherEntryFixture.h"
#include "platform/win/MDIFrameWnd.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"

using namespace vouchertest;

namespace {

// The voucher view keeping what each of its paints on screen drew.
class RecordingView : public CQxzwpzView {
    DECLARE_DYNCREATE(RecordingView)
public:
    struct Paint {
        CRect clip;
        std::vector<std::string> texts;
    };
    std::vector<Paint> paints;
    void OnDraw(CDC* pDC) override {
        if (pDC->IsPrinting()) return CQxzwpzView::OnDraw(pDC);
        pDC->StartRecording();
        CQxzwpzView::OnDraw(pDC);
        Paint paint;
        pDC->GetClipBox(&paint.clip);
        paint.texts = vxtest::DrawnTexts(pDC->GetRecording());
        paints.push_back(std::move(paint));
    }
};
IMPLEMENT_DYNCREATE(RecordingView, CQxzwpzView)

class QxzwpzChildTest : public VoucherEntryFixture {
protected:
    void SetUp() override {
        VoucherEntryFixture::SetUp();
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        vxres::InstallLedgerResources();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(vxres::IDR_LEDGER, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = main;
        AfxGetApp()->m_pMainWnd = main;
        auto made = std::make_unique<CQxDocTemplate>(vxres::IDR_LEDGER, RUNTIME_CLASS(CQxzwpzDoc),
                                                     RUNTIME_CLASS(CQxzwpzChild), RUNTIME_CLASS(RecordingView), 100, 0);
        made->m_nModule = 1;
        made->AddDocEntry(0, "记账凭证", "记账凭证", 0, "0114", 636, 0);
        type = made.get();
        app.AddDocTemplate(std::move(made));
    }
    void TearDown() override {
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
        main->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        AfxGetApp()->m_pMainWnd = nullptr;
        VoucherEntryFixture::TearDown();
    }
    // A new voucher in its window, shown, with the caret in the window; the main frame
    // keys as the program's (Ctrl+S).
    CQxzwpzDoc* OpenNew() {
        if (!main->LoadAccelTable(vxres::IDR_MAINFRAME_MENU)) return nullptr;
        main->ShowWindow(SW_SHOW);
        return Focused(type->OpenTableDocument(type->m_entries[0], 0, TRUE, 0));
    }
    // A stored voucher opened in its window by its key, shown, with the caret in the window.
    CQxzwpzDoc* OpenStored(const char* key) {
        main->ShowWindow(SW_SHOW);
        CStringArrayEx params;
        params.Add(key);
        return Focused(type->OpenTableDocumentWith(type->m_entries[0], params, TRUE));
    }
    // The opened voucher with the caret in its window; null when it did not open.
    CQxzwpzDoc* Focused(CQxDoc* opened) {
        auto* doc = dynamic_cast<CQxzwpzDoc*>(opened);
        if (!doc) return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        view = dynamic_cast<RecordingView*>(doc->GetNextView(pos));
        if (!view) return nullptr;
        view->SetFocus();
        vxtest::ProcessEvents();
        return doc;
    }
    // What the whole window draws now.
    std::vector<std::string> DrawnNow() {
        const std::size_t mark = view->paints.size();
        view->Invalidate(FALSE);
        vxtest::ProcessEvents();
        CRect all;
        view->GetClientRect(&all);
        return PaintedOver(mark, all);
    }
    // Another workstation's connection to the year file runs the statements.
    void Elsewhere(std::initializer_list<const char*> statements) {
        CDaoDatabase other;
        ASSERT_TRUE(OpenDatabase(&other, app.GetYearFileSession().GetFilePath()));
        for (const char* sql : statements) other.Execute(sql);
        other.Close();
    }
    CString ReviewState(const char* number) {
        return Text(std::string("Select '|'+Trim(OPN)+MK From CerDir Where TT='03' And CER='") + number + "'");
    }
    void PressF11() {
        prompts.messages.clear();
        vxtest::PressKey(view, Qt::Key_F11);
        vxtest::ProcessEvents();
    }
    // A balanced pair of lines put into the grid (the lines are not what is looked at here), the
    // window drawn with them and the caret clicked into the first summary, where typing ends.
    void PutLines(CQxzwpzDoc& doc) {
        const char* cells[2][4] = {{"提现", "1001", "300", ""}, {"提现", "1002-01", "", "300"}};
        const int fields[4] = {1, 2, 20, 22};
        for (int row = 0; row < 2; ++row) {
            while (row >= doc.GetRowCount()) view->AppendRows(1);
            view->m_nRows = doc.GetRowCount();
            for (int i = 0; i < 4; ++i)
                if (*cells[row][i]) view->SetCell(row, doc.FindColumnOfField(fields[i]), "TEXT", cells[row][i]);
        }
        view->Invalidate(FALSE);
        vxtest::ProcessEvents();
        vxtest::UserClick(view, view->GetCellRect(0, doc.FindColumnOfField(1), "TEXT", nullptr).CenterPoint());
        vxtest::ProcessEvents();
    }
    // The client rectangle of a head field.
    CRect HeadItem(CQxzwpzDoc& doc, const char* prompt) {
        int line = 0, item = 0, foot = 0;
        EXPECT_TRUE(doc.FindHeadFootField(prompt, line, item, foot));
        return view->GetCellRect(line, item, "HEAD", nullptr);
    }
    // Whether the caret is in the head field of the prompt.
    bool CaretIn(CQxzwpzDoc& doc, const char* prompt) {
        int line = 0, item = 0, foot = 0;
        return doc.FindHeadFootField(prompt, line, item, foot) && view->m_nCurRow == line &&
               view->m_nCurCol == item && CString(view->m_szCurRegion) == "HEAD";
    }
    // Replaces the text of a date field as a user does: a click into it, End, two
    // Backspaces, the digits.
    void TypeDate(CQxzwpzDoc& doc, const char* prompt, const char* digits) {
        vxtest::UserClick(view, HeadItem(doc, prompt).CenterPoint());
        vxtest::PressKey(view, Qt::Key_End);
        vxtest::PressKey(view, Qt::Key_Backspace);
        vxtest::PressKey(view, Qt::Key_Backspace);
        vxtest::TypeText(view, digits);
        vxtest::ProcessEvents();
    }
    // The inside of a field as the screen shows it, and as the window draws it afresh.
    QImage OnScreen(CRect rc) {
        rc.DeflateRect(2, 2);
        const QPoint at = view->GetWidget()->mapToGlobal(QPoint(rc.left, rc.top));
        return vxtest::GrabFromScreen(QRect(at, QSize(rc.Width(), rc.Height()))).convertToFormat(QImage::Format_RGB32);
    }
    QImage Drawn(CRect rc) {
        rc.DeflateRect(2, 2);
        return view->GetWidget()->grab(QRect(rc.left, rc.top, rc.Width(), rc.Height())).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    // The texts the view's own paints since the mark drew over the rectangle; empty when it did not paint there.
    std::vector<std::string> PaintedOver(std::size_t mark, const CRect& rc) {
        std::vector<std::string> texts;
        for (std::size_t i = mark; i < view->paints.size(); ++i) {
            CRect both;
            if (!both.IntersectRect(&view->paints[i].clip, &rc)) continue;
            texts.insert(texts.end(), view->paints[i].texts.begin(), view->paints[i].texts.end());
        }
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const char* text) {
        return std::find(texts.begin(), texts.end(), std::string(text)) != texts.end();
    }
    // A new voucher proposing "date number" on the clock's day, with its lines; the number
    // field's rectangle and its first picture on screen, which is the window's drawing.
    CQxzwpzDoc* OpenWithLines(const char* proposal) {
        CQxzwpzDoc* doc = OpenNew();
        if (!doc) return nullptr;
        EXPECT_EQ(doc->header.T + " " + doc->header.CER, CString(proposal));
        PutLines(*doc);
        numberRect = HeadItem(*doc, "凭证号");
        shownFirst = OnScreen(numberRect);
        EXPECT_EQ(shownFirst, Drawn(numberRect));
        return doc;
    }
    // Ctrl+S, its messages answered, and the window's own paints that follow it.
    void SaveByKey() {
        saveMark = view->paints.size();
        prompts.messages.clear();
        vxtest::PressKey(view, Qt::Key_S, Qt::ControlModifier);
        vxtest::ProcessEvents();
    }
    // The window's paints after the save drew the stored number in its field, not the one
    // shown before; the screen shows that drawing, no longer the first picture.
    void ExpectDrawnBySave(const char* stored, const char* before) {
        const std::vector<std::string> painted = PaintedOver(saveMark, numberRect);
        EXPECT_TRUE(Has(painted, stored));
        EXPECT_FALSE(Has(painted, before));
        const QImage shown = OnScreen(numberRect);
        EXPECT_NE(shown, shownFirst);
        EXPECT_EQ(shown, Drawn(numberRect));
    }

    CMDIFrameWnd* main = nullptr;
    CQxDocTemplate* type = nullptr;
    RecordingView* view = nullptr;
    CRect numberRect;
    QImage shownFirst;
    std::size_t saveMark = 0;
};

}  // namespace

TEST_F(QxzwpzChildTest, TheFetchFlagListSitsInTheToolBarAndSetsTheFlag) {
    Stored("01", "0001");
    Exec("Update CerDir Set bz='4'");
    CStringArrayEx params;
    params.Add("01_0001");
    CQxDoc* doc = type->OpenTableDocumentWith(type->m_entries[0], params, TRUE);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    auto* voucher = dynamic_cast<CQxzwpzDoc*>(doc);
    ASSERT_TRUE(voucher);
    EXPECT_TRUE(voucher->GetTitle().IsEmpty());
    auto* frame = dynamic_cast<CQxzwpzChild*>(main->MDIGetActive());
    ASSERT_TRUE(frame);
    // The window names its entry, and the main frame names the window when it is maximised.
    EXPECT_EQ(frame->GetWindowText(), "记账凭证");
    frame->MDIMaximize();
    vxtest::ProcessEvents();
    EXPECT_EQ(main->GetWindowText(), main->GetTitle() + " - [记账凭证]");
    CComboBox* combo = frame->GetFetchFlagCombo();
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->GetCount(), 10);
    CString item;
    combo->GetLBText(9, item);
    EXPECT_EQ(item, CString("9"));
    EXPECT_EQ(combo->GetCurSel(), 4);

    // The places after the help button: a 10-pixel gap and the list's 50 pixels.
    CToolBar& bar = frame->GetToolBar();
    const int help = bar.CommandToIndex(ID_CONTEXT_HELP);
    ASSERT_GE(help, 0);
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetButtonInfo(help + 1, id, style, width);
    EXPECT_EQ(width, 10);
    bar.GetButtonInfo(help + 2, id, style, width);
    EXPECT_EQ(id, 1100u);
    EXPECT_EQ(width, 50);

    // Picking a flag in the list changes the voucher's flag and marks the view edited.
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CQxzwpzView*>(doc->GetNextView(pos));
    ASSERT_TRUE(view);
    ASSERT_TRUE(vxtest::ChooseInList(combo, 7));  // a click on the item of the open list
    EXPECT_EQ(voucher->header.bz, CString("7"));
    EXPECT_TRUE(view->IsEdited());
    view->ClearEdited();
    ASSERT_TRUE(vxtest::ChooseInList(combo, 7));
    EXPECT_FALSE(view->IsEdited()) << "the same flag again changes nothing";

    // Saved with the voucher.
    EXPECT_TRUE(voucher->DoFileSave());
    EXPECT_EQ(Text("Select Trim(bz) From CerDir Where CER='0001'"), CString("7"));
    EXPECT_EQ(Text("Select Max(bz) From P0 Where CER='0001'"), CString("7"));
}

TEST_F(QxzwpzChildTest, LinesMadeFromATemplateSetTheListToItsFetchFlag) {
    Stored("01", "0001");
    Exec("Insert Into PWR(OPNO,PWR) Values('002','0121')");
    app.GetYearFileSession().ReadRights();
    CEntryTemplate header;
    header.N = "1";
    header.NA = "提现";
    header.bz = 6;
    ASSERT_TRUE(InsertTemplate(header, db));
    CEntryTemplateLine line;
    line.RN = "1";
    line.MRY = "提现";
    line.KNO = "1001";
    line.FML = "8";
    ASSERT_TRUE(InsertTemplateLine("1", line, db));

    CStringArrayEx params;
    params.Add("01_0001");
    CQxDoc* doc = type->OpenTableDocumentWith(type->m_entries[0], params, TRUE);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    auto* frame = dynamic_cast<CQxzwpzChild*>(main->MDIGetActive());
    ASSERT_TRUE(frame && frame->GetFetchFlagCombo());
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CQxzwpzView*>(doc->GetNextView(pos));
    ASSERT_TRUE(view);
    view->MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& chooser = dynamic_cast<CEntryTemplateDlg&>(d);
        chooser.m_templateList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        chooser.SendMessage(WM_COMMAND, IDOK);
    });
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    view->SendMessage(WM_COMMAND, 43505, 0);
    EXPECT_EQ(dynamic_cast<CQxzwpzDoc*>(doc)->header.bz, CString("6"));
    EXPECT_EQ(frame->GetFetchFlagCombo()->GetCurSel(), 6);
    EXPECT_TRUE(view->IsEdited());
}

// Ctrl+N on 25 January proposes 0008; the user types the date 02-03 into the head and saves
// with Ctrl+S. The number follows the month as soon as the month is typed: the head draws
// February's first free number, and the save stores exactly that, without a word.
TEST_F(QxzwpzChildTest, TheHeadDrawsTheNumberOfTheTypedMonthAndTheSaveStoresIt) {
    vxtest::FixedClock clock(CTime(2024, 1, 25, 9, 0, 0));
    for (const char* number : {"0001", "0002", "0003", "0004", "0005", "0006", "0007"}) Stored("01", number);
    CQxzwpzDoc* doc = OpenWithLines("20240125 0008");
    ASSERT_TRUE(doc);

    // The month typed, then the day: leaving the month moves the number along with it.
    const std::size_t mark = view->paints.size();
    TypeDate(*doc, "制证月", "02");
    TypeDate(*doc, "制证日", "03");
    EXPECT_TRUE(Has(PaintedOver(mark, numberRect), "0001")) << "the window drew February's number by itself";
    EXPECT_NE(OnScreen(numberRect), shownFirst);

    SaveByKey();
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='02' And CER='0001' And T='20240203'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='02' And CER='0001'"), 2);
    EXPECT_EQ(Messages(), std::vector<CString>{});
    ExpectDrawnBySave("0001", "0008");
}

// The user keeps February's proposal 0001 while another workstation stores a voucher 0001:
// Ctrl+S stores the next free number, names it, and the head draws it behind the message.
TEST_F(QxzwpzChildTest, ANumberTakenMeanwhileIsNamedAndTheHeadDrawsTheStoredOne) {
    vxtest::FixedClock clock(CTime(2024, 2, 3, 9, 0, 0));
    ASSERT_TRUE(OpenWithLines("20240203 0001"));
    Stored("02", "0001");
    SaveByKey();
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='02' And CER='0002' And T='20240203'"), 1);
    EXPECT_EQ(Messages(), std::vector<CString>{"凭证号0001已被其他用户使用，本凭证已存为02月份0002号凭证。"});
    ExpectDrawnBySave("0002", "0001");
}

// February holds 0001 and 0002; Ctrl+N on 25 January proposes 0008. The user types "02" into the
// month and presses Ctrl+S with the caret still in the month: the proposal is still the program's,
// so the save stores February's first free number and the head draws it, without a word.
TEST_F(QxzwpzChildTest, CtrlSInTheMonthJustTypedStoresThatMonthsFirstFreeNumber) {
    vxtest::FixedClock clock(CTime(2024, 1, 25, 9, 0, 0));
    for (const char* number : {"0001", "0002", "0003", "0004", "0005", "0006", "0007"}) Stored("01", number);
    Stored("02", "0001");
    Stored("02", "0002");
    CQxzwpzDoc* doc = OpenWithLines("20240125 0008");
    ASSERT_TRUE(doc);
    TypeDate(*doc, "制证月", "02");
    ASSERT_TRUE(CaretIn(*doc, "制证月"));

    SaveByKey();
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='02' And CER='0003' And T='20240225'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='02' And CER='0003'"), 2);
    EXPECT_EQ(Count("Select Count(*) From CerDir Where CER='0008'"), 0);
    EXPECT_EQ(Messages(), std::vector<CString>{});
    ExpectDrawnBySave("0003", "0008");
}

// On 31 January the user moves the voucher into February: leaving the month says at once that
// 02-31 is no date; the day typed next mends it, the number follows the month, and the save
// stores what the head shows.
TEST_F(QxzwpzChildTest, LeavingTheMonthOnADayItHasNotSaysSoAtOnce) {
    vxtest::FixedClock clock(CTime(2024, 1, 31, 9, 0, 0));
    Stored("02", "0001");
    CQxzwpzDoc* doc = OpenWithLines("20240131 0001");
    ASSERT_TRUE(doc);
    TypeDate(*doc, "制证月", "02");
    EXPECT_EQ(Messages(), std::vector<CString>{}) << "nothing said while the caret is in the month";

    // The caret leaves for the day: said once, after the caret moved there.
    vxtest::UserClick(view, HeadItem(*doc, "制证日").CenterPoint());
    vxtest::ProcessEvents();
    EXPECT_EQ(Messages(), std::vector<CString>{"日期超界"});
    EXPECT_TRUE(CaretIn(*doc, "制证日"));
    EXPECT_EQ(doc->header.CER, CString("0001")) << "no number for a date that does not exist";

    // The day mended and left: nothing more is said, and February's number is drawn.
    const std::size_t mark = view->paints.size();
    TypeDate(*doc, "制证日", "29");
    vxtest::UserClick(view, HeadItem(*doc, "制证月").CenterPoint());
    vxtest::ProcessEvents();
    EXPECT_EQ(Messages(), std::vector<CString>{"日期超界"});
    EXPECT_TRUE(Has(PaintedOver(mark, numberRect), "0002"));

    SaveByKey();
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='02' And CER='0002' And T='20240229'"), 1);
    EXPECT_EQ(Messages(), std::vector<CString>{});
}

// The page shows a colleague's 03_0002 at 50.00; another workstation stores it again at 80.00. F11 on
// the page is refused, naming the voucher: nothing is reviewed, and the page still draws what it read,
// with no reviewer. F5 reads the voucher again, and F11 then reviews the figures the page draws.
TEST_F(QxzwpzChildTest, F11OnAPageWhoseVoucherChangedMeanwhileIsRefusedUntilItIsReadAgain) {
    Stored("03", "0002", "003");
    CQxzwpzDoc* doc = OpenStored("03_0002");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->bReadOnly);
    ASSERT_TRUE(Has(DrawnNow(), "50.00"));
    Elsewhere({"Update P0 Set MY=80 Where CER='0002'"});

    PressF11();
    EXPECT_EQ(Messages(),
              std::vector<CString>{"03月份0002号凭证在本页读出之后已被修改，本页没有复核，请重新打开该凭证！"});
    EXPECT_EQ(ReviewState("0002"), CString("|0"));
    std::vector<std::string> drawn = DrawnNow();
    EXPECT_TRUE(Has(drawn, "50.00"));
    EXPECT_FALSE(Has(drawn, "80.00"));
    EXPECT_FALSE(Has(drawn, "李四(002)"));

    prompts.messages.clear();
    vxtest::PressKey(view, Qt::Key_F5);
    vxtest::ProcessEvents();
    ASSERT_TRUE(Has(DrawnNow(), "80.00"));
    PressF11();
    EXPECT_EQ(Messages(), std::vector<CString>{});
    EXPECT_EQ(ReviewState("0002"), CString("|0024"));
    drawn = DrawnNow();
    EXPECT_TRUE(Has(drawn, "80.00"));
    EXPECT_TRUE(Has(drawn, "李四(002)"));
}

// The page shows a colleague's 03_0002; the voucher list of this program reviews it. The page draws
// the reviewer at once, and its own F11 then takes the review back: a page is never refused for what
// its own program did.
TEST_F(QxzwpzChildTest, AReviewFromTheVoucherListReachesTheOpenPageAndItsF11TakesItBack) {
    vxtest::FixedClock clock(CTime(2024, 3, 20, 9, 0, 0));  // the list shows the month's vouchers
    Stored("03", "0002", "003");
    CQxzwpzDoc* doc = OpenStored("03_0002");
    ASSERT_TRUE(doc);
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& list = dynamic_cast<CVoucherListDlg&>(d).GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == "03_0002") list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        list.SendMessage(WM_COMMAND, 43701);
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    CVoucherListDlg(doc, CVoucherListDlg::kModeOpen).DoModal();
    vxtest::ProcessEvents();
    ASSERT_EQ(ReviewState("0002"), CString("|0024"));
    EXPECT_TRUE(Has(DrawnNow(), "李四(002)"));

    PressF11();
    EXPECT_EQ(Messages(), std::vector<CString>{});
    EXPECT_EQ(ReviewState("0002"), CString("|0"));
    EXPECT_FALSE(Has(DrawnNow(), "李四(002)"));
}
