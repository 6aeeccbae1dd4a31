#pragma once
// One row of the settings table SysCsTab (group Cs, number CsN, name CsNa,
// value CsVal; fields Cs, CsN, CsNa, CsVal, m_pDatabase) with the database it
// belongs to, and every query on the table. It lives with the database layer,
// free of Qt, and is tested there.
// The operations take an optional database; without one the record's own is
// used; with neither they do nothing and the reading ones answer -1. Engine
// errors reach the caller as CDaoException. Texts are written through SqlQuote.

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoTypes.h"

class CDaoDatabase;
class CSysCsTabRecord;
using CSysCsTabRecordArray = CArray<CSysCsTabRecord, const CSysCsTabRecord&>;

class CSysCsTabRecord {
public:
    CSysCsTabRecord() = default;
    explicit CSysCsTabRecord(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

    void Set(LONG cs, LONG csN, const CString& csNa, const CString& csVal);
    void Clear();

    // 1 with the row copied into `out`, 0 (out cleared) without a row, -1 without a database.
    int Select(LONG cs, LONG csN, CSysCsTabRecord& out, CDaoDatabase* pDatabase = nullptr);
    // Appends the rows of the group in CsN order (records without database); the count or -1.
    int SelectList(LONG cs, CSysCsTabRecordArray& out, CDaoDatabase* pDatabase = nullptr);
    // The value of the first row (record's own database); empty without a row.
    CString GetValue(LONG cs, LONG csN);
    // The value read as a number (0 when it does not start with one); -1.0 when empty or missing.
    double GetDouble(LONG cs, LONG csN);
    // The values of all rows (cs, csN) ordered by the number in CsNa; the count or -1.
    int GetValueList(LONG cs, LONG csN, CStringArray& out, CDaoDatabase* pDatabase = nullptr);

    void Insert(const CSysCsTabRecord& record, CDaoDatabase* pDatabase = nullptr, int nOptions = dbFailOnError);
    void InsertAll(const CSysCsTabRecordArray& records, CDaoDatabase* pDatabase = nullptr,
                   int nOptions = dbFailOnError);
    void UpdateValue(LONG cs, LONG csN, const CString& value, CDaoDatabase* pDatabase = nullptr);
    void Delete(LONG cs, LONG csN, CDaoDatabase* pDatabase = nullptr);
    void DeleteAll(LONG cs, CDaoDatabase* pDatabase = nullptr);
    // A history list, newest first: every row of the group moves one place back
    // (CsN + 1), the rows beyond lastN are dropped and the text becomes row 0
    // (CsNa empty). One transaction: on an error nothing of it stays.
    void PushHistory(LONG cs, const CString& text, LONG lastN, CDaoDatabase* pDatabase = nullptr);

    // Ordered text lists: the rows (cs, csN) whose CsNa is the list number, each value
    // the element's index in three places followed by the text (at most 1000 elements).
    int GetTextList(LONG cs, LONG csN, int list, CStringArray& out, CDaoDatabase* pDatabase = nullptr);
    void PutTextList(LONG cs, LONG csN, int list, const CStringArray& texts, CDaoDatabase* pDatabase);
    void DeleteTextList(LONG cs, LONG csN, int list, CDaoDatabase* pDatabase = nullptr);

    CDaoDatabase* m_pDatabase = nullptr;
    LONG Cs = 0;
    LONG CsN = 0;
    CString CsNa;
    CString CsVal;

private:
    CDaoDatabase* Use(CDaoDatabase* given) const { return given ? given : m_pDatabase; }
};
