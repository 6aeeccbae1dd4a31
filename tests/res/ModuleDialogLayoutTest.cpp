// Every control of every inventory and payroll dialog lies inside its dialog, and the dialog
// fits a 1366 x 768 screen, at the default fonts: each template is built into its dialog and
// each control's rectangle (as laid out, a combo box without its list) is checked against the
// dialog's client area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QWidget>

#include "platform/base/CodePage.h"
#include "platform/win/Dialog.h"
#include "res/InventoryDialogResources.h"
#include "res/InventoryDocumentResources.h"
#include "res/ModuleResources.h"
#include "res/PayrollResources.h"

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

}  // namespace
