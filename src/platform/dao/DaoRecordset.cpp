#include "platform/dao/DaoRecordset.h"

#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetValues.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::string Utf8(const char* gbk) {
    std::string_view s(gbk ? gbk : "");
    if (!vx::dao::IsAsciiText(s.data(), s.size())) return vx::GbkToUtf8(s);
    return std::string(s);
}

CString Gbk(std::string_view utf8) {
    for (unsigned char c : utf8)
        if (c >= 0x80) return CString(vx::Utf8ToGbk(utf8));
    return CString(utf8.data(), static_cast<int>(utf8.size()));
}

// A text value whole: its text and the blanks that end it (DbCursor.h note 1).
CString WholeText(const vx::dao::DbValue& v) {
    CString text = Gbk(v.text);
    if (v.blanks) text.str().append(v.blanks, ' ');
    return text;
}

// Copies an ASCII text into `out` (keeping its storage), eight bytes at a time while
// looking at them; false, with `out` unspecified, when the text is not ASCII.
bool CopyAscii(std::string_view text, std::string& out) {
    const size_t n = text.size();
    out.resize(n);
    const char* from = text.data();
    char* to = out.data();
    std::uint64_t seen = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, from + i, 8);
        std::memcpy(to + i, &w, 8);
        seen |= w;
    }
    if (i < n && n >= 8) {  // the last eight bytes, overlapping those done
        std::uint64_t w;
        std::memcpy(&w, from + n - 8, 8);
        std::memcpy(to + n - 8, &w, 8);
        seen |= w;
        i = n;
    }
    for (; i < n; ++i) {
        to[i] = from[i];
        seen |= static_cast<unsigned char>(from[i]);
    }
    return (seen & 0x8080808080808080ULL) == 0;
}

// The length of `text` without its trailing white space (blank, tab, line ends).
// Blanks go eight at a time; white space is ASCII, and in UTF-8 (as in GBK) no byte
// of a longer character is ASCII, so no character is ever cut.
size_t TrimmedLength(std::string_view text) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    const char* d = text.data();
    size_t n = text.size();
    // Mostly the row already dropped the blanks: a text that ends in a printing character is whole.
    if (n == 0 || static_cast<unsigned char>(d[n - 1]) > ' ') return n;
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, d + n - 8, 8);
        if (w == kBlanks) {
            n -= 8;
            continue;
        }
        // The blanks at the end of the word are its highest bytes on a little-endian machine.
        if constexpr (std::endian::native == std::endian::little) n -= static_cast<size_t>(std::countl_zero(w ^ kBlanks) / 8);
        break;
    }
    while (n > 0 && (d[n - 1] == ' ' || (d[n - 1] >= '\t' && d[n - 1] <= '\r'))) --n;
    return n;
}

// The exchange of one text field's value (null: none) into `value`, whose
// storage is reused: a text is copied or converted straight into it.
void TextInto(const vx::dao::DbValue* v, CString& value, bool trimRight) {
    // A text is written over the last value whole (it keeps its storage); anything else starts empty.
    if (!v || v->kind != vx::dao::DbValue::Text) value.Empty();
    if (!v) return;
    switch (v->kind) {
    case vx::dao::DbValue::Integer: value = vx::dao::IntegerToText(v->i).c_str(); break;
    case vx::dao::DbValue::Real: value = vx::dao::NumberToText(v->d).c_str(); break;
    case vx::dao::DbValue::Text: {
        // The blanks that end the value are white space: trimmed, they go with the rest.
        const std::string_view text = trimRight ? v->text.substr(0, TrimmedLength(v->text)) : v->text;
        std::string& out = value.str();
        if (!CopyAscii(text, out)) vx::Utf8ToGbkInto(text, out);
        if (!trimRight && v->blanks) out.append(v->blanks, ' ');
        break;
    }
    default: break;
    }
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (vx::dao::FoldAscii(static_cast<unsigned char>(a[i])) != vx::dao::FoldAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsPlainName(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

}  // namespace

CDaoRecordset::CDaoRecordset(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CDaoRecordset::~CDaoRecordset() { Close(); }

BOOL CDaoRecordset::IsOpen() const { return m_cursor != nullptr; }

CString CDaoRecordset::GetDefaultSQL() { return CString(); }

void CDaoRecordset::DoFieldExchange(CDaoFieldExchange*) {}

void CDaoRecordset::Open(int nOpenType, LPCTSTR lpszSQL, int nOptions) {
    Close();
    if (nOpenType == AFX_DAO_USE_DEFAULT_TYPE) nOpenType = m_nDefaultType;
    if (nOpenType != dbOpenTable && nOpenType != dbOpenDynaset && nOpenType != dbOpenSnapshot)
        vx::dao::ThrowDaoError(kJetInvalidArgument);
    if (!m_pDatabase) vx::dao::ThrowDaoError(kJetObjectInvalid);
    vx::dao::DbConnection& conn = m_pDatabase->RequireConnection();
    // The statement is read where the caller holds it (it may be m_strSQL itself), and an ASCII
    // statement, its own UTF-8, goes to the engine as it stands: an open copies it only into
    // m_strSQL's storage, kept from the last open.
    CString fallback;
    if (!lpszSQL || !*lpszSQL) fallback = GetDefaultSQL();
    const std::string_view given = fallback.IsEmpty() ? std::string_view(lpszSQL ? lpszSQL : "")
                                                      : std::string_view(fallback.GetString(), fallback.GetLength());
    std::string text;
    std::string_view whole = given;
    if (!vx::dao::IsAsciiText(whole.data(), whole.size())) whole = text = vx::dao::StatementToUtf8(given);
    size_t b = whole.find_first_not_of(" \t\r\n");
    size_t e = whole.find_last_not_of(" \t\r\n;");
    const std::string_view trimmed = b == std::string_view::npos ? std::string_view() : whole.substr(b, e - b + 1);
    if (IsPlainName(trimmed)) whole = text = "Select * From [" + std::string(trimmed) + "]";
    else if (trimmed.size() > 2 && trimmed.front() == '[' && trimmed.back() == ']' &&
             trimmed.find(']') == trimmed.size() - 1)
        whole = text = "Select * From " + std::string(trimmed);
    m_cursor = conn.Query(whole, (nOptions & dbForwardOnly) != 0);
    if (given.data() != m_strSQL.GetString()) m_strSQL.str().assign(given);
    try {
        // Bind the fields by name (as last time while the result columns are the same).
        m_bound.clear();
        m_sameColumns = m_cursor->ColumnNames() == m_bindColumns;
        if (!m_sameColumns) {
            m_bindColumns = m_cursor->ColumnNames();
            m_bindMemo.clear();
        }
        CDaoFieldExchange fx;
        fx.m_nOperation = CDaoFieldExchange::BindField;
        fx.m_prs = this;
        DoFieldExchange(&fx);
        m_position = -1;
        m_visited = 0;
        if (GoTo(0)) {
            m_bEOF = m_bBOF = FALSE;
        } else {
            m_bEOF = m_bBOF = TRUE;
        }
    } catch (...) {
        Close();
        throw;
    }
}

void CDaoRecordset::Close() {
    m_cursor.reset();
    m_row.clear();
    m_bound.clear();
    m_position = -1;
    m_visited = 0;
    m_bEOF = m_bBOF = TRUE;
}

bool CDaoRecordset::GoTo(long index) {
    if (!m_cursor->Fetch(index)) return false;
    m_position = index;
    if (index + 1 > m_visited) m_visited = index + 1;
    m_cursor->Row(index, m_row);
    CDaoFieldExchange fx;
    fx.m_nOperation = CDaoFieldExchange::Fixup;
    fx.m_prs = this;
    DoFieldExchange(&fx);
    return true;
}

void CDaoRecordset::RequireCurrent() const {
    if (!m_cursor) vx::dao::ThrowDaoError(kJetObjectInvalid);
}

void CDaoRecordset::MoveNext() {
    RequireCurrent();
    if (m_bEOF) vx::dao::ThrowDaoError(kJetNoCurrentRecord);
    if (GoTo(m_position + 1)) {
        m_bBOF = FALSE;
    } else {
        m_position = m_cursor->KnownRows();
        m_bEOF = TRUE;
    }
}

void CDaoRecordset::MoveFirst() {
    RequireCurrent();
    if (m_visited == 0 && m_bEOF) vx::dao::ThrowDaoError(kJetNoCurrentRecord);
    if (m_position == 0 && !m_bEOF && !m_bBOF) return;  // already there
    if (!GoTo(0)) {
        m_bEOF = m_bBOF = TRUE;
        return;
    }
    m_bEOF = m_bBOF = FALSE;
}

void CDaoRecordset::MovePrev() {
    RequireCurrent();
    if (m_bBOF) vx::dao::ThrowDaoError(kJetNoCurrentRecord);
    long target = m_position - 1;
    if (target < 0) {
        m_bBOF = TRUE;
        m_position = -1;
        return;
    }
    if (GoTo(target)) m_bEOF = FALSE;
}

void CDaoRecordset::MoveLast() {
    RequireCurrent();
    if (m_visited == 0 && m_bEOF) vx::dao::ThrowDaoError(kJetNoCurrentRecord);
    m_cursor->FetchAll();
    long last = m_cursor->KnownRows() - 1;
    if (last < 0 || !GoTo(last)) return;
    m_bEOF = m_bBOF = FALSE;
}

long CDaoRecordset::GetRecordCount() const { return m_visited; }

short CDaoRecordset::GetFieldCount() const { return m_cursor ? static_cast<short>(m_cursor->ColumnCount()) : 0; }

CString CDaoRecordset::GetFieldName(int nIndex) const {
    if (!m_cursor || nIndex < 0 || nIndex >= m_cursor->ColumnCount())
        vx::dao::ThrowDaoError(kJetItemNotFound);
    return Gbk(m_cursor->ColumnName(nIndex));
}

int CDaoRecordset::FindField(LPCTSTR lpszName) const {
    if (!m_cursor) return -1;
    std::string name = Utf8(lpszName);
    for (int i = 0; i < m_cursor->ColumnCount(); ++i)
        if (SameName(m_cursor->ColumnName(i), name)) return i;
    return -1;
}

CDaoFieldValue CDaoRecordset::GetFieldValue(int nIndex) const {
    RequireCurrent();
    if (m_bEOF || m_bBOF) vx::dao::ThrowDaoError(kJetNoCurrentRecord);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_row.size()))
        vx::dao::ThrowDaoError(kJetItemNotFound);
    const vx::dao::DbValue& v = m_row[nIndex];
    CDaoFieldValue out;
    switch (v.kind) {
    case vx::dao::DbValue::Null: break;
    case vx::dao::DbValue::Integer:
        out.kind = CDaoFieldValue::Long;
        out.lValue = v.i;
        out.dblValue = static_cast<double>(v.i);
        out.strValue = vx::dao::IntegerToText(v.i).c_str();
        break;
    case vx::dao::DbValue::Real:
        out.kind = CDaoFieldValue::Double;
        out.dblValue = v.d;
        out.lValue = vx::dao::RoundHalfEven(v.d);
        out.strValue = vx::dao::NumberToText(v.d).c_str();
        break;
    case vx::dao::DbValue::Text:
        out.kind = CDaoFieldValue::Text;
        out.strValue = WholeText(v);
        break;
    }
    return out;
}

CDaoFieldValue CDaoRecordset::GetFieldValue(LPCTSTR lpszName) const {
    int i = FindField(lpszName);
    if (i < 0) vx::dao::ThrowDaoError(kJetItemNotFound, Utf8(lpszName));
    return GetFieldValue(i);
}

const vx::dao::DbValue* CDaoRecordset::BoundValue(CDaoFieldExchange* pFX, LPCTSTR lpszName) {
    if (pFX->m_nOperation == CDaoFieldExchange::BindField) {
        Bind(pFX, lpszName);
        return nullptr;
    }
    int field = pFX->m_nField++;
    if (field >= static_cast<int>(m_bound.size())) return nullptr;
    int col = m_bound[field];
    return col < static_cast<int>(m_row.size()) ? &m_row[col] : nullptr;
}

void CDaoRecordset::Bind(CDaoFieldExchange* pFX, LPCTSTR lpszName) {
    const size_t field = m_bound.size();
    const char* name = lpszName ? lpszName : "";
    int i;
    if (m_sameColumns && field < m_bindMemo.size() && m_bindMemo[field].field == name) {
        i = m_bindMemo[field].column;
    } else {
        i = FindField(lpszName);
        if (i < 0) vx::dao::ThrowDaoError(kJetItemNotFound, Utf8(lpszName));
        m_bindMemo.resize(field);
        m_bindMemo.push_back({name, i});
    }
    m_bound.push_back(i);
    ++pFX->m_nField;
}

namespace {

// The value as a Long field reads it (null: none) into `value`; false when it lies beyond a
// Long, which the caller raises as the overflow error naming the field.
bool LongOf(const vx::dao::DbValue* v, LONG& value) {
    value = 0;
    if (!v) return true;
    switch (v->kind) {
    case vx::dao::DbValue::Integer:
        if (v->i >= vx::dao::kLongMin && v->i <= vx::dao::kLongMax) {
            value = static_cast<LONG>(v->i);
            break;
        }
        [[fallthrough]];
    case vx::dao::DbValue::Real:
    case vx::dao::DbValue::Text: {
        // A value beyond a Long is the expression service's overflow, never a cut number.
        // A number text may end in blanks: the text without them reads the same.
        double d = v->kind == vx::dao::DbValue::Integer ? static_cast<double>(v->i) : v->d;
        if (v->kind == vx::dao::DbValue::Text && !vx::dao::ParseNumberText(v->text, d)) break;
        long long n = 0;
        if (!vx::dao::RoundToWhole(d, vx::dao::kLongMin, vx::dao::kLongMax, n)) return false;
        value = static_cast<LONG>(n);
        break;
    }
    default: break;
    }
    return true;
}

// The value as a Double field reads it (null: none).
double DoubleOf(const vx::dao::DbValue* v) {
    double value = 0;
    if (!v) return value;
    switch (v->kind) {
    case vx::dao::DbValue::Integer: value = static_cast<double>(v->i); break;
    case vx::dao::DbValue::Real: value = v->d; break;
    case vx::dao::DbValue::Text: {
        double d;
        if (vx::dao::ParseNumberText(v->text, d)) value = d;
        break;
    }
    default: break;
    }
    return value;
}

}  // namespace

void DFX_Long(CDaoFieldExchange* pFX, LPCTSTR lpszName, LONG& value, DWORD) {
    const vx::dao::DbValue* v = pFX->m_prs->BoundValue(pFX, lpszName);
    if (pFX->m_nOperation == CDaoFieldExchange::Fixup && !LongOf(v, value))
        vx::dao::ThrowDaoError(kJetOverflow, Utf8(lpszName));
}

void DFX_Double(CDaoFieldExchange* pFX, LPCTSTR lpszName, double& value, DWORD) {
    const vx::dao::DbValue* v = pFX->m_prs->BoundValue(pFX, lpszName);
    if (pFX->m_nOperation == CDaoFieldExchange::Fixup) value = DoubleOf(v);
}

void DFX_Text(CDaoFieldExchange* pFX, LPCTSTR lpszName, CString& value, int, DWORD) {
    const vx::dao::DbValue* v = pFX->m_prs->BoundValue(pFX, lpszName);
    if (pFX->m_nOperation == CDaoFieldExchange::Fixup) TextInto(v, value, false);
}

void DFX_TextTrimRight(CDaoFieldExchange* pFX, LPCTSTR lpszName, CString& value, int, DWORD) {
    const vx::dao::DbValue* v = pFX->m_prs->BoundValue(pFX, lpszName);
    if (pFX->m_nOperation == CDaoFieldExchange::Fixup) TextInto(v, value, true);
}

const vx::dao::DbValue& CDaoRecordset::CurrentValue(int nIndex) const {
    RequireCurrent();
    if (m_bEOF || m_bBOF) vx::dao::ThrowDaoError(kJetNoCurrentRecord);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_row.size())) vx::dao::ThrowDaoError(kJetItemNotFound);
    return m_row[static_cast<size_t>(nIndex)];
}

LONG CDaoRecordset::ReadLong(int nIndex) const {
    LONG value = 0;
    if (!LongOf(&CurrentValue(nIndex), value)) vx::dao::ThrowDaoError(kJetOverflow, m_cursor->ColumnName(nIndex));
    return value;
}

double CDaoRecordset::ReadDouble(int nIndex) const { return DoubleOf(&CurrentValue(nIndex)); }

void CDaoRecordset::ReadText(int nIndex, CString& value, BOOL bTrimRight) const {
    TextInto(&CurrentValue(nIndex), value, bTrimRight != FALSE);
}

BOOL CDaoRecordset::IsNullAt(int nIndex) const { return CurrentValue(nIndex).kind == vx::dao::DbValue::Null; }
