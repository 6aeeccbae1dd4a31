#pragma once
// The document-properties sheet on a real year file: a grid module with one
// document type (60: the built-in entry 0, user templates after it) whose
// document gives five field columns, two system fields and records what the
// sheet asks of it; its template box made in a parent window; answered prompts.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "admin/ui/AdminServices.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/QxTemplateList.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/QxPublicSheet.h"
#include "platform/win/Button.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace sheettest {

constexpr int kType = 60;

// What the document answers and what it was asked; reset by the fixture.
struct DocAnswers {
    static inline std::vector<std::pair<int, int>> asked;  // (what, index) of CanChangeTemplate
    static inline int refuse = -99;                          // the change refused
    static inline std::map<int, int> shown;                  // IsColumnShown by column, else 2
    static inline int wantsSheet = 1;
};

// A column-header block: columns c1..c2, rows r1..r2, its text.
struct Block {
    int c1, r1, c2, r2;
    const char* text;
};
using Blocks = std::vector<Block>;

class SheetDoc : public CQxDoc {
    DECLARE_DYNCREATE(SheetDoc)
public:
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int CanChangeTemplate(int arg, int change, int value, CFormTemplate& oldForm, CFormTemplate& newForm) override;
    int WantsTemplateSheet() override { return DocAnswers::wantsSheet; }
};

class SheetModule : public CFormDataType {
public:
    void Register() override;
};

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The template box, made and filled on first use.
    CQxTemplateList& Box();
    // The document of the entry, bound and built as an open builds it.
    std::unique_ptr<SheetDoc> OpenDoc(int form);
    // Stores template `form`: the default five columns (the first `shown` shown),
    // nTopNum header rows, the blocks given and the default fields.
    void StoreTemplate(int form, const CString& title, int topRows, int shown, const Blocks& blocks, int open = 1);
    // Runs the sheet on the document with the driver; the sheet's result.
    INT_PTR RunSheet(CQxDoc* doc, const std::function<void(CQxPublicSheet&)>& driver);
    // The stored template (every part), "<none>" as title when there is none.
    CFormTemplate Stored(int form);
    long Count(const CString& sql) { return QueryLong(db, sql); }
    std::vector<CString> Messages() const;
    // A click on the window's button as the mouse gives it.
    static void Click(CWnd& dlg, int id);
    static CString Text(CWnd& dlg, int id);
    static void SetText(CWnd& dlg, int id, const char* text);

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    CAdminServices services;
    vxtest::TestPrompts prompts;
    CString folder, path;
    CDaoDatabase* db = nullptr;
    SheetModule* module = nullptr;
    CWnd parent;
};

}  // namespace sheettest
