/*
 * Keeps a list of formula variables in a shared array and moves it between memory and QXVAR. Reads
 * go through Vars, which copes with a missing array, and changes go through Writable, which first
 * gives this table an array of its own. Load and Save find their rows by nSoft and nNo, so both
 * numbers must be set beforehand; after RemoveAll they are 0 again.
 */
#include "formula/FormulaVarTable.h"

#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "formula/Caculate.h"
#include "formula/FormulaVarDefaults.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

const CFormulaVarTable::VarArray& CFormulaVarTable::Vars() const {
    static const VarArray none;
    return m_vars ? *m_vars : none;
}

CFormulaVarTable::VarArray& CFormulaVarTable::Writable() {
    // With two tables on one array the use count is 2: the writer moves to a copy and the other
    // table keeps the old texts. With a count of 1 the array is changed in place.
    if (!m_vars)
        m_vars = std::make_shared<VarArray>();
    else if (m_vars.use_count() > 1)
        m_vars = std::make_shared<VarArray>(*m_vars);
    return *m_vars;
}

void CFormulaVarTable::SetValueAt(int index, const CString& expression, int type) {
    CFormulaVar& var = Writable()[index];
    var.m_strExpression = expression;
    var.m_nType = type;
}

bool CFormulaVarTable::operator==(const CFormulaVarTable& other) const {
    const VarArray& mine = Vars();
    const VarArray& theirs = other.Vars();
    // Position counts: "#z", "#y" differs from "#y", "#z".
    if (mine.GetSize() != theirs.GetSize()) return false;
    for (INT_PTR i = 0; i < mine.GetSize(); ++i) {
        if (mine[i].Differs(theirs[i])) return false;
    }
    return true;
}

void CFormulaVarTable::RemoveAll() {
    nSoft = 0;
    nNo = 0;
    nParam = 0;
    m_vars.reset();
}

const CFormulaVar* CFormulaVarTable::Find(const CString& name) const {
    const VarArray& vars = Vars();
    for (INT_PTR i = 0; i < vars.GetSize(); ++i)
        if (vars[i].m_strName == name) return &vars[i];
    return nullptr;
}

BOOL CFormulaVarTable::Lookup(const CString& name, CFormulaVar& var) const {
    const CFormulaVar* found = Find(name);
    if (!found) return FALSE;
    var = *found;
    return TRUE;
}

void CFormulaVarTable::LoadDefaults() {
    if (nSoft != 0) {
        if (IFormulaVarDefaults* source = vx::formula::GetFormulaVarDefaults()) source->AppendModuleDefaults(*this);
        return;
    }
    // The system defaults belong to list 0, so a Save after this writes to (0, 0) whatever nNo was
    // before.
    nNo = 0;
    nParam = 0;
    Add("#z", "zw()", kValueText, "当前账务数据文件名");
    Add("#y", "pzt(1)", kValueNumber, "当前业务月");
    Add("#y1", "\"1:\"+str(pzt(1))", kValueText, "一月至当前业务月");
}

void CFormulaVarTable::Load(CDaoDatabase* pDatabase) {
    QX_Dbset rs(1, 0, 3, pDatabase);
    // The engine names unnamed expression columns by position, so these three names follow the
    // order of the RTRIM columns in the SELECT; NTYPE is a plain column and keeps its name. RTRIM
    // drops the padding of the CHAR columns, which would defeat the exact comparison in Find.
    rs.m_TextName[0] = "EXpr1000";
    rs.m_TextName[1] = "EXpr1001";
    rs.m_TextName[2] = "EXpr1002";
    rs.m_LongName[0] = "NTYPE";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("SELECT RTRIM(SVAR),RTRIM(SEXP),RTRIM(SNOTE),NTYPE FROM QXVAR \t\tWhere nSoft=%d And "
                         "nNo=%d Order By SVAR",
                         nSoft, nNo));
    while (!rs.IsEOF()) {
        Add(rs.m_Text[0], rs.m_Text[1], static_cast<int>(rs.m_Long[0]), rs.m_Text[2]);
        rs.MoveNext();
    }
}

void CFormulaVarTable::Save(CDaoDatabase* pDatabase) const {
    CDaoTransaction transaction(pDatabase);
    // An empty table runs only this DELETE, so saving it clears the stored list.
    pDatabase->Execute(FormatString("DELETE FROM QXVAR Where nSoft=%d And nNo=%d", nSoft, nNo), dbFailOnError);
    const VarArray& vars = Vars();
    for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
        const CFormulaVar& v = vars[i];
        CString sql;
        sql.Format("INSERT INTO QXVAR(nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) \t\t\tVALUES(%d,%d,%s,%s,%s,%d)", nSoft, nNo,
                   SqlQuote(v.m_strName).GetString(), SqlQuote(v.m_strExpression).GetString(),
                   SqlQuote(v.m_strNote).GetString(), v.m_nType);
        pDatabase->Execute(sql, dbFailOnError);
    }
    transaction.Commit();
}
