// The voucher class dialogs on real year files, driven through their own
// buttons and commands: the refusal of a file with vouchers and no classes,
// the editor's checks and its confirm button, deletion of used and unused
// classes, renaming with renumbering, paste between files, and the log.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/db/DbFiles.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/ui/VoucherClassDlg.h"
#include "ledger/vouchers/ui/VoucherClassEditDlg.h"
#include "res/VoucherClassResources.h"
#include "ui/ListOperations.h"

using namespace ledgertest;

namespace {

// Seeds classes and vouchers in a year file, then runs the modal class list and its editor from
// queued callbacks. A callback has to be queued before the command that opens its dialog, because
// that command returns only when the dialog has closed. Checks inside a callback see the live
// list, buttons and focus; those after it read the tables, the messages and the log. Messages and
// log notes pile up during a test, so later checks look at the last message, clear the prompts or
// count the notes.
constexpr LONG kClassLog = 102;

class VoucherClassDlgTest : public AccountDialogFixture {
protected:
    // Writes the header row in CerDir and one line in P0 under the same number, both in month 03.
    // The class is the start of the number: "A001" makes class A used, while "0001" is a voucher
    // without a class. The number goes into the SQL as it is, so it must not contain a quote.
    void AddVoucher(const char* number) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240301','03','") + number +
             "','001','',0,'0','0','0')");
        Exec(std::string("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('20240301','03','") +
             number + "','0',1,'','x','1001','001','0','0',1,10,0)");
    }
    // Stores the class without the dialog and leaves no log note, so tests can compare the log
    // with the dialog's own actions alone. A failed ASSERT here leaves only this helper; the test
    // itself runs on.
    void Class(CDaoDatabase& target, const char* code, const char* name) {
        ASSERT_EQ(InsertVoucherClass(CCodeName(code, name), &target), 1);
    }
    // The work is queued first because DoModal blocks: it runs while the list is open, and Show
    // returns after the list has closed.
    void Show(CDaoDatabase* pDatabase, std::function<void(CVoucherClassDlg&)> work) {
        Next<CVoucherClassDlg>(work);
        CVoucherClassDlg(pDatabase).DoModal();
    }
    // Sets both fields each time, so no text from an earlier attempt stays behind in the other
    // one.
    static void Fill(CVoucherClassEditDlg& e, const char* code, const char* name) {
        e.SetDlgItemText(vxres::IDC_VOUCHER_CLASS_CODE, code);
        e.SetDlgItemText(vxres::IDC_VOUCHER_CLASS_NAME, name);
    }
    // Sends the command to the dialog itself instead of clicking, so a disabled button would not
    // stop it; tests check the button's state separately. The handler has finished on return, so
    // IsEnded and the prompts can be read at once.
    static void Confirm(CVoucherClassEditDlg& e) { e.SendMessage(WM_COMMAND, vxres::IDC_VOUCHER_CLASS_CONFIRM); }
    // What the user was told: the prompts, then what came after a transaction through the message port.
    Texts Told() const {
        Texts told = Asked();
        // Appended as a block: across the two sources the order is by source, not by time.
        told.insert(told.end(), Messages().begin(), Messages().end());
        return told;
    }
};

TEST_F(VoucherClassDlgTest, AFileWithVouchersAndNoClassesIsRefusedAtOnce) {
    AddVoucher("0001");
    // No callback is queued, since the refusal ends the dialog before there is anything to drive.
    EXPECT_EQ(CVoucherClassDlg(&db).DoModal(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"本年度已有记账凭证，不能再设置凭证类别!"});
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
}

TEST_F(VoucherClassDlgTest, NewClassesRepeatUntilCancelledAndASecondOneTakesTheFirstLength) {
    Show(&db, [this](CVoucherClassDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("设置凭证类别..."));
        EXPECT_EQ(d.m_list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(d, vxres::IDC_VOUCHER_CLASS_MODIFY));
        EXPECT_FALSE(Enabled(d, vxres::IDC_VOUCHER_CLASS_DELETE));
        Next<CVoucherClassEditDlg>([](CVoucherClassEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("增加凭证类别..."));
            // With no class stored the length is 2, yet the one-character "A" is accepted below:
            // here it is an upper limit, not an exact length.
            EXPECT_EQ(e.GetCodeLength(), 2);
            EXPECT_FALSE(Enabled(e, vxres::IDC_VOUCHER_CLASS_CONFIRM));
            Fill(e, "A", "");
            EXPECT_FALSE(Enabled(e, vxres::IDC_VOUCHER_CLASS_CONFIRM));
            Fill(e, "", "现金");
            EXPECT_FALSE(Enabled(e, vxres::IDC_VOUCHER_CLASS_CONFIRM));
            Fill(e, "A", "现金");
            EXPECT_TRUE(Enabled(e, vxres::IDC_VOUCHER_CLASS_CONFIRM));
            Confirm(e);
            EXPECT_TRUE(e.IsEnded());
        });
        // Reopened with the new class's name and an empty code.
        Next<CVoucherClassEditDlg>([this](CVoucherClassEditDlg& e) {
            EXPECT_TRUE(Field(e, vxres::IDC_VOUCHER_CLASS_CODE).IsEmpty());
            EXPECT_EQ(Field(e, vxres::IDC_VOUCHER_CLASS_NAME), CString("现金"));
            // Storing "A" has fixed the length at 1, so "BB" is refused for its length, "A" as a
            // duplicate, and "B" is stored.
            EXPECT_EQ(e.GetCodeLength(), 1);
            Fill(e, "BB", "银行");
            Confirm(e);
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(Asked(), Texts{"类别字应为1个字符，请重输!"});
            EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
            EXPECT_EQ(FocusId(), static_cast<int>(vxres::IDC_VOUCHER_CLASS_CODE));
            Fill(e, "A", "银行");
            Confirm(e);
            EXPECT_FALSE(e.IsEnded());
            // The length message is still first in the list, so only the last one is compared.
            EXPECT_EQ(Asked().back(), CString("类别字已存在，请重输!"));
            Fill(e, "B", "银行");
            Confirm(e);
        });
        // The third editor is left untouched and so cancelled, which ends the repetition.
        Next<CVoucherClassEditDlg>([](CVoucherClassEditDlg&) {});
        // One command opens all three editors in turn, so their callbacks have to be queued by
        // now.
        d.SendMessage(WM_COMMAND, vxres::IDC_VOUCHER_CLASS_NEW);
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"A", "B"}));
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"现金", "银行"}));
        EXPECT_EQ(d.m_list.GetSelectedCount(), 1u);
        EXPECT_TRUE(Enabled(d, vxres::IDC_VOUCHER_CLASS_MODIFY));
        EXPECT_TRUE(Enabled(d, vxres::IDC_VOUCHER_CLASS_DELETE));
    });
    // One note for each stored class; the refused attempts leave none.
    EXPECT_EQ(LogNotes(kClassLog), (Texts{"增加凭证类别：现金(A)", "增加凭证类别：银行(B)"}));
}

TEST_F(VoucherClassDlgTest, EmptyFieldsAreRefusedInOrder) {
    Next<CVoucherClassEditDlg>([this](CVoucherClassEditDlg& e) {
        // The button stays disabled; OK itself still checks.
        e.SendMessage(WM_COMMAND, IDOK);
        // The first OK met two empty fields and reported only the code. With the code filled, the
        // second gets as far as the name and puts the focus there.
        Fill(e, "A", "");
        e.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(Asked(), (Texts{"类别字不能为空，请重输!", "类别名称不能为空，请重输!"}));
        EXPECT_EQ(FocusId(), static_cast<int>(vxres::IDC_VOUCHER_CLASS_NAME));
    });
    // Neither OK ended the editor, so it closes as cancelled and the table stays empty.
    EXPECT_EQ(CVoucherClassEditDlg(&db, CCodeName(), TRUE).DoModal(), IDCANCEL);
    EXPECT_EQ(Count(db, "Select Count(*) From CerCls"), 0);
}

TEST_F(VoucherClassDlgTest, DeletingUsedAndUnusedClassesRefusesOnlyTheUsedOne) {
    Class(db, "A", "现金");
    Class(db, "B", "银行");
    Class(db, "C", "转账");
    AddVoucher("A001");
    Show(&db, [](CVoucherClassDlg& d) {
        Select(d.m_list, {0});
        EXPECT_TRUE(Enabled(d, vxres::IDC_VOUCHER_CLASS_MODIFY));
        Select(d.m_list, {0, 1});
        d.UpdateButtons();
        // Modify needs exactly one chosen row, while Delete also takes several.
        EXPECT_FALSE(Enabled(d, vxres::IDC_VOUCHER_CLASS_MODIFY));
        EXPECT_TRUE(Enabled(d, vxres::IDC_VOUCHER_CLASS_DELETE));
        d.SendMessage(WM_COMMAND, vxres::IDC_VOUCHER_CLASS_DELETE);
        // A is refused because of voucher A001, but the run goes on and deletes B; C was not
        // chosen.
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"A", "C"}));
        EXPECT_EQ(d.m_list.GetSelectedCount(), 1u);
    });
    EXPECT_EQ(Told(), Texts{"类别字“A”已存在记账凭证，不能删除！"});
    EXPECT_EQ(LogNotes(kClassLog), Texts{"删除凭证类别：B"});
    // Only refused classes: nothing logged.
    Show(&db, [](CVoucherClassDlg& d) {
        // Row 0 is still the used class A, so the count below stays at the one note for B.
        Select(d.m_list, {0});
        d.m_list.OnDelete();
    });
    EXPECT_EQ(LogNotes(kClassLog).size(), 1u);
}

TEST_F(VoucherClassDlgTest, DeleteAndModifyLeaveAClassChangedSinceTheListReadItAndSayWhich) {
    Class(db, "A", "现金");
    Class(db, "B", "银行");
    Class(db, "C", "转账");
    Show(&db, [this](CVoucherClassDlg& d) {
        // Another workstation renames B and deletes C after the list was filled.
        Exec("Update CerCls Set NA='银行存款' Where CNO='B'");
        Exec("Delete From CerCls Where CNO='C'");
        Select(d.m_list, {0, 1, 2});
        d.UpdateButtons();
        d.SendMessage(WM_COMMAND, vxres::IDC_VOUCHER_CLASS_DELETE);
        // Only A was unchanged and is deleted. The list is then read again, which drops C and
        // shows B under its new name.
        EXPECT_EQ(Column(d.m_list, 0), Texts{"B"});
        EXPECT_EQ(Column(d.m_list, 1), Texts{"银行存款"});

        // A change from the list is refused the same way: the editor ends and the list reads its rows again.
        Exec("Update CerCls Set NA='存款' Where CNO='B'");
        // The row was fresh after that reading; the second update makes it stale again before the
        // editor opens.
        Select(d.m_list, {0});
        Next<CVoucherClassEditDlg>([](CVoucherClassEditDlg& e) {
            // The code stays "B", so neither the length nor the duplicate check can be what
            // refuses the change.
            Fill(e, "B", "银行");
            Confirm(e);
            EXPECT_TRUE(e.IsEnded());
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_VOUCHER_CLASS_MODIFY);
        EXPECT_EQ(Column(d.m_list, 1), Texts{"存款"});
    });
    EXPECT_EQ(Told(), (Texts{"类别字“B”在目录读出之后已被修改，没有删除，请刷新目录！",
                              "类别字“C”在目录读出之后已被删除，请刷新目录！",
                              "类别字“B”在目录读出之后已被修改，没有保存，请刷新目录！"}));
    // The refused deletions and the refused change leave no note.
    EXPECT_EQ(LogNotes(kClassLog), Texts{"删除凭证类别：A"});
}

TEST_F(VoucherClassDlgTest, RenamingKeepsTheLengthAndRenumbersTheVouchers) {
    Class(db, "A", "现金");
    Class(db, "B", "银行");
    AddVoucher("A001");
    Show(&db, [this](CVoucherClassDlg& d) {
        Select(d.m_list, {0});
        Next<CVoucherClassEditDlg>([this](CVoucherClassEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改凭证类别..."));
            EXPECT_EQ(Field(e, vxres::IDC_VOUCHER_CLASS_CODE), CString("A"));
            // The length holds for a rename too: with B stored beside A, two characters are
            // refused.
            Fill(e, "XY", "现金");
            Confirm(e);
            EXPECT_EQ(Asked(), Texts{"类别字应为1个字符，请重输!"});
            Fill(e, "B", "现金");
            Confirm(e);
            EXPECT_EQ(Asked().back(), CString("类别字已存在，请重输!"));
            Fill(e, "C", "现金收付");
            Confirm(e);
            EXPECT_TRUE(e.IsEnded());
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_VOUCHER_CLASS_MODIFY);
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"B", "C"}));
        // Rows are ordered by code, so the renamed class moves from row 0 to row 1, and the
        // selection follows it.
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 1);
    });
    // Only the class part of the number changes, A001 to C001, and it must change in CerDir and P0
    // alike or the lines would lose their header.
    EXPECT_EQ(Text(db, "Select RTrim(CER) From CerDir"), CString("C001"));
    EXPECT_EQ(Text(db, "Select RTrim(CER) From P0"), CString("C001"));
    EXPECT_EQ(LogNotes(kClassLog), Texts{"修改凭证类别：现金收付(C)"});
}

TEST_F(VoucherClassDlgTest, PasteComesFromAnotherFileWhoseClassesHaveTheSameLength) {
    CDaoDatabase other;
    // Kept in a variable because the file is later reopened and removed, and its path appears in
    // the log note and the failure message.
    const std::string otherPath = dir.file("2023.zpf");
    other.Create(otherPath.c_str());
    CLedgerTables::UpgradeDatabase(&other);
    Class(other, "A", "现金");
    Class(other, "B", "银行");
    Class(db, "B", "银行存款");
    // Into the file itself: refused.
    Show(&db, [this](CVoucherClassDlg& d) {
        Select(d.m_list, {0});
        d.m_list.OnCopy();
        d.m_list.OnPaste();
        EXPECT_EQ(Asked(), Texts{"不能就地粘贴！"});
    });
    Show(&other, [](CVoucherClassDlg& d) {
        Select(d.m_list, {0, 1});
        d.m_list.OnCopy();
    });
    // Closed before the paste, which therefore has to open the source file by itself.
    other.Close();
    Show(&db, [](CVoucherClassDlg& d) {
        d.m_list.OnPaste();
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"A", "B"}));
        // Only A is added. B exists in both files, and this file's own name for it is kept.
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"现金", "银行存款"}));
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 1);
    });
    // Names the source file and just the code that was added, not the skipped B.
    EXPECT_EQ(LogNotes(kClassLog), Texts{"从" + CString(otherPath.c_str()) + "粘贴凭证类别：A"});

    // Codes of another length: refused, nothing changes.
    CDaoDatabase wide;
    wide.Create(dir.file("2022.zpf").c_str());
    CLedgerTables::UpgradeDatabase(&wide);
    Class(wide, "XY", "转账");
    Show(&wide, [](CVoucherClassDlg& d) { d.m_list.OnCopy(); });
    wide.Close();
    // Drops the earlier refusal so that Asked holds only what the next paste says.
    prompts.messages.clear();
    Show(&db, [](CVoucherClassDlg& d) { d.m_list.OnPaste(); });
    // "XY" has two characters and this file's codes have one, so the whole paste is refused.
    EXPECT_EQ(Asked(), Texts{"类别字长度不相等，不能粘贴！"});

    // A source file that no longer opens: its message, nothing changes.
    CDaoDatabase again;
    // Copied afresh, because the clipboard now holds the class of the other source.
    ASSERT_TRUE(OpenDatabase(&again, otherPath.c_str()));
    Show(&again, [](CVoucherClassDlg& d) {
        SelectAllListRows(&d.m_list);
        d.m_list.OnCopy();
    });
    again.Close();
    // The copy remains on the clipboard while its file is gone, so the paste fails on opening the
    // source.
    std::filesystem::remove(otherPath);
    prompts.messages.clear();
    // With A removed here, a paste that went through would bring it back; the list showing B alone
    // proves that nothing was added.
    Exec("Delete From CerCls Where CNO='A'");
    Show(&db, [](CVoucherClassDlg& d) {
        d.m_list.OnPaste();
        EXPECT_EQ(Column(d.m_list, 0), Texts{"B"});
    });
    EXPECT_EQ(Asked(), Texts{"打开源数据库：" + CString(otherPath.c_str()) + " 失败！"});
    // Still the single note of the first paste: neither refused paste is logged.
    EXPECT_EQ(LogNotes(kClassLog).size(), 1u);
}

}  // namespace
