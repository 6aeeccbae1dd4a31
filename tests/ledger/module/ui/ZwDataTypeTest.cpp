// The ledger's descriptor in an application: its eight document types, the
// code references every module gives the account record, the print formats
// and the new file's default rows, with stand-ins for the cashier book and
// inventory.
#include <gtest/gtest.h>

#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaVarTable.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "ledger/module/ui/ZwDataType.h"
#include "ledger/vouchers/ui/QxzwpzAllDoc.h"
#include "ledger/vouchers/ui/QxzwpzAllView.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"
#include "ui/QxPrintFormat.h"

namespace {

// Inventory keeps ledger codes in its documents, the cashier book in PX.
class StandIn : public CQxDataType {
public:
    // Keeps the table name as a bare pointer, so the caller's string must outlive the object; the
    // tests pass literals. The number reaches m_nModule only in Register.
    StandIn(int module, const char* table) : number(module), refTable(table) {}
    void Register() override {
        m_nModule = number;
        RegisterDocTemplate(nullptr);
    }
    // The three arrays run in parallel, so an entry goes into each one, even when the condition is
    // empty. Any kind other than SUBT adds nothing.
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        if (kind != "SUBT") return;
        tables.Add(refTable);
        columns.Add("KNO");
        conditions.Add(CString());
    }
    int number;
    const char* refTable;
};

class ZwDataTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order 7, 1, 2 is deliberately not numeric: the reference test can then tell
        // registration order from module order.
        app.InitializeDataType(std::make_unique<StandIn>(7, "GDX"));
        // The application takes ownership of the descriptor; ledger is only a borrowed pointer to
        // it, valid as long as app lives.
        ledger = static_cast<CZwDataType*>(app.InitializeDataType(std::make_unique<CZwDataType>()));
        app.InitializeDataType(std::make_unique<StandIn>(2, "PX"));
        db.Create(dir.file("2024.zpf").c_str());
        db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(20),PSD CHAR(128))");
        // Creates the ledger's own tables, among them the Subt table that tests insert into.
        ledger->UpgradeDatabase(&db);
    }
    void TearDown() override {
        // Releases the file before the temporary directory is removed.
        if (db.IsOpen()) db.Close();
    }
    vxtest::TempDir dir;
    CQxWinApp app;
    CZwDataType* ledger = nullptr;
    CDaoDatabase db;
};

// The expected rows follow registration order, not type number: 107 stands before 106. A new type
// must be added here at its registered position.
TEST_F(ZwDataTypeTest, EightDocumentTypesInOrderWithTheirEntriesAndRights) {
    const struct {
        int type;
        const char* title;
        const char* menu;
        const char* right;
        int icon;
    } expected[] = {{100, "记账凭证", "记账凭证", "0114", 636},
                    {101, "记账凭证汇总表", "记账凭证汇总表", "0115", 637},
                    {102, "会计账簿", "会计账簿", "0101", 633},
                    {107, "分类账记录搜索", "搜索分类账记录", "0107", 634},
                    {106, "账簿余额及发生额表", "账簿余额及发生额表", "0106", 630},
                    {108, "利息计算表", "浏览或打印利息计算表", "0108", 632},
                    {109, "账户表", "浏览或打印账户表", "0109", 608},
                    {111, "固定资产卡片", "固定资产卡片", "0129", 674}};
    std::vector<CQxDocTemplate*> ledgerTypes;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i) {
        auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i));
        // The cast gives null for a template of another class, and the module check leaves out
        // those of the other modules.
        if (t && t->m_nModule == 1) ledgerTypes.push_back(t);
    }
    // Must stop the test on a mismatch, because the loop below indexes exactly eight elements.
    ASSERT_EQ(ledgerTypes.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // Adds the index to each failure message, telling which of the eight types failed.
        SCOPED_TRACE(i);
        CQxDocTemplate* t = ledgerTypes[i];
        EXPECT_EQ(t->m_nDocType, expected[i].type);
        EXPECT_EQ(t->m_nIDResource, 309u);
        ASSERT_EQ(t->m_entries.GetSize(), 1);
        EXPECT_EQ(t->m_entries[0].sTitle, CString(expected[i].title));
        EXPECT_EQ(t->m_entries[0].sMenuText, CString(expected[i].menu));
        EXPECT_EQ(t->m_entries[0].sRight, CString(expected[i].right));
        EXPECT_EQ(t->m_entries[0].nIconId, expected[i].icon);
    }
    // Looking a type up by number must give the very same template object, not an equal one.
    EXPECT_EQ(ledger->FindDocTemplate(111), ledgerTypes[7]);
    // The voucher summary has its own document and view.
    EXPECT_EQ(ledgerTypes[1]->m_pDocClass, RUNTIME_CLASS(CQxzwpzAllDoc));
    EXPECT_EQ(ledgerTypes[1]->m_pViewClass, RUNTIME_CLASS(CQxzwpzAllView));
    // The account books have their own document.
    EXPECT_EQ(ledgerTypes[2]->m_pDocClass, RUNTIME_CLASS(CZwSanLDoc));
    // The voucher has its own document, frame and view.
    EXPECT_STREQ(ledgerTypes[0]->m_pDocClass->m_lpszClassName, "CQxzwpzDoc");
    EXPECT_STREQ(ledgerTypes[0]->m_pFrameClass->m_lpszClassName, "CQxzwpzChild");
    EXPECT_STREQ(ledgerTypes[0]->m_pViewClass->m_lpszClassName, "CQxzwpzView");
    // The account books show in their own view; the account list has its own document and view.
    EXPECT_STREQ(ledgerTypes[2]->m_pViewClass->m_lpszClassName, "CZwSanLView");
    EXPECT_STREQ(ledgerTypes[6]->m_pDocClass->m_lpszClassName, "CZwSubtPrnDoc");
    EXPECT_STREQ(ledgerTypes[6]->m_pViewClass->m_lpszClassName, "CZwSubtPrnView");
    // The fixed-asset cards: their document in the split frame.
    EXPECT_STREQ(ledgerTypes[7]->m_pDocClass->m_lpszClassName, "CAstCardDoc");
    EXPECT_STREQ(ledgerTypes[7]->m_pFrameClass->m_lpszClassName, "CAstCardChildFrm");
    EXPECT_EQ(app.FindDataType(1), ledger);
    EXPECT_EQ(ledger->m_strTabLabel, CString("复式账"));
}

TEST_F(ZwDataTypeTest, AccountRecordsAskEveryModuleInRegistrationOrder) {
    CStringArray tables, columns, conditions;
    app.GetCodeReferences("SUBT", tables, columns, conditions);
    CString all;
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) all += tables[i] + "." + columns[i] + " ";
    // The first entry comes from module 7, the next six from the ledger's own tables and the last
    // from module 2. One table may appear several times, as AST does with three columns that hold
    // account codes.
    EXPECT_EQ(all, CString("GDX.KNO P0.KNO PM.KNO AST.KNO AST.MO AST.ZO WBT.HO PX.KNO "));
    db.Execute("CREATE TABLE GDX(KNO CHAR(25))");
    db.Execute("CREATE TABLE PX(KNO CHAR(25))");
    db.Execute("Insert Into Subt(KNO,NA,CLAS,OP) Values('1001','现金',1,'0')");
    db.Execute("Insert Into Subt(KNO,NA,CLAS,OP) Values('1001-01','人民币',2,'0')");
    // One table refers to the sub-account and the other to the account itself, so the rename is
    // tried on both a code prefix and an exact code.
    db.Execute("Insert Into GDX Values('1001-01')");
    db.Execute("Insert Into PX Values('1001')");
    CZwSubt old(1);
    old.KNO() = "1001";
    // KNO is set first because the record is looked up by it.
    ASSERT_EQ(old.Load(&db, kQxWhereRecord, false), 1);
    EXPECT_TRUE(old.IsReferencedAnywhere(&db));
    // Rename needs both records: the copy carries the new code, while old still holds the code to
    // search for.
    CZwSubt renamed(old);
    renamed.KNO() = "1009";
    ASSERT_TRUE(renamed.Rename(&db, old, false));
    // Only the leading part is replaced: 1001-01 becomes 1009-01 and keeps its suffix. Trim
    // removes any padding of the fixed-width column.
    EXPECT_EQ(QueryText(&db, "Select Trim(KNO) From GDX"), CString("1009-01"));
    EXPECT_EQ(QueryText(&db, "Select Trim(KNO) From PX"), CString("1009"));
}

// Template numbers 101 and 0 take the narrow format with 8 column widths; 111 and 5 take the wide
// one with 14.
TEST_F(ZwDataTypeTest, BookTemplatesGetTheNarrowOrTheWideFormat) {
    const struct {
        const char* n;
        int widths;
    } cases[] = {{"101", 8}, {"0", 8}, {"111", 14}, {"5", 14}};
    for (const auto& c : cases) {
        CQxPrintFormat format;
        ledger->GetDefaultPrintFormat(102, c.n, format);
        EXPECT_EQ(format.m_Widths.GetSize(), c.widths) << c.n;
        EXPECT_EQ(format.PageCopies, 0);
        EXPECT_EQ(format.PageBottom, 150);
    }
    CQxPrintFormat other;
    // 103 is not among the ledger's document types, so no widths are filled in.
    ledger->GetDefaultPrintFormat(103, "0", other);
    EXPECT_EQ(other.m_Widths.GetSize(), 0);
}

TEST_F(ZwDataTypeTest, ANewFileGetsTheVariablesAndTheTenPrintFormats) {
    // The variable and page tables must exist before InitNewDatabase, which puts its default rows
    // into them.
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CQxPrintFormat::CreatePageTables(&db);
    CQxPrintFormat::CreateFontTable(&db);
    ledger->InitNewDatabase(&db, 2024);
    // nSoft holds the module number, so this counts the ledger's variables alone.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From QXVAR Where nSoft=1"), 3);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From QXPAGESET"), 10);
    CQxPrintFormat voucher;
    // Loading one format back shows that the stored rows can be read, beyond their mere count.
    voucher.Load(&db, 100, "0");
    EXPECT_EQ(voucher.PageLeft, 600);
    EXPECT_EQ(voucher.m_Widths.GetSize(), 4);
}

// No year file is open in the application here, so the session functions must answer with an empty
// operator and no previous year instead of failing.
TEST_F(ZwDataTypeTest, TheDescriptorIsTheLedgersSessionOverTheOpenYearFile) {
    EXPECT_EQ(vx::ledger::SessionOperatorNo(), CString());
    EXPECT_FALSE(vx::ledger::SessionHasPreviousYearFile());
    CStringArray items, names;
    ledger->GetRightItems(items, names);
    EXPECT_EQ(items.GetSize(), 21);
}

TEST_F(ZwDataTypeTest, TheApplicationOffersFormulaFunctionsToTheLedger) {
    // The accounting evaluator reaches the ledger through the application's module list.
    CCaculateChild calc;
    // The function takes its date from this snapshot, not from the system clock. Month and day are
    // padded to two digits: 2006, 3 and 5 give 20060305.
    calc.m_currentSnapshot.m_nYear = 2006;
    calc.m_currentSnapshot.m_nMonth = 3;
    calc.m_currentSnapshot.m_nDay = 5;
    CString result;
    int type = 0;
    ASSERT_TRUE(calc.Evaluate("pzt()", result, type));
    EXPECT_EQ(result, CString("20060305"));
    // Names are the ledger's with their case only; the stand-ins know none.
    EXPECT_FALSE(calc.Evaluate("KJKM(1001)", result, type));
    EXPECT_EQ(calc.GetErrorCode(), -7);
    // An evaluator other than the accounting one is not answered.
    CCaculate plain;
    // A return of 0 means the call was not answered and 1 that it was. The same name and module
    // are used in both calls, so the evaluator's class alone makes the difference.
    EXPECT_EQ(ledger->CallFunction(&plain, "pzt", "", result, type), 0);
    EXPECT_EQ(ledger->CallFunction(&calc, "pzt", "1", result, type), 1);
    // With argument 1 the function gives just the snapshot's month, without a leading zero.
    EXPECT_EQ(result, CString("3"));
}

}  // namespace
