/*
 * Supplies the cashier book's fixed lists and print layouts, and creates, upgrades, copies and
 * re-dates its tables. UpgradeDatabase chooses between creating and upgrading by whether XM
 * exists, and does either inside one transaction. The group numbers handed out by GetTableGroups
 * are the ones CopyTableGroup acts on. For a change of the business months, CheckPeriodChange has
 * to allow the new date before ApplyPeriodChange writes it, since the latter tests nothing but the
 * month number.
 */
#include "cashbook/CashbookModule.h"

#include <cstdlib>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/CarryForward.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/VoucherOperators.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

using vx::ledger::Run;

namespace {

struct Item {
    const char* code;
    const char* name;
};

// GetRightItems hands these out in this order, which is not the order of the codes.
const Item kRights[] = {
    {"09", "账户查询、打印"}, {"11", "账户设置"},   {"12", "年初账户余额"},       {"13", "数据录入"},
    {"01", "会计账簿"},       {"06", "账簿余额及发生额表"}, {"07", "账簿记录搜索"}, {"08", "计算利息"},
    {"14", "余额调节"},       {"15", "会计与出纳对账"},
};

struct Group {
    int number;
    const char* title;
    const char* table;
};

// The number is kind times 100 plus group, as CopyTableGroup computes it: 101 is kind 1, group 1.
// A new entry needs a case there, or its copy does nothing.
const Group kGroups[] = {
    {100, "外币科目", "Wbt"},
    {101, "外币汇率", "Wbr"},
    {0, "单式账科目", "XM"},
    {1, "单式账账簿余额", "PX"},
};

// The position is the operation's number, from 0; an entry inserted in the middle renumbers those
// after it.
const char* const kLogOperations[] = {"账户设置", "账户年初余额", "数据操纵"};

// Adds one element to each array, so that the three stay parallel and one index serves them all.
void AddReference(const char* table, const char* column, CStringArray& tables, CStringArray& columns,
                  CStringArray& conditions) {
    tables.Add(table);
    columns.Add(column);
    conditions.Add(CString());
}

void DropEntryTemplates(CDaoDatabase* pDatabase) {
    Run(pDatabase, "Delete From QxFormList WHERE nFlag=120 Or nFlag=121 Or nFlag=122");
}

// The steps of a file that already holds the module (invariant 2).
void UpgradeTables(CDaoDatabase* pDatabase) {
    // Tested apart from the LY and DZ steps, because a file may lack the operator column alone.
    // The column must exist before FillCashierOperators can fill it.
    if (!FieldExists(pDatabase, "PX", "Opno")) {
        Run(pDatabase, "Alter Table PX Add OPNO Char(3)");
        FillCashierOperators(pDatabase);
    }
    // LY marks the larger step. A file with LY can lack only DZ; one without it gets DZ, LY and bz
    // together, and the account table's K columns as well.
    if (FieldExists(pDatabase, "PX", "LY")) {
        if (!FieldExists(pDatabase, "PX", "DZ")) {
            Run(pDatabase, "Alter Table PX Add DZ Char(4)");
            Run(pDatabase, "Update PX Set DZ=''");
            DropEntryTemplates(pDatabase);
        }
    } else {
        Run(pDatabase, "Alter Table PX Add DZ Char(4)");
        Run(pDatabase, "Alter Table PX Add LY Char(1)");
        Run(pDatabase, "Alter Table PX Add bz CHAR(1)");
        Run(pDatabase, "Update PX Set DZ='',LY='0',bz='0'");
        // A column the account table already has is kept as it is.
        CString sql;
        // Builds the names K0 to K4; sql holds first the column name for the test, then the
        // statement.
        for (int i = 0; i < 5; ++i) {
            sql.Format("K%d", i);
            if (FieldExists(pDatabase, "XM", sql)) continue;
            sql.Format("Alter Table XM Add K%d CHAR(1)", i);
            Run(pDatabase, sql);
        }
        Run(pDatabase, "Update XM Set K0='',K1='',K2='',K3='',K4=''");
        DropEntryTemplates(pDatabase);
    }
    CZwSubt::CreateOrUpgradeTable("XM", pDatabase);
}

void CreateTables(CDaoDatabase* pDatabase) {
    CZwSubt::CreateOrUpgradeTable("XM", pDatabase);
    // The new table already has OPNO, DZ, LY and bz, so the next opening takes the upgrade path
    // and finds nothing to do on PX.
    Run(pDatabase,
        "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,DZ CHAR(4),MRY CHAR(40),\t\tKNO CHAR(25),F LONG,MY DOUBLE,"
        "NU DOUBLE,MK CHAR(1),\t\tTT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))");
    Run(pDatabase, "CREATE INDEX PX ON PX(T,RN)");
    Run(pDatabase, "CREATE INDEX PX1 ON PX(KNO,T)");
    Run(pDatabase, "CREATE INDEX PX2 ON PX(KNO,TT)");
    if (!TableExists(pDatabase, "WBT")) Run(pDatabase, "CREATE TABLE WBT(WNO CHAR(4),NA CHAR(10),HO CHAR(25))");
    if (!TableExists(pDatabase, "WBR")) {
        Run(pDatabase, "CREATE TABLE WBR(WNO CHAR(4),T CHAR(8),MY1 DOUBLE,MY2 DOUBLE)");
        Run(pDatabase, "CREATE INDEX WBR ON WBR(WNO,T)");
    }
}

}  // namespace

void CCashbookModule::UpgradeDatabase(CDaoDatabase* pDatabase) {
    // Taken before any step, so that a differing count afterwards shows that statements were run.
    const long before = vx::ledger::StatementCount();
    {
        // The inner block ends the transaction's life before the reopening below. A step that
        // throws skips the commit and leaves this method, so the reopening is not reached either.
        CDaoTransaction transaction(pDatabase);
        if (TableExists(pDatabase, "XM"))
            UpgradeTables(pDatabase);
        else
            CreateTables(pDatabase);
        transaction.Commit();
    }
    if (vx::ledger::StatementCount() != before) vx::ledger::ReopenOutsideTransaction(pDatabase);
}

void CCashbookModule::GetRightItems(CStringArray& codes, CStringArray& names) {
    for (const Item& item : kRights) {
        codes.Add(item.code);
        names.Add(item.name);
    }
}

void CCashbookModule::GetSharedRightItems(CStringArray& codes, CStringArray& names) {
    codes.Add("0002");
    names.Add("外币账户设置");
}

void CCashbookModule::GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                        CStringArray& conditions) {
    if (kind == "OPR")
        AddReference("PX", "opno", tables, columns, conditions);
    else if (kind == "XM")
        AddReference("PX", "KNO", tables, columns, conditions);
}

bool CCashbookModule::IsWideBookForm(int nDocType, int nKey) {
    // Integer division: keys 0 to 3 give 0 and stay narrow, 4 and above are wide.
    if (nDocType == 126) return nKey / 4 != 0;
    // Key 0 is narrow and 1 to 99 are wide. From 100 on the last two digits decide: 100 to 109 are
    // narrow, 110 to 199 wide, 205 narrow again.
    if (nDocType == 122) return nKey != 0 && (nKey < 100 || nKey % 100 > 9);
    return false;
}

CCashPrintForm CCashbookModule::GetPrintForm(int nDocType, const CString& key) {
    // atoi answers 0 for text that is not a number, which selects the narrow layout for both 122
    // and 126.
    const int k = std::atoi(key.GetString());
    CCashPrintForm form;
    switch (nDocType) {
    case 120: form.widths = {3, 50, 12, 12, 4}; break;
    case 121: form.widths = {30, 40, 12, 12, 4}; break;
    case 122:
    case 126:
        form.landscape = true;
        form.pageBottom = 150;
        form.pageRow = 22;
        // The wide layout has fourteen columns and the narrow one eight. Font entries not set here
        // stay 0, which keeps the general default.
        if (IsWideBookForm(nDocType, k)) {
            form.fontHeight[1] = -12;
            form.fontHeight[2] = -10;
            form.fontHeight[3] = -12;
            form.widths = {3, 3, 4, 36, 12, 12, 12, 12, 12, 12, 2, 12, 12, 12};
        } else {
            form.fontHeight[2] = -14;
            form.widths = {3, 3, 4, 40, 12, 12, 2, 12};
        }
        break;
    case 127: form.widths = {3, 3, 4, 30, 35, 2, 12}; break;
    case 130: form.widths = {14, 42, 4, 4, 8, 10}; break;
    // An unlisted type returns the untouched form, so the general defaults apply throughout.
    default: break;
    }
    return form;
}

void CCashbookModule::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    for (const Group& g : kGroups) {
        numbers.Add(g.number);
        titles.Add(g.title);
        tables.Add(g.table);
    }
}

void CCashbookModule::CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                     CCopyStatusSink* pStatus) {
    // Kind and group fold into one number: kind 0, group 1 carries balances forward, kind 1, group
    // 1 the rates. Other combinations are ignored without a message.
    switch (nKind * 100 + nGroup) {
    case 0:
        // A single account in the target is enough to refuse; nothing has been copied at that
        // point.
        if (QueryLong(pTarget, "Select Count(*) From XM") != 0) {
            vx::ShowMessageBox("目标账套已有单式账项目，不能复制！", vx::kMbOk | vx::kMbIconError);
            break;
        }
        CopyTableRows(pSource, pTarget, "XM", pStatus, 1, "KNo");
        break;
    case 1: CarryForwardBalances(0, pSource, pTarget, pStatus); break;
    case 100: CopyTableRows(pSource, pTarget, "Wbt", pStatus, 1, "WNo"); break;
    case 101: CarryForwardRates(pSource, pTarget, pStatus); break;
    default: break;
    }
}

int CCashbookModule::CheckPeriodChange(int, const CString& newDate, const CString& oldDate, CDaoDatabase* pDatabase) {
    const CString n = SqlQuote(newDate), o = SqlQuote(oldDate);
    // The new date may lie on either side of the old one, so both directions are asked. Moving
    // 20240101 to 20240105 leaves the first range empty and the second covers the five days. The
    // test on Cer keeps the opening rows out of the count.
    const int count = QueryLong(pDatabase, "Select Count(*) From PX Where Cer<>'' And ((T>=" + n + " And T<=" + o +
                                               ") Or (T>=" + o + " And T<=" + n + "))");
    if (count > 0) {
        vx::ShowMessageBox("在修改的范围内已有单式账账簿记录，修改失败!");
        return 0;
    }
    return 1;
}

void CCashbookModule::ApplyPeriodChange(int nMonth, const CString& newDate, const CString&, CDaoDatabase* pDatabase) {
    // Opening rows carry the start date of month 1, so a new start of another month changes
    // nothing in PX.
    if (nMonth != 1) return;
    pDatabase->Execute("Update PX Set T=" + SqlQuote(newDate) + " Where Trim(Cer)=''", dbFailOnError);
}

void CCashbookModule::GetSystemLogOperations(CLongArray& numbers, CStringArray& names) {
    numbers.Add(20);
    names.Add("外币账户设置");
}

void CCashbookModule::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    // The array index becomes the operation number, giving 0 to 2.
    for (std::size_t i = 0; i < std::size(kLogOperations); ++i) {
        numbers.Add(static_cast<LONG>(i));
        names.Add(kLogOperations[i]);
    }
}
