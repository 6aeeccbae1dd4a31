/*
 * Opens a freshly made year file in a temporary folder and puts a template list over two
 * registered document types. SetUp fills the shared app, module, db and parent; the pane is made
 * only when a helper first calls Box(), so rows stored before that are there when it is built.
 * Store and Title go straight to a database, past the list, so after storing with the pane already
 * made a test calls RefreshPane. A test that opens another year file must set db again.
 */
#pragma once
// The template box on a real year file: a grid module with a document type
// that holds user templates (50: entries 0 and 1) and one that does not
// (51: entry 0), its pane made in a parent window, answered prompts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/ui/AdminServices.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/ModuleView.h"
#include "docframe/ui/QxTemplateList.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "platform/win/Clipboard.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace templatebox {

class BoxModule : public CFormDataType {
public:
    void Register() override {
        m_nModule = 2;
        m_nMenuId = 7960;
        auto multi = std::make_unique<CQxDocTemplate>(7961, RUNTIME_CLASS(CQxDoc), RUNTIME_CLASS(CFormChildFrm),
                                                      RUNTIME_CLASS(CModuleView), 50, 1);
        multi->m_nModule = 2;
        multi->AddDocEntry(0, "凭证", "填制凭证", 0, "0001", 130, 0);
        multi->AddDocEntry(1, "凭证汇总", "", 1, "0001", 130, 0);
        auto single = std::make_unique<CQxDocTemplate>(7962, RUNTIME_CLASS(CQxDoc), RUNTIME_CLASS(CFormChildFrm),
                                                       RUNTIME_CLASS(CModuleView), 51, 0);
        single->m_nModule = 2;
        single->AddDocEntry(0, "科目", "", 0, "0001", 130, 0);
        RegisterDocTemplate(std::move(multi));
        GetTheApp()->AddDocTemplate(std::move(single));
        CFormDataType::Register();
    }
};

class TemplateBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = CString(dir.path().c_str()) + "/账套";
        app.SetAdminServices(&services);
        // The app takes over the unique_ptr, so module only borrows the object; the downcast holds
        // because the object passed in is a BoxModule.
        module = static_cast<BoxModule*>(app.InitializeDataType(std::make_unique<BoxModule>()));
        path = vxtest::MakeYearFile(app, folder, 2006);
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        ASSERT_TRUE(app.GetYearFileSession().ReadRights());
        db = app.GetCurrentDatabase();
        ASSERT_TRUE(CreateDatabase(app.GetParamDatabase(), CString(dir.path().c_str()) + "/vexlor.PST"));
        // The structure file tests read remembered paths from this table through CSysCsTabRecord.
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0));
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT stops SetUp early, so the parameter database may not
        // be open yet.
        if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
    }
    // Makes the pane (style and rows come with it).
    CQxTemplateList& Box() {
        if (!module->GetTemplateList()) {
            // EXPECT, because the fatal ASSERT macros compile only in functions returning void.
            EXPECT_TRUE(module->CreatePane(&parent));
        }
        return *module->GetTemplateList();
    }
    // Stores a template with one column, one block and one field in the database.
    static void Store(CDaoDatabase* pDb, int flag, int form, const CString& title, int open, int pageTotal = 0) {
        CFormTemplate t;
        t.SetKeys(pDb, flag, form);
        t.sFna = title;
        t.nOpen = open;
        t.bPageTotal = pageTotal;
        // Kept equal to the size of topWords.
        t.nTopNum = 1;
        t.formulas.SetSize(1);
        t.formulas[0].Set(101, 1210, 0, 2, "金额/NUMBER/RIGHT");
        t.topWords.SetSize(1);
        t.topWords[0].Set(1, 1, 1, 1, "金额");
        t.headNotes.SetSize(1);
        t.headNotes[0].Set(0, 0, 439, 1, 1, "日期", "");
        t.Store();
    }
    static CString Title(CDaoDatabase* pDb, int flag, int form) {
        CFormTemplate t;
        t.SetKeys(pDb, flag, form);
        return t.LoadListRow() ? t.GetStoredTitle() : CString("<none>");
    }
    static long Count(CDaoDatabase* pDb, const char* sql) { return QueryLong(pDb, sql); }
    void Select(std::initializer_list<int> rows) {
        CQxTemplateList& box = Box();
        // State 0 under the selected mask clears a row, so an empty list of rows leaves nothing
        // selected.
        for (int r = 0; r < box.GetItemCount(); ++r) box.SetItemState(r, 0, LVIS_SELECTED);
        for (int r : rows) box.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<int> Selected() {
        std::vector<int> rows;
        CQxTemplateList& box = Box();
        // The search starts after the given row, hence -1 to include row 0. With rows 0 and 2
        // selected it yields 0, 2, then -1, which ends the loop.
        for (int r = box.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = box.GetNextItem(r, LVNI_SELECTED))
            rows.push_back(r);
        return rows;
    }
    CString Text(int row) { return Box().GetItemText(row, 0); }
    // Tests use this entry index as a list row, which relies on both having the same order.
    int Row(int flag, int form) { return module->IndexOfDocEntry(flag, form); }
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // Puts the box's private clipboard text naming the file and the keys.
    static void PutClipboard(const CString& file, const std::string& keys) {
        PutClipboardBytes(std::string("\xB8\xB4\xD6\xC6") + file.GetString() + "\n" + keys);
    }
    static void PutClipboardBytes(const std::string& bytes) {
        OpenClipboard(nullptr);
        // Drops other formats, leaving just the private one for the box to find.
        EmptyClipboard();
        vx::win::SetClipboardBytes(CQxTemplateList::kClipboardFormat, bytes);
        CloseClipboard();
    }

    // Declared first and so destroyed last: the folder outlives the app whose databases lie in it.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    CAdminServices services;
    vxtest::TestPrompts prompts;
    CString folder, path;
    CDaoDatabase* db = nullptr;
    BoxModule* module = nullptr;
    CWnd parent;
};

}  // namespace templatebox
