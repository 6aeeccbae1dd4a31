// The tree operations of CQxData: the next child code, full names, subtree
// lists, copy and paste of a subtree, and the batch change of chosen columns.
#include "core/db/AfterTransaction.h"
#include "core/db/QxData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/QxDataArray.h"
#include "core/util/TextHelpers.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/JetValues.h"
#include "platform/dao/SqlText.h"

namespace {

// Marks the name of a copy placed beside its source; PasteSubtree adds it once, so a copy of a
// copy does not collect several.
constexpr char kCopyPrefix[] = "复件：";


CString Quoted(const CString& text) { return "“" + text + "”"; }

CString IntText(long long value) { return CString(std::to_string(value)); }

// The engine compares texts without regard to ASCII case.
std::string FoldKey(const CString& text) {
    std::string s = text.str();
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Two database objects opened under the same name count as one file, so a paste between them can
// still be recognised as a paste onto itself.
bool SameFile(CDaoDatabase* a, CDaoDatabase* b) { return a == b || a->GetName() == b->GetName(); }

}  // namespace

// Takes the highest number among the direct children and adds one, so gaps are not filled:
// children 1 and 3 give 4. Without children the result is number 1. For a class without a code it
// is empty.
CString CQxData::GetNextChildCode(CDaoDatabase* pDatabase) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (!layout.HasCode()) return CString();
    const CString parent = m_Text[layout.m_nCodeColumn];
    const CString& sep = layout.m_strSeparator;
    // Mid counts from 1. For the parent "1-2" with separator "-" the start is 3 + 1 + 1 = 5, which
    // reads the "7" of "1-2-7" and leads to "1-2-8".
    const int start = parent.IsEmpty() ? 1 : parent.GetLength() + sep.GetLength() + 1;
    CString sql;
    // Max over no rows gives Null, so iif supplies 0 for a parent without children.
    sql.Format("Select iif(Count(*)>0,Max(val(Mid(Trim(%s),%d))),0) From %s ", layout.CodeName().GetString(), start,
               layout.m_strTable.GetString());
    const int next = QueryLong(pDatabase, sql + GetWhereClause(layout, kQxWhereChildren)) + 1;
    return parent.IsEmpty() ? IntText(next) : parent + sep + IntText(next);
}

// Builds the path of names from the top ancestor down to the record, joined with "/". For "1-2-3"
// there are three codes, and the names of "1" and "1-2" come before the record's own. Returns 0
// when the class has no code or name column or the record is not found, otherwise the count from
// Load.
int CQxData::GetFullName(CDaoDatabase* pDatabase, CString& fullName, CStringArray& codes, CStringArray& names) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (!layout.HasCode() || layout.m_nNameColumn < 0) return 0;
    fullName.Empty();
    const int k = SplitCodePrefixes(codes, m_Text[layout.m_nCodeColumn], '-');
    if (k == 0) return 0;
    const int found = Load(pDatabase, kQxWhereSubtree, true);
    if (found == 0) return 0;
    const CString name = m_Text[layout.m_nNameColumn];
    names.RemoveAll();
    names.SetSize(k);
    names[k - 1] = name;
    if (k == 1) {
        fullName = name;
        return found;
    }

    // The ancestors in one query: the other key columns as they are, the code one of the shorter prefixes.
    CString keys;
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        // The other key columns keep the search among the record's own relatives, since the same
        // code may occur under different keys. The code column is left out because it gets the
        // alternatives below.
        if (!layout.m_KeyFlags[i] || i == layout.TextPosition(layout.m_nCodeColumn)) continue;
        CString condition = layout.m_Names[i] + "=";
        if (i < layout.m_nLong)
            condition += IntText(m_Long[i]);
        else if (i < layout.m_nLong + layout.m_nDouble)
            condition += SqlDouble(m_Double[i - layout.m_nLong]);
        else
            condition += SqlQuote(m_Text[i - layout.m_nLong - layout.m_nDouble]);
        keys += (keys.IsEmpty() ? "" : " And ") + condition;
    }
    CString alternatives;
    for (int i = 0; i < k - 1; ++i)
        alternatives += (i ? " Or " : "") + layout.CodeName() + "=" + SqlQuote(codes[i]);
    // The parentheses are needed because And binds tighter than Or: without them, the alternatives
    // after the first would match whatever the other keys hold.
    const CString where = keys.IsEmpty() ? "Where (" + alternatives + ")" : "Where " + keys + " And (" + alternatives + ")";
    CQxDataArray ancestors;
    std::unique_ptr<CQxData> reader = CreateSameClass();
    reader->Assign(*this);
    reader->LoadList(pDatabase, ancestors, kQxWhereSubtree, where);

    // Names in the order found; a missing ancestor leaves its place empty at the end.
    for (INT_PTR i = 0; i < ancestors.GetSize() && i < k - 1; ++i) {
        const CString& ancestorName = ancestors[i].m_Text[layout.m_nNameColumn];
        names[i] = ancestorName;
        fullName += ancestorName + "/";
    }
    fullName += name;
    return found;
}

// Fills `order` with indexes into `rows`, each node ahead of its own descendants, and `parents`
// with the position in `order` of the node above, or -1 directly under the record. The record's
// own row is in `rows` but not placed in `order`. Callers pass empty arrays and first make sure
// that the class has a code column.
void CQxData::CollectSubtree(CDaoDatabase* pDatabase, CQxDataArray& rows, CArray<int, int>& order,
                             CArray<int, int>& parents) {
    CQxDataLayout layout;
    ParseLayout(layout);
    const int code = layout.m_nCodeColumn;
    const CString root = m_Text[code];
    const CString& sep = layout.m_strSeparator;

    // The record and all its descendants in one query (the code's index serves),
    // then the direct-children relation of where mode 2 worked out in memory.
    std::unique_ptr<CQxData> reader = CreateSameClass();
    reader->Assign(*this);
    reader->LoadList(pDatabase, rows, kQxWhereSubtree);

    // For the root "1" and the rows "1", "1-1", "1-2" and "1-1-1", the key "1" holds "1-1" and
    // "1-2", and "1-1" holds "1-1-1". The order becomes "1-1", "1-1-1", "1-2" with parents -1, 0,
    // -1.
    std::map<std::string, std::vector<int>> children;  // folded parent code -> rows
    for (int r = 0; r < static_cast<int>(rows.GetSize()); ++r) {
        const CString& c = rows[r].m_Text[code];
        if (layout.m_nLevelColumn >= 0) {
            // A child of P lies below "P-" and holds the level of P plus one.
            const long level = rows[r].m_Long[layout.m_nLevelColumn];
            if (level == 1) children[""].push_back(r);
            if (sep.IsEmpty()) continue;
            // Tries each separator as the end of the parent code and keeps the prefix whose level
            // fits. A row "1-2-3" of level 3 is skipped for "1" and filed under "1-2".
            for (int at = c.Find(sep); at > 0; at = c.Find(sep, at + sep.GetLength())) {
                const CString parent = c.Left(at);
                if (CodeLevel(parent) + 1 == level) children[FoldKey(parent)].push_back(r);
            }
        } else if (sep.IsEmpty()) {
            // Without a separator the codes form a flat list, filed under the empty code.
            children[""].push_back(r);
        } else {
            // A child of P lies below "P-" with no further separator.
            int at = -1;
            // The loop ends with `at` on the last separator, so "1-2-3" is filed under "1-2"; a
            // code without one goes under the empty code.
            for (int p = c.Find(sep); p >= 0; p = c.Find(sep, p + sep.GetLength())) at = p;
            children[at > 0 ? FoldKey(c.Left(at)) : std::string()].push_back(r);
        }
    }
    // Children by the number of their own segment, then by code.
    auto segmentValue = [&](int r, const CString& parent) {
        // Under the parent "1", the row "1-10" yields 10 and sorts after "1-9", where a plain text
        // comparison would put it first.
        const CString& c = rows[r].m_Text[code];
        CString own = c.Mid(parent.IsEmpty() ? 0 : parent.GetLength() + sep.GetLength());
        const int next = sep.IsEmpty() ? -1 : own.Find(sep);
        own = next >= 0 ? own.Left(next) : own.Left(999);
        own.TrimRight();
        return vx::dao::ValOfText(own.str());
    };
    struct Frame {
        int row;     // -1: the record itself
        int parent;  // position in `order` of the node above, -1 the record
    };
    // An explicit stack replaces recursion. The first frame stands for the record itself and gets
    // no position, so its children carry the parent -1.
    std::vector<Frame> stack{{-1, -1}};
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        int position = -1;
        CString nodeCode = root;
        if (frame.row >= 0) {
            position = static_cast<int>(order.Add(frame.row));
            parents.Add(frame.parent);
            nodeCode = rows[frame.row].m_Text[code];
        }
        auto found = children.find(FoldKey(nodeCode));
        if (found == children.end()) continue;
        std::vector<int> kids = found->second;
        std::vector<double> values;
        for (int kid : kids) values.push_back(segmentValue(kid, nodeCode));
        std::vector<size_t> idx(kids.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
            if (values[a] != values[b]) return values[a] < values[b];
            return rows[kids[a]].m_Text[code].CompareNoCase(rows[kids[b]].m_Text[code]) < 0;
        });
        // Pushed in reverse, the smallest child is popped first, and its whole subtree is placed
        // before the next sibling.
        for (size_t i = idx.size(); i-- > 0;) stack.push_back({kids[idx[i]], position});
    }
}

// Appends the descendants, without the record itself, to whatever the list already holds. The
// names are indented for display, so these elements should not be written back as they are.
void CQxData::ListSubtree(CDaoDatabase* pDatabase, CQxDataArray& list) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (!layout.HasCode()) return;
    CQxDataArray rows;
    CArray<int, int> order, parents;
    CollectSubtree(pDatabase, rows, order, parents);
    const CString root = m_Text[layout.m_nCodeColumn];
    int lastChild = -1;
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        const CQxData& row = rows[order[i]];
        const CString above = parents[i] < 0 ? root : rows[order[parents[i]]].m_Text[layout.m_nCodeColumn];
        // Two blanks for each level of the record the row hangs under.
        const CString indent = above.IsEmpty() ? CString() : CString(' ', 2 * CodeLevel(above));
        // A row under "1" gets two blanks and one under "1-2" four; rows under an empty code get
        // none.
        const INT_PTR at = list.Add(row);
        if (layout.m_nNameColumn >= 0) list[at].m_Text[layout.m_nNameColumn] = indent + row.m_Text[layout.m_nNameColumn];
        if (parents[i] < 0) lastChild = order[i];
    }
    // As a load of the children would, the record ends holding the last child.
    if (lastChild >= 0) Assign(rows[lastChild]);
}

// Gives the same order as ListSubtree but with the names unchanged, and appends too. The record
// ends holding the last node of the whole subtree, not the last direct child, and stays as it was
// when there are no descendants.
void CQxData::LoadSubtree(CDaoDatabase* pDatabase, CQxDataArray& list) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (!layout.HasCode()) return;
    CQxDataArray rows;
    CArray<int, int> order, parents;
    CollectSubtree(pDatabase, rows, order, parents);
    for (INT_PTR i = 0; i < order.GetSize(); ++i) list.Add(rows[order[i]]);
    if (order.GetSize() > 0) Assign(rows[order[order.GetSize() - 1]]);
}

// On entry this record holds the target key. A free target receives the copy, a target that is the
// source itself gets a copy beside it, and any other existing target is refused. The source is
// read completely before the first insert, so pasted rows are not picked up as source rows.
bool CQxData::PasteSubtree(CDaoDatabase* pTarget, CDaoDatabase* pSource, const CQxData& source, bool showMessages) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (!layout.HasCode()) return false;
    const int code = layout.m_nCodeColumn;
    const CString target = m_Text[code];

    // The source root first, then its descendants in code order (parents before children).
    std::unique_ptr<CQxData> reader = CreateSameClass();
    reader->Assign(source);
    const CString sourceCode = reader->m_Text[code];
    CQxDataArray copied;
    reader->LoadList(pSource, copied, kQxWhereSubtree);
    reader->Assign(source);
    // If the source root is gone while descendants remain, the first row loaded is one of those;
    // the key comparison catches this as well as an empty result.
    if (copied.GetSize() == 0 || !reader->IsSameKey(copied[0])) {
        ShowAfterTransaction(pTarget, "源对象" + Quoted(sourceCode) + "已不存在，不能粘贴！");
        return false;
    }
    const CQxData root = copied[0];
    const CString rootCode = root.m_Text[code];

    std::unique_ptr<CQxData> existing = CreateSameClass();
    existing->Assign(*this);
    if (existing->Load(pTarget, kQxWhereRecord, false) > 0) {
        if (!SameFile(pTarget, pSource) || !existing->IsSameKey(root)) {
            Tell(pTarget, showMessages, "目标对象" + Quoted(target) + "已存在，不能覆盖！");
            return false;
        }
        // Onto itself: a copy beside it, under the same parent, with the next free code.
        Assign(*existing);
        std::unique_ptr<CQxData> parent = CreateSameClass();
        parent->Assign(*this);
        // For the source "1-2" the parent is "1", so the copy gets the next free number below "1".
        // The separator is tested first because its first character is read.
        parent->m_Text[code] = layout.m_strSeparator.IsEmpty() ? CString() : LeftOfLastChar(rootCode, layout.m_strSeparator[0]);
        m_Text[code] = parent->GetNextChildCode(pTarget);
        if (layout.m_nNameColumn >= 0) {
            CString& name = m_Text[layout.m_nNameColumn];
            // sizeof counts the closing zero byte, hence the minus 1 for the length of the prefix.
            if (name.Left(static_cast<int>(sizeof kCopyPrefix) - 1) != kCopyPrefix) name = kCopyPrefix + name;
        }
    } else {
        // Flag 0 selects the columns outside the key, so the target keeps its own code and other
        // key values.
        CopyFlaggedColumns(root, layout.m_KeyFlags, 0);
    }

    const CString newRoot = m_Text[code];
    if (!Insert(pTarget, showMessages)) return false;
    // Row 0 is the root, already inserted. Each Insert has its own transaction, so descendants
    // stored earlier stay when a later one is refused.
    for (INT_PTR i = 1; i < copied.GetSize(); ++i) {
        CopyFlaggedColumns(copied[i], layout.m_KeyFlags, 0);
        // Swaps the root part of the code: with "1-2" pasted as "3", the row "1-2-4" keeps "-4"
        // and becomes "3-4".
        m_Text[code] = newRoot + copied[i].m_Text[code].Mid(rootCode.GetLength());
        Insert(pTarget, showMessages);  // a refused descendant does not stop the others
    }
    m_Text[code] = newRoot;
    return true;
}

// Reloads each element by its key and drops those whose row no longer exists. The index moves on
// just for a kept element, because a removal brings the next one to the same place.
void CQxData::RefreshList(CDaoDatabase* pDatabase, CQxDataArray& list) {
    std::unique_ptr<CQxData> record = CreateSameClass();
    for (INT_PTR i = 0; i < list.GetSize();) {
        record->Assign(list[i]);
        if (record->Load(pDatabase, kQxWhereRecord, false) > 0) {
            list[i] = *record;
            ++i;
        } else {
            list.RemoveAt(i);
        }
    }
}

// Sets a mask column to 1 where the records agree and to 0 where they differ; the values come from
// the first record. For 5, 5 and 6 the mask is 0. A single record gives 1 throughout, and so does
// an empty list, with cleared values. Records that no longer exist leave the caller's list.
void CQxData::GetCommonValues(CDaoDatabase* pDatabase, CQxData& mask, CQxData& values, CQxDataArray& list) {
    RefreshList(pDatabase, list);
    CQxDataLayout layout;
    values.ParseLayout(layout);
    mask.ParseLayout(layout);
    values.Clear();
    mask.Clear();
    if (list.GetSize() > 0) values.Assign(list[0]);

    for (INT_PTR c = 0; c < mask.m_Long.GetSize(); ++c) {
        mask.m_Long[c] = 1;
        for (INT_PTR i = 1; i < list.GetSize(); ++i)
            if (list[i].m_Long[c] != list[0].m_Long[c]) mask.m_Long[c] = 0;
    }
    for (INT_PTR c = 0; c < mask.m_Double.GetSize(); ++c) {
        // Doubles count as equal within 1e-6 of the first record, so rounding differences do not
        // hide a common value.
        mask.m_Double[c] = 1.0;
        for (INT_PTR i = 1; i < list.GetSize(); ++i)
            if (std::fabs(list[i].m_Double[c] - list[0].m_Double[c]) > 1e-6) mask.m_Double[c] = 0.0;
    }
    for (INT_PTR c = 0; c < mask.m_Text.GetSize(); ++c) {
        mask.m_Text[c] = "1";
        for (INT_PTR i = 1; i < list.GetSize(); ++i)
            if (list[i].m_Text[c] != list[0].m_Text[c]) mask.m_Text[c] = "0";
    }
}

// Writes the values marked 1 in the mask into each record of the list and leaves the other columns
// as stored. The list is refreshed first, but its elements are not updated after the change.
void CQxData::ModifyRecords(CDaoDatabase* pDatabase, const CQxData& mask, const CQxData& values, CQxDataArray& list) {
    RefreshList(pDatabase, list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        // Every record starts from a fresh copy of the mask, so an adjustment made for one does
        // not carry over to the next.
        std::unique_ptr<CQxData> maskCopy = mask.CreateSameClass();
        maskCopy->Assign(mask);
        Assign(list[i]);
        AdjustBatchMask(pDatabase, *maskCopy, values);
        // Assigned again because AdjustBatchMask runs on this record and may leave other values in
        // it, which must not be written.
        Assign(list[i]);
        for (INT_PTR c = 0; c < m_Long.GetSize() && c < maskCopy->m_Long.GetSize(); ++c)
            if (maskCopy->m_Long[c] == 1) m_Long[c] = values.m_Long[c];
        for (INT_PTR c = 0; c < m_Double.GetSize() && c < maskCopy->m_Double.GetSize(); ++c)
            if (std::fabs(maskCopy->m_Double[c] - 1.0) <= 0.0001) m_Double[c] = values.m_Double[c];
        for (INT_PTR c = 0; c < m_Text.GetSize() && c < maskCopy->m_Text.GetSize(); ++c)
            if (maskCopy->m_Text[c] == "1") m_Text[c] = values.m_Text[c];
        // The list element still holds the old key, which Rename needs to find the row. When the
        // mask leaves the key columns alone, the row is replaced under the same key and no subtree
        // moves.
        Rename(pDatabase, list[i], true);  // a refused record does not stop the others
    }
}
