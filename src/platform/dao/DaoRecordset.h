#pragma once
// A recordset on an SQL statement, with the field exchange that binds result
// columns to member variables by name (ASCII case ignored).
//
// Every recordset is a dynaset: the set of its rows is fixed when it opens
// (vx::dao::DbCursor), whatever this or another database object writes while
// it is open, and writes of any object succeed while it is open. Moves go in
// any direction (MovePrev, MoveFirst after MoveLast); with the option
// dbForwardOnly only forward, and no row before the current one is kept.
// GetRecordCount counts the rows visited (all of them after MoveLast), as DAO
// does. GetFieldValue tells a Null from a value; the field exchange reads a
// Null as 0 or the empty text, and a number beyond a Long as kJetOverflow.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoTypes.h"

#include <memory>
#include <string>
#include <vector>

class CDaoDatabase;
class CDaoRecordset;

namespace vx::dao {
class DbCursor;
struct DbValue;
}

class CDaoFieldExchange {
public:
    enum FieldType { none = 0, outputColumn = 1, param = 2 };
    enum Operation { BindField = 0, Fixup = 1 };

    void SetFieldType(UINT nFieldType) { m_nFieldType = nFieldType; }

    UINT m_nOperation = BindField;
    UINT m_nFieldType = none;
    CDaoRecordset* m_prs = nullptr;
    int m_nField = 0;  // the number of the next bound field in this exchange
};

void DFX_Long(CDaoFieldExchange* pFX, LPCTSTR lpszName, LONG& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Double(CDaoFieldExchange* pFX, LPCTSTR lpszName, double& value,
                DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Text(CDaoFieldExchange* pFX, LPCTSTR lpszName, CString& value, int nPreAllocSize = AFX_DAO_TEXT_DEFAULT_SIZE,
              DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
// DFX_Text with the value right-trimmed of white space (blanks, tabs, line ends) as it
// is copied: what CString::TrimRight would leave, without a second pass over the text.
void DFX_TextTrimRight(CDaoFieldExchange* pFX, LPCTSTR lpszName, CString& value,
                       int nPreAllocSize = AFX_DAO_TEXT_DEFAULT_SIZE, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);

// A field value read by position or name.
struct CDaoFieldValue {
    enum Kind { Null, Long, Double, Text } kind = Null;
    long long lValue = 0;
    double dblValue = 0;
    CString strValue;
    BOOL IsNull() const { return kind == Null; }
};

class CDaoRecordset {
public:
    explicit CDaoRecordset(CDaoDatabase* pDatabase = nullptr);
    virtual ~CDaoRecordset();
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    // Runs the statement (or a table name) and moves to its first row. Raises on any engine error,
    // and when a bound field names no result column. nOptions: dbForwardOnly or 0.
    virtual void Open(int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, LPCTSTR lpszSQL = nullptr, int nOptions = 0);
    virtual void Close();
    BOOL IsOpen() const;
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsBOF() const { return m_bBOF; }

    void MoveFirst();
    void MoveNext();
    void MovePrev();
    void MoveLast();
    // Rows visited so far (all rows after MoveLast), as DAO counts them.
    long GetRecordCount() const;

    short GetFieldCount() const;
    CString GetFieldName(int nIndex) const;
    CDaoFieldValue GetFieldValue(int nIndex) const;
    CDaoFieldValue GetFieldValue(LPCTSTR lpszName) const;
    int FindField(LPCTSTR lpszName) const;  // -1 when absent

    virtual void DoFieldExchange(CDaoFieldExchange* pFX);
    virtual CString GetDefaultSQL();

    // Column nIndex (from 0) of the current row, read as the field exchange reads a bound
    // field of that type (DFX_Long, DFX_Double, DFX_Text / DFX_TextTrimRight), for loops
    // over many rows that bind no field: a Null is 0 or the empty text, a column beyond the
    // row raises kJetItemNotFound, no current row kJetNoCurrentRecord. IsNullAt tells a Null.
    LONG ReadLong(int nIndex) const;
    double ReadDouble(int nIndex) const;
    void ReadText(int nIndex, CString& value, BOOL bTrimRight = TRUE) const;
    BOOL IsNullAt(int nIndex) const;

    CDaoDatabase* m_pDatabase;
    UINT m_nFields = 0;
    int m_nDefaultType = dbOpenDynaset;
    CString m_strSQL;

private:
    friend void DFX_Long(CDaoFieldExchange*, LPCTSTR, LONG&, DWORD);
    friend void DFX_Double(CDaoFieldExchange*, LPCTSTR, double&, DWORD);
    friend void DFX_Text(CDaoFieldExchange*, LPCTSTR, CString&, int, DWORD);
    friend void DFX_TextTrimRight(CDaoFieldExchange*, LPCTSTR, CString&, int, DWORD);

    const vx::dao::DbValue* BoundValue(CDaoFieldExchange* pFX, LPCTSTR lpszName);
    // The value of column nIndex of the current row (the checks of ReadLong and the others).
    const vx::dao::DbValue& CurrentValue(int nIndex) const;
    // The bind pass: finds the result column of the next field (kept apart from the per-row path).
    [[gnu::noinline]] void Bind(CDaoFieldExchange* pFX, LPCTSTR lpszName);
    // Makes row `index` current and exchanges it into the bound fields; false when there is none.
    bool GoTo(long index);
    void RequireCurrent() const;

    std::unique_ptr<vx::dao::DbCursor> m_cursor;
    std::vector<vx::dao::DbValue> m_row;  // the current row (texts held by the cursor)
    std::vector<int> m_bound;  // result column of each bound field
    // The binding found by name for each field, kept while the result columns stay the same.
    struct BoundName {
        std::string field;  // as the exchange names it
        int column;
    };
    std::vector<std::string> m_bindColumns;  // the result columns the memo was found in
    std::vector<BoundName> m_bindMemo;
    bool m_sameColumns = false;
    long m_position = -1;      // index of the current row
    long m_visited = 0;        // rows seen
    BOOL m_bEOF = TRUE;
    BOOL m_bBOF = TRUE;
};
