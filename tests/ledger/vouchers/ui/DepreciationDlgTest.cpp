// The depreciation dialog on a year file with cards: its explanation, the
// voucher of a month (one debit and one credit line per pair of accounts),
// a card whose amount rounds to nothing, and a voucher that cannot be written
// whole leaving nothing behind.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "ledger/accounts/Depreciation.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/ui/DepreciationDlg.h"
#include "platform/dao/DbConnection.h"
#include "res/GenVoucherResources.h"
#include "support/qt/TestPrompts.h"

using namespace ledgertest;
using namespace vxres;

namespace {

using Texts = std::vector<CString>;

class DepreciationDlgTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        for (const char* code : {"171", "171-01", "171-02", "165", "5502", "5502-01"})
            Exec(std::string("Insert Into SUBT(KNO,NA) Values('") + code + "','x')");
    }
    // A straight-line card bought in December 2023 on the expense and depreciation accounts, with its cost posted.
    void Card(const char* code, const char* cost, double life = 10) {
        Exec(std::string("Insert Into AST(uy,nu,mmy,Amy,zy,zt,my,K,KNO,ggtz,cfdd,sybm,dw,MO,ZO,BT,gb,bz) Values(") +
             std::to_string(life) + ",1,0,0,0,1,0,'0','" + code + "','','','','台','165','5502-01','202312','','')");
        Exec(std::string("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('20240105','01','0009',"
                         "'4',1,'','购入','") +
             code + "','001','0','0',1," + cost + ",0)");
    }
    // Runs the dialog of month "03", confirms 2024-03-15 with one attachment; the result.
    INT_PTR Confirm(CString* explanation = nullptr) {
        CDepreciationDlg dlg(&db, "03");
        prompts.modalDrivers.push_back([explanation](CDialog& d) {
            if (explanation) d.GetDlgItemText(IDC_GEN_VOUCHER_EXPLAIN, *explanation);
            d.SetDlgItemText(IDC_GEN_VOUCHER_YEAR, "2024");
            d.SetDlgItemText(IDC_GEN_VOUCHER_MONTH, "3");
            d.SetDlgItemText(IDC_GEN_VOUCHER_DAY, "15");
            d.SetDlgItemText(IDC_GEN_VOUCHER_ATTACHMENTS, "1");
            d.SendMessage(WM_COMMAND, IDOK);
            if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
        });
        return dlg.DoModal();
    }
    Texts Asked() const {
        Texts texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    long Rows(const char* table) { return Count(db, std::string("Select Count(*) From ") + table + " Where TT='03'"); }

    vxtest::NamedApp<> app;  // the wait cursor's
    vxtest::TestPrompts prompts;
};

}  // namespace

TEST_F(DepreciationDlgTest, TwoCardsOnTheSameAccountsMakeOneDebitAndOneCreditLine) {
    Card("171-01", "12000");
    Card("171-02", "24000");
    CString explanation;
    EXPECT_EQ(Confirm(&explanation), IDOK);
    EXPECT_EQ(explanation, CString("　　此处提供生成固定资产折旧凭证，折旧的计提根据固定资产卡片，影响折旧数额的因素有固定资产的"
                                   "折旧方法、原值、残值、使用年限(或总工作量)、折旧计提期(或当期折旧计提的工作量)等。因此，"
                                   "在生成固定资产折旧凭证前应当确保固定资产卡片内容准确无误。"));
    EXPECT_EQ(Asked(), Texts{"凭证生成完毕！"});
    CVoucherLineArray lines;
    ASSERT_EQ(CVoucherHeader().LoadLines("03", "0001", lines, &db), 2);
    EXPECT_EQ(lines[0].account + lines[0].summary, CString("5502-01计提03月折旧"));
    EXPECT_EQ(lines[0].direction, 1);
    EXPECT_DOUBLE_EQ(lines[0].amount, 300);
    EXPECT_EQ(lines[1].account + lines[1].summary, CString("165计提03月折旧"));
    EXPECT_EQ(lines[1].direction, -1);
    EXPECT_DOUBLE_EQ(lines[1].amount, 300);
}

TEST_F(DepreciationDlgTest, WithoutTheRightToBookDepreciationTheStoreWritesNothing) {
    Card("171-01", "12000");
    SetRight(db, "001", CDepreciation::kRight, false);
    EXPECT_EQ(Confirm(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"您无此项操作权限，不能生成凭证！"});
    EXPECT_EQ(Rows("CerDir") + Rows("P0"), 0);
}

TEST_F(DepreciationDlgTest, AnAmountThatRoundsToNothingGivesNoLine) {
    Card("171-01", "0.48");  // 0.004 a month
    EXPECT_EQ(Confirm(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"未生成有效的会计分录行！"});
    EXPECT_EQ(Rows("CerDir") + Rows("P0"), 0);
}

TEST_F(DepreciationDlgTest, AVoucherThatCannotBeWrittenWholeLeavesNothing) {
    Card("171-01", "12000");
    // The credit line is refused by the engine after the header and the debit line went in.
    ASSERT_EQ(sqlite3_exec(db.Connection()->Handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON P0 WHEN NEW.F=-1 AND NEW.TT='03' "
                           "BEGIN SELECT RAISE(ABORT,'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(Confirm(), IDCANCEL);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.Left(14), CString("凭证未能生成："));
    EXPECT_EQ(Rows("CerDir") + Rows("P0"), 0);
}
