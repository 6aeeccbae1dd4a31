// Every inventory report prints to a PDF of its own: the goods ledger, both
// balance and turnover tables and the business journal. With
// VEXLOR_SCREENSHOT_DIR set the files are kept there to be looked at.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include <filesystem>

#include "docframe/ui/grid/ForthView.h"
#include "inventory/reports/ui/ChBookQueryDlg.h"
#include "inventory/reports/ui/ChReportQueryDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "res/InventoryDocumentResources.h"

using namespace chdoctest;

// One purchase and one sale are stored, then each of the four reports is opened in turn, printed
// to a PDF in the test directory, checked to have exactly one page, and closed. Callbacks queued
// beforehand answer the criteria dialog and the print dialog, so no window waits for input.
TEST_F(BusinessDocFixture, EveryInventoryReportPrintsToAPdf) {
    Stored(0, "000001", {{"01", "1-01", 10, 100, 1}, {"02", "1-02", 4, 8, 1}});
    Stored(1, "000001", {{"01", "1-01", 3, 30, -1, 45, 16, 15}});
    struct Report {
        int type;
        const char* name;
    } reports[] = {{152, "ledger"}, {153, "time"}, {154, "class"}, {157, "journal"}};
    for (const Report& r : reports) {
        SCOPED_TRACE(r.name);
        CQxDocTemplate* type = inventory->FindDocTemplate(r.type);
        ASSERT_TRUE(type);
        CQxDoc* doc = nullptr;
        // The goods ledger takes its goods as a parameter and needs no driver; the other three
        // types ask for their criteria in a dialog.
        if (r.type == 152) {
            CStringArrayEx params;
            params.Add("1-01");
            doc = type->OpenTableDocumentWith(type->m_entries[0], params, TRUE);
        } else {
            // One driver serves both dialog classes: the cast that fails is skipped, and OK is
            // sent in either case.
            prompts.modalDrivers.push_back([](CDialog& d) {
                if (auto* book = dynamic_cast<CChBookQueryDlg*>(&d)) {
                    // Position 11 is December, so the last month cannot cut off the stored lines.
                    ASSERT_TRUE(vxtest::ChooseByKeys(book->GetDlgItem(vxres::IDC_CHBQ_TO), 11));
                }
                if (auto* query = dynamic_cast<CChReportQueryDlg*>(&d)) {
                    ASSERT_TRUE(vxtest::ChooseByKeys(query->GetDlgItem(vxres::IDC_CHRQ_KIND), 0));
                    // CheckDlgButton changes one button and leaves its partner alone, so both are
                    // set.
                    query->CheckDlgButton(vxres::IDC_CHRQ_MODE, 1);
                    query->CheckDlgButton(vxres::IDC_CHRQ_OTHER_MODE, 0);
                }
                d.SendMessage(WM_COMMAND, IDOK);
            });
            doc = type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0);
        }
        vxtest::ProcessEvents();
        ASSERT_TRUE(doc);
        POSITION pos = doc->GetFirstViewPosition();
        auto* view = dynamic_cast<CForthView*>(doc->GetNextView(pos));
        ASSERT_TRUE(view);
        const std::string file = dir.file(std::string(r.name) + ".pdf");
        // The callback holds the file name by reference, which is sound because OnFilePrint runs
        // it within the same pass of the loop.
        prompts.printAnswers.push_back([&](vx::win::PrintDialogRequest& request) {
            request.printerName.Empty();
            // CString text is in GBK here, so the UTF-8 path is converted for the request, while
            // PdfPageSizes gets the original.
            request.outputFile = CString(vx::Utf8ToGbk(file).c_str());
            return TRUE;
        });
        view->OnFilePrint();
        EXPECT_EQ(vxtest::PdfPageSizes(file).size(), 1u);
        if (const char* keep = std::getenv("VEXLOR_SCREENSHOT_DIR"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (std::string("inventory-") + r.name + ".pdf"),
                                       std::filesystem::copy_options::overwrite_existing);
        doc->OnCloseDocument();
        vxtest::ProcessEvents();
    }
}
