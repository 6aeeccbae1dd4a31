#pragma once
// CFormulaVarTable: the formula variables of one list, a (module number, list
// number) pair, with their loading, saving and defaults. The dialogs that edit
// variables work on a copy, compare it with the stored table (operator==) and
// save it when it changed; the accounting evaluator looks names up in the table
// it holds.
//
//  1. Storage: table QXVAR of the year file, rows (nSoft, nNo, SVAR, SEXP,
//     SNOTE, NTYPE) grouped by (nSoft, nNo). Load appends the stored rows in
//     name order; neither Load nor LoadDefaults empties the table first.
//  2. Save replaces the stored list in one transaction: every text goes into
//     the SQL through SqlQuote, and a failed save (a text longer than its
//     column, an engine error) leaves the stored list as it was and raises the
//     engine's CDaoException.
//  3. LoadDefaults of module 0 appends the system defaults; for any other
//     module it asks the module's descriptor through the defaults port
//     (FormulaVarDefaults.h), which the application fills. Without a port, or
//     without a descriptor for the number, nothing is appended.
//  4. Lookup compares names exactly (case-sensitive); equality compares the
//     variables in order and ignores the three numbers.
//  5. Tables are values whose variables are shared between copies until one
//     of them changes (copy on write): every nested evaluation receives its
//     owner's table, which costs no copy of the variables.

#include <memory>

#include "formula/FormulaVar.h"
#include "platform/base/Array.h"

class CDaoDatabase;

class CFormulaVarTable {
public:
    CFormulaVarTable() = default;
    CFormulaVarTable(const CFormulaVarTable&) = default;
    CFormulaVarTable& operator=(const CFormulaVarTable&) = default;
    virtual ~CFormulaVarTable() = default;

    // TRUE when both hold the same variables in the same order.
    bool operator==(const CFormulaVarTable& other) const;
    bool operator!=(const CFormulaVarTable& other) const { return !(*this == other); }

    // Sets the three numbers to 0 and removes every variable.
    void RemoveAll();
    int GetSize() const { return static_cast<int>(Vars().GetSize()); }
    CFormulaVar GetAt(int index) const { return Vars().GetAt(index); }
    // Appends a copy; its index.
    int Add(const CFormulaVar& var) { return static_cast<int>(Writable().Add(var)); }
    int Add(const CString& name, const CString& expression, int type, const CString& note) {
        return Add(CFormulaVar(name, expression, type, note));
    }
    // Replaces the variable at the index; removes it; removes every variable
    // (the three numbers stay).
    void SetAt(int index, const CFormulaVar& var) { Writable().SetAt(index, var); }
    // Sets the expression and the type of the variable at the index.
    void SetValueAt(int index, const CString& expression, int type);
    void RemoveAt(int index) { Writable().RemoveAt(index); }
    void RemoveVariables() { m_vars.reset(); }
    // TRUE with a copy of the first variable of exactly that name.
    BOOL Lookup(const CString& name, CFormulaVar& var) const;
    // The first variable of exactly that name, null without one; valid until
    // the table next changes.
    const CFormulaVar* Find(const CString& name) const;

    // Appends the module's default variables.
    void LoadDefaults();
    // Appends the stored variables of (nSoft, nNo) in name order.
    void Load(CDaoDatabase* pDatabase);
    // Replaces the stored variables of (nSoft, nNo) by the table's.
    void Save(CDaoDatabase* pDatabase) const;

    int nSoft = 0;   // module number: 0 system, 1 ledger, 2 cashier book, 3 reports, 6 payroll, 7 inventory
    int nNo = 0;     // list number within the module
    int nParam = 0;  // free for the module that supplies its defaults; never stored

private:
    using VarArray = CArray<CFormulaVar, const CFormulaVar&>;
    const VarArray& Vars() const;
    // The variables of this table alone, copied first while another table shares them.
    VarArray& Writable();

    std::shared_ptr<VarArray> m_vars;  // null: no variables (note 5)
};
