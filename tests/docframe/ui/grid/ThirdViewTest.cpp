// The third grid layer: items and labels from the template, prompts and page
// numbers on paper, odd or even pages, keys, the context menu, the
// double-click hook and the nearest-value fill.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "GridViewFixture.h"
#include "core/util/ClipboardText.h"
#include "platform/win/System.h"
#include "app/YearFileSession.h"
#include "docframe/ui/grid/ThirdView.h"
#include "platform/base/CodePage.h"
#include "platform/base/Time.h"
#include "platform/win/DC.h"
#include "platform/win/Menu.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/CmdUI.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// The third layer over the test's table, with a template of the test's own.
class ThirdGrid : public gridtest::BasicGridView<CThirdView> {
public:
    CFormTemplate form;
    bool hasTemplate = true;
    int enterAnswer = 0;
    int enterCalls = 0;
    int activations = 0;
    UINT vetoed = 0;
    std::vector<UINT> commands;
    bool swallowCommands = false;  // record only: find and replace would open their dialog

    CFormTemplate* GetTemplate() override { return hasTemplate ? &form : nullptr; }
    BOOL OnEnterKey() override {
        ++enterCalls;
        return enterAnswer;
    }
    void OnActivateCell() override { ++activations; }
    BOOL IsContextCommandEnabled(UINT nID) override { return nID != vetoed; }
    void AddContextMenuItems(CMenu* popup) override { popup->AppendMenu(MF_STRING, 43112, "刷新"); }
    UINT greyed = 0;  // a command a module's update handler greys
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override {
        if (nCode == CN_UPDATE_COMMAND_UI && nID == greyed) {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            commands.push_back(nID);
            if (swallowCommands) return TRUE;
        }
        return CThirdView::OnCmdMsg(nID, nCode, pExtra);
    }
};

using ThirdFixture = gridtest::BasicGridFixture<ThirdGrid>;

CFormHeadNote Field(int foot, int row, int colPercent, int use, int system, const char* note, const char* words) {
    CFormHeadNote f;
    f.Set(foot, row, colPercent, use, system, note, words);
    return f;
}

std::string Utf8(const CString& gbk) { return vx::GbkToUtf8(std::string_view(gbk.GetString(), gbk.GetLength())); }

// The text of every page of a PDF file (pdftotext), in UTF-8.
std::vector<std::string> PdfPageTexts(const std::string& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    if (!p.waitForFinished(20000)) return {};
    const std::string all = p.readAllStandardOutput().toStdString();
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t ff = all.find('\f'); ff != std::string::npos; ff = all.find('\f', from)) {
        pages.push_back(all.substr(from, ff - from));
        from = ff + 1;
    }
    return pages;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A key press with modifiers, as the keyboard sends it.
void Press(CWnd* wnd, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent ev(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(wnd->GetWidget(), &ev);
}

}  // namespace

TEST_F(ThirdFixture, SystemFieldsBecomeItemsOfTheirLines) {
    view.form.nTopNum = 2;
    view.form.nFlag = 7;
    view.form.nForm = 3;
    view.form.headNotes.Add(Field(0, 0, 830, 0, 1, "凭证号", ""));
    view.form.headNotes.Add(Field(0, 1, 10, 0, 0, "主体名", ""));
    view.form.headNotes.Add(Field(1, 0, 1250, 1, 1, "制单", ""));
    view.form.headNotes.Add(Field(1, 0, 1270, 1, 1, "审核", ""));
    Make(3, 10);
    view.CThirdView::InitLayout();
    EXPECT_EQ(view.m_bTemplateLoaded, 1);
    EXPECT_EQ(view.m_template.headNotes.GetSize(), 4);
    EXPECT_EQ(view.m_nFlag, 7);
    EXPECT_EQ(view.m_printFormat.m_strFieldMode, CString("3"));
    EXPECT_EQ(view.m_nColHeadRows, 2);
    EXPECT_EQ(view.m_nRows, 3);
    ASSERT_EQ(view.m_nHeadLines, 2);  // every field counts, the label's line too
    ASSERT_EQ(view.m_nFootLines, 1);
    ASSERT_EQ(view.GetItemCount(0, "HEAD"), 1);
    EXPECT_EQ(view.m_headItems[0][0].nPosition, 300);
    EXPECT_EQ(view.m_headItems[0][0].nWidth, 8);
    EXPECT_EQ(view.GetItemCount(1, "HEAD"), 0);
    ASSERT_EQ(view.GetItemCount(0, "FOOT"), 2);
    EXPECT_EQ(view.m_footItems[0][0].nPosition, 500);
    EXPECT_EQ(view.m_footItems[0][1].nPosition, 700);
    EXPECT_EQ(view.m_footItems[0][1].nWidth, 12);

    // A template without header rows is copied, its layout not applied.
    view.form.nTopNum = 0;
    view.form.sFna = "T0";
    view.CThirdView::InitLayout();
    EXPECT_EQ(view.m_template.sFna, CString("T0"));
    EXPECT_EQ(view.m_nHeadLines, 2);
    // Without a template nothing is loaded.
    ThirdGrid bare;
    bare.hasTemplate = false;
    bare.CThirdView::InitLayout();
    EXPECT_EQ(bare.m_bTemplateLoaded, 0);
}

TEST_F(ThirdFixture, ListSetters) {
    Make(3, 10);
    CArray<int, int> widths;
    view.SetColumnWidths(widths);
    EXPECT_EQ(view.m_nCols, 3);
    widths.Add(4);
    widths.Add(9);
    view.SetColumnWidths(widths);
    ASSERT_EQ(view.m_nCols, 2);
    EXPECT_EQ(view.m_colWidths[1], 9);
    CFormLineItemArray items;
    CFormLineItem item;
    item.nPosition = 250;
    item.nWidth = 5;
    items.Add(item);
    view.SetLineItems("TAIL", 0, items);
    ASSERT_EQ(view.GetItemCount(0, "FOOT"), 1);
    EXPECT_EQ(view.m_footItems[0][0].nPosition, 250);
    view.SetLineItems("HEAD", 1, items);  // no such line
    view.SetLineItems("TEXT", 0, items);
    view.SetLineItems("HEAD", 0, CFormLineItemArray());
    EXPECT_EQ(view.GetItemCount(0, "HEAD"), 2);
}

TEST_F(ThirdFixture, LabelsOnTheScreen) {
    CYearFileSession session;
    session.SetFile("", "101");
    session.SetOperatorName("张三");
    view.form.nTopNum = 1;
    view.form.headNotes.Add(Field(0, 0, 10, 0, 0, "页码", ""));
    view.form.headNotes.Add(Field(0, 0, 30, 0, 0, "操作员", ""));
    view.form.headNotes.Add(Field(1, 0, 50, 0, 0, "当前时间", "#yy年#mm月#dd日"));
    view.form.headNotes.Add(Field(1, 0, 70, 0, 1, "制单", "sys"));
    view.form.headNotes.Add(Field(1, 0, 90, 0, 0, "第页码", "x#pp"));
    vx::SetClockSource([] { return static_cast<std::time_t>(1709640000); });  // 2024-03-05 12:00 UTC
    Make(3, 10);
    view.m_pSession = &session;
    CDC* dc = view.GetDC();
    ASSERT_NE(dc, nullptr);
    view.OnPrepareDC(dc);
    dc->StartRecording();
    view.DrawHeadFootFields(dc);
    const std::vector<std::string> texts = vxtest::DrawnTextsUtf8(dc->GetRecording());
    view.ReleaseDC(dc);
    vx::SetClockSource(nullptr);
    // No page number on the screen; a system field is no label; 第页码 is no page field.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], Utf8("张三(101)"));
    EXPECT_EQ(texts[1], Utf8("2024年03月05日"));
    EXPECT_EQ(texts[2], "x#pp");
}

namespace {

class ThirdPrintTest : public ThirdFixture {
protected:
    // Prints pages from..to (0: all, as the dialog offers them) into the file; the texts of its pages.
    std::vector<std::string> Print(const std::string& name, UINT command, int from = 0, int to = 0) {
        const std::string file = dir.file(name);
        pdf.AnswerPrintDialog(file, from, to);
        view.SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        return PdfPageTexts(file);
    }
    // A body of exactly `pages` printed pages.
    void MakePages(int pages) {
        Print("measure.pdf", ID_FILE_PRINT);
        const int lines = view.GetLinesPerPage(1);
        ASSERT_GT(lines, 0);
        const int rows = (pages - 1) * lines + 1;
        view.Resize(rows);
        view.m_nRows = rows;
    }
    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    vxtest::PdfPrinter pdf{prompts};
    CYearFileSession session;
};

}  // namespace

TEST_F(ThirdPrintTest, PageNumbersAndPromptsOnPaper) {
    session.SetFile("", "101");
    session.SetOperatorName("张三");
    view.form.nTopNum = 1;
    view.form.sFna = "TITLE";
    view.form.headNotes.Add(Field(0, 0, 5, 0, 0, "页码", ""));
    view.form.headNotes.Add(Field(0, 0, 40, 0, 0, "页码", "#pp/#pt"));
    view.form.headNotes.Add(Field(0, 0, 80, 1, 0, "套打页码", ""));
    view.form.headNotes.Add(Field(1, 0, 10, 0, 0, "操作员", ""));
    view.form.headNotes.Add(Field(1, 0, 60, 0, 0, "第页码", "k#pp"));
    Make(3, 10);
    view.m_pSession = &session;
    MakePages(7);
    const std::vector<std::string> pages = Print("plain.pdf", ID_FILE_PRINT);
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_TRUE(Has(pages[2], Utf8("第 3 页"))) << pages[2];
    EXPECT_TRUE(Has(pages[2], "3/7")) << pages[2];
    EXPECT_TRUE(Has(pages[2], Utf8("张三(101)"))) << pages[2];
    EXPECT_TRUE(Has(pages[2], "k#pp")) << pages[2];
    EXPECT_TRUE(Has(pages[6], Utf8("第 7 页"))) << pages[6];

    // Overprinting: the 套打页码 field alone, as the bare number; no 页码, no title.
    const std::vector<std::string> over = Print("over.pdf", vxres::ID_OVERPRINT);
    ASSERT_EQ(over.size(), 7u);
    std::string text = over[2];
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               text.end());
    EXPECT_EQ(text, "3");
    EXPECT_EQ(view.m_bOverprint, 0);
}

TEST(ThirdViewOddEven, PagesOfARange) {
    const struct {
        int mode;
        UINT from, to;
        std::vector<UINT> pages;
    } cases[] = {
        {1, 2, 6, {3, 5}},
        {2, 2, 6, {2, 4, 6}},
        {1, 1, 5, {1, 3, 5}},
        {2, 1, 5, {2, 4}},
        {2, 3, 3, {}},
        {1, 6, 2, {5, 3}},  // a range given backwards runs backwards
    };
    for (const auto& c : cases) {
        std::vector<UINT> got;
        const int step = c.to < c.from ? -1 : 1;
        for (UINT cur = c.from; cur != c.to + step; cur += step) {
            const UINT p = CThirdView::MapOddEvenPage(c.mode, 1, 9, c.from, c.to, cur);
            if (p == 0) break;
            got.push_back(p);
        }
        EXPECT_EQ(got, c.pages) << c.mode << " " << c.from << ".." << c.to;
    }
}

TEST_F(ThirdPrintTest, OddAndEvenPagesPrintTheRealPages) {
    view.form.nTopNum = 1;
    view.form.headNotes.Add(Field(0, 0, 40, 0, 0, "页码", "#pp/#pt"));
    Make(3, 10);
    MakePages(7);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(CThirdView::ID_PRINT_ODD_PAGES, 0), 0);
    EXPECT_EQ(view.m_nOddEven, 1);
    std::vector<std::string> pages = Print("odd.pdf", ID_FILE_PRINT, 2, 6);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "3/7")) << pages[0];
    EXPECT_TRUE(Has(pages[1], "5/7")) << pages[1];
    view.SendMessage(WM_COMMAND, MAKEWPARAM(CThirdView::ID_PRINT_EVEN_PAGES, 0), 0);
    EXPECT_EQ(view.m_nOddEven, 2);
    pages = Print("even.pdf", ID_FILE_PRINT, 2, 6);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(Has(pages[0], "2/7"));
    EXPECT_TRUE(Has(pages[1], "4/7"));
    EXPECT_TRUE(Has(pages[2], "6/7"));
    // Toggled back, every page of the range again; a new initial update clears the mode.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(CThirdView::ID_PRINT_EVEN_PAGES, 0), 0);
    EXPECT_EQ(view.m_nOddEven, 0);
    EXPECT_EQ(Print("all.pdf", ID_FILE_PRINT, 2, 6).size(), 5u);
    view.m_nOddEven = 1;
    view.OnInitialUpdate();
    EXPECT_EQ(view.m_nOddEven, 0);
}

TEST_F(ThirdFixture, KeysSendTheirCommandsInEditMode) {
    Make(3, 10);
    Edit();
    view.swallowCommands = true;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        UINT command;  // 0: none of this layer's commands
    } cases[] = {
        {Qt::Key_F3, Qt::NoModifier, ID_EDIT_REPEAT},
        {Qt::Key_F, Qt::ControlModifier, ID_EDIT_FIND},
        {Qt::Key_H, Qt::ControlModifier, vxres::ID_EDIT_REPLACE},
        {Qt::Key_A, Qt::ControlModifier, ID_EDIT_SELECT_ALL},
        {Qt::Key_Z, Qt::ControlModifier, vxres::ID_EDIT_UNDO},
        {Qt::Key_Y, Qt::ControlModifier, vxres::ID_EDIT_REDO},
        {Qt::Key_Delete, Qt::NoModifier, vxres::ID_DELETE},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_F3, Qt::ShiftModifier, 0},
    };
    for (const auto& c : cases) {
        view.commands.clear();
        Press(&view, c.key, c.mods);
        if (c.command) {
            ASSERT_EQ(view.commands.size(), 1u) << c.key;
            EXPECT_EQ(view.commands[0], c.command) << c.key;
        } else {
            EXPECT_TRUE(view.commands.empty()) << c.key;
        }
    }
    // Outside edit mode the keys go to the layers below.
    view.m_bEditMode = 0;
    view.commands.clear();
    Press(&view, Qt::Key_F, Qt::ControlModifier);
    Press(&view, Qt::Key_F3);
    EXPECT_TRUE(view.commands.empty());
}

// Every text of the table documents' file and edit menus and of the grid's
// context menu, byte for byte; every key an edit item shows reaches its command
// in an editable table, and a greyed command's key sends nothing.
TEST_F(ThirdFixture, MenuTextsAndTheKeysTheyShow) {
    vxres::InstallDocFrameResources();
    struct Item {
        UINT id;
        const char* text;
        int key;  // 0: a key of the frame, not of the view
        Qt::KeyboardModifiers mods;
    };
    const Item file[] = {
        {vxres::ID_LOG_IN, "操作环境注册 ...\tAlt+1", 0, {}},
        {vxres::ID_PASSWORD, "设置或更改口令", 0, {}},
        {ID_FILE_NEW, "新建(&N)\tCtrl+N", 0, {}},
        {ID_FILE_OPEN, "打开(&O)...\tCtrl+O", 0, {}},
        {vxres::ID_FILE_SAVE, "保存(&S)\tCtrl+S", 0, {}},
        {vxres::ID_FILE_SAVE_AS, "另存为(&L)", 0, {}},
        {vxres::ID_TEXT_IMPORT, "从文本文档中载入 ...", 0, {}},
        {vxres::ID_FILE_CLOSE, "关闭(&C)\tCtrl+F4", 0, {}},
        {vxres::ID_CALCULATOR, "计算器(D)...\tF12", 0, {}},
        {vxres::ID_DATA_CHECK, "数据关系检测...", 0, {}},
        {vxres::ID_OVERPRINT, "套打(&T)\tCtrl+T", 0, {}},
        {vxres::ID_OVERPRINT_PREVIEW, "套打预览", 0, {}},
        {ID_FILE_PRINT, "打印(&P)...\tCtrl+P", 0, {}},
        {vxres::ID_FILE_PRINT_PREVIEW, "打印预览(&V)", 0, {}},
        {ID_FILE_PRINT_SETUP, "打印设置(&R)...", 0, {}},
        {vxres::ID_SPECIAL_PRINT, "特殊打印设置 ...", 0, {}},
        {ID_FILE_PAGE_SETUP, "打印页面设置 ...", 0, {}},
        {vxres::ID_DOCUMENT_PROPERTIES, "文档属性(&B)...", 0, {}},
    };
    const Item edit[] = {
        {vxres::ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z", Qt::Key_Z, Qt::ControlModifier},
        {vxres::ID_EDIT_REDO, "恢复撤消(&R)\tCtrl+Y", Qt::Key_Y, Qt::ControlModifier},
        {ID_EDIT_COPY, "复制(&C)\tCtrl+C", 0, {}},  // copies at once, no command
        {ID_EDIT_CUT, "剪切(&T)\tCtrl+X", 0, {}},
        {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V", 0, {}},
        {vxres::ID_PASTE_OVER_CELLS, "在多个单元格内粘贴(&B)\tCtrl+B", Qt::Key_B, Qt::ControlModifier},
        {vxres::ID_PASTE_DOWN_COLUMN, "将此单元格内容在整栏粘贴\tCtrl+L", Qt::Key_L, Qt::ControlModifier},
        {vxres::ID_INSERT_LINE_BEFORE, "在当前行处加一空行\tShift+Enter", Qt::Key_Return, Qt::ShiftModifier},
        {vxres::ID_INSERT_LINE_AFTER, "在当前行后加一空行\tCtrl+Enter", Qt::Key_Return, Qt::ControlModifier},
        {vxres::ID_DELETE, "删除(D)\tDelete", Qt::Key_Delete, Qt::NoModifier},
        {ID_EDIT_SELECT_ALL, "全选(&L)\tCtrl+A", Qt::Key_A, Qt::ControlModifier},
        {ID_EDIT_FIND, "查找(&F)...\tCtrl+F", Qt::Key_F, Qt::ControlModifier},
        {ID_EDIT_REPEAT, "查找下一个(&I)\tF3", Qt::Key_F3, Qt::NoModifier},
        {vxres::ID_EDIT_REPLACE, "替换(&E)\tCtrl+H", Qt::Key_H, Qt::ControlModifier},
    };
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(vxres::IDR_DOCUMENT));
    const auto check = [&](int position, const char* title, const auto& items) {
        CString text;
        bar.GetMenuString(position, text, MF_BYPOSITION);
        EXPECT_EQ(Utf8(text), Utf8(title));
        CMenu* popup = bar.GetSubMenu(position);
        ASSERT_NE(popup, nullptr) << Utf8(title);
        for (const Item& item : items) {
            CString shown;
            EXPECT_GT(popup->GetMenuString(item.id, shown, MF_BYCOMMAND), 0) << item.id;
            EXPECT_EQ(Utf8(shown), Utf8(item.text)) << item.id;
        }
    };
    check(0, "文件(&F)", file);
    check(1, "编辑(&E)", edit);

    // The context menu shows the edit items with the same texts.
    Make(3, 10);
    vxtest::TestPrompts prompts;
    std::vector<vxtest::MenuItemSeen> seen;
    prompts.menuChoices.push_back([&seen](const std::vector<vxtest::MenuItemSeen>& items) {
        seen = items;
        return 0u;
    });
    view.OnContextMenu(&view, CPoint(10, 10));
    std::map<UINT, CString> context;
    for (const auto& item : seen) context[item.id] = item.text;
    EXPECT_EQ(Utf8(context[vxres::ID_FILE_SAVE]), Utf8("保存(&S)\tCtrl+S"));
    EXPECT_EQ(Utf8(context[ID_FILE_NEW]), Utf8("新建(&N)\tCtrl+N"));
    for (const Item& item : edit) {
        if (item.id == vxres::ID_EDIT_UNDO || item.id == vxres::ID_EDIT_REDO) continue;  // not in it
        EXPECT_EQ(Utf8(context[item.id]), Utf8(item.text)) << item.id;
    }

    // Each key the edit items show reaches its command in an editable table.
    Edit();
    SetClipboardText("7", 1, &view);
    view.swallowCommands = true;
    for (const Item& item : edit) {
        if (!item.key) continue;
        view.commands.clear();
        Press(&view, item.key, item.mods);
        ASSERT_EQ(view.commands.size(), 1u) << Utf8(item.text);
        EXPECT_EQ(view.commands[0], item.id) << Utf8(item.text);
    }
    // A key does no more than its item: a command greyed by an update handler is not sent.
    for (const Item& item : edit) {
        if (item.id != vxres::ID_PASTE_OVER_CELLS && item.id != vxres::ID_PASTE_DOWN_COLUMN &&
            item.id != vxres::ID_INSERT_LINE_BEFORE && item.id != vxres::ID_INSERT_LINE_AFTER)
            continue;
        view.greyed = item.id;
        view.commands.clear();
        Press(&view, item.key, item.mods);
        EXPECT_TRUE(view.commands.empty()) << Utf8(item.text);
    }
}

// Ctrl+V with figures on the clipboard: a figure written as the grid draws it goes in; one the
// cell's check refuses leaves the cell as it was (never a cut figure), with a beep and a word;
// a block with one such figure pastes nothing and names it.
TEST_F(ThirdFixture, APastedFigureTheCellRefusesLeavesTheCellAsItWas) {
    Make(4, 10);
    view.types = {"STRING", "NUMBER", "NUMBER"};
    Edit();
    vxtest::TestPrompts prompts;
    view.MoveCurrentCell(0, 1, 0, "TEXT", 0, 0, 1);
    SetClipboardText("1,234.50", 1, &view);
    Press(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.cells[0][1], CString("1234.50"));
    view.cells[1][1] = "5";
    view.MoveCurrentCell(1, 1, 1, "TEXT", 0, 0, 1);
    for (const char* clip : {"1234.567", "12O0.00", "1,23.4"}) {
        SetClipboardText(clip, 1, &view);
        const int beeps = vx::win::MessageBeepCount();
        prompts.messages.clear();
        Press(&view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(view.cells[1][1], CString("5")) << clip;
        EXPECT_GT(vx::win::MessageBeepCount(), beeps) << clip;
        ASSERT_EQ(prompts.messages.size(), 1u) << clip;
        EXPECT_EQ(prompts.messages[0].text, CString("粘贴的“") + clip + "”不合第2行第2栏的输入要求，没有粘贴。");
    }
    // A block from column 1: two rows of two figures, the last one refused: nothing goes in.
    view.cells[2][1] = "8";
    view.cells[2][2] = "9";
    view.MoveCurrentCell(1, 1, 0, "TEXT", 0, 0, 1);
    SetClipboardText("1,000.00\t20.5\n30\t4.555\n", 1, &view);
    prompts.messages.clear();
    Press(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.cells[1][1], CString("5"));
    EXPECT_EQ(view.cells[1][2], CString());
    EXPECT_EQ(view.cells[2][1], CString("8"));
    EXPECT_EQ(view.cells[2][2], CString("9"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("粘贴的“4.555”不合第3行第3栏的输入要求，没有粘贴。"));
    EXPECT_EQ(view.m_nRows, 4);
    // Mended, the block goes in whole.
    SetClipboardText("1,000.00\t20.5\n30\t4.55\n", 1, &view);
    prompts.messages.clear();
    Press(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.cells[1][1], CString("1000.00"));
    EXPECT_EQ(view.cells[2][2], CString("4.55"));
    EXPECT_TRUE(prompts.messages.empty());
}

// The texts the view draws in its body.
std::vector<std::string> DrawnBody(ThirdGrid& view) {
    CDC* dc = view.GetDC();
    view.OnPrepareDC(dc);
    dc->StartRecording();
    view.DrawBody(dc);
    std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
    view.ReleaseDC(dc);
    return texts;
}

// Ctrl+V into a cell and Ctrl+B over a block with a character on the clipboard that code page
// 936 does not hold: nothing goes in (never a "?" in its place), with a beep and a word.
TEST_F(ThirdFixture, APasteWithACharacterOutsideTheCodePageIsRefusedWhole) {
    Make(3, 10);
    view.cells[0][0] = "ab";
    Edit();
    vxtest::TestPrompts prompts;
    const CString said = "粘贴的内容有汉字编码（代码页 936）以外的字符（U+D55C），不能保存，没有粘贴。";
    const struct {
        const char* name;
        int key;
        bool block;
    } pastes[] = {{"Ctrl+V", Qt::Key_V, false}, {"Ctrl+B", Qt::Key_B, true}};
    for (const auto& paste : pastes) {
        view.MoveCurrentCell(0, 0, 1, "TEXT", 0, 0, 1);
        if (paste.block) Select(0, 0, 1, 1);
        QApplication::clipboard()->setText(QString::fromUtf8(u8"x\uD55Cy"));
        const int beeps = vx::win::MessageBeepCount();
        prompts.messages.clear();
        view.calls.clear();
        Press(&view, paste.key, Qt::ControlModifier);
        EXPECT_EQ(view.cells[0][0], CString("ab")) << paste.name;
        EXPECT_EQ(view.cells[1][1], CString()) << paste.name;
        EXPECT_EQ(view.Count("changed"), 0) << paste.name;
        EXPECT_GT(vx::win::MessageBeepCount(), beeps) << paste.name;
        ASSERT_EQ(prompts.messages.size(), 1u) << paste.name;
        EXPECT_EQ(prompts.messages[0].text, said) << paste.name;
        const std::vector<std::string> drawn = DrawnBody(view);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "ab"), 1) << paste.name;
        for (const std::string& text : drawn) EXPECT_EQ(text.find('?'), std::string::npos) << paste.name << ": " << text;
    }
    EXPECT_FALSE(view.IsEdited());
}

// Ctrl+B over a block: the cells whose check refuses the value keep their texts and are named,
// the first ten, then how many more; head items are named by line and item.
TEST_F(ThirdFixture, APasteOverABlockNamesTheCellsThatRefusedIt) {
    Make(12, 14);
    view.types = {"STRING", "NUMBER", "NUMBER"};
    view.cells[0][1] = "7";
    Edit();
    vxtest::TestPrompts prompts;
    Select(0, 0, 11, 2);
    SetClipboardText("abc", 1, &view);
    Press(&view, Qt::Key_B, Qt::ControlModifier);
    for (int r = 0; r < 12; ++r) EXPECT_EQ(view.cells[r][0], CString("abc")) << r;
    EXPECT_EQ(view.cells[0][1], CString("7"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              CString("粘贴的“abc”不合下列单元格的输入要求，这些单元格保持原样：\n第1行第2栏\n第1行第3栏\n"
                      "第2行第2栏\n第2行第3栏\n第3行第2栏\n第3行第3栏\n第4行第2栏\n第4行第3栏\n第5行第2栏\n"
                      "第5行第3栏\n……另有14个单元格"));
    const std::vector<std::string> drawn = DrawnBody(view);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "7"), drawn.end());
    // Over head items: a value too long for them.
    view.MoveCurrentCell(0, 0, 0, "HEAD", 0, 0, 1);
    view.m_bExtending = 1;
    view.MoveCurrentCell(0, 1, 0, "HEAD", 0, 0, 1);
    view.m_bExtending = 0;
    SetClipboardText("一二三四五六七八九十一", 1, &view);
    prompts.messages.clear();
    Press(&view, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              CString("粘贴的“一二三四五六七八九十一”不合下列单元格的输入要求，这些单元格保持原样：\n表头第1行第1项\n"
                      "表头第1行第2项"));
}

TEST_F(ThirdFixture, EnterAsksTheModuleFirst) {
    Make(3, 10);
    Edit();
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    view.enterAnswer = 1;
    Press(&view, Qt::Key_Return);
    EXPECT_EQ(view.enterCalls, 1);
    EXPECT_EQ(view.m_nCurCol, 0);
    view.enterAnswer = 0;
    Press(&view, Qt::Key_Return);
    EXPECT_EQ(view.enterCalls, 2);
    EXPECT_EQ(view.m_nCurCol, 1);
}

TEST_F(ThirdFixture, DoubleClickAndF2CommandActivateTheCell) {
    Make(3, 10);
    vxtest::DoubleClick(&view, CellPoint(1, 1));
    EXPECT_EQ(view.activations, 1);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(CThirdView::ID_ACTIVATE_CELL, 0), 0);
    EXPECT_EQ(view.activations, 2);
}

TEST_F(ThirdFixture, ContextMenuItemsAndTheirStates) {
    vxtest::TestPrompts prompts;
    Make(3, 10);
    std::vector<vxtest::MenuItemSeen> seen;
    prompts.menuChoices.push_back([&seen](const std::vector<vxtest::MenuItemSeen>& items) {
        seen = items;
        return CThirdView::ID_PRINT_ODD_PAGES;
    });
    view.vetoed = ID_EDIT_SELECT_ALL;
    view.OnContextMenu(&view, CPoint(10, 10));
    const std::vector<UINT> order = {CThirdView::ID_PRINT_ODD_PAGES, CThirdView::ID_PRINT_EVEN_PAGES, 0,
                                     ID_FILE_NEW, 0, vxres::ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                     vxres::ID_PASTE_OVER_CELLS, vxres::ID_PASTE_DOWN_COLUMN,
                                     vxres::ID_INSERT_LINE_BEFORE, vxres::ID_INSERT_LINE_AFTER, vxres::ID_DELETE,
                                     ID_EDIT_SELECT_ALL, 0, ID_EDIT_FIND, ID_EDIT_REPEAT, vxres::ID_EDIT_REPLACE,
                                     43112};
    ASSERT_EQ(seen.size(), order.size());
    std::map<UINT, vxtest::MenuItemSeen> byId;
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(seen[i].id, order[i]) << i;
        byId[seen[i].id] = seen[i];
    }
    EXPECT_EQ(Utf8(byId[CThirdView::ID_PRINT_ODD_PAGES].text), Utf8("打印奇数页"));
    EXPECT_EQ(Utf8(byId[vxres::ID_EDIT_REPLACE].text), Utf8("替换(&E)\tCtrl+H"));
    // Not editing, nothing found yet: the edit commands are grey, find is not.
    EXPECT_FALSE(byId[ID_EDIT_FIND].grayed);
    EXPECT_TRUE(byId[ID_EDIT_REPEAT].grayed);
    EXPECT_TRUE(byId[vxres::ID_EDIT_REPLACE].grayed);
    EXPECT_TRUE(byId[vxres::ID_INSERT_LINE_BEFORE].grayed);
    EXPECT_TRUE(byId[vxres::ID_DELETE].grayed);
    EXPECT_TRUE(byId[ID_EDIT_SELECT_ALL].grayed);  // the module said no
    EXPECT_FALSE(byId[43112].grayed);
    EXPECT_FALSE(byId[CThirdView::ID_PRINT_ODD_PAGES].checked);
    // The choice went to the view.
    EXPECT_EQ(view.m_nOddEven, 1);

    // The menu opened again and closed without a choice, its items by id.
    const auto reopen = [&] {
        prompts.menuChoices.push_back([&seen](const std::vector<vxtest::MenuItemSeen>& items) {
            seen = items;
            return 0u;
        });
        view.OnContextMenu(&view, CPoint(10, 10));
        byId.clear();
        for (const auto& item : seen) byId[item.id] = item;
    };
    Edit();
    view.m_strFind = "x";
    reopen();
    EXPECT_TRUE(byId[CThirdView::ID_PRINT_ODD_PAGES].checked);
    EXPECT_FALSE(byId[CThirdView::ID_PRINT_EVEN_PAGES].checked);
    EXPECT_FALSE(byId[ID_EDIT_REPEAT].grayed);
    EXPECT_FALSE(byId[vxres::ID_EDIT_REPLACE].grayed);
    EXPECT_FALSE(byId[vxres::ID_PASTE_DOWN_COLUMN].grayed);
    EXPECT_TRUE(byId[ID_EDIT_COPY].grayed);  // no selection
    EXPECT_FALSE(byId[vxres::ID_DELETE].grayed);
    EXPECT_FALSE(byId[vxres::ID_INSERT_LINE_BEFORE].grayed);

    // A grid whose editing adds no rows offers no blank row.
    view.canEdit = 0;
    reopen();
    EXPECT_TRUE(byId[vxres::ID_INSERT_LINE_BEFORE].grayed);
    EXPECT_TRUE(byId[vxres::ID_INSERT_LINE_AFTER].grayed);
    EXPECT_FALSE(byId[vxres::ID_EDIT_REPLACE].grayed);
}

TEST_F(ThirdFixture, CopyNearestValueTakesTheNearestTextAboveFirst) {
    Make(8, 10);
    view.cells[1][1] = "up";
    view.cells[6][1] = "down";
    Edit();
    view.MoveCurrentCell(4, 1, 0, "TEXT", 0, 0, 1);
    view.calls.clear();
    EXPECT_EQ(view.CopyNearestValue(), 0);
    EXPECT_EQ(view.cells[4][1], CString("up"));
    EXPECT_EQ(view.Count("changed"), 1);
    EXPECT_EQ(view.Count("entered"), 1);
    EXPECT_TRUE(view.IsEdited());
    // Row 0 looks downward; a cell with a text is left alone.
    view.MoveCurrentCell(0, 1, 0, "TEXT", 0, 0, 1);
    view.CopyNearestValue();
    EXPECT_EQ(view.cells[0][1], CString("up"));
    view.CopyNearestValue();
    EXPECT_EQ(view.cells[0][1], CString("up"));
    // An empty column below row 0 copies nothing.
    view.MoveCurrentCell(0, 2, 0, "TEXT", 0, 0, 1);
    view.calls.clear();
    view.CopyNearestValue();
    EXPECT_EQ(view.cells[0][2], CString());
    EXPECT_EQ(view.Count("changed"), 0);
    // Neither outside edit mode nor in a protected cell.
    view.cells[3][0] = "#p";
    view.cells[2][0] = "t";
    view.MoveCurrentCell(5, 0, 0, "TEXT", 0, 0, 1);
    view.m_bEditMode = 0;
    view.CopyNearestValue();
    EXPECT_EQ(view.cells[5][0], CString());
}
