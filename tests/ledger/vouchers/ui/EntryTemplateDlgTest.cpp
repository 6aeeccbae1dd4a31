// The entry template dialogs on a real year file, driven through their own
// buttons, keys, menus and commands: what an operator without the setting
// right can do, choosing a template, the header and line editors' checks,
// renumbering, deletion, paste within and between files, and the voucher
// window's command that saves a voucher as a template.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/DbFiles.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/TemplateHeaderDlg.h"
#include "ledger/vouchers/ui/TemplateLineDlg.h"
#include "ledger/vouchers/ui/VoucherEntryFixture.h"
#include "platform/win/ComboBox.h"
#include "res/EntryTemplateResources.h"
#include "res/ResourceIds.h"
#include "support/qt/ListDriving.h"

using namespace vouchertest;

namespace {

using Texts = std::vector<CString>;
using vxtest::Select;
// The command of the voucher window behind "保存为分录模板...". The last two tests send it to View()
// directly, so its handler runs even where the menu would not offer it.
constexpr UINT kSaveAsTemplate = 43715;

// Each test starts from two templates and drives modal dialogs by queueing work before the call
// that opens them. A dialog's DoModal does not return until its queued work is done, so checks on
// an open dialog belong inside the work, and checks on the stored result after Show.
class EntryTemplateDlgTest : public VoucherEntryFixture {
protected:
    // The base SetUp has to come first, because Exec, db and app are used right after it. The
    // right rows go in before ReadRights, so that the session sees them. Operator 003 gets 0121
    // but not 0122, which is what the tests without the setting right depend on. Template numbers
    // 1 and 3 leave a gap at 2, so a proposed new number of 4 shows that numbering goes on from
    // the highest and does not fill gaps.
    void SetUp() override {
        VoucherEntryFixture::SetUp();
        Exec("Insert Into PWR(OPNO,PWR) Values('002','0121')");
        Exec("Insert Into PWR(OPNO,PWR) Values('002','0122')");
        Exec("Insert Into PWR(OPNO,PWR) Values('003','0121')");
        app.GetYearFileSession().ReadRights();
        Template(db, "1", "付款", 2);
        AddLine(db, "1", "1", "付款", "5101", 1, "100", "");
        AddLine(db, "1", "2", "付款", "1001", -1, "p", "");
        Template(db, "3", "收款", 0);
        AddLine(db, "3", "1", "收款", "1001", 1, "200", "");
    }
    // Takes the database as a parameter because some tests fill a second year file. The ASSERT
    // leaves this helper alone and not the calling test, so after a failed insert the test goes on
    // and reports further failures.
    static void Template(CDaoDatabase* target, const char* number, const char* name, int flag) {
        CEntryTemplate t;
        t.N = number;
        t.NA = name;
        t.bz = flag;
        ASSERT_TRUE(InsertTemplate(t, target));
    }
    // A direction of 1 is a debit and -1 a credit. Amount and quantity are formula texts, not
    // numbers, so "p" and "jp" are valid. The usingsub flags are not set here, and such a line
    // reads back as 00000 in StoredLines.
    static void AddLine(CDaoDatabase* target, const char* number, const char* rn, const char* summary,
                     const char* account, int direction, const char* amount, const char* quantity) {
        CEntryTemplateLine l;
        l.RN = rn;
        l.MRY = summary;
        l.KNO = account;
        l.F = direction;
        l.FML = amount;
        l.FMLNU = quantity;
        ASSERT_TRUE(InsertTemplateLine(number, l, target));
    }
    // Keeps the same year file and changes the operator. ReadRights has to follow SetFile, since
    // it loads the rights of the operator just set. Call it before the dialog or command whose
    // rights are to be tested.
    void LogInAs(const char* op) {
        app.GetYearFileSession().SetFile(app.GetYearFileSession().GetFilePath(), op);
        app.GetYearFileSession().ReadRights();
    }
    // The next modal dialog of that class gets the work; ended by cancel unless the work ended it.
    template <typename Dlg>
    void Next(std::function<void(Dlg&)> work) {
        // Drivers are used up in the order they were queued, so one must be queued before the
        // command that opens its dialog, also when that happens inside another driver. The cast to
        // a reference throws if a different dialog opens, so a wrong dialog cannot pass unnoticed.
        // The final cancel keeps DoModal from waiting for ever. Variables that the work captures
        // by reference must still exist when the dialog runs.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<Dlg&>(d);
            work(dlg);
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // Queues the work first, because DoModal blocks until the dialog ends. The chosen number is
    // read after DoModal but while the dialog object still exists. Work that leaves the dialog
    // open gives IDCANCEL, from the cancel in Next.
    INT_PTR Show(CDaoDatabase* pDatabase, BOOL choose, std::function<void(CEntryTemplateDlg&)> work,
                 CString* chosen = nullptr) {
        Next<CEntryTemplateDlg>(work);
        CEntryTemplateDlg dialog(pDatabase, choose);
        const INT_PTR result = dialog.DoModal();
        if (chosen) *chosen = dialog.GetChosenNumber();
        return result;
    }
    // Returns the cells from top to bottom, so comparing the result checks the number of rows and
    // their order as well as the texts.
    static Texts Column(CListCtrl& list, int column) {
        Texts texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    // Which list is active follows the focus. The events are processed here so that the change has
    // been handled before the caller looks at buttons or sends commands.
    static void Activate(CListCtrl& list) {
        list.SetFocus();
        vxtest::ProcessEvents();
    }
    static bool Enabled(CDialog& d, unsigned id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
    static CString Field(CWnd& w, unsigned id) {
        CString text;
        w.GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // Confirms at once and leaves the flag combo box alone. A test that wants another flag must
    // set it before calling this. Whether the dialog has ended afterwards tells if the input was
    // accepted.
    static void Header(CTemplateHeaderDlg& e, const char* number, const char* name) {
        e.SetDlgItemText(vxres::IDC_THEAD_NUMBER, number);
        e.SetDlgItemText(vxres::IDC_THEAD_NAME, name);
        e.SendMessage(WM_COMMAND, vxres::IDC_THEAD_CONFIRM);
    }
    // Pressing confirm is the last step, so the debit or credit choice and the check boxes must be
    // set before this call. Those not touched keep what the editor opened with.
    static void LineFields(CTemplateLineDlg& e, const char* rn, const char* summary, const char* account,
                           const char* amount, const char* quantity) {
        e.SetDlgItemText(vxres::IDC_TLINE_NUMBER, rn);
        e.SetDlgItemText(vxres::IDC_TLINE_SUMMARY, summary);
        e.SetDlgItemText(vxres::IDC_TLINE_ACCOUNT, account);
        e.SetDlgItemText(vxres::IDC_TLINE_AMOUNT, amount);
        e.SetDlgItemText(vxres::IDC_TLINE_QUANTITY, quantity);
        e.SendMessage(WM_COMMAND, vxres::IDC_TLINE_CONFIRM);
    }
    // The rows of AUTCER as "N/RN/MRY/KNO/F/FML/FMLNU/usingsub", by template and line.
    Texts StoredLines() {
        Texts rows;
        vx::ledger::ForEachRow(db,
                               "Select Trim(MRY),Trim(KNO),Trim(FML),Trim(FMLNU),Trim(usingsub),N,RN,F From AutCer "
                               "Order By N,RN",
                               5, {"N", "RN", "F"}, [&](const QX_Dbset& rs) {
                                   CString row;
                                   // Format takes variable arguments, so the doubles must be cast
                                   // to int for %d and the strings passed as plain character
                                   // pointers.
                                   row.Format("%d/%d/%s/%s/%d/%s/%s/%s", static_cast<int>(rs.m_Double[0]),
                                              static_cast<int>(rs.m_Double[1]), rs.m_Text[0].GetString(),
                                              rs.m_Text[1].GetString(), static_cast<int>(rs.m_Double[2]),
                                              rs.m_Text[2].GetString(), rs.m_Text[3].GetString(),
                                              rs.m_Text[4].GetString());
                                   rows.push_back(row);
                               });
        return rows;
    }
    // Opens the voucher window and enters 2024-03-10 as the date. No lines are entered, so a test
    // can save the voucher empty or fill in its own.
    void NewVoucherOf() {
        ASSERT_NE(Open(0), nullptr);
        SetHead("制证年", "2024");
        SetHead("制证月", "03");
        SetHead("制证日", "10");
    }
    // The statements run on another workstation's connection to the year file.
    void Elsewhere(std::initializer_list<const char*> statements) {
        // Uses a connection of its own and closes it before returning, so the changes are in the
        // file before the dialog acts again. The statements bypass the dialog's functions: nothing
        // tells the open lists about them, and they write no note to the operation log.
        CDaoDatabase other;
        ASSERT_TRUE(OpenDatabase(&other, app.GetYearFileSession().GetFilePath()));
        for (const char* sql : statements) other.Execute(sql);
        other.Close();
    }
    // Returns the notes logged under one code. Adding or modifying a line is noted under 103.
    // Adding, modifying, deleting or pasting templates is noted under 106, and so is deleting or
    // pasting lines. A test that expects no trace of a change therefore has to look at both codes.
    Texts Notes(int code) {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        Texts notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == code) notes.push_back(entries[i].sNote);
        return notes;
    }
};

// Runs through the rules for the buttons. With the template list active, modify needs exactly one
// selected template while delete accepts several. With the line list active, new needs exactly one
// selected template, since the line must belong to it.
TEST_F(EntryTemplateDlgTest, OpeningShowsTheFirstTemplateWithItsLinesAndTheButtonsFollowTheActiveList) {
    Show(db, FALSE, [this](CEntryTemplateDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("模板及分录取数公式定义..."));
        EXPECT_TRUE(d.HasEditRight());
        EXPECT_EQ(Column(d.m_templateList, 0), (Texts{"1", "3"}));
        EXPECT_EQ(Column(d.m_templateList, 1), (Texts{"付款", "收款"}));
        EXPECT_EQ(Column(d.m_templateList, 2), (Texts{"2", "0"}));
        EXPECT_EQ(d.m_templateList.GetSelectedCount(), 1u);
        EXPECT_EQ(Field(d, vxres::IDC_TEMPLATE_HEADING), CString("(1)付款的分录："));
        EXPECT_EQ(Column(d.m_lineList, 2), (Texts{"5101", "1001"}));
        EXPECT_EQ(Column(d.m_lineList, 3), (Texts{"借", "贷"}));
        EXPECT_EQ(d.GetMarkerBitmap(), vxres::IDB_TEMPLATES_ACTIVE);
        EXPECT_TRUE(Enabled(d, vxres::IDC_TEMPLATE_NEW));
        EXPECT_TRUE(Enabled(d, vxres::IDC_TEMPLATE_MODIFY));

        // Selecting another template is enough to load its lines and heading; no button is
        // involved.
        Select(d.m_templateList, {1});
        EXPECT_EQ(Column(d.m_lineList, 4), Texts{"200"});
        EXPECT_EQ(d.GetHeading(), CString("(3)收款的分录："));

        // The line list active: new needs one template; nothing selected to modify or delete.
        Activate(d.m_lineList);
        // 0 stands for the line list here.
        EXPECT_EQ(d.GetActiveList(), 0);
        EXPECT_EQ(d.GetMarkerBitmap(), vxres::IDB_TEMPLATE_LINES_ACTIVE);
        EXPECT_TRUE(Enabled(d, vxres::IDC_TEMPLATE_NEW));
        EXPECT_FALSE(Enabled(d, vxres::IDC_TEMPLATE_MODIFY));
        EXPECT_FALSE(Enabled(d, vxres::IDC_TEMPLATE_DELETE));
        // With two templates selected there is no single owner for lines to be shown, so the line
        // list and the heading are emptied.
        Select(d.m_templateList, {0, 1});
        EXPECT_EQ(d.m_lineList.GetItemCount(), 0);
        EXPECT_TRUE(d.GetHeading().IsEmpty());
        // The selection changed in the template list while the line list stayed active. The button
        // state is brought up to date explicitly before it is checked.
        d.UpdateButtons();
        EXPECT_FALSE(Enabled(d, vxres::IDC_TEMPLATE_NEW));
        Activate(d.m_templateList);
        EXPECT_TRUE(Enabled(d, vxres::IDC_TEMPLATE_NEW));
        EXPECT_FALSE(Enabled(d, vxres::IDC_TEMPLATE_MODIFY));
        EXPECT_TRUE(Enabled(d, vxres::IDC_TEMPLATE_DELETE));
    });
}

// Tries each way to change something, for both lists: buttons, menu commands, keys and the
// handlers called directly. A greyed control alone would not be enough, because commands can still
// be sent, so the stored rows are compared as well.
TEST_F(EntryTemplateDlgTest, WithoutTheSettingRightNothingChangesByButtonMenuKeyOrCommand) {
    // A copy on the clipboard from another file, so that paste would have something to do.
    CDaoDatabase other;
    other.Create(dir.file("2025.zpf").c_str());
    // A newly created file needs its tables before Template and AddLine can insert into them.
    CLedgerTables::UpgradeDatabase(&other);
    Template(&other, "5", "转账", 0);
    AddLine(&other, "5", "4", "转账", "5101", 1, "1", "");
    // The copy is made before the login as 003 and takes the template that is selected on opening.
    // The clipboard then holds something from another file, so a paste that does nothing is
    // refused for lack of the right and not for lack of content.
    Show(&other, FALSE, [](CEntryTemplateDlg& d) { d.m_templateList.OnCopy(); });
    other.Close();

    LogInAs("003");
    // Taken after the clipboard was filled and before any attempt, so the comparison at the end
    // covers everything tried in between.
    const Texts before = StoredLines();
    Show(db, TRUE, [this](CEntryTemplateDlg& d) {
        EXPECT_FALSE(d.HasEditRight());
        // The lines can be browsed.
        Select(d.m_templateList, {1});
        EXPECT_EQ(Column(d.m_lineList, 1), Texts{"收款"});
        // The casts give both lists their common base type, which the braced list needs in order
        // to deduce one element type.
        for (CQxListCtrl* list : {static_cast<CQxListCtrl*>(&d.m_templateList), static_cast<CQxListCtrl*>(&d.m_lineList)}) {
            Activate(*list);
            Select(*list, {0});
            for (unsigned button : {vxres::IDC_TEMPLATE_NEW, vxres::IDC_TEMPLATE_MODIFY, vxres::IDC_TEMPLATE_DELETE}) {
                EXPECT_FALSE(Enabled(d, button));
                // Sent although the button is disabled. A message reaches the handler regardless
                // of the button's state, so the handler itself has to refuse.
                d.SendMessage(WM_COMMAND, button);
            }
            for (UINT command : {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_DELETE, UINT(ID_EDIT_PASTE)}) {
                EXPECT_FALSE(list->IsCommandEnabled(command)) << command;
                list->SendMessage(WM_COMMAND, command);
            }
            EXPECT_TRUE(list->IsCommandEnabled(ID_EDIT_COPY));
            vxtest::PressKey(list, Qt::Key_Delete);
            vxtest::PressKey(list, Qt::Key_N, Qt::ControlModifier);
            vxtest::PressKey(list, Qt::Key_M, Qt::ControlModifier);
            vxtest::PressKey(list, Qt::Key_V, Qt::ControlModifier);
            // The handlers are called directly as well, past the checks that a key or menu command
            // might meet on its way.
            list->OnNew();
            list->OnModify();
            list->OnDelete();
            list->OnPaste();
            // The context menu greys them; cut is not offered at all.
            prompts.menus.clear();
            vxtest::RightClick(list, CPoint(20, 30));
            ASSERT_EQ(prompts.menus.size(), 1u);
            for (const auto& item : prompts.menus[0]) {
                EXPECT_NE(item.id, UINT(ID_EDIT_CUT));
                if (item.id == vxres::ID_NEW || item.id == vxres::ID_MODIFY || item.id == vxres::ID_DELETE ||
                    item.id == UINT(ID_EDIT_PASTE)) {
                    EXPECT_TRUE(item.grayed) << item.id;
                }
            }
        }
        EXPECT_FALSE(d.m_templateList.IsCommandEnabled(ID_EDIT_CUT));
        // Enter on a line would modify it: refused as well, and the dialog stays.
        d.SendMessage(WM_COMMAND, IDOK);
        // The loop ended with the line list active. With the template list active, the same IDOK
        // in choose mode would have chosen the template and closed the dialog.
        EXPECT_FALSE(d.IsEnded());
    });
    for (UINT id : prompts.modalTemplates) EXPECT_EQ(id, vxres::IDD_ENTRY_TEMPLATE);  // no editor ever opened
    EXPECT_EQ(StoredLines(), before);
    EXPECT_EQ(Count("Select Count(*) From AutDir"), 2);
}

// The same key does two things depending on the active list: on a template it ends the dialog with
// the number to return, on a line it opens the editor and the dialog goes on.
TEST_F(EntryTemplateDlgTest, InChooseModeEnterOnATemplateChoosesItAndOnALineModifiesTheLine) {
    CString chosen;
    EXPECT_EQ(Show(db, TRUE,
                   [](CEntryTemplateDlg& d) {
                       Select(d.m_templateList, {1});
                       vxtest::PressKey(&d.m_templateList, Qt::Key_Return);
                   },
                   &chosen),
              IDOK);
    EXPECT_EQ(chosen, CString("3"));

    // The context menu's open entry says what choosing does.
    Show(db, TRUE, [this](CEntryTemplateDlg& d) {
        vxtest::RightClick(&d.m_templateList, CPoint(20, 30));
        ASSERT_EQ(prompts.menus.size(), 1u);
        bool found = false;
        for (const auto& item : prompts.menus[0])
            if (item.id == vxres::ID_OPEN) found = item.text == CString("利用模板生成凭证(&O)");
        EXPECT_TRUE(found);
    });

    // With the line list active Enter opens the line for modification and the dialog stays.
    EXPECT_EQ(Show(db, TRUE,
                   [this](CEntryTemplateDlg& d) {
                       Activate(d.m_lineList);
                       Select(d.m_lineList, {1});
                       // Queued before the IDOK below, because the editor opens and closes inside
                       // that SendMessage. Only the summary differs from the stored line, so the
                       // changed column proves that the list was read again.
                       Next<CTemplateLineDlg>([](CTemplateLineDlg& e) {
                           EXPECT_EQ(e.GetWindowText(), CString("修改模板(1)分录取数公式..."));
                           EXPECT_EQ(Field(e, vxres::IDC_TLINE_AMOUNT), CString("p"));
                           EXPECT_EQ(e.IsDlgButtonChecked(vxres::IDC_TLINE_CREDIT), 1u);
                           LineFields(e, "2", "付款现金", "1001", "p", "");
                       });
                       d.SendMessage(WM_COMMAND, IDOK);
                       EXPECT_FALSE(d.IsEnded());
                       EXPECT_EQ(Column(d.m_lineList, 1), (Texts{"付款", "付款现金"}));
                   }),
              IDCANCEL);
    EXPECT_EQ(Notes(103), Texts{"修改凭证分录模板记录"});
}

// Each refused input must leave the editor open, put the focus on the field at fault, show one
// message and leave the tables as they were. Renumbering has to move the lines as well, since they
// refer to their template by its number N.
TEST_F(EntryTemplateDlgTest, TheHeaderEditorChecksItsFieldsBeforeAnyStatementAndRenumberingKeepsTheLines) {
    const struct {
        const char *number, *name, *message;
        UINT type;
    } refused[] = {
        {"", "付款", "模板序号不能为空，请重输!", MB_OK | MB_ICONERROR},
        {"a1", "付款", "模板序号应为1至999的整数，请重输!", MB_OK | MB_ICONWARNING},
        {"0", "付款", "模板序号应为1至999的整数，请重输!", MB_OK | MB_ICONWARNING},
        {"1 2", "付款", "模板序号应为1至999的整数，请重输!", MB_OK | MB_ICONWARNING},
        {"4", "", "模板名称不能为空，请重输!", MB_OK | MB_ICONERROR},
        {"3", "付款", "模板序号已存在，请重输!", MB_OK | MB_ICONWARNING},
    };
    CEntryTemplate first;
    // A non-empty result means the header was found. It is the row the editor starts from in each
    // case below.
    ASSERT_FALSE(LoadTemplateHeader(first, "1", db).IsEmpty());
    for (const auto& c : refused) {
        prompts.messages.clear();
        Next<CTemplateHeaderDlg>([&](CTemplateHeaderDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改自动凭证模板目录..."));
            EXPECT_EQ(Field(e, vxres::IDC_THEAD_NUMBER), CString("1"));
            Header(e, c.number, c.name);
            EXPECT_FALSE(e.IsEnded()) << c.message;
            // The case with the empty name expects the focus on the name; the others concern the
            // number.
            EXPECT_EQ(FocusId(), static_cast<int>(*c.name ? vxres::IDC_THEAD_NUMBER : vxres::IDC_THEAD_NAME));
        });
        // FALSE opens the editor for modification. The refused confirm leaves it open, and the
        // cancel from Next then ends it, so the result is not IDOK.
        EXPECT_NE(CTemplateHeaderDlg(db, FALSE, first).DoModal(), IDOK);
        EXPECT_EQ(Messages(), Texts{c.message});
        EXPECT_EQ(prompts.messages[0].type, c.type) << c.message;
        EXPECT_EQ(Count("Select Count(*) From AutDir Where N=1"), 1);
        EXPECT_EQ(Count("Select Count(*) From AutCer Where N=1"), 2);
    }
    // The messages are cleared at the start of each round, so what is left belongs to the last
    // entry of the table. A new case added after it would change what this line checks.
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));  // the taken number

    // Renumbered to 7 with another flag: the lines come along and show again under 7.
    Show(db, FALSE, [this](CEntryTemplateDlg& d) {
        Next<CTemplateHeaderDlg>([](CTemplateHeaderDlg& e) {
            // The position in the combo box is the flag itself: entry 5 is stored as flag 5, as
            // the list's third column shows below.
            dynamic_cast<CComboBox*>(e.GetDlgItem(vxres::IDC_THEAD_FLAG))->SetCurSel(5);
            Header(e, "7", "付款凭证");
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_TEMPLATE_MODIFY);
        // The list is ordered by number, so template 1, renumbered to 7, moves from the first row
        // to the second, behind 3. The selection must follow it there.
        EXPECT_EQ(Column(d.m_templateList, 0), (Texts{"3", "7"}));
        EXPECT_EQ(Column(d.m_templateList, 2), (Texts{"0", "5"}));
        EXPECT_EQ(d.m_templateList.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
        EXPECT_EQ(d.GetHeading(), CString("(7)付款凭证的分录："));
        EXPECT_EQ(Column(d.m_lineList, 2), (Texts{"5101", "1001"}));
    });
    EXPECT_EQ(Count("Select Count(*) From AutCer Where N=7"), 2);
    EXPECT_EQ(Count("Select Count(*) From AutCer Where N=1"), 0);
    EXPECT_EQ(Notes(106), Texts{"修改凭证分录模板"});
}

TEST_F(EntryTemplateDlgTest, NewTemplatesRepeatUntilCancelledAndAnExtraWriteThatFailsUndoesTheHeader) {
    Show(db, FALSE, [this](CEntryTemplateDlg& d) {
        Next<CTemplateHeaderDlg>([](CTemplateHeaderDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("增加自动凭证模板目录..."));
            EXPECT_EQ(Field(e, vxres::IDC_THEAD_NUMBER), CString("4"));
            EXPECT_EQ(Field(e, vxres::IDC_THEAD_NAME), CString("付款"));  // the selected template's
            Header(e, "4", "结转成本");
        });
        // After a successful confirm the editor opens again by itself, with the next number and
        // the name just stored. This driver confirms nothing, so the cancel from Next ends the
        // repetition.
        Next<CTemplateHeaderDlg>([](CTemplateHeaderDlg& e) {
            EXPECT_EQ(Field(e, vxres::IDC_THEAD_NUMBER), CString("5"));
            EXPECT_EQ(Field(e, vxres::IDC_THEAD_NAME), CString("结转成本"));
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_TEMPLATE_NEW);
        EXPECT_EQ(Column(d.m_templateList, 0), (Texts{"1", "3", "4"}));
        EXPECT_EQ(d.m_templateList.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
        EXPECT_EQ(d.m_lineList.GetItemCount(), 0);
    });
    // The flag 2 was never entered: the new template took it over from the selected template 1,
    // just as the editor proposed that template's name.
    EXPECT_EQ(Text("Select Trim(NA)+bz From AutDir Where N=4"), CString("结转成本2"));
    EXPECT_EQ(Notes(106), Texts{"增加凭证分录模板"});

    // The extra write refused: no header, and the dialog stays for another try.
    CTemplateHeaderDlg dialog(db, TRUE, CEntryTemplate());
    // The extra write runs after the header was inserted, so the count through the same database
    // is already 1. Returning FALSE takes the insert back, and the count after the dialog is 0.
    // The saving of a voucher depends on header and lines being stored together or not at all.
    dialog.SetExtraWrite([this](const CEntryTemplate& stored) -> BOOL {
        EXPECT_EQ(Count("Select Count(*) From AutDir Where N=" + std::string(stored.N)), 1);
        return FALSE;
    });
    Next<CTemplateHeaderDlg>([](CTemplateHeaderDlg& e) {
        Header(e, "9", "工资");
        EXPECT_FALSE(e.IsEnded());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Count("Select Count(*) From AutDir Where N=9"), 0);
}

// The first half sends one faulty field at a time and expects the matching message and focus. The
// second half adds a line from the dialog and checks what the following editor takes over from it.
TEST_F(EntryTemplateDlgTest, TheLineEditorChecksItsFieldsAndNewLinesRepeat) {
    const struct {
        const char *rn, *summary, *account, *amount, *message;
        unsigned focus;
    } refused[] = {
        {"", "付款", "1001", "1", "分录序号不能为空，请重输!", vxres::IDC_TLINE_NUMBER},
        {"0", "付款", "1001", "1", "分录序号应为1至999的整数，请重输!", vxres::IDC_TLINE_NUMBER},
        {"3", "", "1001", "1", "分录摘要不能为空，请重输!", vxres::IDC_TLINE_SUMMARY},
        {"3", "付款", "", "1", "会计科目不能为空，请重输!", vxres::IDC_TLINE_ACCOUNT},
        {"3", "付款", "1001", "", "分录金额取数公式不能为空，请重输!", vxres::IDC_TLINE_AMOUNT},
        {"2", "付款", "1001", "1", "分录序号已存在，请重输!", vxres::IDC_TLINE_NUMBER},
    };
    for (const auto& c : refused) {
        prompts.messages.clear();
        Next<CTemplateLineDlg>([&](CTemplateLineDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("增加模板(1)分录取数公式..."));
            EXPECT_EQ(Field(e, vxres::IDC_TLINE_NUMBER), CString("3"));
            LineFields(e, c.rn, c.summary, c.account, c.amount, "");
            EXPECT_FALSE(e.IsEnded()) << c.message;
            EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.message;
        });
        EXPECT_NE(CTemplateLineDlg(db, "1", TRUE, CEntryTemplateLine()).DoModal(), IDOK);
        EXPECT_EQ(Messages(), Texts{c.message});
        // The message about the empty amount is the one that comes without the program's caption.
        const bool captioned = c.focus != vxres::IDC_TLINE_AMOUNT;
        EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(prompts.messages[0].caption == CString("Vexlor软件"), captioned) << c.message;
        EXPECT_EQ(Count("Select Count(*) From AutCer Where N=1"), 2);
    }

    Show(db, FALSE, [this](CEntryTemplateDlg& d) {
        Activate(d.m_lineList);
        Select(d.m_lineList, {1});
        // The selected line starts the new one: a credit on 1001.
        Next<CTemplateLineDlg>([](CTemplateLineDlg& e) {
            EXPECT_EQ(e.IsDlgButtonChecked(vxres::IDC_TLINE_CREDIT), 1u);
            // CheckDlgButton sets just the one button it is given. Without clearing the credit
            // button too, both directions would be checked.
            e.CheckDlgButton(vxres::IDC_TLINE_DEBIT, BST_CHECKED);
            e.CheckDlgButton(vxres::IDC_TLINE_CREDIT, BST_UNCHECKED);
            // The two boxes checked here are the two ones in the stored usingsub value 01001; the
            // others stay 0.
            e.CheckDlgButton(vxres::IDC_TLINE_SUB1 + 1, BST_CHECKED);
            e.CheckDlgButton(vxres::IDC_TLINE_UNIT, BST_CHECKED);
            LineFields(e, "3", "存现", "1001;1002*", "jp-dp", "");
        });
        Next<CTemplateLineDlg>([this](CTemplateLineDlg& e) {
            EXPECT_EQ(Field(e, vxres::IDC_TLINE_NUMBER), CString("4"));
            EXPECT_EQ(Field(e, vxres::IDC_TLINE_ACCOUNT), CString("1001;1002*"));
            EXPECT_EQ(e.IsDlgButtonChecked(vxres::IDC_TLINE_UNIT), 1u);
            // "…" picks any account; the summary typed meanwhile stays.
            e.SetDlgItemText(vxres::IDC_TLINE_SUMMARY, "存款");
            e.SetDlgItemText(vxres::IDC_TLINE_ACCOUNT, "1002");
            // Queued from inside the second editor, just before the pick button opens the account
            // directory. Setting the code and ending with IDOK stands for the operator's choice.
            Next<CAccountDirDlg>([](CAccountDirDlg& a) {
                EXPECT_EQ(a.m_nMode, 3);
                a.m_strCode = "1002-01";
                a.EndDialog(IDOK);
            });
            e.SendMessage(WM_COMMAND, vxres::IDC_TLINE_PICK);
            EXPECT_EQ(Field(e, vxres::IDC_TLINE_ACCOUNT), CString("1002-01"));
            EXPECT_EQ(Field(e, vxres::IDC_TLINE_SUMMARY), CString("存款"));
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_TEMPLATE_NEW);
        EXPECT_EQ(Column(d.m_lineList, 0), (Texts{"1", "2", "3"}));
        EXPECT_EQ(d.m_lineList.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    });
    EXPECT_EQ(StoredLines()[2], CString("1/3/存现/1001;1002*/1/jp-dp//01001"));
    EXPECT_EQ(Notes(103), Texts{"增加凭证分录模板记录"});
}

// Deletes several rows at once in each list. Template 5 is added so that one template survives, to
// be selected with its heading shown.
TEST_F(EntryTemplateDlgTest, DeletingTemplatesTakesTheirLinesAndDeletingLinesKeepsTheOthers) {
    Template(db, "5", "转账", 0);
    Show(db, FALSE, [](CEntryTemplateDlg& d) {
        Select(d.m_templateList, {0, 1});
        d.SendMessage(WM_COMMAND, vxres::IDC_TEMPLATE_DELETE);
        EXPECT_EQ(Column(d.m_templateList, 0), Texts{"5"});
        EXPECT_EQ(d.GetHeading(), CString("(5)转账的分录："));
    });
    EXPECT_EQ(Count("Select Count(*) From AutCer"), 0);
    // Deleting several templates makes one note that names them all.
    EXPECT_EQ(Notes(106), Texts{"删除分录模板：付款 收款"});

    // Sorted behind template 5, so it is row 1 in the dialog below. Its three lines allow a
    // selection with a gap in it.
    Template(db, "6", "工资", 0);
    AddLine(db, "6", "1", "工资", "5101", 1, "1", "");
    AddLine(db, "6", "2", "工资", "1001", -1, "1", "");
    AddLine(db, "6", "3", "工资", "1002", -1, "1", "");
    Show(db, FALSE, [](CEntryTemplateDlg& d) {
        Select(d.m_templateList, {1});
        Activate(d.m_lineList);
        Select(d.m_lineList, {0, 2});
        vxtest::PressKey(&d.m_lineList, Qt::Key_Delete);
        EXPECT_EQ(Column(d.m_lineList, 0), Texts{"2"});
    });
    EXPECT_EQ(Count("Select Count(*) From AutCer Where N=6"), 1);
    EXPECT_EQ(Notes(106).back(), CString("删除凭证分录模板记录"));
}

// The dialog shows templates 1, 3 and 5 and the lines of 3. Meanwhile another workstation renames 3,
// and deletes 5 and makes another template 5. 删除 clicked on the three deletes only 1: the two others
// are named after the deletion and left, and the rows read again show them as they are now. Then the
// same for lines: one changed and one deleted meanwhile are named, the third is deleted.
TEST_F(EntryTemplateDlgTest, AStaleTemplateOrLineRowIsNamedAndLeftWhileTheRestIsDeleted) {
    Template(db, "5", "转账", 0);
    AddLine(db, "3", "2", "收款", "1002", -1, "100", "");
    AddLine(db, "3", "3", "收款", "1002", -1, "100", "");
    Show(db, FALSE, [&](CEntryTemplateDlg& d) {
        // Template 5 still exists after this, but with other content. Its number alone would
        // match, so the deletion must compare the row with what the list had read.
        Elsewhere({"Update AutDir Set NA='收款二' Where N=3", "Delete From AutDir Where N=5",
                   "Insert Into AutDir(N,NA,bz) Values(5,'工资','0')"});
        // The list still shows the three rows it read on opening, so all of them can be selected
        // although two are out of date.
        Select(d.m_templateList, {0, 1, 2});
        vxtest::LeftClick(d.GetDlgItem(vxres::IDC_TEMPLATE_DELETE), CPoint(4, 4));
        EXPECT_EQ(Column(d.m_templateList, 1), (Texts{"收款二", "工资"}));
        // Both refusals come in a single message box, one per line of text.
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(Messages(), Texts{"分录模板3在目录读出之后已被修改，没有删除，请刷新目录！\n"
                                    "分录模板5在目录读出之后已被修改，没有删除，请刷新目录！"});

        prompts.messages.clear();
        // Template 1 is gone, so row 0 is now template 3.
        Select(d.m_templateList, {0});
        ASSERT_EQ(Column(d.m_lineList, 0), (Texts{"1", "2", "3"}));
        // One line is changed and one deleted, because the two cases have different messages: a
        // changed row is reported as not deleted, a missing one as already deleted.
        Elsewhere({"Update AutCer Set FML='300' Where N=3 And RN=1", "Delete From AutCer Where N=3 And RN=2"});
        Activate(d.m_lineList);
        Select(d.m_lineList, {0, 1, 2});
        vxtest::PressKey(&d.m_lineList, Qt::Key_Delete);
        EXPECT_EQ(Column(d.m_lineList, 4), Texts{"300"});
        EXPECT_EQ(Messages(), Texts{"分录模板3的第1行分录在目录读出之后已被修改，没有删除，请刷新目录！\n"
                                    "分录模板3的第2行分录在目录读出之后已被删除，请刷新目录！"});
    });
    EXPECT_EQ(Count("Select Count(*) From AutDir"), 2);
    EXPECT_EQ(Count("Select Count(*) From AutCer Where N=1"), 0);
    EXPECT_EQ(StoredLines(), Texts{"3/1/收款/1001/1/300//00000"});
    // The notes name just what was really deleted: template 1 by its name 付款, then one note for
    // the line that went.
    EXPECT_EQ(Notes(106), (Texts{"删除分录模板：付款", "删除凭证分录模板记录"}));
}

// Template 3 and its line are changed or deleted by another workstation while the list shows them.
// 修改 (the button; Enter on the line) opens the editor on the row as the list read it: its 确认
// stores nothing, names the row and leaves the editor open with what was typed; closed, it lets the
// lists read their rows again.
TEST_F(EntryTemplateDlgTest, AnEditorOfAStaleRowStoresNothingAndKeepsWhatWasTyped) {
    Show(db, FALSE, [&](CEntryTemplateDlg& d) {
        Select(d.m_templateList, {1});
        ASSERT_EQ(Column(d.m_lineList, 2), Texts{"1001"});
        // Changed after the list was read and before the editor opens. The editor still shows 收款,
        // which proves that it starts from the list's row and not from a new read.
        Elsewhere({"Update AutDir Set NA='收款二' Where N=3"});
        Next<CTemplateHeaderDlg>([&](CTemplateHeaderDlg& e) {
            EXPECT_EQ(Field(e, vxres::IDC_THEAD_NAME), CString("收款"));
            e.SetDlgItemText(vxres::IDC_THEAD_NAME, "现金收款");
            vxtest::ClickButton(&e, vxres::IDC_THEAD_CONFIRM);
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(Field(e, vxres::IDC_THEAD_NAME), CString("现金收款"));
            EXPECT_EQ(Messages(), Texts{"分录模板3在目录读出之后已被修改，没有保存，请刷新目录！"});
        });
        vxtest::ClickButton(&d, vxres::IDC_TEMPLATE_MODIFY);
        // The editor was cancelled, and yet the other workstation's name appears: the lists are
        // read again even when nothing was stored.
        EXPECT_EQ(Column(d.m_templateList, 1), (Texts{"付款", "收款二"}));

        prompts.messages.clear();
        Elsewhere({"Delete From AutCer Where N=3 And RN=1"});
        Activate(d.m_lineList);
        Select(d.m_lineList, {0});
        Next<CTemplateLineDlg>([&](CTemplateLineDlg& e) {
            // The text contains quotation marks and must still be in the field, unchanged, after
            // the refusal.
            e.SetDlgItemText(vxres::IDC_TLINE_AMOUNT, "SUM(\"1001\")");
            vxtest::ClickButton(&e, vxres::IDC_TLINE_CONFIRM);
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(Field(e, vxres::IDC_TLINE_AMOUNT), CString("SUM(\"1001\")"));
            EXPECT_EQ(Messages(), Texts{"分录模板3的第1行分录在目录读出之后已被删除，请刷新目录！"});
        });
        vxtest::PressKey(&d.m_lineList, Qt::Key_Return);
        EXPECT_EQ(d.m_lineList.GetItemCount(), 0);
    });
    EXPECT_EQ(Text("Select Trim(NA) From AutDir Where N=3"), CString("收款二"));
    EXPECT_EQ(StoredLines(), (Texts{"1/1/付款/5101/1/100//00000", "1/2/付款/1001/-1/p//00000"}));
    // A refused confirm must leave no note either, under neither of the two codes.
    EXPECT_TRUE(Notes(106).empty());
    EXPECT_TRUE(Notes(103).empty());
}

// Templates keep their numbers when pasted, so a copy within the same file is refused outright.
// Lines may go into another template of the same file. In both cases an entry whose number is
// already taken at the target is skipped, and the existing one stays as it is.
TEST_F(EntryTemplateDlgTest, TemplatesPasteOnlyFromAnotherFileWhileLinesPasteIntoAnotherTemplateOfTheSameFile) {
    Show(db, FALSE, [this](CEntryTemplateDlg& d) {
        d.m_templateList.OnCopy();
        d.m_templateList.OnPaste();
        EXPECT_EQ(Messages(), Texts{"不能就地粘贴！"});

        // Lines 1 and 2 of template 1 into template 3, which has a line 1 already.
        Activate(d.m_lineList);
        Select(d.m_lineList, {0, 1});
        vxtest::PressKey(&d.m_lineList, Qt::Key_C, Qt::ControlModifier);
        // The paste goes into the template selected at that moment, so the selection moves from
        // template 1 to 3 between copy and paste.
        Select(d.m_templateList, {1});
        Activate(d.m_lineList);
        vxtest::PressKey(&d.m_lineList, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Column(d.m_lineList, 2), (Texts{"1001", "1001"}));
        EXPECT_EQ(d.m_lineList.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    });
    EXPECT_EQ(StoredLines(), (Texts{"1/1/付款/5101/1/100//00000", "1/2/付款/1001/-1/p//00000",
                                    "3/1/收款/1001/1/200//00000", "3/2/付款/1001/-1/p//00000"}));
    const CString path = db->GetName();
    EXPECT_EQ(Notes(106), Texts{"从" + path + "粘贴凭证分录模板记录"});

    CDaoDatabase other;
    other.Create(dir.file("2025.zpf").c_str());
    CLedgerTables::UpgradeDatabase(&other);
    // Has the number of an existing template but another name, so the name 收款 in the list below
    // shows that the existing one was not overwritten. Template 8 is free at the target and comes
    // over with its two lines.
    Template(&other, "3", "另一收款", 0);
    Template(&other, "8", "计提", 1);
    AddLine(&other, "8", "1", "计提", "5101", 1, "jp", "");
    AddLine(&other, "8", "2", "计提", "1001", -1, "jp", "");
    Show(&other, FALSE, [](CEntryTemplateDlg& d) {
        Select(d.m_templateList, {0, 1});
        d.m_templateList.OnCopy();
    });
    // The path is read before the file is closed, because the note of the paste names it. The
    // paste then happens without this connection.
    const CString otherPath = other.GetName();
    other.Close();
    Show(db, FALSE, [](CEntryTemplateDlg& d) {
        d.m_templateList.OnPaste();
        EXPECT_EQ(Column(d.m_templateList, 1), (Texts{"付款", "收款", "计提"}));
        EXPECT_EQ(d.GetHeading(), CString("(8)计提的分录："));
        EXPECT_EQ(d.m_lineList.GetItemCount(), 2);
    });
    // Still the two lines from the first half of the test: the skipped template changed nothing.
    EXPECT_EQ(Count("Select Count(*) From AutCer Where N=3"), 2);
    EXPECT_EQ(Notes(106).back(), "从" + otherPath + "粘贴凭证分录模板");
}

// ---- the voucher window's "保存为分录模板..." ----

TEST_F(EntryTemplateDlgTest, SavingAVoucherWithoutValidLinesSaysSoAndStoresNothing) {
    // The voucher has a date but no lines. No driver is queued for a header editor, as the command
    // should stop at its message before opening one.
    NewVoucherOf();
    View().SendMessage(WM_COMMAND, kSaveAsTemplate);
    EXPECT_EQ(Messages(), Texts{"无有效分录行！"});
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(Count("Select Count(*) From AutDir"), 2);
}

// The header editor stores the header and the voucher's lines in one go. Lines that are not valid
// are left out, and the rest are numbered without gaps.
TEST_F(EntryTemplateDlgTest, SavingAVoucherAsATemplateWritesItsValidLinesNumberedFromOne) {
    NewVoucherOf();
    // The last two arguments are debit and credit: the first line is a debit of 300, the third a
    // credit of 300.
    Line(0, "提现", "1001", "300", "");
    Line(1, "提现", "1002", "", "300");  // 1002 has a sub-account: the line is left out
    Line(2, "手续费", "5101", "", "300");
    Next<CTemplateHeaderDlg>([](CTemplateHeaderDlg& e) {
        EXPECT_EQ(e.GetWindowText(), CString("增加自动凭证模板目录..."));
        EXPECT_EQ(Field(e, vxres::IDC_THEAD_NUMBER), CString("4"));
        EXPECT_EQ(Field(e, vxres::IDC_THEAD_NAME), CString("提现"));
        // Confirms with the proposed number and name, so both must be usable as they stand.
        e.SendMessage(WM_COMMAND, vxres::IDC_THEAD_CONFIRM);
        EXPECT_TRUE(e.IsEnded());
    });
    View().SendMessage(WM_COMMAND, kSaveAsTemplate);
    EXPECT_EQ(Text("Select Trim(NA)+bz From AutDir Where N=4"), CString("提现0"));
    Texts lines;
    for (const CString& row : StoredLines())
        if (row.Left(2) == "4/") lines.push_back(row);
    EXPECT_EQ(lines, (Texts{"4/1/提现/1001/1///00000", "4/2/手续费/5101/-1///00000"}));

    // An operator without the setting right cannot run it.
    LogInAs("003");
    EXPECT_FALSE(View().IsContextCommandEnabled(kSaveAsTemplate));
    View().SendMessage(WM_COMMAND, kSaveAsTemplate);
    // The two templates from SetUp and the one saved above; the command sent as operator 003 added
    // none.
    EXPECT_EQ(Count("Select Count(*) From AutDir"), 3);
}

}  // namespace
