#pragma once
// CQxData: one row of a table of master data identified by a hierarchical code
// (the chart of accounts, the goods catalogue), held as three value arrays.
//
// A subclass describes its table through GetLayout: the table name and the
// column names in the order long, double, text, with markers:
//   "#name"      a key column;
//   "#-#name"    the key and code column, "-" being its separator;
//   "?name"      the name column (a text column);
//   "|name"      the level column (a long column: the number of "-"-separated
//                segments of the row's code).
// AllocateValues sizes the three value arrays. From that the base builds every
// statement itself: loads of one record, of a record with its descendants or
// of its direct children (where modes 0, 1, 2), inserts with a duplicate test,
// changes that move a whole code subtree, deletes with a test whether the code
// is used elsewhere, and the tree operations.
//
// Parent and level of a code are always taken with "-"; the separator of the
// layout is used in the patterns that select descendants.
//
// Every text value goes into the statements through SqlQuote, a code used as
// a Like prefix through SqlLikeLiteral, doubles through SqlDouble (exact).
// Messages go through vx::ShowMessageBox, and only when asked, except the load
// errors (always); none is shown while a transaction is open: it waits for the
// end of the outermost one (AfterTransaction.h), so that no message box holds
// the file's write lock.
//
// Changes:
//  1. Insert, Rename and Remove each run in one CDaoTransaction that also holds
//     the subtree move and the subclass's UpdateReferences: an engine error
//     rolls it all back before it reaches the caller. A Remove that merges a
//     sub-record into its parent shows the rename's messages only when asked.
//  2. The insert and delete statements run without fail-on-error and the row
//     count that follows decides; a value its column refuses (a text longer
//     than the column) is such a refused row, so Insert answers "插入失败，可能
//     是某些字段不合要求！" and Rename "修改失败，可能是某些字段不合要求！", with
//     nothing written.
//  3. A code cannot be changed into its own subtree.
//  4. Subtree lists read the record with all its descendants in one indexed
//     query and order them in memory as the children-by-children loads would.
// A subclass must be DECLARE_DYNCREATE (the base makes records of the same
// class), writes its reference conditions with CQxData::CodeSelection, and
// IsReferenced takes the excluded tables as a CStringArray.

#include <memory>

#include "core/db/QxDataFieldDesc.h"
#include "core/db/QxDataLayout.h"
#include "core/util/DoubleArrayEx.h"
#include "core/util/LongArray.h"
#include "core/util/StringArrayEx.h"
#include "platform/base/Array.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
class CQxDataArray;
class QX_Dbset;

// Where modes.
constexpr int kQxWhereRecord = 0;    // the record by all its key columns
constexpr int kQxWhereSubtree = 1;   // the record's code and all its descendants
constexpr int kQxWhereChildren = 2;  // the direct children of the record's code

class CQxData : public CObject {
    DECLARE_DYNCREATE(CQxData)
public:
    CQxData();
    CQxData(const CQxData& other);
    CQxData& operator=(const CQxData& other);
    ~CQxData() override;

    // Copies the four arrays; the target takes the source's sizes.
    void Assign(const CQxData& other);
    // Whether the values are those of the other record: longs and doubles exactly, texts byte for
    // byte (two reads of an unchanged row are the same).
    bool SameValues(const CQxData& other) const;

    // A new empty record of this object's class (the class must be DYNCREATE).
    std::unique_ptr<CQxData> CreateSameClass() const;

    // ---- Hooks, in slot order ------------------------------------------------

    // Every long and double 0, every text empty.
    virtual void Clear();
    // The table name and the marked column names (names arrive sized to the column count).
    virtual void GetLayout(CString& table, CStringArray& names);
    // Sizes the three value arrays.
    virtual void AllocateValues();
    // Appends texts "TABLE rest-of-query" that select the rows using this record's code
    // (CodeSelection helps to write them safely).
    virtual void GetReferenceConditions(CStringArray& conditions);
    // Carries the change from old's code to this record's code into the tables using it.
    virtual void UpdateReferences(CDaoDatabase* pDatabase, const CQxData& old);
    // Sets caption, input type, limits and may-be-empty of the columns to check.
    virtual void GetFieldDescriptions(CQxFieldDescArray& descs);
    // The batch change lets the subclass adjust the mask for the record in hand.
    virtual void AdjustBatchMask(CDaoDatabase* pDatabase, CQxData& mask, const CQxData& values);
    // 0 refuse (message set), 1 delete with the descendants, 2 merge into the parent.
    virtual int CanDelete(CDaoDatabase* pDatabase, CString& message);
    // Every key column equal: longs exactly, doubles within 1e-7, texts byte for byte.
    virtual bool IsSameKey(const CQxData& other);
    // A last check of one value after its input type passed (value text filled in).
    virtual bool ValidateField(CQxFieldDesc& desc);
    // "Where ..." selecting by the mode; empty when nothing restricts.
    virtual CString GetWhereClause(const CQxDataLayout& layout, int mode);
    // "Order By ..." for the mode; the children by the number of their own segment.
    virtual CString GetOrderBy(const CQxDataLayout& layout, int mode);
    virtual bool IsReferencedAnywhere(CDaoDatabase* pDatabase);
    // True when a reference condition whose table is not excluded (case ignored) finds rows.
    virtual bool IsReferenced(CDaoDatabase* pDatabase, const CStringArray& excludedTables);

    // ---- Layout, statement texts, loading, validation ------------------------

    void ParseLayout(CQxDataLayout& layout);
    static CString JoinColumnNames(const CStringArray& names);
    CString GetValueList() const;
    // "Set ..." writing this record over the rows selected by old's where clause:
    // the level column always shifts by the level difference; of the other
    // columns those whose mask entry is not 0; a code replaces old's code prefix.
    CString GetSetClause(const CQxData& old, const CQxDataLayout& layout, const CArray<int, int>& mask) const;
    static void BindColumnNames(QX_Dbset& rs, const CQxDataLayout& layout);

    // The number of matching rows; the first row goes into the record. 0 (record
    // unchanged) without a row, or after showing an engine error.
    int Load(CDaoDatabase* pDatabase, int mode, bool ordered);
    // Appends every matching row to the list; a non-empty where / order text
    // replaces the mode's. The record holds the last row read. Returns the rows appended.
    int LoadList(CDaoDatabase* pDatabase, CQxDataArray& list, int mode, const CString& where = CString(),
                 const CString& order = CString());
    // Copies the columns whose flag equals flagValue.
    void CopyFlaggedColumns(const CQxData& source, const CArray<int, int>& flags, int flagValue);
    bool Validate(bool showMessages);

    // ---- Changes ---------------------------------------------------------------

    // Inserts the row (level set from the code) and returns the rows now holding its key.
    int InsertRow(int option, CDaoDatabase* pDatabase);
    // Inserts with the duplicate test; the first sub-record takes over its parent's references.
    bool Insert(CDaoDatabase* pDatabase, bool showMessages);
    // Re-keys the rows old selects in the mode (mode 1: old's whole subtree).
    void UpdateRow(CDaoDatabase* pDatabase, const CQxData& old, int mode);
    // The longest code among the record and its descendants.
    int GetMaxCodeLength(CDaoDatabase* pDatabase);
    // Stores this record in place of old; a new code moves old's subtree and references.
    bool Rename(CDaoDatabase* pDatabase, const CQxData& old, bool showMessages);
    void DeleteRows(int option, int mode, CDaoDatabase* pDatabase);
    // Deletes the record with its descendants, or merges a used only sub-record into its parent.
    bool Remove(CDaoDatabase* pDatabase, bool showMessages);
    // The refusal of a write on the record a list showed under this record's key
    // with the name shownName (ListRowRefusal under the label; action as there),
    // empty while the record stored under the key has that name. Read inside the
    // write's transaction, so that a record another workstation changed or
    // deleted since is left alone.
    CString ShownRowRefusal(CDaoDatabase* pDatabase, const CString& label, const CString& shownName,
                            const char* action = "删除");
    // The same for a record an editor read whole (this record, as it was read): empty while the
    // record stored under its key has all of its values (SameValues).
    CString ShownRecordRefusal(CDaoDatabase* pDatabase, const CString& label, const char* action = "保存") const;

    // ---- Tree operations -------------------------------------------------------

    // The proposed code of a new child: the highest number among the children plus one.
    CString GetNextChildCode(CDaoDatabase* pDatabase);
    // The names of the ancestors and the record joined by "/"; the record's subtree row count, 0 when not found.
    int GetFullName(CDaoDatabase* pDatabase, CString& fullName, CStringArray& codes, CStringArray& names);
    // Appends the descendants depth first, names indented by two blanks a level.
    void ListSubtree(CDaoDatabase* pDatabase, CQxDataArray& list);
    // Appends the descendants depth first.
    void LoadSubtree(CDaoDatabase* pDatabase, CQxDataArray& list);
    // Copies the source record's subtree to this record's code (or, onto itself
    // in the same file, beside it as "复件："); false when the root is not pasted.
    bool PasteSubtree(CDaoDatabase* pTarget, CDaoDatabase* pSource, const CQxData& source, bool showMessages);
    // The values the records share and a mask of which columns they share.
    void GetCommonValues(CDaoDatabase* pDatabase, CQxData& mask, CQxData& values, CQxDataArray& list);
    // Writes the masked columns of values into every record of the list.
    void ModifyRecords(CDaoDatabase* pDatabase, const CQxData& mask, const CQxData& values, CQxDataArray& list);

    // ---- Codes -----------------------------------------------------------------

    // The part before the last "-" (empty for a top-level code).
    static CString ParentCode(const CString& code);
    // The number of "-"-separated segments.
    static int CodeLevel(const CString& code);
    // "(column='code' Or column Like 'code-*')", quoted: the code with its descendants.
    static CString CodeSelection(const CString& column, const CString& code, const CString& separator = "-");

    // The code and name of the record (empty without such a column).
    CString GetCode();
    void SetCode(const CString& code);
    CString GetName();
    void SetName(const CString& name);

    CLongArray m_Long;
    CDoubleArrayEx m_Double;
    CStringArrayEx m_Text;
    // Not used by the base; copied with the record (construction settings of a subclass).
    CArray<int, int> m_Param;

private:
    // A message shown when asked, after any open transaction (AfterTransaction.h).
    static void Tell(CDaoDatabase* pDatabase, bool show, const CString& text);
    int CountRows(CDaoDatabase* pDatabase, int mode);
    void ReadRow(const QX_Dbset& rs);
    CString KeyConditions(const CQxDataLayout& layout, bool withCode);
    void RefreshList(CDaoDatabase* pDatabase, CQxDataArray& list);
    // Depth-first order of the subtree below this record (one query); each entry
    // is an index into `rows` and the index of the node it hangs under (-1: this record).
    void CollectSubtree(CDaoDatabase* pDatabase, CQxDataArray& rows, CArray<int, int>& order, CArray<int, int>& parents);
};

// The prefixes of a code, shortest first, ending with the code itself
// ("101", "101-01", "101-01-03"); the count (0 for the empty code).
int SplitCodePrefixes(CStringArray& prefixes, const CString& code, char separator);
