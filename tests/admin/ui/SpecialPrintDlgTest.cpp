// The special print settings on a real year file: the items of the modules,
// user fields and their numbers, the paper, the defaults, and the coordinate
// chart printed into a PDF file and measured there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AdminFixture.h"
#include "admin/ui/SpecialPrintDlg.h"
#include "admin/ui/SpecialPrintFieldDlg.h"
#include "app/QxDataType.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/QtPrintSpooler.h"
#include "res/CheckPrintResources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"
#include "ui/QxPrinterSettings.h"

namespace {

// Scripts the special print dialog with window messages and checks both the list it shows and the
// rows it leaves in SysCsTab. PrintItemModule offers this one item and writes its default field
// when asked. Rows are keyed by item and number: 0 holds the paper, 12 is the module's field, and
// user fields start at 1000. Show runs the dialog modally around a lambda; answers and drivers for
// nested dialogs must be queued before the command that opens them. The last test prints the chart
// to a PDF, turns it into a picture and probes it for lines.
constexpr LONG kItem = 9100;

// A module with one special print item whose default field is 12 "金额".
class PrintItemModule : public CQxDataType {
public:
    void Register() override {
        m_nModule = 7;
        RegisterDocTemplate(nullptr);
    }
    // Serves two requests. With nItem -1 it lists the item through numbers and names; with the
    // item's own number it leaves both arrays alone and writes the default field into the
    // database.
    void GetSpecialPrintItems(int, int nItem, CLongArray& numbers, CStringArray& names,
                              CDaoDatabase* pDatabase) override {
        if (nItem == -1) {
            numbers.Add(kItem);
            names.Add("测试票据");
            return;
        }
        // Another item or a null database is ignored and not counted, so defaultsWritten counts
        // only real writes.
        if (nItem != kItem || !pDatabase) return;
        ++defaultsWritten;
        CSysCsTabRecord table(pDatabase);
        CSysCsTabRecord row;
        // The text begins with x, y, height, weight and the italic flag, and ends with the face
        // name. The list shows the first two together as (300,400).
        row.Set(kItem, 12, "金额", "300 400 14 700 1 30 黑体");
        CDaoTransaction guard(pDatabase);
        // Deleting first lets the defaults be written again over a changed field without leaving
        // two rows numbered 12.
        table.Delete(kItem, 12);
        table.Insert(row);
        guard.Commit();
    }
    int defaultsWritten = 0;
};

// Combines gtest with the shared admin fixture. Without WithItem no module offers an item, which
// is the state the first test needs.
class SpecialPrintDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        path = vxtest::MakeYearFile(app, folder, 2008);
        ASSERT_TRUE(LogIn(path, "102"));
        app.GetYearFileSession().ReadRights();
    }
    // The app takes ownership of the module; the raw pointer kept here is for reading its counter.
    void WithItem() { module = static_cast<PrintItemModule*>(app.InitializeDataType(std::make_unique<PrintItemModule>())); }
    CDaoDatabase* Db() { return app.GetCurrentDatabase(); }
    // Ends with IDCANCEL because IDOK does not close this dialog: Enter edits the selected field
    // instead.
    void Show(std::function<void(CSpecialPrintDlg&)> work) {
        CSpecialPrintDlg dlg(Db());
        RunDialog<CSpecialPrintDlg>(dlg, [work](CSpecialPrintDlg& d) {
            work(d);
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // Column 0 holds the field number, so the result also shows the order of the list.
    static std::vector<CString> Numbers(CSpecialPrintDlg& d) {
        std::vector<CString> out;
        for (int r = 0; r < d.m_list.GetItemCount(); ++r) out.push_back(d.m_list.GetItemText(r, 0));
        return out;
    }
    static void Select(CSpecialPrintDlg& d, int row) {
        // Index -1 addresses every row. Without clearing first, earlier selections would stay and
        // the command would see several rows.
        d.m_list.SetItemState(-1, 0, LVIS_SELECTED);
        d.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Writes the row directly, past the dialog and its number checks. The field starts at (0,0)
    // with height 14 and weight 400.
    void AddField(LONG number, const char* name) {
        CSysCsTabRecord row;
        row.Set(kItem, number, name, "0 0 14 400 0 0 宋体");
        CSysCsTabRecord(Db()).Insert(row);
    }
    std::vector<CString> Texts() {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }

    CString path;
    // Stays null until WithItem has registered the module.
    PrintItemModule* module = nullptr;
};

TEST_F(SpecialPrintDlgTest, WithoutItemsEverythingIsInert) {
    Show([&](CSpecialPrintDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("特殊打印设置"));
        EXPECT_EQ(d.m_itemCombo.GetCount(), 0);
        EXPECT_EQ(d.GetCurrentItem(), -1);
        EXPECT_EQ(d.m_list.GetItemCount(), 0);
        // The paper sizes are offered even when there is no item to apply them to.
        EXPECT_EQ(d.m_paperCombo.GetCount(), 8);
        for (UINT id : {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_DELETE, vxres::ID_PRINT_COORDINATE_CHART,
                        vxres::ID_RESTORE_DEFAULTS})
            EXPECT_FALSE(d.m_list.IsCommandEnabled(id)) << id;
        // Calls the handlers directly, past the disabled commands, so they must themselves do
        // nothing when no item is chosen.
        d.m_list.OnNew();
        d.m_list.OnDelete();
        d.m_list.OnRestoreDefaults();
        d.m_list.OnCoordinateChart();
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        EXPECT_FALSE(d.IsPaperEditing());
        d.SendMessage(WM_COMMAND, IDOK);  // Enter
        EXPECT_FALSE(d.IsEnded());
    });
    // A count of one proves that OnNew opened no field editor.
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);  // the dialog itself
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.printRequests.empty());
}

TEST_F(SpecialPrintDlgTest, TheItemsFieldsAndTheModulesDefaults) {
    WithItem();
    Show([&](CSpecialPrintDlg& d) {
        ASSERT_EQ(d.m_itemCombo.GetCount(), 1);
        CString entry;
        d.m_itemCombo.GetLBText(0, entry);
        EXPECT_EQ(entry, CString("9100 测试票据"));
        EXPECT_EQ(d.GetCurrentItem(), kItem);
        EXPECT_EQ(module->defaultsWritten, 1);  // no fields yet: the module wrote its defaults
        ASSERT_EQ(d.m_list.GetItemCount(), 1);
        // The stored default split into columns: "300 400" becomes (300,400), then height 14 and
        // weight 700, and the italic flag 1 reads 是.
        const char* const row[] = {"12", "金额", "(300,400)", "14", "700", "是", "无", "黑体", "3"};
        for (int c = 0; c < 9; ++c) EXPECT_EQ(d.m_list.GetItemText(0, c), CString(row[c])) << c;
        EXPECT_EQ(d.m_list.GetItemImage(0), 0);
        EXPECT_EQ(d.GetPaperText(), CString("2100 x 2970"));  // A4 without a stored size
        EXPECT_FALSE(d.m_paperCombo.IsWindowEnabled());
        EXPECT_FALSE(d.m_paperCancel.IsWindowVisible());

        vxtest::RightClick(&d.m_list, CPoint(10, 30));
        ASSERT_EQ(prompts.menus.size(), 1u);
        std::vector<UINT> ids;
        for (const auto& item : prompts.menus[0]) ids.push_back(item.id);
        // The list's popup menu must not offer the clipboard commands for print fields.
        for (UINT gone : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
            EXPECT_EQ(std::count(ids.begin(), ids.end(), gone), 0) << gone;
        const auto chart = std::find(ids.begin(), ids.end(), vxres::ID_PRINT_COORDINATE_CHART);
        // Must be fatal: the next checks read the two entries after this one.
        ASSERT_NE(chart, ids.end());
        EXPECT_EQ(chart[1], vxres::ID_RESTORE_DEFAULTS);
        EXPECT_EQ(chart[2], 0u);  // a separator

        // Restore defaults asks first.
        CDaoDatabase* db = Db();
        // Renames the field behind the dialog's back, so a restore that really rewrites the row is
        // visible as 金额 coming back.
        db->Execute("Update SysCsTab Set CsNa='改过' Where Cs=9100 And CsN=12");
        // Only the first question has a queued answer. It is No, so the counter stays at 1; the
        // second question finds the queue empty and is taken as Yes, which raises it to 2.
        prompts.messageAnswers.push_back(IDNO);
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_RESTORE_DEFAULTS);
        EXPECT_EQ(module->defaultsWritten, 1);
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_RESTORE_DEFAULTS);
        EXPECT_EQ(module->defaultsWritten, 2);
        EXPECT_EQ(d.m_list.GetItemText(0, 1), CString("金额"));
    });
    EXPECT_EQ(Texts(), (std::vector<CString>{"真的要恢复默认值值？", "真的要恢复默认值值？"}));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
}

TEST_F(SpecialPrintDlgTest, NewFieldsNumberFrom1000AndStartFromTheLastOne) {
    WithItem();
    Show([&](CSpecialPrintDlg& d) {
        // The first starts from a fresh field numbered 1000; a number below 1000 or in use is refused.
        prompts.modalDrivers.push_back([this](CDialog& dlg) {
            // A reference cast throws if a different dialog opens, so the driver cannot quietly
            // run against the wrong one.
            auto& f = dynamic_cast<CSpecialPrintFieldDlg&>(dlg);
            EXPECT_EQ(f.GetWindowText(), CString("增加打印字域"));
            EXPECT_EQ(f.m_strNumber, CString("1000"));
            EXPECT_EQ(f.m_strX, CString("0"));
            EXPECT_EQ(f.m_strHeight, CString("14"));
            EXPECT_EQ(f.m_strWeight, CString("400"));
            EXPECT_EQ(f.m_faceCombo.GetCurSel(), 0);
            // The smallest refused number next to the limit. The editor stays open and puts the
            // focus back on the number, so the same dialog can go on with 1000.
            f.SetDlgItemText(vxres::IDC_SPF_NUMBER, "999");
            f.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(f.IsEnded());
            EXPECT_EQ(FocusId(), vxres::IDC_SPF_NUMBER);
            f.SetDlgItemText(vxres::IDC_SPF_NUMBER, "1000");
            f.SetDlgItemText(vxres::IDC_SPF_NAME, "收款人");
            f.SetDlgItemText(vxres::IDC_SPF_X, "1200");
            f.SetDlgItemText(vxres::IDC_SPF_Y, "350");
            f.m_faceCombo.SetCurSel(2);
            f.m_underlineCheck.SetCheck(1);
            f.SendMessage(WM_COMMAND, IDOK);
        });
        // The next starts from the field just added, with the next number.
        prompts.modalDrivers.push_back([](CDialog& dlg) {
            auto& f = dynamic_cast<CSpecialPrintFieldDlg&>(dlg);
            // The number is one above the field just stored, while name, position, face and
            // underline are carried over from it.
            EXPECT_EQ(f.m_strNumber, CString("1001"));
            EXPECT_EQ(f.m_strName, CString("收款人"));
            EXPECT_EQ(f.m_strX, CString("1200"));
            EXPECT_EQ(f.m_faceCombo.GetCurSel(), 2);
            EXPECT_EQ(f.m_underlineCheck.GetCheck(), 1);
            f.SetDlgItemText(vxres::IDC_SPF_NUMBER, "12");  // below 1000
            f.SendMessage(WM_COMMAND, IDOK);
            f.SetDlgItemText(vxres::IDC_SPF_NUMBER, "1000");  // in use
            f.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(f.IsEnded());
            f.SendMessage(WM_COMMAND, IDCANCEL);
        });
        // One New command uses both drivers: after OK has added field 1000 the editor opens again,
        // and Cancel in the second one ends the series.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_NEW);
        // The cancelled second field left no row behind.
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"12", "1000"}));
        EXPECT_EQ(d.m_list.GetItemText(1, 2), CString("(1200,350)"));
        EXPECT_EQ(d.m_list.GetItemText(1, 6), CString("有"));
        EXPECT_EQ(d.m_list.GetItemText(1, 7), CString("楷体_GB2312"));
        EXPECT_TRUE(d.m_list.GetItemState(1, LVIS_SELECTED));
    });
    // In order: 999 and 12 are below the limit, then 1000 is already taken. The limit message
    // comes twice, the duplicate message once.
    EXPECT_EQ(Texts(), (std::vector<CString>{"用户自定义字域的序号应不小于1000！", "用户自定义字域的序号应不小于1000！",
                                             "字域序号重复！"}));

    // The item now has 12, 1000 and 1003. The next proposal is 1004, one above the highest number,
    // and the gap at 1001 is not filled.
    AddField(1003, "备注");
    Show([&](CSpecialPrintDlg& d) {
        prompts.modalDrivers.push_back([](CDialog& dlg) {
            EXPECT_EQ(dynamic_cast<CSpecialPrintFieldDlg&>(dlg).m_strNumber, CString("1004"));
            dlg.EndDialog(IDCANCEL);
        });
        d.m_list.OnNew();
    });
    // A driver left in the queue would mean that its dialog never opened and its checks never ran.
    EXPECT_TRUE(prompts.modalDrivers.empty());
}

TEST_F(SpecialPrintDlgTest, ModuleFieldsKeepTheirNumberAndNameAndAreNotDeleted) {
    WithItem();
    CLongArray numbers;
    CStringArray names;
    // The dialog asks the module for defaults only when the item has no fields at all. Since user
    // fields are added next, field 12 has to be written here or it would be missing.
    module->GetSpecialPrintItems(0, kItem, numbers, names, Db());  // field 12
    AddField(1000, "备注");
    AddField(1001, "日期");
    Show([&](CSpecialPrintDlg& d) {
        Select(d, 0);  // field 12
        EXPECT_FALSE(d.m_list.IsCommandEnabled(vxres::ID_DELETE));
        // Tried as a command and as a direct call, so the protection may not rest on the disabled
        // menu entry alone.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        d.m_list.OnDelete();
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"12", "1000", "1001"}));

        prompts.modalDrivers.push_back([this](CDialog& dlg) {
            auto& f = dynamic_cast<CSpecialPrintFieldDlg&>(dlg);
            EXPECT_EQ(f.GetWindowText(), CString("修改打印字域属性"));
            EXPECT_TRUE(f.m_numberEdit.GetStyle() & ES_READONLY);
            EXPECT_TRUE(f.m_nameEdit.GetStyle() & ES_READONLY);
            // Number and name are read-only for a module's field, so editing starts at the first
            // field that can change.
            EXPECT_EQ(FocusId(), vxres::IDC_SPF_X);
            EXPECT_EQ(f.m_faceCombo.GetCurSel(), 1);  // 黑体
            EXPECT_EQ(f.m_italicCheck.GetCheck(), 1);
            f.SetDlgItemText(vxres::IDC_SPF_X, "310");
            // Saves with only x changed; the other parts of the value must come through untouched.
            f.SendMessage(WM_COMMAND, IDOK);
        });
        d.SendMessage(WM_COMMAND, IDOK);  // Enter edits the selected field
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.m_list.GetItemText(0, 2), CString("(310,400)"));
        EXPECT_EQ(d.m_list.GetItemText(0, 1), CString("金额"));

        // A user field moves to a free number, not to one in use.
        Select(d, 1);
        prompts.modalDrivers.push_back([](CDialog& dlg) {
            // 1001 belongs to the neighbouring field and is refused; 1007 is free and accepted in
            // the same dialog.
            dlg.SetDlgItemText(vxres::IDC_SPF_NUMBER, "1001");
            dlg.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(dlg.IsEnded());
            dlg.SetDlgItemText(vxres::IDC_SPF_NUMBER, "1007");
            dlg.SendMessage(WM_COMMAND, IDOK);
        });
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        // The list is ordered by number, so the field renumbered from 1000 to 1007 moves from row
        // 1 to row 2, and the selection follows it there.
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"12", "1001", "1007"}));
        EXPECT_TRUE(d.m_list.GetItemState(2, LVIS_SELECTED));

        // User fields are deleted without a question; the row at the same place is selected.
        ASSERT_TRUE(d.m_list.IsCommandEnabled(vxres::ID_DELETE));
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"12", "1001"}));
        // Row 2 was the last one, so after the deletion nothing stands at that place and the
        // selection falls back to row 1.
        EXPECT_TRUE(d.m_list.GetItemState(1, LVIS_SELECTED));
    });
    EXPECT_EQ(Texts(), std::vector<CString>{"字域序号重复！"});
    CSysCsTabRecord row;
    ASSERT_EQ(CSysCsTabRecord(Db()).Select(kItem, 12, row), 1);
    // Only the first number differs from the default, 310 instead of 300.
    EXPECT_EQ(row.CsVal, CString("310 400 14 700 1 30 黑体"));

    // A field that is gone cannot be modified.
    CSpecialPrintFieldDlg gone(Db(), kItem, 1007, FALSE);
    // Field 1007 was deleted above, so the editor reports it missing and returns as if cancelled.
    EXPECT_EQ(gone.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.messages.back().text, CString("该字域不存在！"));
}

TEST_F(SpecialPrintDlgTest, DeleteAndModifyLeaveAFieldChangedMeanwhileAndSaySo) {
    WithItem();
    AddField(1000, "备注");
    AddField(1001, "日期");
    Show([&](CSpecialPrintDlg& d) {
        // Field 12 is absent because the user fields were there first, so the module was not asked
        // for its defaults.
        ASSERT_EQ(Numbers(d), (std::vector<CString>{"1000", "1001"}));
        // Another workstation moves field 1000 after the list was filled.
        Db()->Execute("Update SysCsTab Set CsVal='50 60 14 400 0 0 宋体' Where Cs=9100 And CsN=1000");
        Select(d, 0);
        // The row no longer matches what the list had read, so nothing is deleted and the list is
        // filled again from the database.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Numbers(d), (std::vector<CString>{"1000", "1001"}));
        EXPECT_EQ(d.m_list.GetItemText(0, 2), CString("(50,60)"));  // read again

        // A change whose dialog read the field before another workstation changed it: refused the same way.
        Select(d, 0);
        // The driver runs after the editor has loaded the field, which lets it slip a foreign
        // change in between reading and saving.
        prompts.modalDrivers.push_back([this](CDialog& dlg) {
            Db()->Execute("Update SysCsTab Set CsNa='附注' Where Cs=9100 And CsN=1000");
            dlg.SetDlgItemText(vxres::IDC_SPF_X, "70");
            dlg.SendMessage(WM_COMMAND, IDOK);
            // Unlike a bad number, this refusal closes the editor: what it holds is stale and
            // retyping would not help.
            EXPECT_TRUE(dlg.IsEnded());
        });
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        EXPECT_EQ(d.m_list.GetItemText(0, 1), CString("附注"));  // read again
        // The x of 70 was not stored; the row keeps the other workstation's position and name.
        EXPECT_EQ(d.m_list.GetItemText(0, 2), CString("(50,60)"));
    });
    EXPECT_EQ(Texts(), (std::vector<CString>{"字域1000在目录读出之后已被修改，没有删除，请刷新目录！",
                                            "字域1000在目录读出之后已被修改，没有保存，请刷新目录！"}));
}

TEST_F(SpecialPrintDlgTest, PaperIsEditedConfirmedAndCancelled) {
    WithItem();
    Show([&](CSpecialPrintDlg& d) {
        // One button does two jobs: the first press starts editing and changes its caption to 确认,
        // the next press confirms.
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        ASSERT_TRUE(d.IsPaperEditing());
        EXPECT_EQ(d.m_paperButton.GetWindowText(), CString("确认"));
        EXPECT_TRUE(d.m_paperCancel.IsWindowVisible());
        // The item and the field list are locked while the paper is edited, so the size cannot end
        // up with a different item.
        EXPECT_FALSE(d.m_itemCombo.IsWindowEnabled());
        EXPECT_FALSE(d.m_list.IsWindowEnabled());

        // A text without a width and then a size that is too small are both refused, and editing
        // stays on after each so that the text can be corrected.
        d.m_paperCombo.SetWindowText("纸");
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        d.m_paperCombo.SetWindowText("100 x 100");
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        EXPECT_TRUE(d.IsPaperEditing());
        EXPECT_EQ(FocusId(), vxres::IDC_SP_PAPER);
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_CANCEL);
        EXPECT_FALSE(d.IsPaperEditing());
        // Cancel brings back the text from before editing, and the query below confirms that no
        // paper row was written.
        EXPECT_EQ(d.m_paperCombo.GetWindowText(), CString("2100 x 2970"));
        EXPECT_EQ(d.m_paperButton.GetWindowText(), CString("纸张"));
        EXPECT_EQ(QueryLong(Db(), "Select Count(*) From SysCsTab Where Cs=9100 And CsN=0"), 0);

        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        d.m_paperCombo.SetCurSel(1);  // "2100 x 2970 A4纸"
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        EXPECT_FALSE(d.IsPaperEditing());
        EXPECT_TRUE(d.m_list.IsWindowEnabled());
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        // A second confirmed size replaces the first: the count of rows numbered 0 is still 1 at
        // the end.
        d.m_paperCombo.SetWindowText("2410 x 1400");
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        EXPECT_EQ(d.GetPaperText(), CString("2410 x 1400 自定义"));
    });
    EXPECT_EQ(Texts(), (std::vector<CString>{"未录入有效的纸张宽度！", "纸张太小！"}));
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    CSysCsTabRecord paper;
    ASSERT_EQ(CSysCsTabRecord(Db()).Select(kItem, 0, paper), 1);
    EXPECT_EQ(paper.CsNa, CString("纸张尺寸"));
    // Only the two numbers are stored. The suffix 自定义 is added for display and is rebuilt when the
    // dialog opens again.
    EXPECT_EQ(paper.CsVal, CString("2410 1400"));
    EXPECT_EQ(QueryLong(Db(), "Select Count(*) From SysCsTab Where Cs=9100 And CsN=0"), 1);
    Show([&](CSpecialPrintDlg& d) { EXPECT_EQ(d.GetPaperText(), CString("2410 x 1400 自定义")); });
}

TEST_F(SpecialPrintDlgTest, A4PaperTextStoresTheRow) {
    WithItem();
    Show([&](CSpecialPrintDlg& d) {
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        // The trailing paper name is ignored on confirming. The display then looks the same as for
        // an item without a stored size, so the row itself has to be read to tell the two apart.
        d.m_paperCombo.SetWindowText("2100 x 2970 A4纸");
        d.SendMessage(WM_COMMAND, vxres::IDC_SP_PAPER_EDIT);
        EXPECT_EQ(d.GetPaperText(), CString("2100 x 2970"));
    });
    CSysCsTabRecord paper;
    ASSERT_EQ(CSysCsTabRecord(Db()).Select(kItem, 0, paper), 1);
    EXPECT_EQ(paper.CsNa, CString("纸张尺寸"));
    EXPECT_EQ(paper.CsVal, CString("2100 2970"));
}

// The page of a PDF file as a grey picture of 254 dots per inch: one dot is 0.1 mm.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> dots;
    // A point outside the page counts as white, so a probe near the edge cannot read past the
    // vector. Grey values run from 0 for black to 255 for white, with the cut at 128.
    bool Dark(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y) * width + x] < 128;
    }
};

// Converts the first page with pdftoppm and reads the resulting grey picture. It returns false
// when the tool fails, the header is not the expected one or the pixel data is short; out may then
// be partly filled.
bool RasterOf(const std::string& pdf, const std::string& stem, Raster& out) {
    // With -singlefile the output is named stem.pgm without a page number, which is the name
    // opened below.
    const std::string command = "pdftoppm -r 254 -gray -singlefile '" + pdf + "' '" + stem + "'";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> out.width >> out.height >> maxValue;
    // In a binary PGM exactly one whitespace byte separates the header from the pixels. Left
    // unread, it would shift the whole picture by one dot.
    in.get();
    // A maximum of 255 means one byte per dot, which the buffer size below relies on.
    if (magic != "P5" || maxValue != 255) return false;
    out.dots.resize(static_cast<size_t>(out.width) * out.height);
    in.read(reinterpret_cast<char*>(out.dots.data()), static_cast<std::streamsize>(out.dots.size()));
    // A short read sets the stream's fail state, so a truncated picture is reported as false.
    return static_cast<bool>(in);
}

TEST_F(SpecialPrintDlgTest, TheCoordinateChartMeasuresTheForm) {
    // Checked before anything is printed, so a machine without the tool skips the test instead of
    // failing it.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
    WithItem();
    CQxPrinterSettings printer;
    // The settings object is local, so the previous one must be put back before the test ends or
    // the program would keep a pointer to a dead object.
    CQxPrinterSettings* previous = CQxPrinterSettings::SetCurrent(&printer);
    printer.SelectPrinter("");
    const std::string pdf = dir.file("chart.pdf");
    printer.SetPdfFile(pdf.c_str());
    Show([&](CSpecialPrintDlg& d) { d.m_list.SendMessage(WM_COMMAND, vxres::ID_PRINT_COORDINATE_CHART); });
    CQxPrinterSettings::SetCurrent(previous);
    vx::win::ProgramPrintSpooler().SetPdfOutputFile("");
    EXPECT_TRUE(prompts.printRequests.empty());  // printed directly
    EXPECT_TRUE(prompts.messages.empty());

    Raster page;
    ASSERT_TRUE(RasterOf(pdf, dir.file("chart"), page));
    // The margins serve directly as dot offsets, as one dot is 0.1 mm. The probe row at 1275 lies
    // halfway between the horizontal lines at 1250 and 1300, so neither is taken for a vertical
    // line.
    const int left = printer.GetMarginLeft(), top = printer.GetMarginTop();
    // Along a row of squares clear of the labels: a vertical line every 5 mm, nothing between.
    const int row = top + 1275;
    auto lineNear = [&](int x, int y, bool vertical) {
        // Looks up to 3 dots, or 0.3 mm, to either side, which absorbs rounding. Half a square is
        // 25 dots, so a neighbouring line cannot be hit by mistake.
        for (int k = -3; k <= 3; ++k)
            if (vertical ? page.Dark(x + k, y) : page.Dark(x, y + k)) return true;
        return false;
    };
    for (int x : {50, 500, 1000, 1500, 1950}) EXPECT_TRUE(lineNear(left + x, row, true)) << x;
    // 1025 is midway between the lines at 1000 and 1050, and 1475 midway between 1450 and 1500.
    for (int x : {1025, 1475}) EXPECT_FALSE(lineNear(left + x, row, true)) << x;
    // Down a column: a horizontal line every 5 mm; the 100 mm line lies at 100 mm.
    const int column = left + 1075;
    // The column at 1075 is the middle of a square as well. These offsets are multiples of 50
    // dots; 1000 dots is the 100 mm line.
    for (int y : {50, 1000, 2000, 2350}) EXPECT_TRUE(lineNear(column, top + y, false)) << y;
    for (int y : {1025, 2025}) EXPECT_FALSE(lineNear(column, top + y, false)) << y;
}

}  // namespace
