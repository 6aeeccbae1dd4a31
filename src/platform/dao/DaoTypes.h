#pragma once
// Constants and information records of the DAO classes.

#include "platform/base/String.h"
#include "platform/base/Types.h"

// Recordset types.
constexpr int dbOpenTable = 1;
constexpr int dbOpenDynaset = 2;
constexpr int dbOpenSnapshot = 4;
constexpr int AFX_DAO_USE_DEFAULT_TYPE = -1;

// Recordset options.
constexpr int dbForwardOnly = 0x100;  // moves forward only: no row before the current one is kept

// Execute options.
constexpr int dbDenyWrite = 1;
constexpr int dbInconsistent = 16;
constexpr int dbConsistent = 32;
constexpr int dbSQLPassThrough = 64;
constexpr int dbFailOnError = 128;
constexpr int dbSeeChanges = 512;

// Field types.
constexpr short dbBoolean = 1;
constexpr short dbByte = 2;
constexpr short dbInteger = 3;
constexpr short dbLong = 4;
constexpr short dbCurrency = 5;
constexpr short dbSingle = 6;
constexpr short dbDouble = 7;
constexpr short dbDate = 8;
constexpr short dbText = 10;
constexpr short dbLongBinary = 11;
constexpr short dbMemo = 12;

// Field and table attributes.
constexpr long dbFixedField = 0x1;
constexpr long dbVariableField = 0x2;
constexpr long dbAutoIncrField = 0x10;
constexpr long dbUpdatableField = 0x20;
constexpr long dbSystemObject = static_cast<long>(0x80000002L);
constexpr long dbHiddenObject = 0x1;

// Information options and binding options.
constexpr DWORD AFX_DAO_PRIMARY_INFO = 0x1;
constexpr DWORD AFX_DAO_SECONDARY_INFO = 0x2;
constexpr DWORD AFX_DAO_ALL_INFO = 0x4;
constexpr DWORD AFX_DAO_ENABLE_FIELD_CACHE = 0x1;
constexpr DWORD AFX_DAO_DISABLE_FIELD_CACHE = 0x0;
constexpr int AFX_DAO_TEXT_DEFAULT_SIZE = 255;

// The general sort order: the locale of every created file.
#define dbLangGeneral ";LANGID=0x0409;CP=1252;COUNTRY=0"

struct CDaoTableDefInfo {
    CString m_strName;
    BOOL m_bUpdatable = TRUE;
    long m_lAttributes = 0;
    long m_lRecordCount = -1;
};

// One index of a table as its table definition lists it.
struct CDaoIndexInfo {
    CString m_strName;  // the name given at Create Index
    short m_nFields = 0;
    BOOL m_bUnique = FALSE;
};

struct CDaoFieldInfo {
    CString m_strName;
    short m_nType = 0;
    long m_lSize = 0;
    long m_lAttributes = 0;
    short m_nOrdinalPosition = 0;
    BOOL m_bRequired = FALSE;
    BOOL m_bAllowZeroLength = TRUE;
};
