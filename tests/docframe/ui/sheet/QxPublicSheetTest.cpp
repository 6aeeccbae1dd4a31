// The document-properties sheet on real year files: its checks in order, the
// document's consent, renumbering and saving, the general page, and how
// template requests and the document's command show it.
#include "docframe/ui/sheet/SheetFixture.h"

#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "platform/win/ExtendedStyles.h"
#include "platform/win/WinApp.h"
#include "res/DocPropertiesResources.h"
#include "res/ModuleIds.h"
#include "ui/QxPrintFormat.h"

namespace sheettest {
namespace {

using Asked = std::vector<std::pair<int, int>>;

TEST_F(SheetTest, OkWithoutAChangeStoresNothingAndRefillsNothing) {
    // A block reads left, top, right, bottom and text. {1, 1, 5, 1} spans five columns of the
    // single header row, so the header is fully covered and the block checks stay silent.
    StoreTemplate(0, "凭证", 1, 5, {{1, 1, 5, 1, "表头"}});
    auto doc = OpenDoc(0);
    const int rows = Box().GetItemCount();
    // A row the box does not know yet: a refill would list it.
    StoreTemplate(5, "暗存", 1, 5, {{1, 1, 5, 1, "表头"}});
    // Counted after the extra template was stored, so only a write by the sheet itself could
    // change the number.
    const long listRows = Count("SELECT COUNT(*) FROM QxFormList");
    // The driver runs while the sheet is modal, and RunSheet returns the sheet's result. A driver
    // that leaves the sheet open yields IDCANCEL, which the tests of refused input expect.
    EXPECT_EQ(RunSheet(doc.get(),
                       [&](CQxPublicSheet& s) {
                           EXPECT_EQ(s.GetWindowText(), CString("文档属性"));
                           EXPECT_EQ(s.GetPageCount(), 4);
                           // Apply and Help hidden; Cancel at Help's place, OK at Apply's.
                           EXPECT_FALSE(s.GetDlgItem(CPropertySheet::kApplyId)->IsWindowVisible());
                           EXPECT_FALSE(s.GetDlgItem(CPropertySheet::kHelpId)->IsWindowVisible());
                           CRect ok, cancel, help;
                           s.GetDlgItem(IDOK)->GetWindowRect(&ok);
                           s.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
                           s.GetDlgItem(CPropertySheet::kHelpId)->GetWindowRect(&help);
                           EXPECT_EQ(cancel.TopLeft(), help.TopLeft());
                           EXPECT_EQ(ok.right + (help.left - ok.right), cancel.left);
                           EXPECT_TRUE(s.GetExStyle() & WS_EX_CONTEXTHELP);
                           // The general page shows the template.
                           EXPECT_EQ(Text(s.m_page1, vxres::IDC_GEN_TITLE), CString("凭证"));
                           EXPECT_EQ(Text(s.m_page1, vxres::IDC_GEN_TYPE), CString("60"));
                           EXPECT_EQ(Text(s.m_page1, vxres::IDC_GEN_NUMBER), CString("0"));
                           EXPECT_EQ(Text(s.m_page1, vxres::IDC_GEN_TOP_ROWS), CString("1"));
                           // Every page looked at, nothing changed.
                           for (int p = 1; p < 4; ++p) EXPECT_TRUE(s.SetActivePage(p));
                           s.SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    // Without a change the document is not even asked for its consent.
    EXPECT_TRUE(DocAnswers::asked.empty());
    EXPECT_EQ(Box().GetItemCount(), rows);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QxFormList"), listRows);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SheetTest, RenumberingMovesTheSettingsAndStoresTheNewNumber) {
    StoreTemplate(3, "三号", 1, 5, {{1, 1, 5, 1, "表头"}});
    // Number 3 gets print settings, a field width and a parameter entry of its own, so that each
    // kind of setting has something to move.
    CQxPrintFormat format;
    format.LoadDefaults(kType, "3");
    format.Save(db, kType, "3");
    db->Execute("INSERT INTO FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) VALUES(60,'3',1,12)");
    CDaoDatabase* params = app.GetParamDatabase();
    params->Execute("INSERT INTO SysCsTab(CS,CSN,CSNA,CSVAL) VALUES(9000,60,'3','设置')");
    // A bystander under number 4, which the renumbering must leave alone.
    params->Execute("INSERT INTO SysCsTab(CS,CSN,CSNA,CSVAL) VALUES(9000,60,'4','别的')");
    auto doc = OpenDoc(3);
    EXPECT_EQ(RunSheet(doc.get(),
                       [&](CQxPublicSheet& s) {
                           // Number 3 is not a built-in entry, so it may be edited. For number 0
                           // the same field is disabled.
                           EXPECT_TRUE(s.m_page1.GetDlgItem(vxres::IDC_GEN_NUMBER)->IsWindowEnabled());
                           SetText(s.m_page1, vxres::IDC_GEN_NUMBER, "7");
                           s.SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    for (const char* table : {"QXPAGESET", "QXFONT", "FIELDWIDTH"}) {
        // Nothing may remain under 3 and something must exist under 7. Together the two checks
        // tell a move from a copy and from a plain deletion.
        EXPECT_EQ(Count(FormatString("SELECT COUNT(*) FROM %s WHERE SFIELDMODE='3'", table)), 0) << table;
        EXPECT_GT(Count(FormatString("SELECT COUNT(*) FROM %s WHERE SFIELDMODE='7'", table)), 0) << table;
    }
    // A sum of exactly 12 shows that the width kept its value and that no second row was added
    // beside it.
    EXPECT_EQ(Count("SELECT Sum(NWIDTH) FROM FIELDWIDTH WHERE SFIELDMODE='7'"), 12);
    EXPECT_EQ(QueryLong(params, "SELECT COUNT(*) FROM SysCsTab WHERE Cs=9000 AND CsNa='7'"), 1);
    EXPECT_EQ(QueryLong(params, "SELECT COUNT(*) FROM SysCsTab WHERE Cs=9000 AND CsNa='4'"), 1);
    // This is the title read back when no template is stored under the number.
    EXPECT_EQ(Stored(3).sFna, CString("<none>"));
    for (const char* table : {"QxFormFormula", "QxFormTopWord", "QxFormHeadNote"})
        EXPECT_EQ(Count(FormatString("SELECT COUNT(*) FROM %s WHERE nFlag=60 AND nForm=3", table)), 0) << table;
    const CFormTemplate moved = Stored(7);
    EXPECT_EQ(moved.sFna, CString("三号"));
    // One formula for each of the five columns came along to the new number.
    EXPECT_EQ(moved.formulas.GetSize(), 5);
    EXPECT_EQ(moved.topWords.GetSize(), 1);
    EXPECT_EQ(moved.headNotes.GetSize(), 2);
    // The opening question -1 is followed by 5 alone, because the number is the only thing that
    // changed.
    EXPECT_EQ(DocAnswers::asked, (Asked{{-1, 0}, {5, 0}}));
    // The box lists the new number, selected.
    const int row = module->IndexOfDocEntry(kType, 7);
    // The row must exist before its state is read, so this check is fatal. The old number has to
    // be gone from the box as well.
    ASSERT_GE(row, 0);
    EXPECT_TRUE(Box().GetItemState(row, LVIS_SELECTED));
    EXPECT_EQ(module->IndexOfDocEntry(kType, 3), -1);
}

TEST_F(SheetTest, ANumberInUseIsRefusedWithTheFocusOnTheNumber) {
    StoreTemplate(3, "三号", 1, 5, {{1, 1, 5, 1, "表头"}});
    StoreTemplate(4, "四号", 1, 5, {{1, 1, 5, 1, "表头"}});
    auto doc = OpenDoc(3);
    for (const char* taken : {"4", "0"}) {  // a stored template, a built-in entry
        // Cleared in each pass, so the count of one message below holds for each number
        // separately.
        prompts.messages.clear();
        EXPECT_EQ(RunSheet(doc.get(),
                           [&](CQxPublicSheet& s) {
                               SetText(s.m_page1, vxres::IDC_GEN_NUMBER, taken);
                               // Another page is brought to the front first. The return to the
                               // general page and the focus on the number can then only come from
                               // the refusal.
                               EXPECT_TRUE(s.SetActivePage(2));
                               s.SendMessage(WM_COMMAND, IDOK);
                               EXPECT_FALSE(s.IsEnded());
                               EXPECT_EQ(s.GetActivePage(), &s.m_page1);
                               EXPECT_EQ(CWnd::GetFocus(), s.m_page1.GetDlgItem(vxres::IDC_GEN_NUMBER));
                           }),
                  IDCANCEL);
        ASSERT_EQ(prompts.messages.size(), 1u) << taken;
        EXPECT_EQ(prompts.messages[0].text, CString("文档模板的序号已被使用，返回修改！"));
        EXPECT_TRUE(prompts.messages[0].type & MB_ICONERROR);
    }
    // Neither the edited template nor the one that owns the number was touched.
    EXPECT_EQ(Stored(3).sFna, CString("三号"));
    EXPECT_EQ(Stored(4).sFna, CString("四号"));
}

TEST_F(SheetTest, HeaderBlockChecksWarnFirstAboutAnInvertedBlock) {
    // Three shown columns, two header rows.
    struct Case {
        Blocks blocks;
        const char* warning;
    };
    // Three columns by two rows make six cells. The first case covers five of them. The second
    // covers all six and then lays a block over column 2 again. The third has a repeated block and
    // an uncovered second row too, yet the inverted block is the one reported.
    const Case cases[] = {
        {{{1, 1, 3, 1, "上"}, {1, 2, 2, 2, "左"}}, "警告：栏头单元块未定义完备！ 存盘吗？"},
        {{{1, 1, 3, 1, "上"}, {1, 2, 3, 2, "下"}, {2, 1, 2, 2, "重"}}, "警告：栏头单元格定义存在重复矩形块！！ 存盘吗？"},
        {{{1, 1, 3, 1, "上"}, {1, 1, 3, 1, "又"}, {3, 2, 1, 2, "反"}},
         "警告：栏头单元格定义存在不合适的矩形块\n左上角(3,2)，右下角(1,2)！！\n存盘吗？"},
    };
    for (const Case& c : cases) {
        StoreTemplate(0, "凭证", 2, 3, c.blocks);
        auto doc = OpenDoc(0);
        prompts.messages.clear();
        DocAnswers::asked.clear();
        // The answers are used in order: the first OK gets No and the second gets Yes.
        prompts.messageAnswers = {IDNO, IDYES};
        EXPECT_EQ(RunSheet(doc.get(),
                           [&](CQxPublicSheet& s) {
                               // The new title makes the save visible, since the stored title must
                               // be this one after the Yes.
                               SetText(s.m_page1, vxres::IDC_GEN_TITLE, "凭证甲");
                               s.SendMessage(WM_COMMAND, IDOK);  // No: stays
                               EXPECT_FALSE(s.IsEnded());
                               s.SendMessage(WM_COMMAND, IDOK);  // Yes: saved as it is
                           }),
                  IDOK);
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[0].text, CString(c.warning));
        // Masking compares only the button bits, so an icon in the message type does not matter.
        EXPECT_EQ(prompts.messages[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(Stored(0).sFna, CString("凭证甲"));
        // Yes stores the blocks exactly as given, the repeated and inverted ones included.
        EXPECT_EQ(Stored(0).topWords.GetSize(), static_cast<INT_PTR>(c.blocks.size()));
    }
}

TEST_F(SheetTest, TheDocumentIsAskedInOrderAndARefusalStoresNothing) {
    StoreTemplate(0, "凭证", 1, 5, {{1, 1, 5, 1, "表头"}});
    auto doc = OpenDoc(0);
    // One set of edits serves both runs. Title and page total go through the general page, while
    // the column and the removed field are changed directly in the sheet's template.
    auto change = [&](CQxPublicSheet& s) {
        SetText(s.m_page1, vxres::IDC_GEN_TITLE, "新凭证");
        static_cast<CButton*>(s.m_page1.GetDlgItem(vxres::IDC_GEN_PAGE_TOTAL))->SetCheck(1);
        s.m_template.formulas[2].nLess = 1;
        s.m_template.headNotes.RemoveAt(1);
        s.SendMessage(WM_COMMAND, IDOK);
    };
    // Names the first half of the question to be refused, here the one asked as {0, 2} for the
    // column at index 2.
    DocAnswers::refuse = 0;  // the columns
    EXPECT_EQ(RunSheet(doc.get(), change), IDCANCEL);
    // The questions stop at the refusal, so {2, -1} for the removed field is not reached. The
    // approvals given before it store nothing by themselves.
    EXPECT_EQ(DocAnswers::asked, (Asked{{-1, 0}, {3, 0}, {6, 0}, {0, 2}}));
    EXPECT_EQ(Stored(0).sFna, CString("凭证"));
    EXPECT_TRUE(Messages().empty());  // the document says why, not the sheet

    // Matches none of the questions, so the document agrees to everything.
    DocAnswers::refuse = -99;
    // Without this the questions of the refused run would stand in front of the new ones.
    DocAnswers::asked.clear();
    EXPECT_EQ(RunSheet(doc.get(), change), IDOK);
    EXPECT_EQ(DocAnswers::asked, (Asked{{-1, 0}, {3, 0}, {6, 0}, {0, 2}, {2, -1}}));
    const CFormTemplate stored = Stored(0);
    // The page total is stored as a tab in front of the title, not in a column of its own.
    EXPECT_EQ(stored.GetStoredTitle(), CString("\t新凭证"));
    EXPECT_EQ(stored.formulas[2].nLess, 1);
    EXPECT_EQ(stored.headNotes.GetSize(), 1);
}

TEST_F(SheetTest, TextsLongerThanTheirColumnsAreRefusedBeforeAnythingChanges) {
    StoreTemplate(0, "凭证", 1, 5, {{1, 1, 5, 1, "表头"}});
    auto doc = OpenDoc(0);
    // Exactly 200 bytes. The tab for the page total makes it 201, which is why the message names
    // 199 as the limit.
    const CString title200(std::string(200, 'A').c_str());
    // A full-length title fits alone, not with the page-total mark in front.
    EXPECT_EQ(RunSheet(doc.get(),
                       [&](CQxPublicSheet& s) {
                           SetText(s.m_page1, vxres::IDC_GEN_TITLE, title200);
                           static_cast<CButton*>(s.m_page1.GetDlgItem(vxres::IDC_GEN_PAGE_TOTAL))->SetCheck(1);
                           s.SendMessage(WM_COMMAND, IDOK);
                       }),
              IDCANCEL);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("标题名称太长（单页求和时不能超过199个字节），返回修改。"));
    // A pasted field whose prompt does not fit its 20 bytes.
    prompts.messages.clear();
    EXPECT_EQ(RunSheet(doc.get(),
                       [&](CQxPublicSheet& s) {
                           CFormHeadNote n;
                           // The prompt has eleven Chinese characters, which take at least 22
                           // bytes in GBK or UTF-8.
                           n.Set(0, 3, 0, 1, 0, "一二三四五六七八九十一", "内容");
                           // Added straight to the template, past any limit on a page's edit
                           // field, so the check made on OK has to catch it.
                           s.m_template.headNotes.Add(n);
                           s.SendMessage(WM_COMMAND, IDOK);
                       }),
              IDCANCEL);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("文档模板〔凭证〕的内容超出存储长度，不能存入！"));
    const CFormTemplate stored = Stored(0);
    EXPECT_EQ(stored.sFna, CString("凭证"));
    // Still the two stored fields, so the added one was not written before the refusal.
    EXPECT_EQ(stored.headNotes.GetSize(), 2);
    EXPECT_EQ(stored.formulas.GetSize(), 5);
    // An empty title.
    prompts.messages.clear();
    RunSheet(doc.get(), [&](CQxPublicSheet& s) {
        // A title made only of spaces counts as empty.
        SetText(s.m_page1, vxres::IDC_GEN_TITLE, "   ");
        s.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Messages(), std::vector<CString>{"标题名称不能为空，返回修改。"});
}

TEST_F(SheetTest, AFailedStoreRollsEverythingBackAndKeepsTheSheetOpen) {
    StoreTemplate(3, "三号", 1, 5, {{1, 1, 5, 1, "表头"}});
    auto doc = OpenDoc(3);
    EXPECT_EQ(RunSheet(doc.get(),
                       [&](CQxPublicSheet& s) {
                           // The fields' table loses a column: their inserts fail after everything else.
                           db->Execute("ALTER TABLE QxFormHeadNote DROP COLUMN sWords", dbFailOnError);
                           SetText(s.m_page1, vxres::IDC_GEN_TITLE, "新三号");
                           // A new number makes the store work on both 3 and 8, so the rollback
                           // has to restore the old rows and also remove the new ones.
                           SetText(s.m_page1, vxres::IDC_GEN_NUMBER, "8");
                           s.SendMessage(WM_COMMAND, IDOK);
                           // The edits stay in the open sheet after the error, and nothing is lost
                           // by trying to save.
                           EXPECT_FALSE(s.IsEnded());
                       }),
              IDCANCEL);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].type & MB_ICONERROR);
    // The condition on the old title matters: a row for number 3 that already carried the new
    // title would not be counted.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QxFormList WHERE nFlag=60 AND nForm=3 AND sFna='三号'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QxFormList WHERE nFlag=60 AND nForm=8"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QxFormFormula WHERE nFlag=60 AND nForm=3"), 5);
    // COUNT(*) names no column, so it still works on the table that has lost sWords.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QxFormHeadNote WHERE nFlag=60 AND nForm=3"), 2);
}

TEST_F(SheetTest, GeneralPageHeaderRowsFollowTheBlocksAndBuiltInNumbersStay) {
    // Two columns under a header of three rows, with each block running from row 1 down to row 3.
    StoreTemplate(0, "凭证", 3, 2, {{1, 1, 1, 3, "甲"}, {2, 1, 2, 3, "乙"}});
    auto doc = OpenDoc(0);
    EXPECT_EQ(RunSheet(doc.get(),
                       [&](CQxPublicSheet& s) {
                           EXPECT_FALSE(s.m_page1.GetDlgItem(vxres::IDC_GEN_NUMBER)->IsWindowEnabled());
                           int lower = 0, upper = 0;
                           s.m_page1.m_topRowsSpin.GetRange(lower, upper);
                           // The lower limit follows the deepest block, which ends in row 3. Fewer
                           // header rows would cut it off.
                           EXPECT_EQ(lower, 3);
                           EXPECT_EQ(upper, 10);
                           EXPECT_FALSE(s.m_page1.m_titleEdit.IsCharAllowed('\''));
                           EXPECT_FALSE(s.m_page1.m_titleEdit.IsCharAllowed('/'));
                           EXPECT_TRUE(s.m_page1.m_titleEdit.IsCharAllowed('A'));
                           // Written as text, so the range of the spin control does not stop it
                           // and OK has to check. 2 is below the lower limit of 3, and the 11
                           // tried next is above the upper limit of 10.
                           SetText(s.m_page1, vxres::IDC_GEN_TOP_ROWS, "2");
                           s.SendMessage(WM_COMMAND, IDOK);
                           EXPECT_FALSE(s.IsEnded());
                           SetText(s.m_page1, vxres::IDC_GEN_TOP_ROWS, "11");
                           s.SendMessage(WM_COMMAND, IDOK);
                           EXPECT_FALSE(s.IsEnded());
                           // The lower limit itself is accepted, and it is also the stored value.
                           SetText(s.m_page1, vxres::IDC_GEN_TOP_ROWS, "3");
                           s.SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(Messages(), (std::vector<CString>{"栏头行数不合适，返回修改。", "栏头行数不合适，返回修改。"}));
}

TEST_F(SheetTest, TemplateRequestsAndTheDocumentCommandShowTheSheet) {
    StoreTemplate(0, "凭证", 1, 5, {{1, 1, 5, 1, "表头"}});
    CQxTemplateList& box = Box();
    // The request works on the selected row of the box, so the first template is selected
    // beforehand.
    box.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    int shown = 0;
    // A single driver is queued for the first request. It counts its runs, so a sheet that did not
    // appear would show in the counter.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto* s = dynamic_cast<CQxPublicSheet*>(&d);
        ASSERT_NE(s, nullptr);
        ++shown;
        EXPECT_EQ(s->GetWindowText(), CString("文档属性"));
        // The test has opened no document at this point, so the one behind the sheet comes from
        // the request itself.
        EXPECT_EQ(s->m_pDoc->nFlag, kType);
        // Context help asks for the OK button's topic.
        HELPINFO help;
        help.iCtrlId = IDOK;
        EXPECT_FALSE(s->OnHelpInfo(&help));
        EXPECT_EQ(AfxGetApp()->m_lastHelpData, CQxPublicSheet::kOkHelpId);
        EXPECT_EQ(AfxGetApp()->m_lastHelpCommand, static_cast<UINT>(HELP_CONTEXTPOPUP));
        s->SendMessage(WM_COMMAND, IDCANCEL);
    });
    module->EditTemplateProperties();
    EXPECT_EQ(shown, 1);
    // The document now declines the sheet, so the second request must end without a dialog.
    DocAnswers::wantsSheet = 0;
    module->EditTemplateProperties();
    EXPECT_EQ(shown, 1);
    // Checked next to the counter, because a dialog shown without a driver would leave the counter
    // unchanged.
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);

    auto doc = OpenDoc(0);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        ++shown;
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    // Sends the command through the normal routing of command messages instead of calling a
    // handler directly, so the document's own mapping of the command is tested too.
    doc->OnCmdMsg(vxres::ID_DOCUMENT_PROPERTIES, CN_COMMAND, nullptr);
    // Rises from 1 to 2, so the command showed exactly one more dialog.
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace sheettest
