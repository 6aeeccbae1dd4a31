// The currency and rate dialogs on real year files, driven through their own
// commands: the two lists and their buttons, the checks of both edit dialogs,
// the code cascade, refused deletions, paste between year files, and the log.
#include <gtest/gtest.h>

#include <functional>

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "ledger/accounts/ui/CurrencyDlg.h"
#include "ledger/accounts/ui/CurrencyEditDlg.h"
#include "ledger/accounts/ui/RateEditDlg.h"
#include "res/AccountDialogResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace ledgertest;

namespace {

// Fixture whose tests run the currency dialog and its two editors against a real database and
// compare lists, prompts, tables and log notes. A test queues its work with Next before a modal
// call, because DoModal does not return until the dialog has ended. The work then fills controls
// and sends the dialog's own commands, so the checks run through the same path as a click. Results
// are read inside the work while the dialog lives, and from the database or the log afterwards.
class CurrencyDlgTest : public AccountDialogFixture {
protected:
    // The base set-up must come first, since the inserts below need its open database. The rows
    // are chosen for the tests: 0001 has two rates and is used by account 1002, 0003 has neither,
    // and 5603 has the child 5603-1, so only the child is a lowest-level account.
    void SetUp() override {
        AccountDialogFixture::SetUp();
        Currency(db, "0001", "美元");
        Currency(db, "0003", "日元");
        Rate("0001", "20240101", 100, 710);
        Rate("0001", "20240301", 100, 720);
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('5603','财务费用',1,'0','0','')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('5603-1','汇兑损益',2,'0','0','')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1002','美元户',1,'0','2','0001')");
    }
    // Takes the database as a parameter so that a second year file can be filled too. A failed
    // ASSERT leaves only this helper; the calling test goes on with the row missing.
    static void Currency(CDaoDatabase& target, const char* code, const char* name) {
        CCurrencyRecord c;
        c.WNO = code;
        c.NA = name;
        ASSERT_TRUE(InsertCurrency(c, &target));
    }
    // Writes straight to the fixture's database, past the rate editor and its checks. A dialog
    // that is already open does not see the row until it reads its list again.
    void Rate(const char* code, const char* date, double foreign, double home) {
        CRateRecord r;
        r.T = date;
        r.MY1 = foreign;
        r.MY2 = home;
        ASSERT_TRUE(InsertRate(code, r, &db));
    }
    // Runs the currency dialog on the database; the work ends it unless it did.
    void Show(CDaoDatabase* pDatabase, std::function<void(CCurrencyDlg&)> work) {
        // Queued before DoModal, which blocks: work handed over after it would come too late for
        // this dialog.
        Next<CCurrencyDlg>(work);
        CCurrencyDlg(pDatabase).DoModal();
    }
    // Types the three fields and confirms, without checking the outcome. The caller decides
    // whether the editor should have ended or stayed open with a message, so the same helper
    // serves accepted and refused input.
    static void Currency(CCurrencyEditDlg& e, const char* code, const char* name, const char* account) {
        e.SetDlgItemText(vxres::IDC_CURRENCY_CODE, code);
        e.SetDlgItemText(vxres::IDC_CURRENCY_NAME, name);
        e.SetDlgItemText(vxres::IDC_CURRENCY_ACCOUNT, account);
        e.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_CONFIRM);
    }
    // Takes the date and amounts as typed text, so callers can pass empty, zero or unpadded parts
    // such as "2" for February and see what the editor makes of them.
    static void RateFields(CRateEditDlg& e, const char* y, const char* m, const char* d, const char* f, const char* h) {
        e.SetDlgItemText(vxres::IDC_RATE_YEAR, y);
        e.SetDlgItemText(vxres::IDC_RATE_MONTH, m);
        e.SetDlgItemText(vxres::IDC_RATE_DAY, d);
        e.SetDlgItemText(vxres::IDC_RATE_FOREIGN, f);
        e.SetDlgItemText(vxres::IDC_RATE_HOME, h);
        e.SendMessage(WM_COMMAND, vxres::IDC_RATE_CONFIRM);
    }
    // Hides the fixture's method of the same name and narrows it to notes logged under the
    // currency dialog's operation.
    Texts LogNotes() { return AccountDialogFixture::LogNotes(CCurrencyDlg::kLogOperation); }
    // Every column lies inside the list and shows its caption and each of its
    // texts whole, as the item drawing places them (margins, the row icon).
    static void ExpectColumnsShownWhole(CListCtrl& list) {
        // The measurements need the Qt widget behind the list wrapper. If the cast fails, the
        // ASSERT returns before the pointer is used.
        auto* t = qobject_cast<QTreeWidget*>(list.GetWidget());
        ASSERT_NE(t, nullptr);
        const QFontMetrics metrics(t->font());
        // One pixel more than the style's focus frame margin, counted on both sides of a text.
        // With a style margin of 2 this gives 3, so a 50 pixel text needs a column of at least 56.
        const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        for (int c = 0; c < t->columnCount(); ++c) {
            // The position is relative to the viewport, so a column scrolled out to the left has a
            // negative value and fails the first check below.
            const int left = t->header()->sectionViewportPosition(c), width = t->header()->sectionSize(c);
            SCOPED_TRACE(t->headerItem()->text(c).toStdString());
            EXPECT_GE(left, 0);
            EXPECT_LE(left + width, t->viewport()->width());
            EXPECT_GE(width, metrics.horizontalAdvance(t->headerItem()->text(c)) + 2 * margin);
            for (int r = 0; r < t->topLevelItemCount(); ++r) {
                QTreeWidgetItem* item = t->topLevelItem(r);
                // Only a cell that has an icon needs the extra room, which is the icon's width
                // plus a margin on both of its sides.
                const int icon = item->icon(c).isNull() ? 0 : t->iconSize().width() + 2 * margin;
                EXPECT_GE(width, metrics.horizontalAdvance(item->text(c)) + 2 * margin + icon) << item->text(c).toStdString();
            }
        }
    }
};



// Follows one open dialog through changes of selection and focus. The buttons depend on both:
// which list is active, and how many currencies are selected.
TEST_F(CurrencyDlgTest, OpeningShowsTheFirstCurrencyWithItsRatesAndTheButtonsFollowTheActiveList) {
    Show(&db, [](CCurrencyDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("外币币种设置..."));
        EXPECT_EQ(Column(d.m_currencyList, 0), (Texts{"0001", "0003"}));
        EXPECT_EQ(Column(d.m_currencyList, 1), (Texts{"美元", "日元"}));
        EXPECT_EQ(d.m_currencyList.GetSelectedCount(), 1u);
        EXPECT_EQ(Column(d.m_rateList, 0), (Texts{"20240101", "20240301"}));
        EXPECT_EQ(Column(d.m_rateList, 2), (Texts{"710", "720"}));
        // The active list is told as a number: 1 for the currency list and, further down, 0 for
        // the rate list. The marker bitmap has to change together with it.
        EXPECT_EQ(d.GetActiveList(), 1);
        EXPECT_EQ(d.GetMarkerBitmap(), vxres::IDB_CURRENCY_ACTIVE);
        EXPECT_TRUE(Enabled(d, vxres::IDC_CURRENCY_NEW));
        EXPECT_TRUE(Enabled(d, vxres::IDC_CURRENCY_MODIFY));

        // Another currency: the rate list follows it.
        Select(d.m_currencyList, {1});
        EXPECT_EQ(d.m_rateList.m_strCode, CString("0003"));
        // 0003 was set up without rates, so an empty list shows that the rows of 0001 were cleared
        // and not left standing.
        EXPECT_EQ(d.m_rateList.GetItemCount(), 0);

        // The rate list active: nothing to modify or delete; new needs one currency.
        d.m_rateList.SetFocus();
        // The focus change has to be processed before the active list and the buttons are read.
        vxtest::ProcessEvents();
        EXPECT_EQ(d.GetActiveList(), 0);
        EXPECT_EQ(d.GetMarkerBitmap(), vxres::IDB_RATE_ACTIVE);
        EXPECT_FALSE(Enabled(d, vxres::IDC_CURRENCY_MODIFY));
        EXPECT_FALSE(Enabled(d, vxres::IDC_CURRENCY_DELETE));
        EXPECT_TRUE(Enabled(d, vxres::IDC_CURRENCY_NEW));
        // With two currencies selected a new rate would have no single owner, so New is disabled
        // while the rate list is active. Once the currency list is active again, New and Delete
        // are enabled for the same selection and only Modify, which needs one row, stays disabled.
        Select(d.m_currencyList, {0, 1});
        d.UpdateButtons();
        EXPECT_FALSE(Enabled(d, vxres::IDC_CURRENCY_NEW));
        d.m_currencyList.SetFocus();
        vxtest::ProcessEvents();
        EXPECT_TRUE(Enabled(d, vxres::IDC_CURRENCY_NEW));
        EXPECT_FALSE(Enabled(d, vxres::IDC_CURRENCY_MODIFY));
        EXPECT_TRUE(Enabled(d, vxres::IDC_CURRENCY_DELETE));
    });
}

// The lists keep the column widths they were given in pixels where those fit,
// but never at the cost of a value: with the widest amounts a rate can hold,
// both lists show every column whole inside the dialog as its template makes it.
TEST_F(CurrencyDlgTest, BothListsShowTheirWidestValuesWholeInsideTheList) {
    // Inserted before the dialog opens so that the first fill already contains it. The home amount
    // has four decimals but is shown with two and with grouping: 12345678.1234 becomes
    // 12,345,678.12.
    Rate("0001", "20241231", 99999999.9999, 12345678.1234);
    Show(&db, [](CCurrencyDlg& d) {
        vxtest::ProcessEvents();
        EXPECT_EQ(Column(d.m_rateList, 2), (Texts{"710", "720", "12,345,678.12"}));
        ExpectColumnsShownWhole(d.m_rateList);
        ExpectColumnsShownWhole(d.m_currencyList);
    });
}

// The rows of the table fail one check each, and a fresh editor is opened for every row. Account
// 5603 is refused because it has a child, 9999 because it does not exist, and code 3 because it is
// padded to the existing 0003. A focus of 0 means that the row makes no claim about focus or
// message style.
TEST_F(CurrencyDlgTest, TheCurrencyEditorChecksItsFieldsInOrderAndKeepsTheFileAsItWas) {
    const struct {
        const char *code, *name, *account, *message;
        unsigned focus;
    } refused[] = {
        {"0", "英镑", "", "币种代码不能小于1或大于9999，请重输！", vxres::IDC_CURRENCY_CODE},
        {"", "英镑", "", "币种代码不能小于1或大于9999，请重输！", vxres::IDC_CURRENCY_CODE},
        {"12", "", "", "币名不能为空，请重输!", vxres::IDC_CURRENCY_NAME},
        {"12", "英镑", "5603", "汇兑损益科目不存在或非最低明细科目，请重输！", vxres::IDC_CURRENCY_ACCOUNT},
        {"12", "英镑", "9999", "汇兑损益科目不存在或非最低明细科目，请重输！", vxres::IDC_CURRENCY_ACCOUNT},
        {"3", "英镑", "", "代码为0003的外币已存在，重新指定代码！", 0},
    };
    for (const auto& c : refused) {
        // Cleared at the start of a pass and not at its end, so the messages of the last row, the
        // duplicate code, are still there for the check after the loop.
        prompts.messages.clear();
        Next<CCurrencyEditDlg>([&](CCurrencyEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("增加外币币种..."));
            // The proposed code follows the highest one in the file: with 0001 and 0003 present it
            // is 4, not the free 2.
            EXPECT_EQ(Field(e, vxres::IDC_CURRENCY_CODE), CString("4"));
            Currency(e, c.code, c.name, c.account);
            EXPECT_FALSE(e.IsEnded()) << c.message;
            if (c.focus) {
                EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.message;
            }
        });
        // The refusal left the editor open, so it ends without a confirmation and the result must
        // not be IDOK.
        EXPECT_NE(CCurrencyEditDlg(&db, TRUE, CCurrencyRecord()).DoModal(), IDOK);
        EXPECT_EQ(Asked(), Texts{c.message});
        if (c.focus) {
            EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
            EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
        EXPECT_EQ(Count(db, "Select Count(*) From Wbt"), 2);
    }
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK));  // the duplicate is a plain box
    EXPECT_TRUE(LogNotes().empty());

    // Code 12 is stored as 0012, with the lowest-level account.
    Next<CCurrencyEditDlg>([](CCurrencyEditDlg& e) {
        Currency(e, "12", "英镑", "5603-1");
        // The padded code is also written back to the field, where it can still be read after the
        // confirmation.
        EXPECT_EQ(Field(e, vxres::IDC_CURRENCY_CODE), CString("0012"));
    });
    EXPECT_EQ(CCurrencyEditDlg(&db, TRUE, CCurrencyRecord()).DoModal(), IDOK);
    CString name, account;
    EXPECT_TRUE(GetCurrencyInfo("0012", name, account, &db));
    EXPECT_EQ(account, CString("5603-1"));
    EXPECT_EQ(LogNotes(), Texts{"设置外币(0012)：英镑"});
}

// One New command opens editor after editor until one ends without being confirmed. The three
// queued pieces of work are used in order, so they must all be queued before the command is sent.
TEST_F(CurrencyDlgTest, NewCurrenciesRepeatUntilCancelledAndAChangedCodeTakesItsRatesAlong) {
    Show(&db, [this](CCurrencyDlg& d) {
        Next<CCurrencyEditDlg>([](CCurrencyEditDlg& e) { Currency(e, "5", "英镑", ""); });
        Next<CCurrencyEditDlg>([](CCurrencyEditDlg& e) {
            // The proposal already counts the currency saved a moment ago: after 0005 it is 6.
            EXPECT_EQ(Field(e, vxres::IDC_CURRENCY_CODE), CString("6"));
            Currency(e, "6", "欧元", "");
        });
        Next<CCurrencyEditDlg>([](CCurrencyEditDlg&) {});  // cancelled
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_NEW);
        EXPECT_EQ(Column(d.m_currencyList, 0), (Texts{"0001", "0003", "0005", "0006"}));
        // Row 3 is 0006, so the currency created last is the one left selected.
        EXPECT_EQ(d.m_currencyList.GetItemState(3, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));

        // Enter modifies the selected currency; 0001 becomes 0009.
        Select(d.m_currencyList, {0});
        Next<CCurrencyEditDlg>([](CCurrencyEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改外币币种..."));
            Currency(e, "9", "美元", "");
        });
        // IDOK is what Enter sends; here it must open the editor for the selected row and leave
        // the dialog itself running.
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Column(d.m_currencyList, 0), (Texts{"0003", "0005", "0006", "0009"}));
        // The changed currency moves from the first row to the last, because the list is ordered
        // by code, and the rate list must follow it there with both rates intact.
        EXPECT_EQ(d.m_rateList.m_strCode, CString("0009"));
        EXPECT_EQ(Column(d.m_rateList, 0), (Texts{"20240101", "20240301"}));
    });
    // Account 1002 referred to 0001, so its reference has to change with the code; otherwise it
    // would point to a currency that no longer exists.
    EXPECT_EQ(Text(db, "Select Trim(FZN) From Subt Where KNO='1002'"), CString("0009"));
    EXPECT_EQ(LogNotes(), (Texts{"设置外币(0005)：英镑", "设置外币(0006)：欧元", "修改外币(0001)为：0009"}));
}

// Three dialogs run in turn on the same file: a mixed deletion, one that deletes nothing, and one
// that empties the list. The log must hold a single note from the first onwards.
TEST_F(CurrencyDlgTest, CurrenciesInUseStayAndTheLastDeletionIsNotLogged) {
    Currency(db, "0004", "港币");
    Show(&db, [](CCurrencyDlg& d) {
        Select(d.m_currencyList, {0, 1, 2});
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_DELETE);
        EXPECT_EQ(Column(d.m_currencyList, 0), Texts{"0001"});
    });
    // The log names only the deleted currencies, without the closing blank.
    EXPECT_EQ(LogNotes(), Texts{"删除外币科目：0003 0004"});
    // Deleting only a currency in use logs nothing.
    Show(&db, [](CCurrencyDlg& d) {
        Select(d.m_currencyList, {0});
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_DELETE);
        EXPECT_EQ(Column(d.m_currencyList, 0), Texts{"0001"});
    });
    EXPECT_EQ(LogNotes().size(), 1u);
    // Removes the reference from account 1002, the only change before the next attempt. That 0001
    // can now be deleted shows that the account held it back, not its two rates.
    Exec("Update Subt Set FZN='' Where KNO='1002'");
    Show(&db, [](CCurrencyDlg& d) {
        Select(d.m_currencyList, {0});
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_DELETE);
        EXPECT_EQ(d.m_currencyList.GetItemCount(), 0);
    });
    EXPECT_EQ(LogNotes().size(), 1u);
    // The rates of 0001 go with the currency; none may stay behind without an owner.
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr"), 0);
}

// The dialog compares a row with what the list read earlier before it deletes or saves. The
// updates are therefore run directly on the database while the dialog is open, leaving its lists
// out of date.
TEST_F(CurrencyDlgTest, DeleteAndModifyLeaveWhatChangedSinceTheListReadItAndSaySo) {
    Show(&db, [this](CCurrencyDlg& d) {
        ASSERT_EQ(Column(d.m_rateList, 0), (Texts{"20240101", "20240301"}));
        // Another workstation renames 0003 and changes the 0001 rate of 20240301 after the lists were filled.
        Exec("Update Wbt Set NA='円' Where WNO='0003'");
        Exec("Update Wbr Set MY2=725 Where WNO='0001' And T='20240301'");
        d.m_rateList.SetFocus();
        vxtest::ProcessEvents();
        // Both rates are selected but only the second was changed. The first is deleted, the
        // second is kept and shown with its new amount, so one refusal does not stop the rest.
        Select(d.m_rateList, {0, 1});
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_DELETE);
        EXPECT_EQ(Column(d.m_rateList, 2), Texts{"725"});  // read again
        d.m_currencyList.SetFocus();
        vxtest::ProcessEvents();
        Select(d.m_currencyList, {1});
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_DELETE);
        EXPECT_EQ(Column(d.m_currencyList, 1), (Texts{"美元", "円"}));

        // A change from the list is refused the same way: the editor ends and the list reads its rows again.
        Exec("Update Wbt Set HO='5603-1' Where WNO='0001'");
        Select(d.m_currencyList, {0});
        Next<CCurrencyEditDlg>([](CCurrencyEditDlg& e) {
            Currency(e, "1", "美金", "");
            // Unlike a failed field check, which keeps the editor open for correction, an outdated
            // row ends it, since nothing typed there could make the save valid.
            EXPECT_TRUE(e.IsEnded());
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_MODIFY);
        EXPECT_EQ(Column(d.m_currencyList, 2), (Texts{"5603-1", ""}));
    });
    // Notices are collected in two places, so both are joined before comparing. The order of the
    // result is Asked first and then Messages, not necessarily the order in time.
    Texts told = Asked();
    told.insert(told.end(), Messages().begin(), Messages().end());
    EXPECT_EQ(told, (Texts{"外币0001的20240301汇率在目录读出之后已被修改，没有删除，请刷新目录！",
                           "外币0003在目录读出之后已被修改，没有删除，请刷新目录！",
                           "外币0001在目录读出之后已被修改，没有保存，请刷新目录！"}));
    EXPECT_EQ(Text(db, "Select Trim(NA) From Wbt Where WNO='0001'"), CString("美元"));
    EXPECT_EQ(Count(db, "Select Count(*) From Wbt"), 2);
    EXPECT_EQ(LogNotes(), Texts{"删除科目“0001”下列时间的汇率：20240101"});
}

// The second file shares code 0001 under another name and adds 0007, so one paste shows both a
// skipped and an added currency.
TEST_F(CurrencyDlgTest, PasteComesFromAnotherYearFileOnlyAndSkipsCodesTheFileHas) {
    CDaoDatabase other;
    other.Create(dir.file("2025.zpf").c_str());
    CLedgerTables::UpgradeDatabase(&other);
    Currency(other, "0001", "美金");
    Currency(other, "0007", "欧元");
    Show(&db, [this](CCurrencyDlg& d) {
        // Copy and paste happen in the same file here, which must be refused with a message. The
        // single note expected at the end shows that this attempt is not logged.
        d.m_currencyList.OnCopy();
        d.m_currencyList.OnPaste();
        EXPECT_EQ(Asked(), Texts{"不能就地粘贴！"});
    });
    Show(&other, [](CCurrencyDlg& d) {
        Select(d.m_currencyList, {0, 1});
        d.m_currencyList.OnCopy();
    });
    // Closed before the paste, which must therefore work from the copied data without the source
    // file being open.
    other.Close();
    Show(&db, [](CCurrencyDlg& d) {
        d.m_currencyList.OnPaste();
        EXPECT_EQ(Column(d.m_currencyList, 0), (Texts{"0001", "0003", "0007"}));
        // 0001 keeps its own name 美元 and does not take 美金 from the other file. The rate list then
        // follows the added 0007.
        EXPECT_EQ(Column(d.m_currencyList, 1), (Texts{"美元", "日元", "欧元"}));
        EXPECT_EQ(d.m_rateList.m_strCode, CString("0007"));
    });
    // The note names both copied codes, 0001 included, although only 0007 was added.
    EXPECT_EQ(LogNotes(), Texts{"复制外币科目：0001 0007"});
}

// The table covers one failure per row, with 29 February in the non-leap year 2023 as the date
// case. The last row types 2024, 1, 1, which has to be padded to 20240101 before it can be
// recognised as a duplicate.
TEST_F(CurrencyDlgTest, TheRateEditorChecksTheDateAndAmountsAndNeverDoublesADate) {
    const struct {
        const char *y, *m, *d, *f, *h, *message;
        unsigned focus;
    } refused[] = {
        {"1989", "01", "01", "100", "700", "设置的年份不合理，输入一数!", vxres::IDC_RATE_YEAR},
        {"2024", "13", "01", "100", "700", "设置的月份不合理，输入一数!", vxres::IDC_RATE_MONTH},
        {"2023", "02", "29", "100", "700", "设置的日期不合理，输入一数!", vxres::IDC_RATE_DAY},
        {"2024", "02", "01", "0", "700", "外币数不合理，输入一数!", vxres::IDC_RATE_FOREIGN},
        {"2024", "02", "01", "100", "", "本位币数不合理，输入一数!", vxres::IDC_RATE_HOME},
        {"2024", "1", "1", "100", "700", "当前设置日期的汇率已存在，重新指定一个日期！", vxres::IDC_RATE_YEAR},
    };
    for (const auto& c : refused) {
        prompts.messages.clear();
        Next<CRateEditDlg>([&](CRateEditDlg& e) {
            EXPECT_EQ(Field(e, vxres::IDC_RATE_YEAR), CString("2024"));
            EXPECT_EQ(Field(e, vxres::IDC_RATE_FOREIGN), CString("100"));
            RateFields(e, c.y, c.m, c.d, c.f, c.h);
            EXPECT_FALSE(e.IsEnded()) << c.message;
            EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.message;
        });
        EXPECT_NE(CRateEditDlg(&db, "0001", TRUE, CRateRecord()).DoModal(), IDOK);
        EXPECT_EQ(Asked(), Texts{c.message});
        // Still the two rates from the set-up: a refused entry must write nothing.
        EXPECT_EQ(Count(db, "Select Count(*) From Wbr"), 2);
    }
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK));  // the duplicate is a plain box

    Show(&db, [this](CCurrencyDlg& d) {
        d.m_rateList.SetFocus();
        vxtest::ProcessEvents();
        // 29 February of a leap year.
        Next<CRateEditDlg>([](CRateEditDlg& e) { RateFields(e, "2024", "2", "29", "100", "725.35"); });
        // Does nothing, so this editor ends unconfirmed and stops the repetition of New.
        Next<CRateEditDlg>([](CRateEditDlg&) {});
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_NEW);
        EXPECT_EQ(Column(d.m_rateList, 0), (Texts{"20240101", "20240229", "20240301"}));
        EXPECT_EQ(Column(d.m_rateList, 2), (Texts{"710", "725.35", "720"}));

        // Moving a rate onto another's date is refused; both stay.
        Select(d.m_rateList, {0});
        // Drops the messages left over from the table above, so that Asked returns only the
        // refusal that follows.
        prompts.messages.clear();
        Next<CRateEditDlg>([](CRateEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改汇率..."));
            // An existing amount is shown with two decimals, whereas a new rate starts with a
            // plain 100.
            EXPECT_EQ(Field(e, vxres::IDC_RATE_FOREIGN), CString("100.00"));
            RateFields(e, "2024", "03", "01", "100", "730");
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_MODIFY);
        EXPECT_EQ(Asked(), Texts{"当前设置日期的汇率已存在，重新指定一个日期！"});
        // To a free date it moves.
        Next<CRateEditDlg>([](CRateEditDlg& e) { RateFields(e, "2024", "01", "02", "100", "730"); });
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_MODIFY);
        EXPECT_EQ(Column(d.m_rateList, 0), (Texts{"20240102", "20240229", "20240301"}));

        Select(d.m_rateList, {0, 1});
        d.SendMessage(WM_COMMAND, vxres::IDC_CURRENCY_DELETE);
        EXPECT_EQ(Column(d.m_rateList, 0), Texts{"20240301"});
    });
    // The amount matters as much as the date: 720 shows that the refused move did not overwrite
    // this rate with its 730.
    EXPECT_EQ(Count(db, "Select Count(*) From Wbr Where WNO='0001' And T='20240301' And MY2=720"), 1);
    // The refused move leaves no note, and the two rates deleted together share one note that
    // lists both dates.
    EXPECT_EQ(LogNotes(), (Texts{"设置外币(0001)的汇率，时间：20240229", "修改外币(0001)的汇率，时间：20240102",
                                 "删除科目“0001”下列时间的汇率：20240102 20240229"}));
}

}  // namespace
