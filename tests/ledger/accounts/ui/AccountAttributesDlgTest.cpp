// The attributes dialog on a real year file: what one account or several
// share, what OK writes and what it keeps, the input checks and the log.
#include <gtest/gtest.h>

#include "ledger/accounts/ui/AccountAttributesDlg.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "res/AccountDialogResources.h"

using namespace ledgertest;
using namespace vxres;

namespace {

// Checks how OK in the attributes dialog turns the controls into stored account columns, for one
// account and for several at once. SetUp stores accounts that differ in kind, unit and
// multi-column settings; Run opens the dialog on some of them and hands it to the test's callback
// while it is modal. After DoModal has returned, the tests read the rows back through Columns and
// the log through LogNotes, so they compare what was stored and not only what was shown.
class AccountAttributesDlgTest : public AccountDialogFixture {
protected:
    void SetUp() override {
        AccountDialogFixture::SetUp();
        Add("1001", "0", "", "0", 1, 0);
        // 1403 and 1405 share FZ 1 but differ in FZN, and 6601 and 6602 differ in DLF and DLW. The
        // tests for several accounts depend on these differences; making the values equal would
        // leave them nothing to keep apart.
        Add("1403", "1", "吨", "0", 1, 0);
        Add("1405", "1", "件", "0", 1, 0);
        Add("6601", "0", "", "1", -1, 3);
        Add("6601-01", "0", "", "0", 1, 0);
        Add("6602", "0", "", "1", 1, 5);
        Add("6602-01", "0", "", "0", 1, 0);
        Exec("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')");
    }
    // The parameters after the code follow the order in which Columns prints them: FZ, FZN, DL,
    // DLF, DLW. CLAS is not passed but derived from the code.
    void Add(const char* code, const char* fz, const char* fzn, const char* dl, int dlf, int dlw) {
        CString sql;
        sql.Format("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) Values('%s','科目%s',%d,'0','%s','%s','%s',%d,%d)",
                   code, code, CQxData::CodeLevel(code), fz, fzn, dl, dlf, dlw);
        Exec(sql.GetString());
    }
    // The callback is registered before DoModal, because DoModal returns only once the dialog has
    // ended. A callback that leaves the dialog open gets IDCANCEL as the result. The list needs at
    // least one code, since its first one is also passed separately.
    int Run(std::initializer_list<const char*> codes, std::function<void(CAccountAttributesDlg&)> work) {
        CStringArray list;
        for (const char* c : codes) list.Add(c);
        CAccountAttributesDlg dlg(1, &db, list[0], list);
        Next<CAccountAttributesDlg>(work);
        return static_cast<int>(dlg.DoModal());
    }
    // Gives FZ/FZN/DL/DLF/DLW as one text, so a single comparison covers all five. An empty FZN
    // leaves two slashes together: 6601 as set up reads "0//1/-1/3". Sum over the single matching
    // row is that row's own value.
    CString Columns(const char* code) {
        const std::string where = std::string(" From Subt Where KNO='") + code + "'";
        CString text;
        text.Format("%s/%s/%s/%ld/%ld", Text(db, "Select Trim(FZ)" + where).GetString(), Text(db, "Select Trim(FZN)" + where).GetString(),
                    Text(db, "Select Trim(DL)" + where).GetString(), Count(db, "Select Sum(DLF)" + where),
                    Count(db, "Select Sum(DLW)" + where));
        return text;
    }
    static int Check(CDialog& d, unsigned id) { return dynamic_cast<CButton*>(d.GetDlgItem(static_cast<int>(id)))->GetCheck(); }
};

TEST_F(AccountAttributesDlgTest, DifferentKindsDisableBothKindBoxesAndKeepEachKind) {
    EXPECT_EQ(Run({"1001", "1403"},
                  [](CAccountAttributesDlg& a) {
                      EXPECT_EQ(a.GetWindowText(), CString("账户属性设置、修改"));
                      // 1001 has FZ 0 and 1403 has FZ 1, so there is no common kind to show, and
                      // neither box may be used to force one on both.
                      EXPECT_FALSE(Enabled(a, IDC_ATTR_QUANTITY));
                      EXPECT_FALSE(Enabled(a, IDC_ATTR_FOREIGN));
                      EXPECT_EQ(a.GetMask().FZ(), CString("0"));
                      a.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(Columns("1001"), CString("0//0/1/0"));
    EXPECT_EQ(Columns("1403"), CString("1/吨/0/1/0"));
    EXPECT_EQ(LogNotes(100), Texts{"修改科目：1001、1403等的属性。"});
}

TEST_F(AccountAttributesDlgTest, AnEmptyUnitKeepsEachAccountsUnit) {
    EXPECT_EQ(Run({"1403", "1405"},
                  [](CAccountAttributesDlg& a) {
                      EXPECT_EQ(Check(a, IDC_ATTR_QUANTITY), BST_CHECKED);
                      EXPECT_TRUE(Enabled(a, IDC_ATTR_UNIT));
                      // The units 吨 and 件 differ, so the field starts empty. With several accounts
                      // OK accepts that; with one account an empty unit is refused, as
                      // AKindNeedsItsUnitOrCurrency shows.
                      EXPECT_TRUE(Field(a, IDC_ATTR_UNIT).IsEmpty());
                      a.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(Columns("1403"), CString("1/吨/0/1/0"));
    EXPECT_EQ(Columns("1405"), CString("1/件/0/1/0"));
}

TEST_F(AccountAttributesDlgTest, UndecidedMultiColumnSettingsAndAZeroWidthKeepEachAccountsOwn) {
    // 6601 keeps DL 1, so the two accounts now disagree and the box starts undecided. Their widths
    // 3 and 5 disagree too, which the field shows as 0.
    Exec("Update Subt Set DL='0' Where KNO='6602'");
    Run({"6601", "6602"}, [](CAccountAttributesDlg& a) {
        EXPECT_EQ(Check(a, IDC_ATTR_MULTI_COLUMN), BST_INDETERMINATE);
        EXPECT_EQ(Field(a, IDC_ATTR_WIDTH), CString("0"));
        a.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Columns("6601"), CString("0//1/-1/3"));
    EXPECT_EQ(Columns("6602"), CString("0//0/1/5"));

    // A click makes the undecided box a plain one; the decision reaches both.
    Run({"6601", "6602"}, [](CAccountAttributesDlg& a) {
        auto* box = dynamic_cast<CButton*>(a.GetDlgItem(IDC_ATTR_MULTI_COLUMN));
        box->Click();
        EXPECT_NE(box->GetCheck(), BST_INDETERMINATE);
        // Set outright, so the test does not depend on which plain state the click produced. Only
        // DL is decided here: 6602 goes from 0 to 1, while the directions -1 and 1 and the widths
        // 3 and 5 stay.
        box->SetCheck(BST_CHECKED);
        a.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Columns("6601"), CString("0//1/-1/3"));
    EXPECT_EQ(Columns("6602"), CString("0//1/1/5"));
}

TEST_F(AccountAttributesDlgTest, OneAccountWithSubAccountsChangesOnlyItsMultiColumnSettings) {
    Run({"6601"}, [](CAccountAttributesDlg& a) {
        for (unsigned id : {IDC_ATTR_QUANTITY, IDC_ATTR_FOREIGN, IDC_ATTR_UNIT, IDC_ATTR_CURRENCY})
            EXPECT_FALSE(Enabled(a, id)) << id;
        EXPECT_EQ(Check(a, IDC_ATTR_MULTI_COLUMN), BST_CHECKED);
        EXPECT_EQ(Check(a, IDC_ATTR_DEBIT_COLUMN), BST_UNCHECKED);
        EXPECT_EQ(Field(a, IDC_ATTR_WIDTH), CString("3"));
        // The unchecked box stood for DLF -1; checked, it is stored as 1. With the width 6 the row
        // goes from "0//1/-1/3" to "0//1/1/6".
        a.CheckDlgButton(IDC_ATTR_DEBIT_COLUMN, 1);
        a.SetDlgItemText(IDC_ATTR_WIDTH, "6");
        a.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Columns("6601"), CString("0//1/1/6"));
    EXPECT_EQ(Columns("6601-01"), CString("0//0/1/0"));
    EXPECT_EQ(LogNotes(100), Texts{"修改科目：6601的属性。"});
}

TEST_F(AccountAttributesDlgTest, AKindNeedsItsUnitOrCurrency) {
    const struct {
        unsigned box, focus;
        const char* message;
    } cases[] = {
        {IDC_ATTR_QUANTITY, IDC_ATTR_UNIT, "你已设置了数量金额式核算，请确定计量单位。"},
        {IDC_ATTR_FOREIGN, IDC_ATTR_CURRENCY, "你已设置了外币核算，请选择币种。"},
    };
    for (const auto& c : cases) {
        prompts.messages.clear();
        // IDCANCEL comes from the fixture, which cancels a dialog its callback left open. It
        // confirms that the refused OK did not close it.
        EXPECT_EQ(Run({"1001"},
                      [&](CAccountAttributesDlg& a) {
                          EXPECT_FALSE(Enabled(a, IDC_ATTR_UNIT));
                          dynamic_cast<CButton*>(a.GetDlgItem(static_cast<int>(c.box)))->Click();
                          EXPECT_TRUE(Enabled(a, c.focus));
                          a.SendMessage(WM_COMMAND, IDOK);
                          EXPECT_FALSE(a.IsEnded());
                          EXPECT_EQ(FocusId(), static_cast<int>(c.focus));
                      }),
                  IDCANCEL);
        EXPECT_EQ(Asked(), Texts{c.message});
    }
    // The currency chosen: FZN is its code; the boxes exclude each other.
    Run({"1001"}, [](CAccountAttributesDlg& a) {
        dynamic_cast<CButton*>(a.GetDlgItem(IDC_ATTR_QUANTITY))->Click();
        dynamic_cast<CButton*>(a.GetDlgItem(IDC_ATTR_FOREIGN))->Click();
        EXPECT_EQ(Check(a, IDC_ATTR_QUANTITY), BST_UNCHECKED);
        EXPECT_FALSE(Enabled(a, IDC_ATTR_UNIT));
        auto* list = dynamic_cast<CComboBox*>(a.GetDlgItem(IDC_ATTR_CURRENCY));
        CString item;
        list->GetLBText(0, item);
        EXPECT_EQ(item, CString("0001 美元"));
        list->SetCurSel(0);
        a.SendMessage(WM_COMMAND, IDOK);
    });
    // DLF goes from 1 to -1 although the test touches no multi-column control.
    EXPECT_EQ(Columns("1001"), CString("2/0001/0/-1/0"));  // one account: every setting
}

TEST_F(AccountAttributesDlgTest, AVanishedFirstAccountCancelsWithItsMessage) {
    prompts.messages.clear();
    EXPECT_EQ(Run({"1001"},
                  [this](CAccountAttributesDlg& a) {
                      // Deleted while the dialog is open, so OK meets a missing row. The fixture's
                      // own cancel would also give IDCANCEL, so the message checked below is the
                      // real evidence.
                      Exec("Delete From Subt Where KNO='1001'");
                      a.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"被选择对象已被删除，无法更新设置！"});
}

}  // namespace
