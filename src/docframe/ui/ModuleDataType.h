#pragma once
// CModuleDataType: the descriptor base of a grid module whose work without a
// window lives in a logic class of static members (Logic) and whose formula
// functions in another (Functions). It answers, once for every module, the
// application's questions that only hand over to those classes; a module's
// descriptor derives from it and states only what differs.
//
//  1. Each question below is Logic's where Logic has a static member of that
//     name taking the question's arguments, else the base's answer: the
//     rights (GetRightItems, GetSharedRightItems), the code references, the
//     table groups (GetTableGroups, CopyTableGroup; a Logic whose copy takes
//     no copy kind is given only the group) and the log operations
//     (GetSystemLogOperations, GetLogOperations). A descriptor that answers
//     one otherwise overrides it.
//  2. The business-month changes (CheckPeriodChange, ApplyPeriodChange) are
//     Logic's on the open year file; without an open year file the check
//     lets the change pass and nothing is applied. Without such members in
//     Logic every change passes, as in the base.
//  3. CallFunction answers Functions::Call for the accounting evaluator
//     (CCaculateChild) and 0 for any other.

#include "docframe/ui/FormDataType.h"
#include "formula/CaculateChild.h"

class CDaoDatabase;

namespace vx::docframe {
// The application's open year file; null when none is open.
CDaoDatabase* OpenYearDatabase();
}  // namespace vx::docframe

template <class Logic, class Functions>
class CModuleDataType : public CFormDataType {
public:
    void GetRightItems(CStringArray& codes, CStringArray& names) override {
        if constexpr (requires { Logic::GetRightItems(codes, names); })
            Logic::GetRightItems(codes, names);
        else
            CFormDataType::GetRightItems(codes, names);
    }

    void GetSharedRightItems(CStringArray& codes, CStringArray& names) override {
        if constexpr (requires { Logic::GetSharedRightItems(codes, names); })
            Logic::GetSharedRightItems(codes, names);
        else
            CFormDataType::GetSharedRightItems(codes, names);
    }

    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        if constexpr (requires { Logic::GetCodeReferences(kind, tables, columns, conditions); })
            Logic::GetCodeReferences(kind, tables, columns, conditions);
        else
            CFormDataType::GetCodeReferences(kind, tables, columns, conditions);
    }

    void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) override {
        if constexpr (requires { Logic::GetTableGroups(numbers, titles, tables); })
            Logic::GetTableGroups(numbers, titles, tables);
        else
            CFormDataType::GetTableGroups(numbers, titles, tables);
    }

    void CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                        CCopyStatusSink* pStatus) override {
        if constexpr (requires { Logic::CopyTableGroup(nKind, nGroup, pSource, pTarget, pStatus); })
            Logic::CopyTableGroup(nKind, nGroup, pSource, pTarget, pStatus);
        else if constexpr (requires { Logic::CopyTableGroup(nGroup, pSource, pTarget, pStatus); })
            Logic::CopyTableGroup(nGroup, pSource, pTarget, pStatus);
        else
            CFormDataType::CopyTableGroup(nKind, nGroup, pSource, pTarget, pStatus);
    }

    BOOL CheckPeriodChange(int nArg, const CString& text1, const CString& text2) override {
        if constexpr (requires(CDaoDatabase* db) { Logic::CheckPeriodChange(nArg, text1, text2, db); }) {
            CDaoDatabase* db = vx::docframe::OpenYearDatabase();
            return db ? static_cast<BOOL>(Logic::CheckPeriodChange(nArg, text1, text2, db)) : TRUE;
        } else {
            return CFormDataType::CheckPeriodChange(nArg, text1, text2);
        }
    }

    void ApplyPeriodChange(int nArg, const CString& text1, const CString& text2) override {
        if constexpr (requires(CDaoDatabase* db) { Logic::ApplyPeriodChange(nArg, text1, text2, db); }) {
            if (CDaoDatabase* db = vx::docframe::OpenYearDatabase()) Logic::ApplyPeriodChange(nArg, text1, text2, db);
        } else {
            CFormDataType::ApplyPeriodChange(nArg, text1, text2);
        }
    }

    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        return calc ? Functions::Call(*calc, name, args, result, type) : 0;
    }

    void GetSystemLogOperations(CLongArray& numbers, CStringArray& names) override {
        if constexpr (requires { Logic::GetSystemLogOperations(numbers, names); })
            Logic::GetSystemLogOperations(numbers, names);
        else
            CFormDataType::GetSystemLogOperations(numbers, names);
    }

    void GetLogOperations(CLongArray& numbers, CStringArray& names) override {
        if constexpr (requires { Logic::GetLogOperations(numbers, names); })
            Logic::GetLogOperations(numbers, names);
        else
            CFormDataType::GetLogOperations(numbers, names);
    }
};
