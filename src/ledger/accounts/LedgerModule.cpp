/*
 * Answers the ledger's fixed questions from constant tables and does its data work on the
 * databases passed in, keeping no state between calls. The list methods append to parallel arrays
 * without clearing them, so entries at the same index belong together. The numbers GetTableGroups
 * hands out are the values CopyTableGroup switches on once kind and group are joined. For a
 * changed month start, CheckPeriodChange only queries, while ApplyPeriodChange writes without
 * checking again, so the check has to come first.
 */
#include "ledger/accounts/LedgerModule.h"

#include <iterator>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/CarryForward.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

struct Item {
    const char* code;
    const char* name;
};

const Item kRights[] = {
    {"09", "会计科目查询、打印"}, {"11", "会计科目设置"},   {"12", "年初会计科目余额"}, {"14", "凭证查询"},
    {"15", "凭证汇总"},           {"16", "凭证制作"},       {"17", "凭证复核登账"},     {"18", "取消凭证复核"},
    {"19", "结账"},               {"20", "凭证分类设置"},   {"21", "凭证分录模板引用"}, {"22", "凭证分录模板设置"},
    {"23", "分录模板变量表"},     {"24", "结转汇兑损益"},   {"01", "会计账簿"},         {"06", "账簿余额及发生额表"},
    {"07", "分类账记录搜索"},     {"08", "利息表计算"},     {"29", "固定资产卡片查询"}, {"30", "固定资产卡片编辑"},
    {"31", "计提固定资产折旧"},
};

struct Group {
    int number;
    const char* title;
    // Names are separated by a space when a group spans several tables.
    const char* tables;
};

// The number is kind * 100 + group, as CopyTableGroup computes it: 101 is kind 1, group 1. An
// entry without a case there would be listed but copy nothing.
const Group kGroups[] = {
    {100, "外币科目", "Wbt"},       {101, "外币汇率", "Wbr"},    {0, "会计科目", "Subt"},
    {1, "会计凭证类别", "CerCls"},  {2, "会计分录模板", "AutDir AutCer"},
    {3, "会计账余额", "P0"},        {4, "固定资产", "Ast"},
};

// The index is the log number GetLogOperations reports (结账 is 4), so inserting or reordering
// entries renumbers the ones after them.
const char* const kLogOperations[] = {
    "会计科目设置", "会计科目年初余额", "凭证分类设置", "分录模板", "结账", "记账凭证操作", "结转汇兑损益", "分录模板变量表",
};

// Adds to all three arrays, the empty condition included, so that they stay the same length.
void AddReference(const char* table, const char* column, CStringArray& tables, CStringArray& columns,
                  CStringArray& conditions) {
    tables.Add(table);
    columns.Add(column);
    conditions.Add(CString());
}

}  // namespace

void CLedgerModule::GetRightItems(CStringArray& codes, CStringArray& names) {
    for (const Item& item : kRights) {
        codes.Add(item.code);
        names.Add(item.name);
    }
}

void CLedgerModule::GetSharedRightItems(CStringArray& codes, CStringArray& names) {
    codes.Add("0002");
    names.Add("外币账户设置");
}

void CLedgerModule::GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                      CStringArray& conditions) {
    if (kind == "OPR") {
        AddReference("cerdir", "opp", tables, columns, conditions);
        AddReference("cerdir", "opn", tables, columns, conditions);
        AddReference("P0", "opno", tables, columns, conditions);
    } else if (kind == "SUBT") {
        AddReference("P0", "KNO", tables, columns, conditions);
        AddReference("PM", "KNO", tables, columns, conditions);
        AddReference("AST", "KNO", tables, columns, conditions);
        AddReference("AST", "MO", tables, columns, conditions);
        AddReference("AST", "ZO", tables, columns, conditions);
        AddReference("WBT", "HO", tables, columns, conditions);
    }
}

void CLedgerModule::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    for (const Group& g : kGroups) {
        numbers.Add(g.number);
        titles.Add(g.title);
        tables.Add(g.tables);
    }
}

void CLedgerModule::CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                   CCopyStatusSink* pStatus) {
    switch (nKind * 100 + nGroup) {
    case 100:
        CopyTableRows(pSource, pTarget, "Wbt", pStatus, 1, "WNo");
        break;
    case 101:
        CarryForwardRates(pSource, pTarget, pStatus);
        break;
    case 0:
        // A single row in the target's Subt is enough to refuse, and nothing has been written by
        // then.
        if (QueryLong(pTarget, "Select Count(*) From Subt") != 0) {
            vx::ShowMessageBox("目标账套已有会计科目，不能复制！", vx::kMbOk | vx::kMbIconError);
            break;
        }
        CopyTableRows(pSource, pTarget, "SUBT", pStatus, 1, "KNo");
        break;
    case 1:
        CopyTableRows(pSource, pTarget, "CerCls", pStatus, 1, "CNo");
        break;
    case 2: {
        // Both copies share one commit, so AUTDIR entries are not committed without their AUTCER
        // rows. AUTCER is keyed by two columns, N and RN.
        CDaoTransaction transaction(pTarget);
        CopyTableRows(pSource, pTarget, "AUTDIR", pStatus, 1, "N");
        CopyTableRows(pSource, pTarget, "AUTCER", pStatus, 2, "N", "RN");
        transaction.Commit();
        break;
    }
    case 3:
        CarryForwardBalances(1, pSource, pTarget, pStatus);
        break;
    case 4:
        CopyTableRows(pSource, pTarget, "Ast", pStatus, 1, "KNO");
        break;
    default:
        break;
    }
}

int CLedgerModule::CheckPeriodChange(int nMonth, const CString& newDate, const CString& oldDate,
                                     CDaoDatabase* pDatabase) {
    // Month 13 stands for the year end; moving it later returns before any query runs.
    if (nMonth == 13 && oldDate.Compare(newDate) < 0) return 1;
    const CString n = SqlQuote(newDate), o = SqlQuote(oldDate);
    // The caller may move the date either way, so both orders are tested and the reversed range
    // matches nothing. From 20240201 to 20240205 only the second range can match, and vouchers
    // dated on either end count.
    const int count = QueryLong(pDatabase, "Select Count(*) From CerDir Where (T>=" + n + " And T<=" + o +
                                               ") Or (T>=" + o + " And T<=" + n + ")");
    if (count > 0) {
        vx::ShowMessageBox("在修改的范围内已有会计记录，修改失败!");
        return 0;
    }
    return 1;
}

void CLedgerModule::ApplyPeriodChange(int nMonth, const CString& newDate, const CString&, CDaoDatabase* pDatabase) {
    // Other months have no rows to re-date, so the call does nothing for them.
    if (nMonth != 1) return;
    // P0 and PM must carry the same opening date; dbFailOnError raises an error before Commit if
    // either update fails.
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Update P0 Set T=" + SqlQuote(newDate) + " Where Cer=''", dbFailOnError);
    pDatabase->Execute("Update PM Set T=" + SqlQuote(newDate) + " Where Cer=''", dbFailOnError);
    transaction.Commit();
}

void CLedgerModule::GetSystemLogOperations(CLongArray& numbers, CStringArray& names) {
    numbers.Add(20);
    names.Add("外币账户设置");
    numbers.Add(21);
    names.Add("变量表");
}

void CLedgerModule::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    for (std::size_t i = 0; i < std::size(kLogOperations); ++i) {
        numbers.Add(static_cast<LONG>(i));
        names.Add(kLogOperations[i]);
    }
}

bool CLedgerModule::IsNarrowBookForm(int nDocType, int nTemplate) {
    // Integer division makes templates 0 to 3 narrow: 3 / 4 is 0, 4 / 4 is 1.
    if (nDocType == 105 || nDocType == 106) return nTemplate / 4 == 0;
    // Besides 0, the first ten of each hundred from 100 on are narrow: 100 to 109 and 200 to 209,
    // but not 5 or 110.
    if (nDocType == 102 || nDocType == 260) return nTemplate == 0 || (nTemplate >= 100 && nTemplate % 100 <= 9);
    return false;
}
