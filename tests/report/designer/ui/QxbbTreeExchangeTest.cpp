// The catalogue's exchange commands: the exchange dialog in the right mode on
// the catalogue's year file, each behind its own right, and a catalogue that
// shows what an import brought.
#include "ReportDocFixture.h"
#include "report/designer/ui/BbExchangeDlg.h"

namespace {

using reporttest::ReportDocFixture;

class QxbbTreeExchangeTest : public ReportDocFixture {
protected:
    void Command(UINT id) { Tree().SendMessage(WM_COMMAND, id, 0); }
    bool TreeShows(const char* text) {
        for (HTREEITEM item = Tree().GetChildItem(Tree().GetRootItem()); item; item = Tree().GetNextSiblingItem(item))
            if (Tree().GetItemText(item) == text) return true;
        return false;
    }
};

TEST_F(QxbbTreeExchangeTest, ExportAndImportOpenTheExchangeDialogAndImportRefreshes) {
    StoreReport(3, "资产表", Content(1, 1));
    module->RefreshPane();
    CDaoDatabase* year = db;
    Drive<CBbExchangeDlg>([year](CBbExchangeDlg& d) {
        EXPECT_EQ(d.m_nMode, CBbExchangeDlg::kExport);
        EXPECT_EQ(d.m_pYear, year);
        d.EndDialog(IDCANCEL);
    });
    Command(CQxbbTree::kCmdExport);
    EXPECT_TRUE(prompts.modalDrivers.empty());
    // What the import writes shows in the catalogue once the dialog closes.
    Drive<CBbExchangeDlg>([this](CBbExchangeDlg& d) {
        EXPECT_EQ(d.m_nMode, CBbExchangeDlg::kImport);
        StoreReport(12, "收到表", Content(1, 1));
        d.EndDialog(IDCANCEL);
    });
    Command(CQxbbTree::kCmdImport);
    EXPECT_TRUE(prompts.modalDrivers.empty());
    EXPECT_TRUE(TreeShows("(12)收到表"));
}

TEST_F(QxbbTreeExchangeTest, EachDirectionNeedsItsOwnRight) {
    db->Execute("Delete From PWR Where OPNO='002' And PWR='0304'");
    app.GetYearFileSession().ReadRights();
    prompts.modalTemplates.clear();
    Command(CQxbbTree::kCmdImport);
    EXPECT_TRUE(prompts.modalTemplates.empty());
    Drive<CBbExchangeDlg>([](CBbExchangeDlg& d) { d.EndDialog(IDCANCEL); });
    Command(CQxbbTree::kCmdExport);
    EXPECT_TRUE(prompts.modalDrivers.empty());
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);
}

}  // namespace
