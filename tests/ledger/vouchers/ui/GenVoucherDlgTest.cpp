// The generate-voucher dialog on a real year file, with a subclass that
// supplies its lines and records its written-back references: what it
// proposes, the order of its refusals, the voucher it stores and what a
// refused OK leaves behind (nothing).
#include <gtest/gtest.h>

#include <cstring>

#include <functional>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/ui/GenVoucherDlg.h"
#include "platform/dao/SqlText.h"
#include "res/GenVoucherResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace ledgertest;
using namespace vxres;

namespace {

CVoucherLine Line(const char* summary, const char* account, int direction, double amount, double quantity = 0) {
    CVoucherLine l;
    l.summary = summary;
    l.account = account;
    l.direction = direction;
    l.amount = amount;
    l.quantity = quantity;
    return l;
}

// A module's voucher dialog: its lines are given, its document takes the voucher's key.
class LinesDlg : public CGenVoucherDlg {
public:
    LinesDlg(CDaoDatabase* pDatabase, const CString& month, const CString& title = CString())
        : CGenVoucherDlg(pDatabase, month, title) {
        m_strExplain = "　　说明";
    }
    BOOL BuildLines() override {
        ++builds;
        EXPECT_TRUE(m_lines.IsEmpty());
        m_lines.Append(given);
        return buildAnswer;
    }
    CString WriteBackReferences() override {
        ++writeBacks;
        written = m_header;
        m_pDatabase->Execute("Update DOC Set TT=" + SqlQuote(m_header.TT) + ",CER=" + SqlQuote(m_header.CER) +
                                 ",T=" + SqlQuote(m_header.T) + ",OPP=" + SqlQuote(m_header.OPP),
                             dbFailOnError);
        return writeBackRefusal;
    }
    void SetDefaultMonth() override {
        if (!presetMonth.IsEmpty()) m_header.TT = presetMonth;
        m_strDay = presetDay;
    }
    void ClickLargest() { vxtest::ClickButton(this, IDC_GEN_VOUCHER_LARGEST); }

    CVoucherLineArray given;
    CString writeBackRefusal;
    BOOL buildAnswer = TRUE;
    int builds = 0;
    int writeBacks = 0;
    CVoucherHeader written;
    CString presetMonth, presetDay;
};

struct Typed {
    const char* year;
    const char* month;
    const char* day;
    const char* number;
    const char* attachments;
};

class GenVoucherDlgTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        Exec("CREATE TABLE DOC(TT CHAR(2),CER CHAR(4),T CHAR(8),OPP CHAR(3))");
        Exec("Insert Into DOC(TT) Values('')");
        for (const char* code : {"1001", "1001-01", "1002", "5502", "1602"})
            Exec(std::string("Insert Into SUBT(KNO,NA) Values('") + code + "','x')");
        dlg.given.Add(Line("计提折旧", "1602", -1, 30));
        dlg.given.Add(Line("计提折旧", "5502", 1, 30));
    }
    // Opens the dialog; the work runs on the shown dialog, which is cancelled when it is still open.
    INT_PTR Run(std::function<void(LinesDlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& shown = dynamic_cast<LinesDlg&>(d);
            work(shown);
            if (!shown.IsEnded()) shown.SendMessage(WM_COMMAND, IDCANCEL);
        });
        return dlg.DoModal();
    }
    static void Type(CWnd& d, const Typed& t) {
        d.SetDlgItemText(IDC_GEN_VOUCHER_YEAR, t.year);
        d.SetDlgItemText(IDC_GEN_VOUCHER_MONTH, t.month);
        d.SetDlgItemText(IDC_GEN_VOUCHER_DAY, t.day);
        d.SetDlgItemText(IDC_GEN_VOUCHER_NUMBER, t.number);
        d.SetDlgItemText(IDC_GEN_VOUCHER_ATTACHMENTS, t.attachments);
    }
    // Types the fields, confirms; the result, the messages and the field focused afterwards.
    INT_PTR Confirm(const Typed& t, UINT* focused = nullptr) {
        return Run([&](LinesDlg& d) {
            Type(d, t);
            d.SendMessage(WM_COMMAND, IDOK);
            if (focused && !d.IsEnded()) {
                CWnd* f = CWnd::GetFocus();
                *focused = f ? static_cast<UINT>(f->GetDlgCtrlID()) : 0;
            }
        });
    }
    std::vector<CString> Asked() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    long Rows(const char* table) { return Count(db, std::string("Select Count(*) From ") + table); }
    void Voucher(const char* month, const char* number) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('2024") + month + "01','" + month +
             "','" + number + "','002','',0,'0','0','0')");
    }

    vxtest::TestPrompts prompts;
    LinesDlg dlg{&db, "03"};
};

using Texts = std::vector<CString>;

// As a new voucher in voucher entry: the first number of the month not yet taken.
TEST_F(GenVoucherDlgTest, OpensWithTheFirstFreeNumberOfTheMonthAndTheYearOfTheFile) {
    Voucher("03", "0001");
    Voucher("03", "0003");
    Run([](LinesDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("生成会计记账凭证"));
        EXPECT_EQ(d.GetDlgItem(IDC_GEN_VOUCHER_LARGEST)->GetWindowText(), CString("&B.最大号"));
        CString text;
        d.GetDlgItemText(IDC_GEN_VOUCHER_EXPLAIN, text);
        EXPECT_EQ(text, CString("　　说明"));
        const std::pair<UINT, const char*> fields[] = {{IDC_GEN_VOUCHER_YEAR, "2024"},
                                                       {IDC_GEN_VOUCHER_MONTH, "03"},
                                                       {IDC_GEN_VOUCHER_DAY, ""},
                                                       {IDC_GEN_VOUCHER_NUMBER, "0002"},
                                                       {IDC_GEN_VOUCHER_ATTACHMENTS, ""}};
        for (const auto& [id, expected] : fields) {
            d.GetDlgItemText(static_cast<int>(id), text);
            EXPECT_EQ(text, CString(expected)) << id;
        }
        EXPECT_EQ(d.m_yearEdit.GetInputFormat(), CString("STRING DIGIT"));
        EXPECT_FALSE(d.m_numberEdit.IsTextValid("a1"));
        EXPECT_TRUE(d.m_numberEdit.IsTextValid("A1"));
    });
    EXPECT_EQ(dlg.builds, 0);

    // The subclass's month drives the number and the month shown; a title replaces the caption.
    LinesDlg other(&db, "03", "生成存货凭证");
    other.presetMonth = "05";
    other.presetDay = "09";
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("生成存货凭证"));
        CString month, day, number;
        d.GetDlgItemText(IDC_GEN_VOUCHER_MONTH, month);
        d.GetDlgItemText(IDC_GEN_VOUCHER_DAY, day);
        d.GetDlgItemText(IDC_GEN_VOUCHER_NUMBER, number);
        EXPECT_EQ(month + day + number, CString("05090001"));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    other.DoModal();
}

TEST_F(GenVoucherDlgTest, RefusalsKeepTheDialogOpenOnTheirFieldAndWriteNothing) {
    Voucher("02", "0001");
    struct Case {
        Typed typed;
        long closed;
        const char* message;
        UINT field;
    };
    const Case cases[] = {
        {{"2024", "4", "31", "0001", "1"}, 0, "日期不合适！", IDC_GEN_VOUCHER_DAY},
        {{"2024", "00", "15", "0001", "1"}, 0, "月份不合适！", IDC_GEN_VOUCHER_MONTH},
        {{"", "3", "15", "0001", "1"}, 0, "年份不合适！", IDC_GEN_VOUCHER_YEAR},
        {{"2025", "1", "2", "0001", "1"}, 0, "时间不在本年度内！", IDC_GEN_VOUCHER_DAY},
        {{"2024", "3", "15", "0001", ""}, 0, "未录入附件数！", IDC_GEN_VOUCHER_ATTACHMENTS},
        {{"2024", "3", "15", "0009", "1"}, 3, "本月已作月结，不能再作凭证！", IDC_GEN_VOUCHER_DAY},
        {{"2024", "2", "15", "0001", "1"}, 0, "该凭证号已存在，不能存盘！", IDC_GEN_VOUCHER_NUMBER},
        {{"2024", "3", "15", "01", "1"}, 0, "该凭证号已存在，不能存盘！", IDC_GEN_VOUCHER_NUMBER},
    };
    for (const Case& c : cases) {
        Exec("Update SysTab Set MM=" + std::to_string(c.closed));
        prompts.messages.clear();
        UINT focused = 0;
        EXPECT_EQ(Confirm(c.typed, &focused), IDCANCEL) << c.message;
        EXPECT_EQ(Asked(), Texts{c.message});
        EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(focused, c.field) << c.message;
    }
    EXPECT_EQ(Rows("CerDir"), 1);
    EXPECT_EQ(Rows("P0"), 0);
    EXPECT_EQ(dlg.writeBacks, 0);
    EXPECT_TRUE(Text(db, "Select Trim(TT) From DOC").IsEmpty());
}

TEST_F(GenVoucherDlgTest, StoredVoucherMergesItsLinesDebitsFirstAndWritesBack) {
    dlg.given.Add(Line("计提折旧乙", "1602", -1, 20, 1.5));
    dlg.given.Add(Line("计提折旧乙", "5502", 1, 20, 1.5));
    // The typed month only proposes numbers: the voucher's month is the date's.
    EXPECT_EQ(Confirm({"2024", "5", "7", "0001", "3"}), IDOK);
    EXPECT_EQ(Asked(), Texts{"凭证生成完毕！"});
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    CVoucherHeader stored;
    ASSERT_TRUE(CVoucherHeader().Load("05", "0001", stored, &db));
    EXPECT_EQ(stored.T + stored.OPP, CString("20240507001"));
    EXPECT_EQ(stored.PN, 3);
    CVoucherLineArray lines;
    ASSERT_EQ(CVoucherHeader().LoadLines("05", "0001", lines, &db), 2);
    EXPECT_EQ(lines[0].account + lines[0].summary, CString("5502计提折旧"));
    EXPECT_EQ(lines[0].amount, 50);
    EXPECT_EQ(lines[0].quantity, 1.5);
    EXPECT_EQ(lines[1].account, CString("1602"));
    EXPECT_EQ(lines[1].direction, -1);
    EXPECT_EQ(lines[1].amount, 50);
    EXPECT_EQ(dlg.writeBacks, 1);
    EXPECT_EQ(dlg.written, stored);
    EXPECT_EQ(Text(db, "Select TT+CER+T+OPP From DOC"), CString("05000120240507001"));
}

// As voucher entry at its save: a stored voucher that does not balance is named with its totals.
TEST_F(GenVoucherDlgTest, AnUnbalancedVoucherIsNamedWithItsDifference) {
    dlg.given.Add(Line("盘亏", "1602", -1, 80));
    dlg.given.Add(Line("盘亏", "5502", 1, 50));
    EXPECT_EQ(Confirm({"2024", "5", "7", "0001", "1"}), IDOK);
    const Texts asked = Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Left(std::strlen("凭证生成完毕！")), CString("凭证生成完毕！"));
    EXPECT_NE(asked[0].Find("05月0001号凭证已存盘，但借贷不平"), -1) << asked[0].GetString();
    EXPECT_NE(asked[0].Find("贷方多 30.00"), -1) << asked[0].GetString();
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Rows("P0"), 2);

    // A source changed under the lock refuses with its text and leaves nothing.
    LinesDlg changed(&db, "05");
    changed.given.Add(Line("a", "1602", -1, 10));
    changed.given.Add(Line("a", "5502", 1, 10));
    changed.writeBackRefusal = "单据000001在读取后已被修改，凭证未生成，请重新生成！";
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.SetDlgItemText(IDC_GEN_VOUCHER_DAY, "8");
        d.SetDlgItemText(IDC_GEN_VOUCHER_ATTACHMENTS, "1");
        d.SendMessage(WM_COMMAND, IDOK);
        if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(changed.DoModal(), IDCANCEL);
    EXPECT_EQ(Asked().back(), changed.writeBackRefusal);
    EXPECT_EQ(Rows("CerDir"), 1);
    EXPECT_EQ(Rows("P0"), 2);
}

TEST_F(GenVoucherDlgTest, LinesThatMakeNoVoucherLeaveNoRow) {
    struct Case {
        CVoucherLineArray lines;
        BOOL answer;
        Texts messages;
    };
    CVoucherLineArray parent, zero;
    parent.Add(Line("a", "5502", 1, 10));
    parent.Add(Line("a", "1001", -1, 10));
    zero.Add(Line("a", "5502", 1, 0));
    zero.Add(Line("a", "1602", -1, 0));
    const Case cases[] = {
        {parent, TRUE, {"会计科目(1001)非最低级！"}},
        {zero, TRUE, {"没有生成有效的分录行！"}},
        {CVoucherLineArray(), TRUE, {"未生成有效的会计分录行！"}},
        {zero, FALSE, {}},  // the subclass refused after its own message
    };
    for (const Case& c : cases) {
        dlg.given.RemoveAll();
        dlg.given.Append(c.lines);
        dlg.buildAnswer = c.answer;
        prompts.messages.clear();
        EXPECT_EQ(Confirm({"2024", "3", "15", "0001", "0"}), IDCANCEL);
        EXPECT_EQ(Asked(), c.messages);
        EXPECT_EQ(Rows("CerDir") + Rows("P0"), 0);
    }
    EXPECT_EQ(dlg.builds, 4);
    EXPECT_EQ(dlg.writeBacks, 0);

    // Then the lines are built afresh, and the voucher stored once.
    dlg.given.RemoveAll();
    dlg.given.Append(zero);
    dlg.given.Add(Line("a", "5502", 1, 5));
    dlg.given.Add(Line("a", "1001-01", -1, 5));
    dlg.buildAnswer = TRUE;
    EXPECT_EQ(Run([](LinesDlg& d) {
                  Type(d, {"2024", "3", "15", "0001", "0"});
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Rows("CerDir"), 1);
    EXPECT_EQ(Rows("P0"), 2);
}

TEST_F(GenVoucherDlgTest, BaseDialogHasNoLines) {
    CGenVoucherDlg base(&db, "03");
    prompts.modalDrivers.push_back([](CDialog& d) {
        Type(d, {"2024", "3", "15", "0001", "1"});
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(base.DoModal(), IDCANCEL);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Rows("CerDir"), 0);
}

TEST_F(GenVoucherDlgTest, LargestNumberTakesTheClassAndMonthTyped) {
    Exec("Insert Into CerCls(CNO,NA) Values('A','收')");
    Exec("Insert Into CerCls(CNO,NA) Values('B','付')");
    Voucher("03", "A001");
    Voucher("03", "A003");
    Voucher("03", "B007");
    Voucher("04", "A008");
    Run([](LinesDlg& d) {
        CString number, month;
        d.GetDlgItemText(IDC_GEN_VOUCHER_NUMBER, number);
        EXPECT_EQ(number, CString("A002"));  // proposed: the first free number
        d.SetDlgItemText(IDC_GEN_VOUCHER_NUMBER, "B0");
        d.SetDlgItemText(IDC_GEN_VOUCHER_MONTH, "4");
        d.ClickLargest();
        d.GetDlgItemText(IDC_GEN_VOUCHER_NUMBER, number);
        d.GetDlgItemText(IDC_GEN_VOUCHER_MONTH, month);
        EXPECT_EQ(number + month, CString("B00104"));
        d.SetDlgItemText(IDC_GEN_VOUCHER_NUMBER, "A0");
        d.SetDlgItemText(IDC_GEN_VOUCHER_MONTH, "3");
        d.ClickLargest();
        d.GetDlgItemText(IDC_GEN_VOUCHER_NUMBER, number);
        d.GetDlgItemText(IDC_GEN_VOUCHER_MONTH, month);
        EXPECT_EQ(number + month, CString("A00403"));
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_GEN_VOUCHER_NUMBER));
    });
}

}  // namespace
