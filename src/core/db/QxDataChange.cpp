// The changing operations of CQxData: insert with the duplicate test, the
// change of a record (moving a code's subtree and references), delete with the
// test whether the code is used, and the merge of a used only sub-record into
// its parent. Every change runs in one transaction of the database's
// workspace, rolled back on any failure or engine error.
#include "core/db/QxData.h"

#include "core/db/AfterTransaction.h"
#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDataArray.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"

namespace {


CString Quoted(const CString& text) { return "“" + text + "”"; }

}  // namespace

// Derives the level from the code just before writing, so the stored level cannot disagree with
// the code. The result is what Load finds under the record's own key afterwards. Callers take 1 as
// success, 0 as a row that was not stored, and 2 or more as a duplicate.
int CQxData::InsertRow(int option, CDaoDatabase* pDatabase) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (layout.m_nLevelColumn >= 0 && layout.HasCode())
        m_Long[layout.m_nLevelColumn] = CodeLevel(m_Text[layout.m_nCodeColumn]);
    pDatabase->Execute("Insert Into " + layout.m_strTable + "(" + JoinColumnNames(layout.m_Names) + ") Values (" +
                           GetValueList() + ")",
                       option);
    return Load(pDatabase, kQxWhereRecord, true);
}

bool CQxData::Insert(CDaoDatabase* pDatabase, bool showMessages) {
    if (!Validate(showMessages)) return false;
    CQxDataLayout layout;
    ParseLayout(layout);

    CDaoTransaction transaction(pDatabase);
    const int count = InsertRow(dbDenyWrite, pDatabase);
    // Duplicates are tested after the insert: a count of 2 means a row with this key was there
    // before, and the rollback takes the new one out again.
    if (count != 1) {
        transaction.Rollback();
        Tell(pDatabase, showMessages, count >= 2 ? "产生重码，不能插入！" : "插入失败，可能是某些字段不合要求！");
        return false;
    }
    // The first sub-record of a record takes over what used the record, in the same transaction.
    const CString parentCode = layout.HasCode() ? ParentCode(m_Text[layout.m_nCodeColumn]) : CString();
    // The parent code is empty for a class without a code and for a top-level record; neither has
    // a parent to take references from.
    if (!parentCode.IsEmpty()) {
        std::unique_ptr<CQxData> parent = CreateSameClass();
        parent->Assign(*this);
        parent->m_Text[layout.m_nCodeColumn] = parentCode;
        // The new row is already counted here, so 1 means the parent had no sub-record before this
        // insert. The parent is then loaded, because it starts as a copy of the child's values.
        if (parent->CountRows(pDatabase, kQxWhereChildren) == 1) {
            parent->Load(pDatabase, kQxWhereRecord, false);
            UpdateReferences(pDatabase, *parent);
        }
    }
    transaction.Commit();
    return true;
}

// The where clause comes from the old record and the set clause from this one, so the statement
// finds rows still stored under the old key and gives them the new one. The caller must hold the
// transaction.
void CQxData::UpdateRow(CDaoDatabase* pDatabase, const CQxData& old, int mode) {
    CQxDataLayout layout;
    ParseLayout(layout);
    // The old record may be a plain element of a CQxDataArray; copying it into an object of this
    // class gives it the subclass's operations.
    std::unique_ptr<CQxData> previous = CreateSameClass();
    previous->Assign(old);
    if (layout.m_nLevelColumn >= 0 && layout.HasCode())
        m_Long[layout.m_nLevelColumn] = CodeLevel(m_Text[layout.m_nCodeColumn]);
    const CString set = GetSetClause(*previous, layout, layout.m_KeyFlags);
    // With no column to set, the statement would have an empty set clause, so nothing is run.
    if (set.IsEmpty()) return;
    pDatabase->Execute("Update " + layout.m_strTable + " " + set + " " + previous->GetWhereClause(layout, mode),
                       dbFailOnError);
}

// Measures the trimmed codes of the record and its descendants together. Rename uses the result to
// see, before anything is written, whether a longer new code would push a descendant over the
// limit.
int CQxData::GetMaxCodeLength(CDaoDatabase* pDatabase) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (!layout.HasCode()) return 0;
    return QueryLong(pDatabase, "Select Max(Len(RTrim(" + layout.CodeName() + "))) From " + layout.m_strTable + " " +
                                    GetWhereClause(layout, kQxWhereSubtree));
}

// Replaces the row by deleting it and inserting the new one, also when the key stays the same.
// Checks that need no change of the table come first; a duplicate or a refused row is found inside
// the transaction and rolled back.
bool CQxData::Rename(CDaoDatabase* pDatabase, const CQxData& old, bool showMessages) {
    if (!Validate(showMessages)) return false;
    CQxDataLayout layout;
    ParseLayout(layout);
    CQxFieldDescArray descs;
    descs.SetSize(layout.ColumnCount());
    for (int i = 0; i < layout.ColumnCount(); ++i) descs[i].m_strColumn = layout.m_Names[i];
    GetFieldDescriptions(descs);

    std::unique_ptr<CQxData> previous = CreateSameClass();
    previous->Assign(old);
    const CString oldCode = layout.HasCode() ? previous->m_Text[layout.m_nCodeColumn] : CString();
    const CString newCode = layout.HasCode() ? m_Text[layout.m_nCodeColumn] : CString();
    // Loading replaces the caller's possibly outdated values with the stored ones, which the key
    // comparison and the moves below then work from.
    if (previous->Load(pDatabase, kQxWhereRecord, false) == 0) {
        Tell(pDatabase, showMessages, "源对象" + Quoted(oldCode) + "已不存在，不能修改！");
        return false;
    }
    const bool sameKey = IsSameKey(*previous);
    if (layout.HasCode()) {
        // A maximum code length of 0 sets no limit, as for the input type.
        // A row without a code has no descendants (its subtree selection would be the whole table).
        const int maxLength = descs[layout.TextPosition(layout.m_nCodeColumn)].m_nLimit2;
        const int longest = oldCode.IsEmpty() ? 0 : previous->GetMaxCodeLength(pDatabase);
        // Each descendant grows by the difference between the two codes. With a longest code of 9,
        // an old code of 3 and a new one of 5 characters, the result is 11, which a maximum of 10
        // refuses.
        if (maxLength > 0 && longest + newCode.GetLength() - oldCode.GetLength() > maxLength) {
            Tell(pDatabase, showMessages, "源对象" + Quoted(oldCode) + "修改成" + Quoted(newCode) + "后代码超长，不能修改！");
            return false;
        }
        // A code cannot move into its own subtree: the subtree's move would take the new row along.
        const CString below = oldCode + layout.m_strSeparator;
        // With "-" as separator, changing "1" to "1-3" is refused, while "12" passes because it
        // does not start with "1-". Case is ignored.
        if (!sameKey && !oldCode.IsEmpty() && newCode.GetLength() > below.GetLength() &&
            newCode.Left(below.GetLength()).CompareNoCase(below) == 0) {
            Tell(pDatabase, showMessages, "源对象" + Quoted(oldCode) + "不能修改成其下级代码" + Quoted(newCode) + "！");
            return false;
        }
    }

    CDaoTransaction transaction(pDatabase);
    // The old row must go before the probe: with an unchanged key, the probe would find the record
    // itself and report a duplicate.
    previous->DeleteRows(dbDenyWrite, kQxWhereRecord, pDatabase);
    // The probe is a separate object because Load overwrites the values of the record it runs on,
    // and this record's values are still to be inserted.
    std::unique_ptr<CQxData> probe = CreateSameClass();
    probe->Assign(*this);
    if (probe->Load(pDatabase, kQxWhereRecord, false) > 0) {
        transaction.Rollback();
        Tell(pDatabase, showMessages, "目标代码" + Quoted(newCode) + "产生重码，不能修改！");
        return false;
    }
    const int count = InsertRow(dbDenyWrite, pDatabase);
    if (count != 1) {
        transaction.Rollback();
        Tell(pDatabase, showMessages, count >= 2 ? "目标代码" + Quoted(newCode) + "产生重码，不能修改！"
                                         : CString("修改失败，可能是某些字段不合要求！"));
        return false;
    }
    // The subtree and the references move with the row, in the same transaction.
    if (!sameKey) {
        // The old row is already deleted, so the subtree mode now reaches just its descendants. A
        // coded record with an empty old code is skipped.
        if (!oldCode.IsEmpty() || !layout.HasCode()) UpdateRow(pDatabase, *previous, kQxWhereSubtree);
        UpdateReferences(pDatabase, *previous);
    }
    transaction.Commit();
    return true;
}

// Selects by this record's own key; the mode decides whether the descendants go too. Callers
// provide the transaction and must keep an empty code away from the subtree mode.
void CQxData::DeleteRows(int option, int mode, CDaoDatabase* pDatabase) {
    CQxDataLayout layout;
    ParseLayout(layout);
    pDatabase->Execute("Delete From " + layout.m_strTable + " " + GetWhereClause(layout, mode), option);
}

bool CQxData::IsReferencedAnywhere(CDaoDatabase* pDatabase) { return IsReferenced(pDatabase, CStringArray()); }

// Each condition is the text that follows "From", so it starts with its table name: "T Where F=1"
// is matched as T against the excluded tables, ignoring case. The search stops at the first
// condition that finds rows.
bool CQxData::IsReferenced(CDaoDatabase* pDatabase, const CStringArray& excludedTables) {
    CStringArray conditions;
    GetReferenceConditions(conditions);
    for (INT_PTR i = 0; i < conditions.GetSize(); ++i) {
        const CString table = GetFirstWord(conditions[i]);
        bool excluded = false;
        for (INT_PTR j = 0; j < excludedTables.GetSize() && !excluded; ++j)
            excluded = table.CompareNoCase(excludedTables[j]) == 0;
        if (excluded) continue;
        if (QueryLong(pDatabase, "Select Count(*) From " + conditions[i]) > 0) return true;
    }
    return false;
}

// Answers 1 when the record is unused and may go with its subtree, 2 when it is used but can merge
// into its parent, and 0 when it must stay, with the reason in the message. The message is also
// filled for 2, where Remove does not show it.
int CQxData::CanDelete(CDaoDatabase* pDatabase, CString& message) {
    if (!IsReferencedAnywhere(pDatabase)) return 1;
    CQxDataLayout layout;
    ParseLayout(layout);
    const CString code = layout.HasCode() ? m_Text[layout.m_nCodeColumn] : CString();
    message = Quoted(code) + "已被引用，不能删除！";
    if (!layout.HasCode()) return 0;
    const CString parentCode = ParentCode(code);
    std::unique_ptr<CQxData> parent = CreateSameClass();
    parent->Assign(*this);
    parent->m_Text[layout.m_nCodeColumn] = parentCode;
    // Counting the children of the parent code includes this record, so 0 means that the record
    // itself is gone and 1 that it has no siblings.
    const int siblings = parent->CountRows(pDatabase, kQxWhereChildren);
    if (siblings == 0) {
        message = Quoted(code) + "已不存在！";
        return 0;
    }
    // A used only sub-record merges into its parent; a used only top-level record stays.
    return siblings == 1 && !parentCode.IsEmpty() ? 2 : 0;
}

bool CQxData::Remove(CDaoDatabase* pDatabase, bool showMessages) {
    CQxDataLayout layout;
    ParseLayout(layout);
    // Without a code the subtree would be the whole table.
    if (layout.HasCode() && m_Text[layout.m_nCodeColumn].IsEmpty()) {
        Tell(pDatabase, showMessages, Quoted(CString()) + "已不存在！");
        return false;
    }
    CString message;
    const int answer = CanDelete(pDatabase, message);
    if (answer == 1) {
        CDaoTransaction transaction(pDatabase);
        DeleteRows(dbDenyWrite, kQxWhereSubtree, pDatabase);
        transaction.Commit();
        return true;
    }
    if (answer != 2) {
        Tell(pDatabase, showMessages, message);
        return false;
    }

    // The only sub-record takes its parent's place (code and name) and the parent row goes.
    Load(pDatabase, kQxWhereRecord, false);
    // This object is about to be reused for reading the parent row, so the child's stored values
    // are kept aside.
    std::unique_ptr<CQxData> child = CreateSameClass();
    child->Assign(*this);
    if (!layout.HasCode()) return false;
    const CString parentCode = ParentCode(m_Text[layout.m_nCodeColumn]);
    m_Text[layout.m_nCodeColumn] = parentCode;
    Load(pDatabase, kQxWhereRecord, false);
    const CString parentName = layout.m_nNameColumn >= 0 ? m_Text[layout.m_nNameColumn] : CString();

    CDaoTransaction transaction(pDatabase);
    // This record holds the parent's code here, so the record mode matters: the subtree mode would
    // delete the child as well.
    DeleteRows(dbDenyWrite, kQxWhereRecord, pDatabase);
    Assign(*child);
    m_Text[layout.m_nCodeColumn] = parentCode;
    if (layout.m_nNameColumn >= 0) m_Text[layout.m_nNameColumn] = parentName;
    // Rename works inside this transaction and needs the parent row gone, or it would report a
    // duplicate. With "1-1" as the only sub-record of "1", the row "1-1" becomes "1", and its
    // descendants and references follow.
    if (!Rename(pDatabase, *child, showMessages)) {
        transaction.Rollback();  // the parent row comes back
        return false;
    }
    transaction.Commit();
    return true;
}

// Returns an empty text when the action may go on. Just the name is compared with the stored row,
// so changes in other columns pass; ShownRecordRefusal compares the values of the whole record.
CString CQxData::ShownRowRefusal(CDaoDatabase* pDatabase, const CString& label, const CString& shownName,
                                 const char* action) {
    std::unique_ptr<CQxData> stored = CreateSameClass();
    stored->Assign(*this);
    if (stored->Load(pDatabase, kQxWhereRecord, false) == 0)
        return ListRowRefusal(label, EListRowChange::kDeleted, action);
    return stored->GetName() == shownName ? CString() : ListRowRefusal(label, EListRowChange::kChanged, action);
}

// Reads the stored row into a separate object, so this record keeps the values that were shown. An
// empty result means the row still exists and is unchanged.
CString CQxData::ShownRecordRefusal(CDaoDatabase* pDatabase, const CString& label, const char* action) const {
    std::unique_ptr<CQxData> stored = CreateSameClass();
    stored->Assign(*this);
    if (stored->Load(pDatabase, kQxWhereRecord, false) == 0)
        return ListRowRefusal(label, EListRowChange::kDeleted, action);
    return stored->SameValues(*this) ? CString() : ListRowRefusal(label, EListRowChange::kChanged, action);
}
