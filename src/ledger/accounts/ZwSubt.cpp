/*
 * Handles one record of Subt or XM, the table being chosen by the mode kept in m_Param[0].
 * GetLayout fixes which column sits in which slot of m_Long and m_Text, and other methods address
 * fields by these positions. A changed code is carried into the columns registered as references
 * to it. CreateTable makes the table or converts an older layout, where units become item group 9.
 * The item account methods switch the object to mode 1 and leave it there.
 */
#include "ledger/accounts/ZwSubt.h"

#include "core/db/AfterTransaction.h"
#include "core/db/CodeReferencePort.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/AccountExport.h"
#include "ledger/accounts/LedgerStatements.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

using vx::ledger::Run;

CZwSubt::CZwSubt() : CZwSubt(0) {}

CZwSubt::CZwSubt(int nMode) {
    AllocateValues();
    SetMode(nMode);
}

CZwSubt::CZwSubt(const CZwSubt& other) : CQxData(other) {}

CZwSubt& CZwSubt::operator=(const CZwSubt& other) {
    CQxData::operator=(other);
    return *this;
}

CZwSubt::~CZwSubt() = default;

void CZwSubt::SetMode(int nMode) {
    if (m_Param.GetSize() < 1) m_Param.SetSize(1);
    m_Param[0] = nMode;
}

CString CZwSubt::TableName() const { return GetMode() == 1 ? "Subt" : "XM"; }
CString CZwSubt::CodeKind() const { return GetMode() == 1 ? "SUBT" : "XM"; }

void CZwSubt::GetLayout(CString& table, CStringArray& names) {
    table = TableName();
    // The first three names fill m_Long 0 to 2, the rest m_Text: KNO is 0, FZ 3 and K0 to K4 are 6
    // to 10. Inserting a name shifts the indexes used below.
    const char* all[] = {"|CLAS", "DLF", "DLW", "#-#KNO", "?NA", "OP", "FZ", "FZN", "DL"};
    names.SetSize(14);
    for (int i = 0; i < 9; ++i) names[i] = all[i];
    for (int i = 0; i < 5; ++i) names[9 + i].Format("K%d", i);
}

void CZwSubt::AllocateValues() {
    // The 3 numbers and 11 texts must add up to the 14 names of GetLayout.
    m_Long.SetSize(3);
    m_Double.SetSize(0);
    m_Text.SetSize(11);
}

void CZwSubt::GetReferenceConditions(CStringArray& conditions) {
    conditions.Add(TableName() + " Where OP<>'0' And " + CodeSelection("KNO", KNO()));
    CStringArray tables, columns, extra;
    vx::db::GetAllCodeReferences(CodeKind(), tables, columns, extra);
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
        CString condition = tables[i] + " where " + CodeSelection(columns[i], KNO());
        if (i < extra.GetSize() && !extra[i].IsEmpty()) condition += " And " + extra[i];
        conditions.Add(condition);
    }
}

void CZwSubt::UpdateReferences(CDaoDatabase* pDatabase, const CQxData& old) {
    const CString oldCode = old.m_Text[0];
    CStringArray tables, columns, extra;
    vx::db::GetAllCodeReferences(CodeKind(), tables, columns, extra);
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
        CString sql;
        // Swaps the leading code and keeps the rest: from "101" to "205", Mid starts at 4, so
        // "101-02" becomes "205-02" and "101" itself becomes "205".
        sql.Format("Update %s Set %s=%s+Mid(%s,%d) Where ", tables[i].GetString(), columns[i].GetString(),
                   SqlQuote(KNO()).GetString(), columns[i].GetString(), oldCode.GetLength() + 1);
        sql += CodeSelection(columns[i], oldCode);
        if (i < extra.GetSize() && !extra[i].IsEmpty()) sql += " And " + extra[i];
        pDatabase->Execute(sql, dbFailOnError);
    }
}

void CZwSubt::GetFieldDescriptions(CQxFieldDescArray& descs) {
    if (descs.GetSize() < 5) descs.SetSize(14);
    descs[0].Set("级次", "NUMBER 1 13", 2, 0, 1);
    descs[1].Set("多栏式子目栏方向", "NUMBER -1 1", 1, 0, 1);
    descs[2].Set("多栏式子目栏的栏宽", "NUMBER 0 99", 2, 0, 1);
    descs[3].Set("账户代码", "CLASSNOSTRING", 13, 25, 0);
    descs[4].Set("账户名称", "MDBSTRING", 30, 0, 0);
}

void CZwSubt::AdjustBatchMask(CDaoDatabase* pDatabase, CQxData& mask, const CQxData& values) {
    if (mask.m_Text[3] != "1") return;
    if (values.m_Text[3] == "0") return;
    // More than one record in the subtree means sub-accounts exist; FZ then leaves the batch,
    // unless the new value is "0".
    if (Load(pDatabase, kQxWhereSubtree, true) > 1) mask.m_Text[3] = "0";
}

void CZwSubt::CreateTable(const CString& name, CDaoDatabase* pDatabase) {
    bool reopen = false;
    {
        CDaoTransaction transaction(pDatabase);
        reopen = CreateOrUpgradeTable(name, pDatabase);
        transaction.Commit();
    }
    // Comes after the inner block, since reopening must not meet the transaction still open.
    if (reopen) vx::ledger::ReopenOutsideTransaction(pDatabase);
}

namespace {

int CountPmGroup(CDaoDatabase* pDatabase, int d) {
    CString sql;
    // Looks at KNO0 and KNO1 only, because KNO2 to KNO4 are not added until MoveUnitsIntoItems
    // runs.
    sql.Format("Select Count(*) From PM Where KNO0 Like '%d*' Or KNO1 Like '%d*'", d, d);
    return QueryLong(pDatabase, sql);
}

// Frees item group 9 for the units by moving it into the free group d.
void MoveItemGroupNine(CDaoDatabase* pDatabase, int d) {
    CString sql;
    // No PM line uses group d, but PRG and SysCsTab may still hold entries for it; they go first
    // so that the moved ones do not mix with them.
    sql.Format("Delete From PRG Where KNO Like '%d*'", d);
    Run(pDatabase, sql);
    sql.Format("Delete From SysCsTab Where Cs=9011 And CsN=%d", d);
    Run(pDatabase, sql);
    // Only the first digit changes: with d = 8, "9001" becomes "8001".
    sql.Format("Update PRG Set KNO='%d'+Mid(KNO,2,15) Where KNO Like '9*'", d);
    Run(pDatabase, sql);
    sql.Format("Update SysCsTab Set CsN=%d Where Cs=9011 And CsN=9", d);
    Run(pDatabase, sql);
    for (int i = 0; i < 2; ++i) {
        sql.Format("Update SUBT Set K%d='%d' Where K%d='9'", i, d, i);
        Run(pDatabase, sql);
        sql.Format("Update PM Set KNO%d='%d'+Mid(KNO%d,2,15) Where KNO%d Like '9*'", i, d, i, i);
        Run(pDatabase, sql);
    }
    for (int i = 0; i < 6; ++i) {
        // Under Cs 9150 each group has six consecutive numbers: group 9 has 54 to 59, and with d =
        // 8 they move to 48 to 53.
        sql.Format("Delete From SysCsTab Where Cs=9150 And CsN=%d", 6 * d + i);
        Run(pDatabase, sql);
        sql.Format("Update SysCsTab Set CsN=%d Where Cs=9150 And CsN=%d", 6 * d + i, 54 + i);
        Run(pDatabase, sql);
    }
}

// The units of CKDW become item group 9; PM's unit column becomes KNO4.
void MoveUnitsIntoItems(CDaoDatabase* pDatabase) {
    Run(pDatabase, "Alter Table PRG Add Path CHAR(255)");
    Run(pDatabase, "Update PRG Set Path=''");
    if (TableExists(pDatabase, "CKDW")) {
        // The prefix turns unit "05" into item "905"; PM's KNO4 gets the same prefix below, so
        // lines still find their unit.
        Run(pDatabase, "Insert Into PRG(KNO,Na,UN,Path) Select '9'+RTrim(KNO),NA,'',Path From CKDW");
        Run(pDatabase, "Drop Table CKDW");
    }
    CString sql;
    for (int i = 2; i <= 4; ++i) {
        sql.Format("Alter Table PM Add KNO%d CHAR(16)", i);
        Run(pDatabase, sql);
    }
    Run(pDatabase, "Update PM Set KNO2='',KNO3='',KNO4=iif(DW='','','9'+DW)");
    // The name PM3 is needed again: the loop creates PM3, PM4 and PM5 on KNO2, KNO3 and KNO4.
    Run(pDatabase, "Drop Index PM3 On PM");
    for (int i = 2; i <= 4; ++i) {
        sql.Format("CREATE INDEX PM%d ON PM(KNO%d)", i + 1, i);
        Run(pDatabase, sql);
    }
    Run(pDatabase, "Alter Table PM Drop Column DW");
    for (int n = 54; n <= 59; ++n) {
        sql.Format("Delete From SysCsTab Where Cs=9150 And CsN=%d", n);
        Run(pDatabase, sql);
    }
    // The first number of group 9 (6 * 9 = 54) takes over entry 101 if there is one, otherwise a
    // new entry with value '3'. The loop above has cleared 54 to 59, so no duplicate arises.
    if (QueryLong(pDatabase, "Select Count(*) From SysCsTab Where Cs=9150 And CsN=101") > 0)
        Run(pDatabase, "Update SysCsTab Set CsN=54 Where Cs=9150 And CsN=101");
    else
        Run(pDatabase, "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9150,54,'','3')");
}

}  // namespace

// Runs inside the caller's transaction; a result of true makes CreateTable reopen the database.
bool CZwSubt::CreateOrUpgradeTable(const CString& name, CDaoDatabase* pDatabase) {
    CString sql;
    if (!TableExists(pDatabase, name)) {
        sql.Format("CREATE TABLE %s(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),"
                   "DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),K2 CHAR(1),K3 CHAR(1),K4 CHAR(1))",
                   name.GetString());
        Run(pDatabase, sql);
        sql.Format("CREATE INDEX %s ON %s(KNO)", name.GetString(), name.GetString());
        Run(pDatabase, sql);
        sql.Format("CREATE INDEX %s1 ON %s(CLAS,KNO)", name.GetString(), name.GetString());
        Run(pDatabase, sql);
        return true;
    }
    if (!FieldExists(pDatabase, name, "DW")) return false;
    // Case is ignored because TableName gives "Subt".
    const bool subt = name.CompareNoCase("SUBT") == 0;
    const bool items = subt && TableExists(pDatabase, "PRG");
    if (items && QueryLong(pDatabase, "Select Count(*) From PM Where KNO0 Like '9*' Or KNO1 Like '9*'") > 0) {
        // Tries groups 8 down to 1 and takes the first without PM lines: with 8 and 7 in use and 6
        // free, d is 6. Reaching 0 counts as none free.
        int d = 8;
        while (d >= 0 && CountPmGroup(pDatabase, d) != 0) --d;
        if (d <= 0) {
            // Nothing has been changed yet, so DW stays and a later run tries again.
            ShowAfterTransaction(pDatabase, "科目组已用完，无法升级数据！", vx::kMbOk | vx::kMbIconError);
            return false;
        }
        MoveItemGroupNine(pDatabase, d);
    }
    for (int i = 2; i <= 4; ++i) {
        sql.Format("Alter Table %s Add K%d CHAR(1)", name.GetString(), i);
        Run(pDatabase, sql);
    }
    // K4 must take its value before DW is dropped; '9' is the group that the units move into.
    sql.Format("Update %s Set K2='',K3='',K4=iif(DW='1','9','')", name.GetString());
    Run(pDatabase, sql);
    sql.Format("Alter Table %s Drop Column DW", name.GetString());
    Run(pDatabase, sql);
    if (items) {
        MoveUnitsIntoItems(pDatabase);
        return true;
    }
    return false;
}

void CZwSubt::MakeRecords(const CStringArray& codes, CQxDataArray& out) const {
    out.SetSize(codes.GetSize());
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CZwSubt copy(*this);
        copy.KNO() = codes[i];
        out[i] = copy;
    }
}

void CZwSubt::GetUsedItemGroups(CDaoDatabase* pDatabase, int groups[10]) {
    SetMode(1);
    for (int d = 0; d < 10; ++d) groups[d] = 0;
    CQxDataArray list;
    LoadItemAccounts(pDatabase, list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        for (int k = 0; k < 5; ++k) {
            const CString& text = list[i].m_Text[6 + k];
            // An empty slot names no group and must not be taken for group 0.
            if (text.IsEmpty()) continue;
            const int d = TextToInt(text);
            if (d >= 0 && d <= 9) groups[d] = 1;
        }
    }
}

int CZwSubt::LoadItemAccounts(CDaoDatabase* pDatabase, CQxDataArray& out) {
    SetMode(1);
    CZwSubt all(1);
    // Entries already in out stay untouched; only those added here are reloaded, to get their full
    // names, and counted.
    const int before = static_cast<int>(out.GetSize());
    all.LoadList(pDatabase, out, kQxWhereSubtree, "Where OP='a'", "Order by KNO");
    for (INT_PTR i = before; i < out.GetSize(); ++i) {
        CZwSubt account(1);
        account.LoadItemAccount(out[i].m_Text[0], pDatabase);
        out[i] = account;
    }
    return static_cast<int>(out.GetSize()) - before;
}

int CZwSubt::LoadItemAccount(const CString& code, CDaoDatabase* pDatabase) {
    SetMode(1);
    KNO() = code;
    CString fullName;
    CStringArray codes, names;
    if (GetFullName(pDatabase, fullName, codes, names) == 0) return 0;
    // Set again so that Load looks for the requested code, whatever GetFullName left in the
    // record.
    KNO() = code;
    if (Load(pDatabase, kQxWhereRecord, false) != 1 || OP() != "a") return 0;
    // Must follow Load, which fills the record from the table.
    NA() = fullName;
    return 1;
}

int CZwSubt::GetCodeStructure(CArray<int, int>& widths, CDaoDatabase* pDatabase) {
    QX_Dbset rs(0, 0, 1, pDatabase);
    rs.m_TextName[0] = "KNO";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select KNO From Subt");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const CString code = rs.m_Text[0];
        if (code.IsEmpty()) continue;
        const int levels = CountFields(code, '-');
        for (int j = 0; j < levels; ++j) {
            // Keeps the widest part of each level: "101-02" and "1012-3-001" give 4, 2, 3. Widths
            // passed in are never reduced, so start with an empty array.
            if (widths.GetSize() <= j) widths.Add(0);
            const int width = GetField(code, j, '-').GetLength();
            if (width > widths[j]) widths[j] = width;
        }
    }
    rs.Close();
    return static_cast<int>(widths.GetSize());
}

void CZwSubt::ExportAccounts(const CString& folder, CDaoDatabase* pDatabase) {
    CAccountExport(pDatabase).ExportAccounts(folder);
}

void CZwSubt::ExportItemFiles(const CString& folder, CDaoDatabase* pDatabase) {
    CAccountExport(pDatabase).ExportItemFiles(folder);
}

void CZwSubt::ExportItemFile(int digit, const CString& folder, CDaoDatabase* pDatabase) {
    CAccountExport(pDatabase).ExportItemFile(digit, folder);
}

CString GetCurrencyName(const CString& code, CDaoDatabase* pDatabase) {
    // The stored code is trimmed on both sides, the given one is not, so the caller passes it
    // without leading blanks.
    return QueryText(pDatabase, "Select RTrim(NA) From Wbt Where Trim(Wno)=" + SqlQuote(code));
}

// Objects created through the runtime class use the default constructor, so they address XM until
// SetMode(1) is called.
IMPLEMENT_DYNCREATE(CZwSubt, CQxData)
