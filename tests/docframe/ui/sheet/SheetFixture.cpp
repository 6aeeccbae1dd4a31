/*
 * Backs the sheet tests with a document, a module and a fixture that work on a year file made for
 * each test. A test stores a template row, opens a document bound to it, then runs the modal sheet
 * with a callback that plays the user. The document's defaults serve twice: as the answers the
 * sheet gets and as the raw material of stored templates. DocAnswers is static, so it carries
 * state between the test and whichever document is asked.
 */
#include "docframe/ui/sheet/SheetFixture.h"

#include "core/util/TextHelpers.h"
#include "docframe/ui/ModuleView.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "support/qt/QtTestUtil.h"
#include "ui/QxPrintFormat.h"

namespace sheettest {

IMPLEMENT_DYNCREATE(SheetDoc, CQxDoc)

void SheetDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "凭证";
    form.nOpen = 0;
    form.nTopNum = 1;
}

void SheetDoc::DefaultColumns(CFormTemplate& form) {
    form.formulas.RemoveAll();
    const char* const columns[] = {"日期/STRING/LEFT/00/0/", "摘要/STRING/LEFT/00/0/", "科目/STRING/LEFT/00/0/",
                                   "金额/NUMBER/RIGHT/10/0/", "数量/NUMBER/RIGHT/10/0/"};
    for (int i = 0; i < 5; ++i) {
        CFormFormula f;
        // The second value packs two widths as hundreds and units: for i = 3 it is 1308, which the
        // column page lists as 13 and 8.
        f.Set(101 + i, (10 + i) * 100 + 8, 0, 2, columns[i]);
        form.formulas.Add(f);
    }
    CQxDoc::DefaultColumns(form);
}

int SheetDoc::IsColumnShown(CFormTemplate&, int column) {
    const auto it = DocAnswers::shown.find(column);
    // An unlisted column answers 2, which leaves its box to the user; a test puts 1 in the map to
    // keep a column shown.
    return it == DocAnswers::shown.end() ? 2 : it->second;
}

void SheetDoc::DefaultHeadFootFields(CFormTemplate& form) {
    form.headNotes.RemoveAll();
    CFormHeadNote n;
    // The third value is length * 100 + position in percent, so 850 below splits into 8 and 50.
    n.Set(0, 0, 1000, 1, 1, "日期", "日期：");     // length 10 at 0 %
    form.headNotes.Add(n);
    n.Set(1, 0, 850, 1, 1, "制单", "制单：");      // length 8 at 50 %
    form.headNotes.Add(n);
}

int SheetDoc::CanChangeTemplate(int, int change, int value, CFormTemplate&, CFormTemplate&) {
    // Recorded before the answer is chosen, so refused changes are in the list too.
    DocAnswers::asked.emplace_back(change, value);
    return change == DocAnswers::refuse ? 0 : 1;
}

void SheetModule::Register() {
    m_nModule = 2;
    m_nMenuId = 7980;
    auto t = std::make_unique<CQxDocTemplate>(7981, RUNTIME_CLASS(SheetDoc), RUNTIME_CLASS(CFormChildFrm),
                                              RUNTIME_CLASS(CModuleView), kType, 1);
    t->m_nModule = 2;
    t->AddDocEntry(0, "凭证", "填制凭证", 0, "0001", 130, 0);
    RegisterDocTemplate(std::move(t));
    CFormDataType::Register();
}

void SheetTest::SetUp() {
    // These statics outlive a test, so they are reset before anything can ask the document.
    DocAnswers::asked.clear();
    DocAnswers::refuse = -99;
    DocAnswers::shown.clear();
    DocAnswers::wantsSheet = 1;
    folder = CString(dir.path().c_str()) + "/账套";
    app.SetAdminServices(&services);
    module = static_cast<SheetModule*>(app.InitializeDataType(std::make_unique<SheetModule>()));
    path = vxtest::MakeYearFile(app, folder, 2006);
    ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
    ASSERT_TRUE(app.GetYearFileSession().ReadRights());
    db = app.GetCurrentDatabase();
    ASSERT_TRUE(CreateDatabase(app.GetParamDatabase(), CString(dir.path().c_str()) + "/vexlor.PST"));
    app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0));
}

void SheetTest::TearDown() {
    // gtest runs TearDown even when an ASSERT ended SetUp early, so the database may not be open
    // yet.
    if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
}

CQxTemplateList& SheetTest::Box() {
    if (!module->GetTemplateList()) {
        EXPECT_TRUE(module->CreatePane(&parent));
    }
    return *module->GetTemplateList();
}

std::unique_ptr<SheetDoc> SheetTest::OpenDoc(int form) {
    Box().Refill();
    CDocEntry entry;
    // ADD_FAILURE records the miss without returning, because the ASSERT macros need a void
    // function.
    if (!module->FindDocEntry(entry, kType, form)) ADD_FAILURE() << "no entry " << form;
    auto doc = std::make_unique<SheetDoc>();
    // Module, type and entry identify the template, so they are set before BindTemplate, and the
    // build comes last.
    doc->nModule = 2;
    doc->nFlag = kType;
    doc->docEntry = entry;
    doc->BindTemplate();
    doc->BuildFromTemplate();
    return doc;
}

void SheetTest::StoreTemplate(int form, const CString& title, int topRows, int shown, const Blocks& blocks,
                              int open) {
    SheetDoc defaults;
    CFormTemplate t;
    t.SetKeys(db, kType, form);
    t.sFna = title;
    t.nOpen = open;
    t.nTopNum = topRows;
    defaults.DefaultColumns(t);
    // A shown column has type 101 + i, a hidden one 100 less: with shown = 3, column index 3 gets
    // 104 - 100 = 4.
    for (int i = 0; i < t.formulas.GetSize(); ++i) t.formulas[i].nType = 101 + i - (i < shown ? 0 : 100);
    for (const Block& b : blocks) {
        CFormTopWord w;
        w.Set(b.c1, b.r1, b.c2, b.r2, b.text);
        t.topWords.Add(w);
    }
    defaults.DefaultHeadFootFields(t);
    // Older rows of this form go first, so a test can store the same form again.
    CFormTemplate::DeleteEverywhere(kType, form, db);
    t.Store();
}

INT_PTR SheetTest::RunSheet(CQxDoc* doc, const std::function<void(CQxPublicSheet&)>& driver) {
    CQxPublicSheet sheet(doc, "文档属性");
    // Queued before DoModal, which returns only once the sheet has ended.
    prompts.modalDrivers.push_back([driver](CDialog& d) {
        auto* s = dynamic_cast<CQxPublicSheet*>(&d);
        ASSERT_NE(s, nullptr);
        driver(*s);
        // A driver that leaves the sheet open, or stops at a failed ASSERT inside itself, would
        // otherwise block the test.
        if (!s->IsEnded()) s->SendMessage(WM_COMMAND, IDCANCEL);
    });
    return sheet.DoModal();
}

CFormTemplate SheetTest::Stored(int form) {
    CFormTemplate t;
    // Reads through a new object, so the result shows what reached the database and not what a
    // document holds in memory.
    t.SetKeys(db, kType, form);
    if (!t.LoadListRow()) {
        t.sFna = "<none>";
        return t;
    }
    t.LoadFormulas();
    t.LoadTopWords();
    t.LoadHeadNotes();
    return t;
}

std::vector<CString> SheetTest::Messages() const {
    std::vector<CString> texts;
    for (const auto& m : prompts.messages) texts.push_back(m.text);
    return texts;
}

void SheetTest::Click(CWnd& dlg, int id) { vxtest::ClickButton(&dlg, id); }

CString SheetTest::Text(CWnd& dlg, int id) {
    CWnd* c = dlg.GetDlgItem(id);
    // The marker tells a missing control from one whose text is empty.
    return c ? c->GetWindowText() : CString("<none>");
}

void SheetTest::SetText(CWnd& dlg, int id, const char* text) {
    if (CWnd* c = dlg.GetDlgItem(id)) c->SetWindowText(text);
}

}  // namespace sheettest
