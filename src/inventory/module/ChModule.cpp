/*
 * Answers the application's questions about the inventory module from constant tables, and carries
 * out the data side of a new year's file and of a change of business months. The list methods
 * append to parallel arrays owned by the caller, where one index describes one entry across the
 * arrays. Several answers depend on whether the ledger module is present. For a month change,
 * CheckPeriodChange tests the dates against the documents and ApplyPeriodChange then writes the
 * effect.
 */
#include "inventory/module/ChModule.h"

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/costing/StockLedger.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

struct Item {
    const char* code;
    const char* name;
};

// The order here is the order handed out, and it does not follow the codes: "08" stands between
// "05" and "06".
const Item kRights[] = {
    {"01", "仓库设置"},           {"02", "存货目录设置"},       {"05", "存货年初余额"},
    {"08", "会计核算方法设置"},   {"06", "数据格式"},           {"13", "购货单(查询)"},
    {"14", "销货单(查询)"},       {"15", "内部调拨单(查询)"},   {"16", "领用单(查询)"},
    {"17", "移库单(查询)"},       {"18", "损溢单(查询)"},       {"19", "出库成本计算表(查询)"},
    {"24", "购货单(操作)"},       {"25", "销货单(操作)"},       {"26", "内部调拨单(操作)"},
    {"27", "领用单(操作)"},       {"28", "移库单(操作)"},       {"29", "损溢单(操作)"},
    {"30", "出库成本计算表(操作)"}, {"20", "存货业务账"},       {"21", "存货明细账"},
    {"22", "余额及发生额表(1)"},  {"23", "余额及发生额表(2)"},
};

// One place where a key is stored. The columns text may name several columns separated by commas,
// and an empty condition puts no limit on the rows.
struct Reference {
    const char* table;
    const char* columns;
    const char* condition;
};

const Reference kOperatorReferences[] = {
    {"GdDir", "op0", ""}, {"GdDir", "op1", ""}, {"GdDir", "op2", ""},
    {"P3", "op0", ""},    {"P3", "op1", ""},    {"P3", "op2", ""},
};
const Reference kAccountReferences[] = {
    {"ZWCH", "ZNO0", ""}, {"ZWCH", "ZNO1", ""}, {"ZWCH", "ZNO2", ""},
    {"ZWCH", "ZNO3", ""}, {"ZWCH", "ZNO4", ""}, {"SysCsTab", "CsVal", "Cs=100"},
};
// GdDir appears twice because one of its rows carries two sets of voucher columns.
const Reference kVoucherReferences[] = {
    {"GdDir", "TT,Cer,T,OP1", ""},
    {"GdDir", "STT,SCer,ST,OP2", ""},
    {"P3", "TT,Cer,T,OP1", ""},
};

struct Group {
    int number;
    const char* title;
    const char* tables;
};

const Group kGroups[] = {{0, "仓库目录", "GdLib"}, {1, "存货目录", "Ch"}, {2, "存货明细账", "P3"}};
// Kept out of kGroups because GetTableGroups offers it only while the ledger is absent.
const Group kAccountGroup = {3, "会计科目", "Subt"};

// The numbers have gaps, so a position is not a number: the fourth entry is operation 5.
const Item kLogOperations[] = {
    {"0", "存货仓库设置"}, {"1", "存货目录设置"}, {"2", "存货年初余额"}, {"5", "数据格式"},
    {"7", "核算方法"},     {"9", "购货单据"},     {"10", "销货单据"},    {"11", "存货领用单据"},
    {"12", "移库单据"},    {"13", "损溢单据"},    {"14", "成本计算单"},  {"15", "内部调拨单据"},
};

// Adds to all three arrays for each reference, which keeps them in step. Nothing is cleared first,
// so entries the caller already holds stay in front.
template <size_t N>
void AddReferences(const Reference (&references)[N], CStringArray& tables, CStringArray& columns,
                   CStringArray& conditions) {
    for (const Reference& r : references) {
        tables.Add(r.table);
        columns.Add(r.columns);
        conditions.Add(r.condition);
    }
}

void AddGroup(const Group& g, CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    numbers.Add(g.number);
    titles.Add(g.title);
    tables.Add(g.tables);
}

}  // namespace

void CChModule::GetRightItems(CStringArray& codes, CStringArray& names) {
    for (const Item& item : kRights) {
        codes.Add(item.code);
        names.Add(item.name);
    }
    if (HasLedgerModule()) {
        codes.Add("31");
        names.Add("余额对照表");
    }
}

void CChModule::GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                  CStringArray& conditions) {
    if (kind == "OPR")
        AddReferences(kOperatorReferences, tables, columns, conditions);
    else if (kind == "SUBT")
        AddReferences(kAccountReferences, tables, columns, conditions);
    else if (kind == "CERDIR_UPDATE_CER")
        AddReferences(kVoucherReferences, tables, columns, conditions);
}

void CChModule::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    for (const Group& g : kGroups) AddGroup(g, numbers, titles, tables);
    if (!HasLedgerModule()) AddGroup(kAccountGroup, numbers, titles, tables);
}

// The group numbers are those of kGroups and kAccountGroup. A number outside 0 to 3 copies nothing
// and reports nothing.
void CChModule::CopyTableGroup(int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus) {
    switch (nGroup) {
    case 0:
        CopyTableRows(pSource, pTarget, "GdLib", pStatus, 1, "KNo");
        break;
    case 1: {
        // The catalogue, codes present in the target refused, then the links of its codes.
        CDaoTransaction transaction(pTarget);
        // The catalogue goes first because the links belong to its codes. Commit is reached only
        // when both calls have returned, so an exception in either one leaves before it.
        vx::inventory::CopyCatalogue(pSource, pTarget, pStatus);
        vx::inventory::CopyAccountLinks(pSource, pTarget, pStatus);
        transaction.Commit();
        break;
    }
    case 2:
        // The stock ledger is not copied as a plain table like groups 0 and 3; the target gets
        // what CarryForwardStock makes of the source.
        vx::inventory::CarryForwardStock(pSource, pTarget, pStatus);
        break;
    case 3:
        CopyTableRows(pSource, pTarget, "Subt", pStatus, 1, "KNo");
        break;
    default:
        break;
    }
}

bool CChModule::CheckPeriodChange(int nMonth, const CString& newDate, const CString& oldDate,
                                  CDaoDatabase* pDatabase) {
    // Month 13 stands for the year end. The dates are compared as text, so their format must sort
    // in date order.
    if (nMonth == 13 && oldDate.Compare(newDate) < 0) return true;
    const CString n = SqlQuote(newDate), o = SqlQuote(oldDate);
    // The two ranges serve the two directions of a move, and both ends are included. Moving from
    // the 25th to the 28th, the first range asks for dates from the 28th up to the 25th and is
    // empty, while the second covers the 25th to the 28th. A document dated on either boundary
    // therefore blocks the change.
    const int count = QueryLong(pDatabase, "Select Count(*) From GdDir Where (PT>=" + n + " And PT<=" + o +
                                               ") Or (PT>=" + o + " And PT<=" + n + ")");
    if (count > 0) {
        vx::ShowMessageBox("在修改的范围内已有会计记录，修改失败!");
        return false;
    }
    return true;
}

void CChModule::ApplyPeriodChange(int nMonth, const CString& newDate, const CString&, CDaoDatabase* pDatabase) {
    // The opening rows, those with an empty GNO, carry the start date of month 1, so other months
    // have nothing to re-date. With dbFailOnError a failed update raises an error instead of
    // passing silently.
    if (nMonth != 1) return;
    pDatabase->Execute("Update P3 Set PT=" + SqlQuote(newDate) + " Where GNO=''", dbFailOnError);
}

void CChModule::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    for (const Item& item : kLogOperations) {
        numbers.Add(atoi(item.code));
        names.Add(item.name);
    }
}
