// The interest table as a document of either ledger on a real year file:
// the conditions dialog (its refusals, the rate kinds), the remembered
// conditions, the rows by level, 后退 at the top, and the posting of the
// interest into the cashier book once per view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include "ledger/books/ui/BookDocFixture.h"
#include "ledger/books/ui/InterestDlg.h"
#include "ledger/books/ui/QxxmDoc3.h"
#include "ledger/books/ui/QxxmView3.h"
#include "platform/win/ComboBox.h"
#include "platform/win/System.h"
#include "res/InterestResources.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/qt/QtTestUtil.h"

using namespace booktest;
using namespace vxres;

namespace {

using Strings = std::vector<std::string>;

// Each test gets its own document, host window and view as members. Bind has to run before
// QueryOpen or ShowView, because it sets the ledger and module and gives the document its template
// and its list of remembered conditions.
class QxxmDoc3Test : public BookDocFixture {
protected:
    void SetUp() override {
        BookDocFixture::SetUp();
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
    }
    void TearDown() override {
        // The view is destroyed before its host and taken off the document's list while all three
        // objects still exist; their destructors run only after TearDown. The base fixture is torn
        // down last.
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
        BookDocFixture::TearDown();
    }
    void Bind(int module) {
        // The document is a member of the fixture, so the framework must not delete it when its
        // last view goes.
        doc.m_bAutoDelete = FALSE;
        doc.nModule = module;
        doc.nFlag = module == 1 ? CQxxmDoc3::kLedgerDocType : CQxxmDoc3::kCashierDocType;
        doc.bOpened = 1;
        doc.docEntry = CDocEntry(0, "利息计算表", "浏览或打印利息计算表", 1, module == 1 ? "0108" : "0208", 632, 0);
        // The list is handed over before InitDocument because the document takes its remembered
        // conditions from it there. A test that calls StoreSettings and then InitDocument repeats
        // what a later opening of the document would see.
        doc.SetSettingsList(&settings);
        doc.BindTemplate();
        doc.InitDocument();
    }
    // The next dialog 866 gets the work, and is cancelled when still open.
    void Next(std::function<void(CInterestDlg&)> work) {
        // The driver keeps a copy of work, but the lambdas passed in hold references to locals of
        // the test. That is sound because the dialog runs inside a QueryOpen call made in the same
        // scope. Without the closing cancel, a dialog left open by work would keep its modal loop
        // running.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<CInterestDlg&>(d);
            work(dlg);
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // Returns 0 when no window has the focus, a value that none of the expected box ids has.
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // Takes both dates as eight digits and cuts them into year, month and day: "20240230" fills
    // the boxes with 2024, 02 and 30. Impossible dates go in unchanged, so the dialog itself has
    // to judge them.
    static void Dates(CWnd& d, const char* start, const char* end) {
        const UINT ids[] = {IDC_INT_START_YEAR, IDC_INT_START_MONTH, IDC_INT_START_DAY,
                            IDC_INT_END_YEAR,   IDC_INT_END_MONTH,   IDC_INT_END_DAY};
        const std::string s(start), e(end);
        const std::string parts[] = {s.substr(0, 4), s.substr(4, 2), s.substr(6, 2),
                                     e.substr(0, 4), e.substr(4, 2), e.substr(6, 2)};
        for (int i = 0; i < 6; ++i) d.SetDlgItemText(static_cast<int>(ids[i]), parts[i].c_str());
    }
    // Loads and shows the table without the conditions dialog. The tests set the conditions
    // directly on the document first, since LoadData works from them.
    void ShowView() {
        doc.BuildFromTemplate();
        doc.LoadData();
        doc.RecomputeAll();
        doc.FormatNumbers();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }
    // Gives one text per row with the cells joined by bars. Empty cells stay visible as adjacent
    // bars, so a row without figures ends in "||".
    Strings Lines() {
        Strings lines;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            std::string line;
            for (int c = 0; c < doc.nColCount; ++c) line += std::string(c ? "|" : "") + doc.rows[r][c].GetString();
            lines.push_back(line);
        }
        return lines;
    }
    CString Field(const char* prompt) {
        for (INT_PTR i = 0; i < doc.formTemplate.headNotes.GetSize(); ++i) {
            // Works on a copy, because the view writes the value into sWords and the template must
            // keep its own text. The result "(none)" tells a prompt missing from the template from
            // one whose value is empty.
            CFormHeadNote note = doc.formTemplate.headNotes[i];
            if (note.sNote != prompt) continue;
            view.GetFieldValue(note);
            return note.sWords;
        }
        return "(none)";
    }
    // Replaces the whole set of rights of operator 101 instead of adding to it, then has the
    // session read them again so that the new rows take effect.
    void Grant(std::initializer_list<const char*> rights) {
        db->Execute("Delete From PWR Where OPNO='101'");
        for (const char* right : rights) db->Execute(CString("Insert Into PWR(OPNO,PWR) Values('101','") + right + "')");
        app.GetYearFileSession().ReadRights();
    }

    // Declared before the document, so it is destroyed after the object that was given its
    // address.
    CStringArray settings;
    CQxxmDoc3 doc;
    CWnd host;
    CQxxmView3 view;
};

// The two refusals come in a fixed order: first a year without accounts, then a year with an
// account but no records. No dialog driver is queued, as QueryOpen is expected to return 0 with a
// message alone.
TEST_F(QxxmDoc3Test, WithoutAccountsOrPostedRecordsTheDialogCancels) {
    Bind(1);
    EXPECT_EQ(doc.QueryOpen(1), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("本年度未建立账户无需计息！"));
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
    Account("1001", "现金");
    prompts.messages.clear();
    EXPECT_EQ(doc.QueryOpen(1), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("本年度无任何数据，无需计息！"));
}

TEST_F(QxxmDoc3Test, TheDialogRefusesBadInputAndKeepsTheRateDaily) {
    Account("1001", "库存现金");
    Post("1001", "01", "01", 10000, "");
    Bind(1);
    const struct {
        const char* start;
        const char* end;
        const char* code;
        const char* rate;
        const char* message;
        // The id of the control that must hold the focus after the refusal, so that the user lands
        // on the wrong entry.
        int box;
    } refusals[] = {
        {"20240230", "20241231", "", "0.3", "起息日的日不合理，请重输!", 1202},
        {"20240301", "20240201", "", "0.3", "止息日不合理，请重输!", 1203},
        {"20240101", "20241231", "9", "0.3", "指定账户不存在，请重输!", 1211},
        {"20240101", "20241231", "", "0.0000001", "日利率是一个千分数，且不得小于或等“0”，请重输!", 1206},
    };
    for (const auto& r : refusals) {
        prompts.messages.clear();
        int focused = 0;
        Next([&](CInterestDlg& d) {
            Dates(d, r.start, r.end);
            d.SetDlgItemText(IDC_INT_ACCOUNT, r.code);
            d.SetDlgItemText(IDC_INT_RATE, r.rate);
            d.SendMessage(WM_COMMAND, IDC_INT_CONFIRM);
            // The focus is read while the dialog is still open, before Next cancels it. If the bad
            // input were accepted, focused would stay 0 and the comparison with the box would
            // fail.
            if (!d.IsEnded()) focused = FocusId();
        });
        EXPECT_EQ(doc.QueryOpen(1), 0) << r.message;
        ASSERT_EQ(prompts.messages.size(), 1u) << r.message;
        EXPECT_EQ(prompts.messages[0].text, CString(r.message));
        EXPECT_EQ(focused, r.box) << r.message;
    }
    // A monthly 9 per mille is kept as the daily 0.3 and shown as 9 again.
    prompts.messages.clear();
    bool ownBookHidden = false;
    Next([&](CInterestDlg& d) {
        ownBookHidden = !d.GetDlgItem(IDC_INT_OWN_BOOK)->IsWindowVisible();
        Dates(d, "20240101", "20240131");
        auto* kinds = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_INT_RATE_KIND));
        // A failed ASSERT leaves only this lambda. Next then cancels the dialog, QueryOpen returns
        // 0, and the ASSERT after it stops the test.
        ASSERT_TRUE(vxtest::ChooseInList(kinds, 1));
        // The box is converted as soon as the kind changes: the daily 0.3 times 30 days gives 9.
        // It also shows that the rates refused above did not replace the daily 0.3.
        EXPECT_EQ(d.GetDlgItem(IDC_INT_RATE)->GetWindowText(), CString("9"));
        d.SendMessage(WM_COMMAND, IDC_INT_CONFIRM);
    });
    ASSERT_EQ(doc.QueryOpen(1), 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(ownBookHidden);
    EXPECT_DOUBLE_EQ(doc.m_dRate, 0.3);
    EXPECT_EQ(settings[7], CString("0.3"));
    EXPECT_EQ(settings[10], CString("1"));
    CString shown;
    Next([&](CInterestDlg& d) { shown = d.GetDlgItem(IDC_INT_RATE)->GetWindowText(); });
    // Reads the conditions back from the list, so the dialog shows what was stored rather than
    // what the document's fields happen to hold. The driver confirms nothing, hence the 0 from
    // QueryOpen.
    doc.InitDocument();
    EXPECT_EQ(doc.QueryOpen(1), 0);
    EXPECT_EQ(shown, CString("9"));
    // A yearly 1 per mille (a 360th of it daily) comes back as 1, not 1.0001.
    doc.m_dRate = DailyInterestRate(1, 2);
    doc.m_nRateKind = 2;
    doc.StoreSettings();
    Next([&](CInterestDlg& d) { shown = d.GetDlgItem(IDC_INT_RATE)->GetWindowText(); });
    doc.InitDocument();
    // The daily rate is 1/360, or 0.002777 and so on. Stored as 0.002778 it would come back as
    // 1.00008 a year, so the stored text has to carry enough digits for the product to be 1 again.
    EXPECT_DOUBLE_EQ(doc.m_dRate * 360, 1);
    EXPECT_EQ(doc.QueryOpen(1), 0);
    EXPECT_EQ(shown, CString("1"));
}

TEST_F(QxxmDoc3Test, LevelsListTheAccountsAndBackGoesToTheTop) {
    for (const char* code : {"1001", "1002", "1002-01", "1002-02"}) Account(code, std::string("名") + code);
    Post("1001", "01", "01", 10000, "");
    Post("1002-01", "01", "01", 2000, "");
    Bind(1);
    doc.m_strStart = "20240101";
    doc.m_strEnd = "20240131";
    doc.m_nMethod = 0;
    ShowView();
    // From 1 to 31 January counts as 30 days, one end day being left out: 10000 x 30 = 300000, and
    // 0.3 per mille of that is 90. Account 1002 has no record of its own and takes 2000 x 30 =
    // 60000 and 18 from 1002-01.
    EXPECT_EQ(Lines(), (Strings{"1001|名1001|300000|90", "1002|名1002|60000|18"}));
    EXPECT_EQ(Field("利率名称"), CString("日 利 率："));
    EXPECT_EQ(Field("利率"), CString("0.3‰"));
    EXPECT_EQ(Field("计息方法"), CString("实月法"));
    EXPECT_EQ(Field("时间"), CString("2024年01月01日 至 2024年01月31日"));

    // The commands for going down act on the account of the current row, here row 1 with 1002.
    view.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 0);
    ASSERT_TRUE(view.IsContextCommandEnabled(CQxxmView3::kSubAccountsCommand));
    view.SendMessage(WM_COMMAND, CQxxmView3::kSubAccountsCommand);
    EXPECT_EQ(doc.m_strCode, CString("1002"));
    EXPECT_EQ(Lines(), (Strings{"1002-01|名1002-01|60000|18", "1002-02|名1002-02||"}));
    view.SendMessage(WM_COMMAND, CQxxmView3::kAllLevelsCommand);
    EXPECT_EQ(view.m_nTotalRows, 0);
    view.SendMessage(WM_COMMAND, CQxxmView3::kRemoveZeroCommand);
    // Listing all levels indents the name of a sub-account by two spaces, and removing zero rows
    // drops 1002-02, which has no records.
    EXPECT_EQ(Lines(), (Strings{"1002-01|  名1002-01|60000|18"}));

    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 0);
    view.SendMessage(WM_COMMAND, CQxxmView3::kBackCommand);
    EXPECT_EQ(doc.m_strCode, CString());
    // Going back changes only the account. The all-levels and remove-zero choices made below stay
    // in force, so 1002-01 is listed under its parent and 1002-02 stays away.
    EXPECT_EQ(Lines(), (Strings{"1001|名1001|300000|90", "1002|名1002|60000|18",
                                "1002-01|  名1002-01|60000|18"}));
    // The current row is 1002, the account just left, not the first row.
    EXPECT_EQ(view.m_nCurRow, 1);
    // At the top 后退 changes nothing.
    view.SendMessage(WM_COMMAND, CQxxmView3::kBackCommand);
    EXPECT_EQ(doc.m_strCode, CString());
    EXPECT_EQ(doc.GetRowCount(), 3);

    // An account without sub-accounts shows itself, not an empty table.
    doc.m_strCode = "1001";
    view.SendMessage(WM_COMMAND, CQxxmView3::kRefreshCommand);
    EXPECT_EQ(Lines(), (Strings{"1001|名1001|300000|90"}));
}

// The posting's summary (40 bytes) takes what the user pastes as far as it fits and beeps
// when it takes less: the rest past the limit, a character GBK does not hold. The posting
// then takes the summary as the field shows it.
TEST_F(QxxmDoc3Test, ThePostingSummaryBeepsWhenItTakesLessThanWasPasted) {
    // Twenty characters of two GBK bytes each make exactly 40 bytes, the limit of the field.
    CString twenty;
    for (int i = 0; i < 20; ++i) twenty += "利";
    // In turn: 8 bytes that fit; a character outside GBK that is dropped while the text around it
    // stays; 41 single bytes, of which 40 are kept; and 40 bytes of Chinese text that leave no
    // room for one more letter.
    const struct {
        QString clip;
        CString kept;
        bool beep;
    } cases[] = {
        {QStringLiteral(u"结息收入"), "结息收入", false},
        {QStringLiteral(u"结息\U0001F600收入"), "结息收入", true},
        {QString(41, u'a'), CString(std::string(40, 'a').c_str()), true},
        {QString(20, u'利') + u'a', twenty, true},
    };
    CInterestPostDlg dlg(db, "20240131");
    prompts.modalDrivers.push_back([&](CDialog& d) {
        CWnd* summary = d.GetDlgItem(IDC_INTP_SUMMARY);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.clip.toStdString());
            summary->SetWindowText("");
            summary->SetFocus();
            QGuiApplication::clipboard()->setText(c.clip);
            // The counter runs on through the whole program, so each case compares it with its
            // value just before the paste and expects exactly one more beep, or none.
            const int beeps = vx::win::MessageBeepCount();
            vxtest::PressKey(summary, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(summary->GetWindowText(), c.kept);
            EXPECT_EQ(vx::win::MessageBeepCount(), beeps + (c.beep ? 1 : 0));
        }
        d.SendMessage(WM_COMMAND, IDC_INTP_CONFIRM);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The loop leaves the last case in the field, so the confirmed summary is the twenty
    // characters without the pasted letter.
    EXPECT_EQ(dlg.m_conditions.summary, twenty);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(QxxmDoc3Test, ThePostingWritesOnceAndStaysDisabled) {
    for (const char* code : {"1002", "1002-01", "1002-02"}) Account(code, std::string("户") + code, "0", "", 0, 0, "XM");
    Post("1002-01", "01", "01", -10000, "", "4", 0, "期初", "PX");
    Post("1002-02", "01", "01", -2000, "", "4", 0, "期初", "PX");
    Post("1002-02", "01", "10", 5, "0001", "4", 0, "存", "PX");
    Bind(2);
    doc.m_strStart = "20240101";
    doc.m_strEnd = "20240131";
    doc.m_nMethod = 0;
    doc.m_nDirection = 0;
    doc.m_nLevel = 1;
    Grant({"0201", "0213"});
    ShowView();
    // 1002-01 gives 10000 x 30 = 300000. 1002-02 gives 2000 x 30 = 60000 less 5 x 21 = 105 for the
    // deposit of 10 January, so 59895, and 0.3 per mille of it is 17.9685, rounded to 17.97. The
    // parent row holds the sums of both.
    EXPECT_EQ(Lines(), (Strings{"1002|户1002|359895|107.97", "1002-01|  户1002-01|300000|90",
                                "1002-02|  户1002-02|59895|17.97"}));
    ASSERT_TRUE(view.IsContextCommandEnabled(CQxxmView3::kPostCommand));

    // A date outside the year is refused; then 2024-03-05 is posted.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        // The proposed posting date comes from the end of the interest period, 31 January, with
        // the month shown without a leading zero.
        EXPECT_EQ(d.GetDlgItem(IDC_INTP_MONTH)->GetWindowText(), CString("1"));
        EXPECT_EQ(d.GetDlgItem(IDC_INTP_SUMMARY)->GetWindowText(), CString("利息"));
        d.SetDlgItemText(IDC_INTP_YEAR, "2025");
        d.SendMessage(WM_COMMAND, IDC_INTP_CONFIRM);
        d.SetDlgItemText(IDC_INTP_SUMMARY, "");
        // An empty summary is stopped by disabling the button, not by a message, so the count of
        // messages below stays at two.
        EXPECT_FALSE(d.GetDlgItem(IDC_INTP_CONFIRM)->IsWindowEnabled());
        d.SetDlgItemText(IDC_INTP_SUMMARY, "结息");
        d.SetDlgItemText(IDC_INTP_YEAR, "2024");
        d.SetDlgItemText(IDC_INTP_MONTH, "3");
        d.SetDlgItemText(IDC_INTP_DAY, "5");
        d.SendMessage(WM_COMMAND, IDC_INTP_CONFIRM);
    });
    view.SendMessage(WM_COMMAND, CQxxmView3::kPostCommand);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("记账日期已不在当前注册年度内，请重输!"));
    EXPECT_EQ(prompts.messages[1].text, CString("记账完毕！"));
    // Rows are ordered by account and the first is 1002-01. The parent 1002 would sort before it,
    // so with a count of two only the sub-accounts were posted.
    EXPECT_EQ(QueryText(db, "Select RTrim(KNO)+'|'+TT+'|'+Trim(F)+'|'+Trim(MY)+'|'+Trim(RN) From PX Where MRY='结息' Order By KNO"),
              CString("1002-01|03|-1|90|1"));
    EXPECT_EQ(QueryLong(db, "Select Count(*) From PX Where MRY='结息'"), 2);
    EXPECT_FALSE(view.IsContextCommandEnabled(CQxxmView3::kPostCommand));
    view.SendMessage(WM_COMMAND, CQxxmView3::kRefreshCommand);
    // Loading the rows again must not enable the command, or the same interest could be posted
    // twice from one view.
    EXPECT_FALSE(view.IsContextCommandEnabled(CQxxmView3::kPostCommand));
}

}  // namespace
