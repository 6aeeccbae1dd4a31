// Every control of every inventory and payroll dialog lies inside its dialog, and the dialog
// fits a 1366 x 768 screen, at the default fonts: each template is built into its dialog and
// each control's rectangle (as laid out, a combo box without its list) is checked against the
// dialog's client area. No dialog control takes Return's command for its own, and the report
// dialogs' buttons show their whole labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QPushButton>
#include <QWidget>

#include "platform/base/CodePage.h"
#include "platform/win/Dialog.h"
#include "res/AccountDialogResources.h"
#include "res/AdminResources.h"
#include "res/AstCardResources.h"
#include "res/BackupResources.h"
#include "res/BalanceQueryResources.h"
#include "res/CardResources.h"
#include "res/CheckPrintResources.h"
#include "res/DocPropertiesResources.h"
#include "res/EntryTemplateResources.h"
#include "res/FindReplaceResources.h"
#include "res/GenVoucherResources.h"
#include "res/GridPageSetupResources.h"
#include "res/InterestResources.h"
#include "res/InventoryDialogResources.h"
#include "res/InventoryDocumentResources.h"
#include "res/LedgerSearchResources.h"
#include "res/ListPrintResources.h"
#include "res/LogViewResources.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/PayrollResources.h"
#include "res/ProgramResources.h"
#include "res/ReportResources.h"
#include "res/ReportViewResources.h"
#include "res/ResourceTables.h"
#include "res/TemplateVoucherResources.h"
#include "res/VoucherClassResources.h"
#include "res/VoucherListResources.h"
#include "res/YearDialogResources.h"

namespace {

std::string Describe(QRect r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

TEST(ModuleDialogLayout, EveryControlOfTheInventoryAndPayrollDialogsLiesInsideItsDialog) {
    vxres::InstallInventoryDialogResources();
    vxres::InstallInventoryDocumentResources();
    vxres::InstallPayrollDialogResources();
    std::vector<const vx::win::DlgTemplate*> dialogs = vxres::ModuleResources::DialogsOf("inventory");
    for (const vx::win::DlgTemplate* t : vxres::ModuleResources::DialogsOf("payroll")) dialogs.push_back(t);
    ASSERT_GE(dialogs.size(), 20u) << "the inventory and payroll dialogs are registered";
    for (const vx::win::DlgTemplate* t : dialogs) {
        const std::string name = std::to_string(t->id) + " " + vx::GbkToUtf8(t->caption);
        SCOPED_TRACE(name);
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(t->id)) << name;
        dlg.ShowWindow(SW_SHOW);
        QWidget* top = dlg.GetWidget();
        const QRect client = top->rect();
        EXPECT_LE(top->frameGeometry().width(), 1366) << name;
        EXPECT_LE(top->frameGeometry().height(), 768) << name;
        int checked = 0;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            CWnd* ctrl = CWnd::FromWidget(w);
            if (!ctrl || w->window() != top || !w->isVisibleTo(top) || w->size().isEmpty()) continue;
            const QRect at(w->mapTo(top, QPoint(0, 0)), w->size());
            ++checked;
            EXPECT_TRUE(client.contains(at)) << name << ": control " << ctrl->GetDlgCtrlID() << " \""
                                             << vx::GbkToUtf8(static_cast<LPCTSTR>(ctrl->GetWindowText())) << "\" at " << Describe(at)
                                             << " outside the client area " << Describe(client);
        }
        EXPECT_GT(checked, 0) << name;
        dlg.DestroyWindow();
    }
}

// Return in a dialog of the program arrives as command 3 (the dialog's default id, which
// moves the focus on or runs OK): a control with that id would take it as its own click
// (a browse button opening its chooser). Only a form's own hidden default button, which
// is there to take Return, carries it.
TEST(ModuleDialogLayout, NoControlButAFormsReturnButtonCarriesTheReturnCommand) {
    vxres::InstallAccountDialogResources();
    vxres::InstallAdminResources();
    vxres::InstallAstCardResources();
    vxres::InstallBackupResources();
    vxres::InstallBalanceQueryResources();
    vxres::InstallCardResources();
    vxres::InstallCheckPrintResources();
    vxres::InstallDocPropertiesResources();
    vxres::InstallEntryTemplateResources();
    vxres::InstallFindReplaceResources();
    vxres::InstallGenVoucherResources();
    vxres::InstallGridPageSetupResources();
    vxres::InstallInterestResources();
    vxres::InstallInventoryDialogResources();
    vxres::InstallInventoryDocumentResources();
    vxres::InstallLedgerSearchResources();
    vxres::InstallListPrintResources();
    vxres::InstallLogViewResources();
    vxres::InstallDocFrameResources();
    vxres::InstallLedgerResources();
    vxres::InstallCashbookResources();
    vxres::InstallPayrollResources();
    vxres::InstallInventoryResources();
    vxres::InstallPayrollDialogResources();
    vxres::InstallResources();
    vxres::InstallReportResources();
    vxres::InstallReportViewResources();
    vxres::InstallStartupResources();
    vxres::InstallMainFrameResources();
    vxres::InstallTemplateVoucherResources();
    vxres::InstallVoucherClassResources();
    vxres::InstallVoucherListResources();
    vxres::InstallYearDialogResources();
    int dialogs = 0;
    for (UINT id = 1; id < 65536; ++id) {
        const vx::win::DlgTemplate* t = vx::win::FindDialogTemplate(id);
        if (!t) continue;
        ++dialogs;
        for (std::size_t i = 0; i < t->itemCount; ++i)
            if (t->items[i].id == 3) {
                EXPECT_EQ(t->items[i].kind, vx::win::DlgKind::DefButton)
                    << id << " " << vx::GbkToUtf8(t->caption) << ": control 3 \"" << vx::GbkToUtf8(t->items[i].text)
                    << "\"";
            }
    }
    EXPECT_GE(dialogs, 90);
}

// A push button of a report dialog is wide enough for its whole label at the default font.
TEST(ModuleDialogLayout, EveryButtonOfTheReportDialogsShowsItsWholeLabel) {
    vxres::InstallReportResources();
    const std::vector<const vx::win::DlgTemplate*> dialogs = vxres::ModuleResources::DialogsOf("report");
    ASSERT_GE(dialogs.size(), 10u) << "the report dialogs are registered";
    for (const vx::win::DlgTemplate* t : dialogs) {
        const std::string name = std::to_string(t->id) + " " + vx::GbkToUtf8(t->caption);
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(t->id)) << name;
        dlg.ShowWindow(SW_SHOW);
        for (QPushButton* b : dlg.GetWidget()->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(dlg.GetWidget()) || b->text().isEmpty()) continue;
            QString label = b->text();
            label.remove(QLatin1Char('&'));
            const int needed = b->fontMetrics().horizontalAdvance(label) + 4;
            EXPECT_GE(b->width(), needed) << name << ": \"" << label.toStdString() << "\" is " << b->width()
                                          << " wide and needs " << needed;
        }
        dlg.DestroyWindow();
    }
}

}  // namespace
