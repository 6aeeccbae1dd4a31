/*
 * Brings the report tables of a year file to the present layout, names the module's rights and
 * copies report formats into another year file. The upgrade does all its changes in one
 * transaction, where each step first tests whether it is still needed, so it can run at every
 * opening. The group number offered by GetTableGroups is the one CopyTableGroup accepts.
 */
#include "report/designer/ReportModule.h"

#include "core/db/DbFiles.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "report/grid/QxbbData.h"

namespace {

// With dbFailOnError a failing statement raises an exception, which leaves the upgrade before its
// Commit.
void Run(CDaoDatabase* pDatabase, const char* sql) { pDatabase->Execute(sql, dbFailOnError); }

// Child values under numeric child numbers become text child numbers, with
// a catalogue row for every report and every child set.
const char* const kMultiLevel[] = {
    "Create Table bbInfotmp(nNo Long,nSubNo Long,nx Long,ny Long,sValue char(250))",
    "Insert Into bbInfotmp(nNo,nSubNo,nx,ny,sValue) Select nNo,nSubNo,nx,ny,sValue From bbInfo6",
    "Drop Table bbInfo6",
    "Create Table bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))",
    "Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Select nNo,Left(nSubNo,15),nx,ny,sValue From bbInfotmp",
    "Drop Table bbInfotmp",
    "Create Index bbInfo6 On bbInfo6(nNo,sSubNo,nx,ny)",
    "Create Table bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))",
    "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Select nNo,'',sNa,'' From bbInfo",
    "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Select distinct nNo,sSubNo,'月','' From bbInfo6",
    "Create Index bbInfo7 On bbInfo7(nNo,sSubNo)",
};

}  // namespace

void CReportModule::UpgradeDatabase(CDaoDatabase* pDatabase) {
    // The question of each step is asked again inside the transaction that
    // does it; the message goes before the transaction opens.
    if (TableExists(pDatabase, "bbInfo1") && !TableExists(pDatabase, "bbInfo7"))
        vx::ShowMessageBox("需要为“报表的多级化”而升级本年度数据", vx::kMbOk | vx::kMbIconInformation);
    // Changes last only if Commit is reached, so the early return below needs its own. Newly
    // created tables already have the present layout and skip the later steps.
    CDaoTransaction transaction(pDatabase);
    if (!TableExists(pDatabase, "bbInfo1")) {
        CQxbbData::CreateTables(pDatabase);
        transaction.Commit();
        return;
    }
    // The statements depend on their order. The child number changes type, so bbInfo6 is parked in
    // bbInfotmp, dropped, created again and refilled, child 12 becoming "12"; the child rows of
    // bbInfo7 are then read from the refilled table.
    if (!TableExists(pDatabase, "bbInfo7"))
        for (const char* sql : kMultiLevel) Run(pDatabase, sql);
    // FMT1 alone decides for all four tables, so they are dropped together.
    if (TableExists(pDatabase, "FMT1")) {
        Run(pDatabase, "Drop Table FMT1");
        Run(pDatabase, "Drop Table FMT2");
        Run(pDatabase, "Drop Table FMT3");
        Run(pDatabase, "Drop Table SheetTab");
    }
    // The condition makes this repeatable: 12 becomes -12 and is not matched again, and 0 stays 0.
    Run(pDatabase, "Update bbInfo Set nRowNum=-nRowNum Where nRowNum>0");
    Run(pDatabase, "Update bbInfo Set nColNum=-nColNum Where nColNum>0");
    transaction.Commit();
}

// Codes and names are paired by position, so an addition must go to both arrays.
void CReportModule::GetRightItems(CStringArray& codes, CStringArray& names) {
    codes.Add("03");
    names.Add("导出报表");
    codes.Add("04");
    names.Add("载入报表");
}

void CReportModule::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    numbers.Add(0);
    titles.Add("报表表样");
    tables.Add("bbInfo bbInfo1");
}

void CReportModule::CopyTableGroup(int nGroup, int nItem, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                   CCopyStatusSink* pStatus) {
    if (nGroup != 0 || nItem != 0) return;
    // Each table is copied on its own: one that fails does not stop the others.
    CopyTableRows(pSource, pTarget, "bbInfo", pStatus, 1, "nNo");
    CopyTableRows(pSource, pTarget, "bbInfo1", pStatus, 1, "nNo");
    // The number is the count of key columns named after it, and the two must agree: bbInfo3 has
    // 3, namely nNo, sFlg and nxy. bbInfo6 is left out because it holds the child values.
    CopyTableRows(pSource, pTarget, "bbInfo2", pStatus, 3, "nNo", "sFlg", "sValue");
    CopyTableRows(pSource, pTarget, "bbInfo3", pStatus, 3, "nNo", "sFlg", "nxy");
    CopyTableRows(pSource, pTarget, "bbInfo4", pStatus, 4, "nNo", "sFlg", "nx", "ny");
    CopyTableRows(pSource, pTarget, "bbInfo5", pStatus, 4, "nNo", "sFlg", "nx", "ny");
    CopyTableRows(pSource, pTarget, "bbInfo7", pStatus, 2, "nNo", "sSubNo");
}
