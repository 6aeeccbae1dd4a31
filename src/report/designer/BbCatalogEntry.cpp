/*
 * Keeps the catalogue of reports and their child tables in bbInfo7, where a row is keyed by report
 * number plus a backslash-separated child path, and an empty path means the report's mother table.
 * Changing a path therefore means rewriting the paths of the rows below it, and the bbInfo6 rows
 * stored under the same paths must move or go with them. The writing methods hold a transaction
 * from their first change to Commit, so an early return or an exception leaves the database as it
 * was. Refusals that come from such a transaction are shown to the user only after it has ended.
 */
#include "report/designer/BbCatalogEntry.h"

#include <cstdlib>

#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "report/grid/QxbbData.h"

namespace {

// With dbFailOnError a statement that fails raises an error instead of passing over the rows it
// could not change, so control leaves the caller before its Commit.
void Run(CDaoDatabase* pDatabase, const CString& sql) { pDatabase->Execute(sql, dbFailOnError); }

CString Quote(const CString& text) { return SqlQuote(text); }

// The Like pattern of every descendant of a child number: "5" -> '5\*'.
CString Below(const CString& childNo) { return SqlQuote(SqlLikeLiteral(childNo) + "\\*"); }

void Refuse(const char* message) { vx::ShowMessageBox(message, vx::kMbOk | vx::kMbIconError); }

enum class RenameResult { Done, Refused, ChildExists, TooLong, ReportExists, NoParent };

// Done and Refused have no text: Rename shows nothing for either and tells them apart only by its
// return value.
const char* MessageOf(RenameResult result) {
    switch (result) {
    case RenameResult::ChildExists: return "该子表已存在！";
    case RenameResult::TooLong: return "修改成目标表号后表号超长！";
    case RenameResult::ReportExists: return "该报表已存在！";
    case RenameResult::NoParent: return "该子表无父级！";
    default: return nullptr;
    }
}

// The catalogue change and everything that follows it, in one transaction
// whose checks come after the change they test (the engine's count is the
// judge); a refusal returns with the transaction rolled back by its guard.
RenameResult RenameInTransaction(const CBbCatalogEntry& to, const CBbCatalogEntry& from, CDaoDatabase* pDatabase) {
    if (to == from) return RenameResult::Done;
    // A child stays in its report and a mother table never becomes a child; only the path may
    // change here.
    if (!to.sSubNo.IsEmpty()) {
        if (to.nNo != from.nNo || from.sSubNo.IsEmpty()) return RenameResult::Refused;
        // A child moved below itself would lose its own parent on the way: 5 as
        // 5\1 takes 5\2 to 5\1\2 and no table 5 is left above them.
        if (to.sSubNo.GetLength() > from.sSubNo.GetLength() &&
            to.sSubNo.Left(from.sSubNo.GetLength() + 1) == from.sSubNo + "\\")
            return RenameResult::NoParent;
        const int no = to.nNo;
        const CString oldNo = Quote(from.sSubNo), newNo = Quote(to.sSubNo);
        CDaoTransaction transaction(pDatabase);
        // The row itself moves first. The count that follows must then be exactly 1: a 2 means
        // another row already had the new number.
        Run(pDatabase, FormatString("Update bbInfo7 Set sSubNo=%s,sNa=%s,srptNo=%s Where nNo=%d And sSubNo=%s",
                                    newNo.GetString(), Quote(to.sNa).GetString(), Quote(to.srptNo).GetString(), no,
                                    oldNo.GetString()));
        if (QueryLong(pDatabase, FormatString("Select Count(*) From bbInfo7 Where nNo=%d And sSubNo=%s", no,
                                              newNo.GetString())) != 1)
            return RenameResult::ChildExists;
        // Length of the longest path in the subtree. The row has already moved when its number
        // changed, so then only its descendants still match the old path; iif turns the Null
        // maximum of an empty set into 0.
        int deepest = QueryLong(
            pDatabase, FormatString("Select iif(Count(*)>0,max(Len(Rtrim(sSubNo))),0) From bbInfo7 Where nNo=%d And "
                                    "(sSubNo=%s Or sSubNo Like %s)",
                                    no, oldNo.GetString(), Below(from.sSubNo).GetString()));
        // No descendants matched, so the row's own old length stands in and the check below
        // reduces to the length of the new number.
        if (deepest < 1) deepest = from.sSubNo.GetLength();
        // The longest path grows by as much as the prefix does. Moving 5 to 12 with 5\10 below
        // gives 2 + 4 - 1 = 5, the length of 12\10.
        if (to.sSubNo.GetLength() + deepest - from.sSubNo.GetLength() > CBbCatalogEntry::kMaxChildNo)
            return RenameResult::TooLong;
        if (to.sSubNo != from.sSubNo) {
            // Mid counts from 1, so this is the first character after the old prefix. For 5 it is
            // 2: 5\3 keeps "\3" and becomes 12\3, while 5 itself keeps nothing and becomes 12.
            const int rest = from.sSubNo.GetLength() + 1;
            Run(pDatabase, FormatString("Update bbInfo6 Set sSubNo=%s+Mid(sSubNo,%d,15) Where nNo=%d And "
                                        "(sSubNo=%s Or sSubNo Like %s)",
                                        newNo.GetString(), rest, no, oldNo.GetString(), Below(from.sSubNo).GetString()));
            // Only descendants are left to move in bbInfo7, since the row was updated at the
            // start; bbInfo6 above still needed the row's own path as well.
            Run(pDatabase, FormatString("Update bbInfo7 Set sSubNo=%s+Mid(sSubNo,%d,15) Where nNo=%d And sSubNo Like %s",
                                        newNo.GetString(), rest, no, Below(from.sSubNo).GetString()));
        }
        transaction.Commit();
        return RenameResult::Done;
    }
    if (!from.sSubNo.IsEmpty()) return RenameResult::Refused;
    CDaoTransaction transaction(pDatabase);
    // Same pattern as for a child: change first, then count the target number, where anything but
    // 1 means refusal.
    Run(pDatabase, FormatString("Update bbInfo Set nNo=%d,sNa=%s Where nNo=%d", to.nNo, Quote(to.sNa).GetString(),
                                from.nNo));
    if (QueryLong(pDatabase, FormatString("Select Count(*) From bbInfo Where nNo=%d", to.nNo)) != 1)
        return RenameResult::ReportExists;
    // Has to run before the renumbering below, because it still finds the mother row by the old
    // number.
    Run(pDatabase, FormatString("Update bbInfo7 Set sNa=%s,srptNo=%s Where nNo=%d And sSubNo=''",
                                Quote(to.sNa).GetString(), Quote(to.srptNo).GetString(), from.nNo));
    if (to.nNo != from.nNo) {
        // bbInfo itself already carries the new number; this moves the numbered tables after it.
        for (int i = 1; i <= 7; ++i)
            Run(pDatabase, FormatString("Update bbInfo%d Set nNo=%d Where nNo=%d", i, to.nNo, from.nNo));
        Run(pDatabase, FormatString("Update QXVAR Set nNo=%d Where nSoft=%d And nNo=%d", to.nNo,
                                    CBbCatalogEntry::kModule, from.nNo));
    }
    transaction.Commit();
    return RenameResult::Done;
}

// The children of a table (P empty: of the mother table) in a Where clause.
CString ChildrenOf(int no, const CString& parentNo) {
    // Takes in descendants at every depth, unlike OwnChildrenOf.
    if (parentNo.IsEmpty()) return FormatString("nNo=%d And sSubNo<>''", no);
    return FormatString("nNo=%d And sSubNo Like %s", no, Below(parentNo).GetString());
}

// Only the parent's own children, not their descendants.
CString OwnChildrenOf(int no, const CString& parentNo) {
    // A second separator marks a grandchild. Under parent 5, 5\2 matches and 5\2\1 is left out;
    // under the mother table, any path with a separator is left out.
    if (parentNo.IsEmpty()) return FormatString("nNo=%d And sSubNo<>'' And sSubNo not Like '*\\*'", no);
    return FormatString("nNo=%d And sSubNo Like %s And sSubNo not Like %s", no, Below(parentNo).GetString(),
                        SqlQuote(SqlLikeLiteral(parentNo) + "\\*\\*").GetString());
}

}  // namespace

// Splits at the first separator only: "12\5\1" gives 12 and "5\1", and "12" gives 12 with an empty
// child number. An empty key gives -1.
void CBbCatalogEntry::ParseKey(const CString& key, int& no, CString& childNo) {
    childNo.Empty();
    if (key.IsEmpty()) {
        no = -1;
        return;
    }
    const int separator = key.Find('\\');
    no = std::atoi(separator < 0 ? key.GetString() : key.Left(separator).GetString());
    if (separator >= 0) childNo = key.Mid(separator + 1);
}

// Leaves the entry untouched when there is no such row.
BOOL CBbCatalogEntry::Load(int no, const CString& childNo, CDaoDatabase* pDatabase) {
    QX_Dbset rs(0, 0, 2, pDatabase);
    // The engine names an unnamed expression by its column position, so these names must follow
    // the order of the Select list.
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sNa),rtrim(srptNo) From bbInfo7 Where nNo=%d And sSubNo=%s", no,
                         Quote(childNo).GetString()));
    if (rs.IsEOF()) return FALSE;
    nNo = no;
    sSubNo = childNo;
    sNa = rs.m_Text[0];
    srptNo = rs.m_Text[1];
    return TRUE;
}

// Appends to the array without emptying it, and returns the array's whole size, not the number of
// rows just read. The condition is a complete clause, including its Where.
int CBbCatalogEntry::LoadCatalog(const CString& condition, CBbCatalogArray& entries, CDaoDatabase* pDatabase) {
    QX_Dbset rs(1, 0, 3, pDatabase);
    rs.m_LongName[0] = "nNo";
    // Numbering starts at 1001 because nNo, which keeps its own name, takes the first column.
    for (int i = 0; i < 3; ++i) rs.m_TextName[i].Format("Expr%d", 1001 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            "Select nNo,rtrim(sSubNo),rtrim(sNa),rtrim(srptNo) From bbInfo7 " + condition);
    for (; !rs.IsEOF(); rs.MoveNext())
        entries.Add(CBbCatalogEntry(static_cast<int>(rs.m_Long[0]), rs.m_Text[0], rs.m_Text[1], rs.m_Text[2]));
    return static_cast<int>(entries.GetSize());
}

// Copies the match into this entry. On -1 the entry keeps its former contents, which
// DeleteShownTable relies on for its label.
int CBbCatalogEntry::FindInArray(int no, const CString& childNo, const CBbCatalogArray& entries) {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (entries[i].nNo == no && entries[i].sSubNo == childNo) {
            *this = entries[i];
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Counts values of all the report's child tables together, not of one child.
BOOL CBbCatalogEntry::HasChildValues(int no, CDaoDatabase* pDatabase) {
    return QueryLong(pDatabase, FormatString("Select Count(*) From bbInfo6 Where nNo=%d", no)) > 0;
}

// This entry holds the wanted state and old the stored one. The message box opens after
// RenameInTransaction has returned, so no transaction stays open while the user reads it.
BOOL CBbCatalogEntry::Rename(const CBbCatalogEntry& old, CDaoDatabase* pDatabase) {
    const RenameResult result = RenameInTransaction(*this, old, pDatabase);
    if (const char* message = MessageOf(result)) Refuse(message);
    return result == RenameResult::Done;
}

// An empty child number deletes the whole report from its tables; otherwise only the child and its
// descendants go. DeleteShownTable calls this inside its own transaction, so there the outer
// Commit decides too.
void CBbCatalogEntry::DeleteCatalogEntry(int no, const CString& childNo, CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    if (!childNo.IsEmpty()) {
        const CString where = FormatString("nNo=%d And (sSubNo=%s Or sSubNo Like %s)", no, Quote(childNo).GetString(),
                                           Below(childNo).GetString());
        Run(pDatabase, "Delete From bbInfo6 Where " + where);
        Run(pDatabase, "Delete From bbInfo7 Where " + where);
    } else {
        Run(pDatabase, FormatString("Delete From bbInfo Where nNo=%d", no));
        for (int i = 1; i <= 7; ++i) Run(pDatabase, FormatString("Delete From bbInfo%d Where nNo=%d", i, no));
        Run(pDatabase, FormatString("Delete From QXVAR Where nSoft=%d And nNo=%d", kModule, no));
    }
    transaction.Commit();
}

CBbCatalogArray CBbCatalogEntry::RowsOfTable(int no, const CString& childNo, const CBbCatalogArray& entries) {
    CBbCatalogArray rows;
    // The trailing separator keeps siblings apart: 5 takes 5\1 but not 51.
    const CString below = childNo + "\\";
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const CBbCatalogEntry& e = entries[i];
        if (e.nNo != no) continue;
        if (childNo.IsEmpty() || e.sSubNo == childNo || e.sSubNo.Left(below.GetLength()) == below) rows.Add(e);
    }
    return rows;
}

// Deletes only if the stored rows still equal those the caller's list shows. The list must hold
// the table's complete subtree, or the counts differ and the deletion is refused. pRefusal may be
// null.
BOOL CBbCatalogEntry::DeleteShownTable(int no, const CString& childNo, const CBbCatalogArray& shown,
                                       CDaoDatabase* pDatabase, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CBbCatalogEntry own;
    const CBbCatalogArray mine = RowsOfTable(no, childNo, shown);
    own.FindInArray(no, childNo, mine);
    CString label = FormatString("报表(%d", no);
    if (!childNo.IsEmpty()) label += "\\" + childNo;
    label += ")" + own.sNa;
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: the table's rows and those below it as stored now.
    CBbCatalogArray stored;
    CString condition = FormatString("Where nNo=%d", no);
    if (!childNo.IsEmpty())
        condition += FormatString(" And (sSubNo=%s Or sSubNo Like %s)", Quote(childNo).GetString(), Below(childNo).GetString());
    LoadCatalog(condition, stored, pDatabase);
    CBbCatalogEntry now;
    if (now.FindInArray(no, childNo, stored) < 0) {
        if (pRefusal) *pRefusal = ListRowRefusal(label, EListRowChange::kDeleted);
        return FALSE;
    }
    // Equal counts plus a match for each stored row rule out added, removed and edited rows; the
    // order of the two arrays does not matter.
    bool same = stored.GetSize() == mine.GetSize();
    for (INT_PTR i = 0; same && i < stored.GetSize(); ++i) {
        CBbCatalogEntry was;
        same = was.FindInArray(no, stored[i].sSubNo, mine) >= 0 && was == stored[i];
    }
    if (!same) {
        if (pRefusal) *pRefusal = ListRowRefusal(label, EListRowChange::kChanged);
        return FALSE;
    }
    DeleteCatalogEntry(no, childNo, pDatabase);
    transaction.Commit();
    return TRUE;
}

// Copies the whole report with its children, whichever child number was given, so the new child
// number comes back empty. Both outputs are set only after Commit.
BOOL CBbCatalogEntry::CopyReport(int sourceNo, const CString& /*sourceChildNo*/, int& newNo, CString& newChildNo,
                                 CDaoDatabase* pTarget, CDaoDatabase* pSource) {
    CQxbbData report;
    if (!report.LoadFromDatabase(sourceNo, CString(), FALSE, pSource)) return FALSE;
    CStringArray children;
    {
        QX_Dbset rs(0, 0, 1, pSource);
        rs.m_TextName[0] = "Expr1000";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("Select rtrim(sSubNo) From bbInfo7 Where nNo=%d And sSubNo<>''", sourceNo));
        for (; !rs.IsEOF(); rs.MoveNext()) children.Add(rs.m_Text[0]);
    }
    // The number is chosen inside the transaction that takes it, so two
    // workstations pasting at once cannot both take the same free number.
    CDaoTransaction transaction(pTarget);
    int no = sourceNo;
    // The source number is kept if the target has no such mother table. Otherwise the copy takes
    // the greatest number plus one (41 after 40) and a prefixed name.
    if (QueryLong(pTarget, FormatString("Select Count(*) From bbInfo7 Where nNo=%d And sSubNo=''", sourceNo)) > 0) {
        no = QueryLong(pTarget, "Select 1+iif(Count(*)>0,max(nNo),0) From bbInfo");
        if (report.sNa.Left(5) != "复件_") report.sNa = "复件_" + report.sNa;
    }
    report.SaveToDatabase(no, CString(), TRUE, pTarget);
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        // Each child starts from a fresh copy of the mother report, so values read for one child
        // do not carry over into the next.
        CQxbbData child(report);
        child.ReadChildValues(sourceNo, children[i], TRUE, pSource);
        child.WriteChildValues(no, children[i], TRUE, pTarget);
    }
    transaction.Commit();
    newNo = no;
    newChildNo.Empty();
    return TRUE;
}

// Copies catalogue rows only, not the children's values in bbInfo6.
int CBbCatalogEntry::PasteChildStructure(int sourceNo, const CString& sourceChildNo, int targetNo,
                                         const CString& targetChildNo, CDaoDatabase* pTarget,
                                         CDaoDatabase* pSource) {
    CBbCatalogArray rows;
    // The rows are all read before the first write, so pasting into the same report cannot pick up
    // rows it has just added.
    LoadCatalog("Where " + ChildrenOf(sourceNo, sourceChildNo), rows, pSource);
    // What each row's own number keeps: the part below the source table.
    int cut = sourceChildNo.GetLength();
    // Exactly one separator must join prefix and remainder. Source 5, row 5\2: target 7 keeps "\2"
    // and gives 7\2, while the mother table drops the separator too and gives 2. From a mother
    // table, row 2 has no leading separator, so the prefix becomes "7\".
    if (targetChildNo.IsEmpty() && !sourceChildNo.IsEmpty()) ++cut;
    CString prefix = targetChildNo;
    if (!targetChildNo.IsEmpty() && sourceChildNo.IsEmpty()) prefix += "\\";
    CDaoTransaction transaction(pTarget);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const CBbCatalogEntry& e = rows[i];
        const CString childNo = prefix + e.sSubNo.Mid(cut);
        // An overlong row is skipped and the rest still pasted. Its descendants are longer still,
        // so they drop out too and none is left without its parent.
        if (childNo.GetLength() > kMaxChildNo) continue;
        CBbCatalogEntry existing;
        if (existing.Load(targetNo, childNo, pTarget)) {
            // Only the name and upload number change: the number stays, so
            // none of the refusals can arise.
            RenameInTransaction(CBbCatalogEntry(targetNo, childNo, e.sNa, e.srptNo), existing, pTarget);
        } else {
            Run(pTarget, FormatString("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(%d,%s,%s,%s)", targetNo,
                                      Quote(childNo).GetString(), Quote(e.sNa).GetString(),
                                      Quote(e.srptNo).GetString()));
        }
    }
    transaction.Commit();
    return 1;
}

BOOL CBbCatalogEntry::MakePeriodChildren(int no, const CString& parentNo, BOOL months, CDaoDatabase* pDatabase) {
    const int last = months ? 12 : 4;
    const CString prefix = parentNo.IsEmpty() ? CString() : parentNo + "\\";
    const char* refusal = nullptr;
    {
        // The inner block ends the transaction before the refusal is shown.
        CDaoTransaction transaction(pDatabase);
        if (QueryLong(pDatabase, "Select Count(*) From bbinfo7 Where " + ChildrenOf(no, parentNo)) > 0) {
            refusal = "该表已有子表！";
        } else if (prefix.GetLength() + FormatString("%d", last).GetLength() > kMaxChildNo) {
            refusal = "该表子表的长度不够！";
        } else {
            const CString name = Quote(months ? "月" : "季");
            for (int i = 1; i <= last; ++i)
                Run(pDatabase, FormatString("Insert Into bbinfo7(nNo,sSubNo,sNa,srptNo) Values(%d,%s,%s,'')", no,
                                            Quote(prefix + FormatString("%d", i)).GetString(), name.GetString()));
            transaction.Commit();
        }
    }
    if (refusal) Refuse(refusal);
    return refusal == nullptr;
}

// Gives 1 for an empty catalogue. The number is not reserved, so it can be taken before the caller
// stores a row under it.
int CBbCatalogEntry::NextReportNo(CDaoDatabase* pDatabase) {
    return QueryLong(pDatabase, "Select 1+iif(Count(*)>0,max(nNo),0) From bbInfo7");
}

CString CBbCatalogEntry::NextChildNo(int motherNo, const CString& parentNo, CDaoDatabase* pDatabase) {
    // val compares as numbers, since as text 9 would beat 10. Mid starts after parent and
    // separator: for parent 5 it reads 5\12 from position 3 as 12, and the next child is 5\13.
    const CString value = parentNo.IsEmpty() ? CString("val(sSubNo)")
                                             : FormatString("val(Mid(sSubNo,%d,15))", parentNo.GetLength() + 2);
    const int k = QueryLong(pDatabase, FormatString("Select 1+iif(Count(*)>0,max(%s),0) From bbInfo7 Where %s",
                                                    value.GetString(), OwnChildrenOf(motherNo, parentNo).GetString()));
    return parentNo.IsEmpty() ? FormatString("%d", k) : FormatString("%s\\%d", parentNo.GetString(), k);
}

// The maximum is by text order, and the result is empty when the parent has no children of its
// own.
CString CBbCatalogEntry::GreatestSiblingName(int motherNo, const CString& parentNo, CDaoDatabase* pDatabase) {
    return QueryText(pDatabase, FormatString("Select iif(Count(*)>0,max(sNa),'') From bbInfo7 Where %s",
                                             OwnChildrenOf(motherNo, parentNo).GetString()));
}

// An empty result means the number is acceptable; otherwise it is the message to show.
CString CBbCatalogEntry::CheckChildNo(int no, const CString& childNo, CDaoDatabase* pDatabase) {
    if (childNo.IsEmpty()) return "子表号不能为空！";
    if (childNo[0] == '0' || !IsValidCodeText(childNo, -1, '\\')) return "子表号不正确！";
    // The parent is what precedes the last separator: 5\2\1 needs a stored 5\2. A number without a
    // separator sits directly under the mother table and needs no lookup.
    const int last = childNo.ReverseFind('\\');
    if (last > 0 && QueryLong(pDatabase, FormatString("Select Count(*) From bbInfo7 Where nNo=%d And sSubNo=%s", no,
                                                      Quote(childNo.Left(last)).GetString())) == 0)
        return "该子表无父级！";
    return CString();
}
