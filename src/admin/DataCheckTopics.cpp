/*
 * Reads and writes the rows of one settings group and turns them into clipboard text and back.
 * Store, Delete and Paste compare with the stored rows inside a transaction, so an answer such as
 * a free number still holds when the write follows. Column widths need no database and are tested
 * before the transaction opens. The copy text alternates topic and formula lines, and Paste
 * depends on ParseCopyText returning two arrays of equal length.
 */
#include "admin/DataCheckTopics.h"

#include "admin/ShownSettingRow.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// Splits off the text up to the next line feed; FALSE (and nothing taken) without one.
BOOL TakeLine(CString& rest, CString& line) {
    const int end = rest.Find('\n');
    if (end < 0) return FALSE;
    line = rest.Left(end);
    rest = rest.Mid(end + 1);
    return TRUE;
}

// The name of a topic in a refusal.
CString Label(LONG nNumber) { return FormatString("主题%d", static_cast<int>(nNumber)); }

}  // namespace

int CDataCheckTopics::Load(CArray<CSysCsTabRecord, const CSysCsTabRecord&>& topics) const {
    const int before = static_cast<int>(topics.GetSize());
    // The array may already hold rows, so the result is the growth in size and not the size
    // itself.
    CSysCsTabRecord(m_pDatabase).SelectList(kGroup, topics, m_pDatabase);
    return static_cast<int>(topics.GetSize()) - before;
}

LONG CDataCheckTopics::GetLargestNumber() const {
    CString sql;
    // Max over no rows is Null; the iif turns that into 0, so the first topic of an empty group
    // gets number 1 in Paste.
    sql.Format("Select iif(Count(*)>0,max(CsN),0) From SysCsTab Where Cs=%d", kGroup);
    return QueryLong(m_pDatabase, sql);
}

BOOL CDataCheckTopics::Exists(LONG nNumber) const {
    CSysCsTabRecord topic;
    return Read(nNumber, topic);
}

BOOL CDataCheckTopics::Read(LONG nNumber, CSysCsTabRecord& topic) const {
    return CSysCsTabRecord(m_pDatabase).Select(kGroup, nNumber, topic, m_pDatabase) == 1;
}

BOOL CDataCheckTopics::FitsColumns(const CString& strTopic, const CString& strFormula) {
    return strTopic.GetLength() <= kTextWidth && strFormula.GetLength() <= kTextWidth;
}

int CDataCheckTopics::Store(BOOL bNew, LONG nOldNumber, LONG nNewNumber, const CString& strTopic,
                            const CString& strFormula, const CSysCsTabRecord* pShown, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    if (!FitsColumns(strTopic, strFormula)) return kTooLong;
    CSysCsTabRecord table(m_pDatabase);
    CSysCsTabRecord row;
    row.Set(kGroup, nNewNumber, strTopic, strFormula);
    CDaoTransaction guard(m_pDatabase);
    // Comes before the number check, so a topic that is both outdated and moved to a used number
    // is reported as kStale. Without pShown the comparison is skipped.
    if (!bNew && RefuseChangedSettingRow(m_pDatabase, pShown, kGroup, Label(nOldNumber), pRefusal)) return kStale;
    // A topic that keeps its number skips the lookup, which would find its own row. Moving topic 3
    // to 5 looks for 5.
    if ((bNew || nNewNumber != nOldNumber) && Exists(nNewNumber)) return kNumberInUse;
    // The old row goes first; otherwise a topic keeping its number would be inserted beside itself
    // and then deleted together with the new row.
    if (!bNew) table.Delete(kGroup, nOldNumber);
    table.Insert(row);
    guard.Commit();
    return kStored;
}

BOOL CDataCheckTopics::Delete(const CSysCsTabRecord& shown, CString* pRefusal) {
    CSysCsTabRecord row = shown;
    // The group is set here whatever the caller's row carries, so the deletion stays within this
    // group of SysCsTab.
    row.Cs = kGroup;
    return DeleteShownSettingRow(m_pDatabase, row, Label(shown.CsN), pRefusal);
}

CString CDataCheckTopics::FormatCopyText(const CStringArray& topics, const CStringArray& formulas) {
    CString text;
    for (INT_PTR i = 0; i < topics.GetSize() && i < formulas.GetSize(); ++i) text += topics[i] + "\n" + formulas[i] + "\n";
    return text;
}

void CDataCheckTopics::ParseCopyText(const CString& text, CStringArray& topics, CStringArray& formulas) {
    topics.RemoveAll();
    formulas.RemoveAll();
    CString rest = text;
    CString topic, formula;
    // "A\nB\nC\nD" gives the pairs A/B and C/D, the last formula needing no line feed. In
    // "A\nB\nCD" the rest "CD" has no line feed, so it is dropped as a topic without a formula.
    while (rest.GetLength() > 1) {
        if (!TakeLine(rest, topic)) break;
        if (!TakeLine(rest, formula)) {
            formula = rest;
            rest.Empty();
        }
        topics.Add(topic);
        formulas.Add(formula);
    }
}

int CDataCheckTopics::Paste(const CString& text, CLongArray& numbers) {
    numbers.RemoveAll();
    CStringArray topics, formulas;
    ParseCopyText(text, topics, formulas);
    // The whole text is tested before the first row is built, so a refusal leaves `numbers` empty.
    for (INT_PTR i = 0; i < topics.GetSize(); ++i)
        if (!FitsColumns(topics[i], formulas[i])) return kTooLong;
    CSysCsTabRecordArray rows;
    CDaoTransaction guard(m_pDatabase);
    // Read inside the transaction that inserts, so the numbers follow the rows as they are then.
    // With 7 as the largest, two topics get 8 and 9.
    LONG number = GetLargestNumber();
    for (INT_PTR i = 0; i < topics.GetSize(); ++i) {
        CSysCsTabRecord row;
        row.Set(kGroup, ++number, topics[i], formulas[i]);
        rows.Add(row);
        numbers.Add(number);
    }
    CSysCsTabRecord(m_pDatabase).InsertAll(rows);
    guard.Commit();
    return kStored;
}
