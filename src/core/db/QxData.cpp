/*
 * Turns a record held as long, double and text arrays into SQL and back, following the layout its
 * subclass describes. ParseLayout comes first when loading, counting, validating or reaching the
 * code: it sizes the arrays and strips the markers from the column names. Column numbers run
 * through the longs, then the doubles, then the texts, and the statement builders, the column
 * binding and the flag and mask arrays rely on that order. Loading joins names, where clause and
 * order clause into one Select, and the rows read go into the record itself, over the key values
 * the statement was built from.
 */
#include "core/db/QxData.h"

#include <cmath>
#include <string>
#include <typeinfo>

#include "core/db/AfterTransaction.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDataArray.h"
#include "core/db/QxDbset.h"
#include "core/util/InputType.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/base/Exception.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"

IMPLEMENT_DYNCREATE(CQxData, CObject)

void CQxData::Tell(CDaoDatabase* pDatabase, bool show, const CString& text) {
    if (show) ShowAfterTransaction(pDatabase, text);
}

namespace {


CString Quoted(const CString& text) { return "“" + text + "”"; }

CString IntText(long long value) { return CString(std::to_string(value)); }

// The Like pattern of every code below `code`: "code-*".
CString BelowPattern(const CString& code, const CString& separator) {
    // The star stays outside SqlLikeLiteral so that it alone acts as a wildcard. The separator
    // before it keeps neighbours out: 101-* takes 101-02 but not 1010.
    return SqlQuote(SqlLikeLiteral(code) + SqlLikeLiteral(separator) + "*");
}

}  // namespace

// ---- Record -------------------------------------------------------------------

CQxData::CQxData() = default;
CQxData::CQxData(const CQxData& other) : CObject() { Assign(other); }
CQxData& CQxData::operator=(const CQxData& other) {
    Assign(other);
    return *this;
}
CQxData::~CQxData() = default;

void CQxData::Assign(const CQxData& other) {
    if (this == &other) return;
    m_Long = other.m_Long;
    m_Double = other.m_Double;
    m_Text = other.m_Text;
    m_Param = other.m_Param;
}

// Sizes are compared first so that one index fits both records. m_Param is left out, so records
// differing only there count as the same.
bool CQxData::SameValues(const CQxData& other) const {
    if (m_Long.GetSize() != other.m_Long.GetSize() || m_Double.GetSize() != other.m_Double.GetSize() ||
        m_Text.GetSize() != other.m_Text.GetSize())
        return false;
    for (INT_PTR i = 0; i < m_Long.GetSize(); ++i)
        if (m_Long[i] != other.m_Long[i]) return false;
    for (INT_PTR i = 0; i < m_Double.GetSize(); ++i)
        if (m_Double[i] != other.m_Double[i]) return false;
    for (INT_PTR i = 0; i < m_Text.GetSize(); ++i)
        if (m_Text[i] != other.m_Text[i]) return false;
    return true;
}

// A subclass without its own DECLARE_DYNCREATE inherits its base's runtime class, and CreateObject
// would then make a base record with the wrong hooks. Comparing the typeid catches this and
// throws.
std::unique_ptr<CQxData> CQxData::CreateSameClass() const {
    CObject* object = GetRuntimeClass()->CreateObject();
    std::unique_ptr<CQxData> record(dynamic_cast<CQxData*>(object));
    const CQxData* made = record.get();
    if (!made || typeid(*made) != typeid(*this)) {
        // After a failed cast the unique_ptr holds nothing, so the object is freed by hand;
        // otherwise record frees it as the exception leaves.
        if (!record) delete object;
        AfxThrowInvalidArgException("CQxData: the record class has no dynamic creation of its own");
    }
    return record;
}

// The arrays keep their sizes, so the record can be filled again by index.
void CQxData::Clear() {
    for (INT_PTR i = 0; i < m_Long.GetSize(); ++i) m_Long[i] = 0;
    for (INT_PTR i = 0; i < m_Double.GetSize(); ++i) m_Double[i] = 0.0;
    for (INT_PTR i = 0; i < m_Text.GetSize(); ++i) m_Text[i].Empty();
}

void CQxData::GetLayout(CString&, CStringArray&) {}
void CQxData::AllocateValues() {}
void CQxData::GetReferenceConditions(CStringArray&) {}
void CQxData::UpdateReferences(CDaoDatabase*, const CQxData&) {}
void CQxData::GetFieldDescriptions(CQxFieldDescArray&) {}
void CQxData::AdjustBatchMask(CDaoDatabase*, CQxData&, const CQxData&) {}
bool CQxData::ValidateField(CQxFieldDesc&) { return true; }

// ParseLayout may size this record's arrays, so the size test has to follow it. A layout without
// key columns makes any two records of equal sizes match.
bool CQxData::IsSameKey(const CQxData& other) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (other.m_Long.GetSize() != m_Long.GetSize() || other.m_Double.GetSize() != m_Double.GetSize() ||
        other.m_Text.GetSize() != m_Text.GetSize())
        return false;
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        if (!layout.m_KeyFlags[i]) continue;
        if (i < layout.m_nLong) {
            if (m_Long[i] != other.m_Long[i]) return false;
        } else if (i < layout.m_nLong + layout.m_nDouble) {
            const int d = i - layout.m_nLong;
            if (std::fabs(m_Double[d] - other.m_Double[d]) > 1e-7) return false;
        } else {
            const int t = i - layout.m_nLong - layout.m_nDouble;
            if (m_Text[t] != other.m_Text[t]) return false;
        }
    }
    return true;
}

// ---- Layout and statement texts -----------------------------------------------

void CQxData::ParseLayout(CQxDataLayout& layout) {
    // This runs on filled records too, whose values the callers go on to use (GetCode reads m_Text
    // right after parsing), so an override must size the arrays without clearing what they hold.
    AllocateValues();
    // The roles must start unset, because the tests below accept only the first code, name and
    // level marker.
    layout = CQxDataLayout();
    layout.m_nLong = static_cast<int>(m_Long.GetSize());
    layout.m_nDouble = static_cast<int>(m_Double.GetSize());
    layout.m_nText = static_cast<int>(m_Text.GetSize());
    const int count = layout.ColumnCount();
    layout.m_KeyFlags.SetSize(count);
    layout.m_Names.SetSize(count);
    GetLayout(layout.m_strTable, layout.m_Names);

    for (int i = 0; i < count; ++i) {
        CString name = layout.m_Names[i];
        name.Trim(' ');
        const bool isLong = i < layout.m_nLong;
        const bool isText = i >= layout.m_nLong + layout.m_nDouble;
        // Negative for long and double columns. With 2 longs, 1 double and 3 texts, column 4 gives
        // 4-2-1=1, the second text.
        const int textIndex = i - layout.m_nLong - layout.m_nDouble;
        if (name.Left(1) == "#") {
            layout.m_KeyFlags[i] = 1;
            name = name.Mid(1);
            const int mark = name.Find('#');
            // "#-#code" is "-#code" by now: the mark at 1 gives the separator "-" and the name
            // "code". A plain "#id" has no second mark and is only a key. On a long or double
            // column the separator is cut off, but no code column is set.
            if (!layout.HasCode() && mark >= 0) {
                const CString separator = name.Left(mark);
                name = name.Mid(mark + 1);
                if (isText) {
                    layout.m_nCodeColumn = textIndex;
                    layout.m_strSeparator = separator;
                }
            }
        } else if (name.Left(1) == "?" && layout.m_nNameColumn < 0) {
            name = name.Mid(1);
            if (isText) layout.m_nNameColumn = textIndex;
        } else if (name.Left(1) == "|" && layout.m_nLevelColumn < 0) {
            name = name.Mid(1);
            if (isLong) layout.m_nLevelColumn = i;
        }
        layout.m_Names[i] = name;
    }
}

CString CQxData::JoinColumnNames(const CStringArray& names) {
    CString out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (i > 0) out += ",";
        out += names[i];
    }
    return out;
}

// Values come in the order JoinColumnNames gives the names, so the two lists pair up by position.
// Mid(1) drops the leading comma.
CString CQxData::GetValueList() const {
    CString out;
    for (INT_PTR i = 0; i < m_Long.GetSize(); ++i) out += "," + IntText(m_Long[i]);
    for (INT_PTR i = 0; i < m_Double.GetSize(); ++i) out += "," + SqlDouble(m_Double[i]);
    for (INT_PTR i = 0; i < m_Text.GetSize(); ++i) out += "," + SqlQuote(m_Text[i]);
    return out.Mid(1);
}

// The mode bears only on the code column; other key columns are tested for equality in every mode,
// so a subtree stays among the rows sharing them. Values are read by the layout's indexes, so the
// arrays must already have its sizes.
CString CQxData::GetWhereClause(const CQxDataLayout& layout, int mode) {
    CString out;
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        if (!layout.m_KeyFlags[i]) continue;
        const CString& name = layout.m_Names[i];
        CString condition;
        if (i < layout.m_nLong) {
            condition = name + "=" + IntText(m_Long[i]);
        } else if (i < layout.m_nLong + layout.m_nDouble) {
            condition = name + "=" + SqlDouble(m_Double[i - layout.m_nLong]);
        } else {
            const int t = i - layout.m_nLong - layout.m_nDouble;
            const CString& value = m_Text[t];
            const CString& sep = layout.m_strSeparator;
            if (t != layout.m_nCodeColumn || (mode != kQxWhereSubtree && mode != kQxWhereChildren)) {
                condition = name + "=" + SqlQuote(value);
            } else if (value.IsEmpty()) {
                // An empty code stands for the root above the top-level codes, so its subtree adds
                // no condition and only other key columns restrict the rows.
                if (mode == kQxWhereSubtree) continue;  // every record
                // The top-level records.
                if (layout.m_nLevelColumn >= 0)
                    condition = layout.LevelName() + "=1";
                else
                    condition = name + " Not Like " + SqlQuote("*" + SqlLikeLiteral(sep) + "*");
            } else if (mode == kQxWhereSubtree) {
                // The brackets hold the Or together when further key conditions are joined with
                // And.
                condition = "(" + name + "=" + SqlQuote(value) + " Or " + name + " Like " + BelowPattern(value, sep) + ")";
            } else if (layout.m_nLevelColumn >= 0) {
                // The level separates direct children from deeper descendants: 101 has level 1, so
                // of the rows like 101-* only those at level 2 remain, 101-02 but not 101-02-05.
                condition = name + " Like " + BelowPattern(value, sep) + " And  " + layout.LevelName() + "=" +
                            IntText(CodeLevel(value) + 1);
            } else {
                // Without a level column, a second separator after the code betrays a deeper row:
                // 101-*-* shuts out 101-02-05 and lets 101-02 through.
                condition = name + " Like " + BelowPattern(value, sep) + " And " + name + " Not Like " +
                            SqlQuote(SqlLikeLiteral(value) + SqlLikeLiteral(sep) + "*" + SqlLikeLiteral(sep) + "*");
            }
        }
        out += " And " + condition;
    }
    // Mid(5) cuts the " And " in front of the first condition.
    return out.IsEmpty() ? CString() : "Where " + out.Mid(5);
}

CString CQxData::GetOrderBy(const CQxDataLayout& layout, int mode) {
    if (mode == kQxWhereRecord || !layout.HasCode()) return CString();
    const CString name = layout.CodeName();
    const CString& sep = layout.m_strSeparator;
    // The subtree mode sorts by the code as text; so do children when the separator is empty, as
    // there is then no segment to cut out.
    if (mode != kQxWhereChildren || sep.IsEmpty()) return "Order By " + name;
    const CString& parent = m_Text[layout.m_nCodeColumn];
    // For parent 101 and separator "-" this is 3+1+1=5, the first character after the separator,
    // so 101-12 gives the segment 12.
    const int start = parent.IsEmpty() ? 1 : parent.GetLength() + sep.GetLength() + 1;
    const CString segment = "Mid(" + name + "," + IntText(start) + ")";
    const CString next = "Instr(1," + segment + "," + SqlQuote(sep) + ",0)";
    // Instr gives 0 when no separator follows the child's own segment; the end 1000 then lets Mid
    // take up to 999 characters, in effect the rest of the code. Val compares the result as a
    // number, so 2 comes before 10.
    const CString end = "iif(" + next + ">0," + next + ",1000)";
    return "Order By Val(Rtrim(Mid(" + segment + ",1," + end + "-1)))";
}

// The level and code items are expressions over the stored column, not fixed values, so one Update
// can carry a whole subtree along. Both this record and old need arrays sized for the layout.
CString CQxData::GetSetClause(const CQxData& old, const CQxDataLayout& layout, const CArray<int, int>& mask) const {
    CString out;
    const CString code = layout.HasCode() ? m_Text[layout.m_nCodeColumn] : CString();
    const CString oldCode = layout.HasCode() ? old.m_Text[layout.m_nCodeColumn] : CString();
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        const CString& name = layout.m_Names[i];
        CString item;
        if (i == layout.m_nLevelColumn && layout.HasCode()) {
            // Changing 101-02 into 102 gives 1-2=-1, so a descendant at level 3 moves to 2; the
            // brackets keep the negative number apart from the plus. With a code column present
            // the mask is not asked here.
            item = name + "=" + name + "+(" + IntText(CodeLevel(code) - CodeLevel(oldCode)) + ")";
        } else if (i >= mask.GetSize() || mask[i] == 0) {
            // Columns past the end of a short mask are left alone, like those marked 0.
            continue;
        } else if (i < layout.m_nLong) {
            item = name + "=" + IntText(m_Long[i]);
        } else if (i < layout.m_nLong + layout.m_nDouble) {
            item = name + "=" + SqlDouble(m_Double[i - layout.m_nLong]);
        } else {
            const int t = i - layout.m_nLong - layout.m_nDouble;
            if (t == layout.m_nCodeColumn) {
                // An empty new code is skipped, since writing it would cut the prefix off every
                // selected row.
                if (code.IsEmpty()) continue;
                // The old code 101-02 has 6 characters, so Mid starts at 7: 101-02-05 keeps "-05"
                // and becomes 102-05, while 101-02 itself keeps nothing and becomes 102.
                item = name + "=" + SqlQuote(code) + "+Mid(" + name + "," + IntText(oldCode.GetLength() + 1) + ")";
            } else {
                item = name + "=" + SqlQuote(m_Text[t]);
            }
        }
        out += "," + item;
    }
    return out.IsEmpty() ? CString() : "Set " + out.Mid(1);
}

// ReadRow copies by index alone, so the names must be bound in the order of the value arrays.
void CQxData::BindColumnNames(QX_Dbset& rs, const CQxDataLayout& layout) {
    for (int i = 0; i < layout.m_nLong; ++i) rs.m_LongName[i] = layout.m_Names[i];
    for (int i = 0; i < layout.m_nDouble; ++i) rs.m_DoubleName[i] = layout.m_Names[layout.m_nLong + i];
    for (int i = 0; i < layout.m_nText; ++i) rs.m_TextName[i] = layout.m_Names[layout.TextPosition(i)];
}

// The record's arrays must be at least as long as the recordset's; the loaders see to this by
// taking the recordset's sizes from the layout just parsed.
void CQxData::ReadRow(const QX_Dbset& rs) {
    for (int i = 0; i < rs.m_nLong; ++i) m_Long[i] = rs.m_Long[i];
    for (int i = 0; i < rs.m_nDouble; ++i) m_Double[i] = rs.m_Double[i];
    for (int i = 0; i < rs.m_nText; ++i) m_Text[i] = rs.m_Text[i];
}

// ---- Loading ----------------------------------------------------------------

int CQxData::Load(CDaoDatabase* pDatabase, int mode, bool ordered) {
    CQxDataLayout layout;
    ParseLayout(layout);
    QX_Dbset rs(layout.m_nLong, layout.m_nDouble, layout.m_nText, pDatabase);
    BindColumnNames(rs, layout);
    CString sql = "Select " + JoinColumnNames(layout.m_Names) + " From " + layout.m_strTable + " " +
                  GetWhereClause(layout, mode) + " ";
    if (ordered) sql += GetOrderBy(layout, mode);
    try {
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    } catch (CDaoException&) {
        // A statement that cannot be opened is shown with its text and then answered like an empty
        // result, so the caller cannot tell the two apart by the return value.
        ShowAfterTransaction(pDatabase, "错误1：\n" + sql, vx::kMbIconError);
        return 0;
    }
    if (rs.IsEOF()) return 0;
    // The first row is taken before MoveLast replaces the field values with those of the last row.
    // MoveLast is needed because DAO may count only the rows visited so far.
    ReadRow(rs);
    rs.MoveLast();
    const int count = static_cast<int>(rs.GetRecordCount());
    rs.Close();
    return count;
}

int CQxData::LoadList(CDaoDatabase* pDatabase, CQxDataArray& list, int mode, const CString& where,
                      const CString& order) {
    CQxDataLayout layout;
    ParseLayout(layout);
    QX_Dbset rs(layout.m_nLong, layout.m_nDouble, layout.m_nText, pDatabase);
    BindColumnNames(rs, layout);
    // A given where or order replaces the whole clause, so it must bring its own "Where" or "Order
    // By". The statement has to be complete before the loop, as ReadRow overwrites the code it is
    // built from.
    const CString sql = "Select " + JoinColumnNames(layout.m_Names) + " From " + layout.m_strTable + " " +
                        (where.IsEmpty() ? GetWhereClause(layout, mode) : where) + " " +
                        (order.IsEmpty() ? GetOrderBy(layout, mode) : order);
    try {
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    } catch (CDaoException&) {
        ShowAfterTransaction(pDatabase, "错误2：\n" + sql, vx::kMbIconError);
        return 0;
    }
    int count = 0;
    while (!rs.IsEOF()) {
        ReadRow(rs);
        list.Add(*this);
        ++count;
        try {
            rs.MoveNext();
        } catch (CDaoException&) {
            // Rows appended so far stay in the list and in the count, so the caller receives a
            // shortened list.
            ShowAfterTransaction(pDatabase, "移动记录指针出错！", vx::kMbIconError);
            break;
        }
    }
    rs.Close();
    return count;
}

int CQxData::CountRows(CDaoDatabase* pDatabase, int mode) {
    CQxDataLayout layout;
    ParseLayout(layout);
    // Count(*) has no alias, so its column gets the name QueryLong reads.
    return QueryLong(pDatabase, "Select Count(*) From " + layout.m_strTable + " " + GetWhereClause(layout, mode));
}

void CQxData::CopyFlaggedColumns(const CQxData& source, const CArray<int, int>& flags, int flagValue) {
    const int nLong = static_cast<int>(m_Long.GetSize());
    const int nDouble = static_cast<int>(m_Double.GetSize());
    const int nText = static_cast<int>(m_Text.GetSize());
    // A column keeps its value when flags ends before it or the source's array is too short for
    // it, so records of different sizes can be combined.
    for (int i = 0; i < nLong + nDouble + nText && i < flags.GetSize(); ++i) {
        if (flags[i] != flagValue) continue;
        if (i < nLong) {
            if (i < source.m_Long.GetSize()) m_Long[i] = source.m_Long[i];
        } else if (i < nLong + nDouble) {
            if (i - nLong < source.m_Double.GetSize()) m_Double[i - nLong] = source.m_Double[i - nLong];
        } else if (i - nLong - nDouble < source.m_Text.GetSize()) {
            m_Text[i - nLong - nDouble] = source.m_Text[i - nLong - nDouble];
        }
    }
}

// ---- Validation ---------------------------------------------------------------

bool CQxData::Validate(bool showMessages) {
    CQxDataLayout layout;
    ParseLayout(layout);
    CQxFieldDescArray descs;
    descs.SetSize(layout.ColumnCount());
    // The column names are filled in before the hook runs, so that it can tell the columns apart
    // by name.
    for (int i = 0; i < layout.ColumnCount(); ++i) descs[i].m_strColumn = layout.m_Names[i];
    GetFieldDescriptions(descs);

    // Values are checked in their text form, so numbers go through the same input-type rules as
    // texts. The first refusal ends the check. The text is worked on in desc, and the record's own
    // values stay as they are.
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        CQxFieldDesc& desc = descs[i];
        if (i < layout.m_nLong) {
            desc.m_strValue = FormatPlainNumber(m_Long[i]);
        } else if (i < layout.m_nLong + layout.m_nDouble) {
            CString text = FormatNumber(m_Double[i - layout.m_nLong], desc.m_nLimit1, desc.m_nLimit2, 0, false);
            text.Remove(',');
            text.Trim(' ');  // the padding to the width is no part of the value
            desc.m_strValue = text;
        } else {
            CString text = m_Text[i - layout.m_nLong - layout.m_nDouble];
            // Trailing blanks go before the test, so a text of nothing but blanks counts as empty.
            text.TrimRight();
            desc.m_strValue = text;
            if (desc.m_nMayBeEmpty == 0 && text.IsEmpty()) {
                Tell(nullptr, showMessages, Quoted(desc.m_strCaption) + "不能为空！");
                return false;
            }
        }
        bool ok = ValidateText(desc.m_strValue, CString(), 0, desc.m_strInputType, desc.m_nLimit1, desc.m_nLimit2);
        // A whole code may not end with its separator (typing one may).
        CString type = desc.m_strInputType;
        type.TrimLeft();
        if (ok && type.Left(13) == "CLASSNOSTRING" && !desc.m_strValue.IsEmpty()) {
            // The separator is the first non-blank character after the 13 letters of
            // CLASSNOSTRING, or "-" when none follows. With "-", 101- is refused and 101-01
            // passes.
            CString sepText = type.Mid(13);
            sepText.Remove(' ');
            const char separator = sepText.IsEmpty() ? '-' : sepText[0];
            ok = desc.m_strValue[desc.m_strValue.GetLength() - 1] != separator;
        }
        if (ok) ok = ValidateField(desc);
        if (!ok) {
            Tell(nullptr, showMessages, desc.m_strCaption + " ：" + Quoted(desc.m_strValue) + "不合适！");
            return false;
        }
    }
    return true;
}

// ---- Codes --------------------------------------------------------------------

CString CQxData::ParentCode(const CString& code) { return LeftOfLastChar(code, '-'); }

int CQxData::CodeLevel(const CString& code) { return CountFields(code, '-'); }

// Gives the same selection as the subtree mode of GetWhereClause, but for a column named by the
// caller, so it can be used on other tables that store the code.
CString CQxData::CodeSelection(const CString& column, const CString& code, const CString& separator) {
    return "(" + column + "=" + SqlQuote(code) + " Or " + column + " Like " + BelowPattern(code, separator) + ")";
}

CString CQxData::GetCode() {
    CQxDataLayout layout;
    ParseLayout(layout);
    return layout.HasCode() ? m_Text[layout.m_nCodeColumn] : CString();
}

void CQxData::SetCode(const CString& code) {
    CQxDataLayout layout;
    ParseLayout(layout);
    // Only the code text changes; a level column in the record keeps its former value.
    if (layout.HasCode()) m_Text[layout.m_nCodeColumn] = code;
}

CString CQxData::GetName() {
    CQxDataLayout layout;
    ParseLayout(layout);
    return layout.m_nNameColumn >= 0 ? m_Text[layout.m_nNameColumn] : CString();
}

void CQxData::SetName(const CString& name) {
    CQxDataLayout layout;
    ParseLayout(layout);
    if (layout.m_nNameColumn >= 0) m_Text[layout.m_nNameColumn] = name;
}

int SplitCodePrefixes(CStringArray& prefixes, const CString& code, char separator) {
    prefixes.RemoveAll();
    if (code.IsEmpty()) return 0;
    prefixes.Add(code);
    CString rest = code;
    // For 101-01-03 the cuts fall at 6 and then 3, and each shorter prefix goes in front: 101,
    // 101-01, 101-01-03. Stopping at 0 keeps a leading separator from producing an empty prefix,
    // so -5 gives only itself.
    for (int at = rest.ReverseFind(separator); at > 0; at = rest.ReverseFind(separator)) {
        rest = rest.Left(at);
        prefixes.InsertAt(0, rest);
    }
    return static_cast<int>(prefixes.GetSize());
}
