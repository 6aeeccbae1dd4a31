/*
 * Stores, numbers and deletes the print fields of one item, and converts between a paper size and
 * its text. The item number given to the constructor serves as the group in each query and write,
 * whatever group a caller's row carries. Store and Delete compare the row with the stored one
 * inside a transaction through the shared settings-row functions. The paper functions are static
 * and touch no database.
 */
#include "admin/SpecialPrintFields.h"

#include <iterator>

#include "admin/ShownSettingRow.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// Nine digits reach at most 999,999,999, which fits a 32-bit int, also when negated.
constexpr int kMaxDigits = 9;

// Each entry begins in the "%d x %d" form that FormatPaperText writes, because that function finds
// an entry by comparing its beginning.
const char* const kPaperEntries[] = {
    "3556 x 2794 宽行打印纸", "2100 x 2970 A4纸", "2970 x 4200 A3纸", "1480 x 2100 A5纸",
    "1820 x 2570 B5纸",       "2600 x 3680 8开",  "1840 x 2600 16开", "1400 x 2030 大32开",
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `pos` (at most kMaxDigits); false when there are none or too many.
bool ReadDigits(const CString& text, int& pos, int& value) {
    const int start = pos;
    long long v = 0;
    while (pos < text.GetLength() && IsDigit(text[pos])) {
        // A tenth digit ends the reading before `value` is assigned, so the caller's number keeps
        // what it had.
        if (pos - start >= kMaxDigits) return false;
        v = v * 10 + (text[pos] - '0');
        ++pos;
    }
    value = static_cast<int>(v);
    return pos > start;
}

// The name of a field in a refusal.
CString Label(LONG nNumber) { return FormatString("字域%d", static_cast<int>(nNumber)); }

}  // namespace

LONG CSpecialPrintFields::GetNextUserNumber() const {
    CString sql;
    sql.Format("Select iif(Count(*)>0,Max(CsN),0) From SysCsTab Where Cs=%d", m_nItem);
    const LONG largest = QueryLong(m_pDatabase, sql);
    // Module numbers do not push the result up: a largest number of 0 or 40 gives 1000, while 1004
    // gives 1005.
    return largest >= kFirstUserField ? largest + 1 : kFirstUserField;
}

BOOL CSpecialPrintFields::Exists(LONG nNumber) const {
    CString sql;
    sql.Format("Select Count(*) From SysCsTab Where Cs=%d And CsN=%d", m_nItem, nNumber);
    return QueryLong(m_pDatabase, sql) > 0;
}

int CSpecialPrintFields::Store(BOOL bNew, LONG nOldNumber, const CSysCsTabRecord& row, const CSysCsTabRecord* pShown,
                               CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    if (row.CsNa.GetLength() > kTextWidth || row.CsVal.GetLength() > kTextWidth) return kTooLong;
    CSysCsTabRecord table(m_pDatabase);
    CSysCsTabRecord stored = row;
    stored.Cs = m_nItem;
    CDaoTransaction guard(m_pDatabase);
    // The comparison comes first, so kStale wins over kNumberInUse. Both returns happen before the
    // delete, with nothing written.
    if (!bNew && RefuseChangedSettingRow(m_pDatabase, pShown, m_nItem, Label(nOldNumber), pRefusal)) return kStale;
    if ((bNew || row.CsN != nOldNumber) && Exists(row.CsN)) return kNumberInUse;
    // Deleting before inserting lets a field keep its number; in the other order the delete would
    // take the new row as well.
    if (!bNew) table.Delete(m_nItem, nOldNumber);
    table.Insert(stored);
    guard.Commit();
    return kStored;
}

BOOL CSpecialPrintFields::Delete(const CSysCsTabRecord& shown, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    // The limit also covers number 0, the paper row. *pRefusal stays empty here, which sets this
    // case apart from a field changed meanwhile.
    if (shown.CsN < kFirstUserField) return FALSE;
    CSysCsTabRecord row = shown;
    row.Cs = m_nItem;
    return DeleteShownSettingRow(m_pDatabase, row, Label(shown.CsN), pRefusal);
}

void CSpecialPrintFields::GetPaperEntries(CStringArray& entries) {
    entries.RemoveAll();
    for (const char* entry : kPaperEntries) entries.Add(entry);
}

int CSpecialPrintFields::ParsePaperText(const CString& text, int& nWidth, int& nLength) {
    nWidth = nLength = 0;
    CString rest = text;
    rest.TrimLeft(' ');
    int pos = 0;
    // A minus sign is read as part of the width, so "-600 x 700" ends as kPaperTooSmall and not as
    // kNoPaperWidth.
    const bool negative = !rest.IsEmpty() && rest[0] == '-';
    if (negative) ++pos;
    if (!ReadDigits(rest, pos, nWidth)) return kNoPaperWidth;
    if (negative) nWidth = -nWidth;
    // The width as "%d" writes it: no leading zeros, no plus sign.
    if (rest.Left(pos) != FormatString("%d", nWidth)) return kNoPaperWidth;
    while (pos < rest.GetLength() && !IsDigit(rest[pos])) pos += static_cast<unsigned char>(rest[pos]) >= 0x80 ? 2 : 1;
    // In "2100 x 2970 A4纸" the width is 2100, " x " is skipped and 2970 is the length; the 4 of A4
    // is not reached. Without a second number the length stays 0, which gives kPaperTooSmall.
    if (pos < rest.GetLength() && !ReadDigits(rest, pos, nLength)) nLength = 0;
    return nWidth >= kSmallestPaper && nLength >= kSmallestPaper ? kPaperRead : kPaperTooSmall;
}

CString CSpecialPrintFields::FormatPaperText(int nWidth, int nLength, const CStringArray& entries) {
    const CString text = FormatString("%d x %d", nWidth, nLength);
    // A match returns the bare size, not the entry: 2100 and 2970 give "2100 x 2970" with the
    // built-in entries, while 2100 and 3000 match none of them and get the suffix.
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i].Left(text.GetLength()) == text) return text;
    return text + " 自定义";
}
