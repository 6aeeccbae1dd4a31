/*
 * Writes the tables of a bound database into one sequential archive. The constructor takes a
 * snapshot of the header values, Backup opens the work file and handles failures, WriteSet puts
 * out the header and the table count, and WriteTable adds one record per table. Nothing written is
 * revisited, so every count must be known before the data it describes. Failure travels in two
 * ways: a FALSE return stops the set quietly at this level, while an exception ends in Backup's
 * handler and its general message.
 */
#include "admin/ui/backup/QxMDBBak.h"

#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"

namespace {

// Table attributes that keep a table out of a set: system object, hidden,
// attached, attached ODBC, attached with saved password.
constexpr long kSkippedAttributes = static_cast<long>(0xE0020003u);

// Tables that lead the list, written exactly so.
const char* const kLeadingTables[] = {"QxReportSQL", "SysCsTab", "SysTab"};

// The framework's texts for a file that cannot be made and a save that failed.
const char kInvalidFileName[] = "无效的文件名。";
const char kSaveFailed[] = "保存文档失败。";

// The work file a set is written into before it takes the target's name.
CString WorkFileOf(const CString& path) { return path + ".vxpart"; }

}  // namespace

// None of the nine bytes is zero, so the formatted text keeps its full length as a C string.
CString CQxMDBBak::Signature() {
    CString signature;
    signature.Format("%c%c%c%c%c%c%c%c%c", 0x02, 0x03, 0x06, 0x04, 0x08, 0x1B, 0x15, 0x10, 0x07);
    return signature;
}

CQxMDBBak::CQxMDBBak(CDaoDatabase* pDatabase)
    : m_strSignature(Signature()), m_strReadIdentifier(m_strSignature), m_pDatabase(pDatabase) {
    m_strDatabaseName = pDatabase->GetName();
    // Without an application object the product code and year stay 0 and the entity and backer
    // stay empty; the set can still be written.
    if (CQxWinApp* app = GetTheApp()) {
        CYearFileSession& file = app->GetYearFileSession();
        m_nProductCode = app->m_nProductCode;
        m_nYear = file.GetYear();
        m_strEntityName = file.GetEntityName();
        m_strBacker = FormatString("%s(%s)", file.GetOperatorName().GetString(), file.GetOperatorNo().GetString());
    }
    // The time is fixed when the object is built, not when Backup runs, so an object kept for
    // later writes its creation time.
    m_strTime = FormatNow("%Y年%m月%d日%H时%M分");
    try {
        // The aggregate query returns one row even for an empty SysTab; the iif then gives an
        // empty text where max alone would give Null.
        m_strCurrentCode = QueryText(pDatabase, "Select iif(Count(*)>0,max(AN),'') From SysTab");
    } catch (CDaoException&) {
        m_strCurrentCode.Empty();  // no SYSTAB: a database that is not a year file
    }
    m_strCurrentCode.TrimRight();
    m_strSetCode = m_strCurrentCode;
}

CQxMDBBak::~CQxMDBBak() = default;

BOOL CQxMDBBak::Backup(const CString& path) {
    const CString work = WorkFileOf(path);
    CFile file;
    CFileException error;
    // A target held open is refused before any work is done. modeCreate empties a work file left
    // by an interrupted run, and exclusive sharing keeps others out of the unfinished set.
    if (vx::IsFileInUse(path) ||
        !file.Open(work, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        AfxMessageBox(kInvalidFileName, MB_ICONEXCLAMATION);
        return FALSE;
    }
    BOOL written = FALSE;
    try {
        CWaitCursor wait;
        CArchive ar(&file, CArchive::store, 4096);
        written = WriteSet(ar);
        // The archive is closed before the file because closing it flushes its 4096-byte buffer.
        // Both closes stay inside the try, so a disk that fills up at this last flush still counts
        // as a failed backup.
        ar.Close();
        file.Close();
    } catch (CException&) {
        // Abort closes the file without throwing; the work file is held exclusively and could not
        // be deleted while open.
        file.Abort();
        ::DeleteFile(work);
        AfxMessageBox(kSaveFailed, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A FALSE from WriteSet skips this block and so gets no second message. MoveFile does not
    // replace an existing file, hence the deletion before it.
    if (written) {
        if (vx::FileExists(path) && !::DeleteFile(path)) written = FALSE;
        if (written && !::MoveFile(work, path)) written = FALSE;
        if (!written) AfxMessageBox(kSaveFailed, MB_ICONEXCLAMATION);
    }
    if (!written) ::DeleteFile(work);
    return written;
}

void CQxMDBBak::ListTables(CStringArray& tables) {
    tables.RemoveAll();
    const short count = m_pDatabase->GetTableDefCount();
    for (short i = 0; i < count; ++i) {
        CDaoTableDefInfo info;
        m_pDatabase->GetTableDefInfo(i, info);
        if ((info.m_lAttributes & kSkippedAttributes) == 0) tables.Add(info.m_strName);
    }
    // Each table found is moved to the very front, so the last name of the array ends up first.
    // From A, SYSTAB, B, SysCsTab the SysCsTab step gives SysCsTab, A, SYSTAB, B, and the SysTab
    // step gives SysTab, SysCsTab, A, B. A name not in the database is passed over.
    for (const char* leading : kLeadingTables) {
        for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
            if (tables[i].CompareNoCase(leading) == 0) {
                tables.RemoveAt(i);
                tables.InsertAt(0, leading);
                break;
            }
        }
    }
}

// The sequence of these writes is the file format; a reader has no field names to go by, so
// nothing may be inserted or swapped on one side alone.
BOOL CQxMDBBak::WriteSet(CArchive& ar) {
    CStringArray tables;
    ListTables(tables);
    ar << FormatString("%s/%s", m_strSignature.GetString(), m_strCurrentCode.GetString());
    ar << m_strDatabaseName;
    ar << m_nProductCode;
    ar << m_nYear;
    ar << m_strEntityName;
    ar << m_strBacker;
    ar << m_strTime;
    // The cast fixes the size: INT_PTR takes eight bytes in a 64-bit build, the format has four.
    // The count goes out before the records, so each listed table must add exactly one.
    ar << static_cast<int>(tables.GetSize());
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
        if (!WriteTable(ar, tables[i])) return FALSE;
    }
    return TRUE;
}

BOOL CQxMDBBak::WriteTable(CArchive& ar, const CString& table) {
    if (!TableExists(m_pDatabase, table)) return FALSE;
    CDaoTableDef definition(m_pDatabase);
    definition.Open(table);
    // ListTables applies the same mask, so tables that come through WriteSet pass this test.
    if (definition.GetAttributes() & kSkippedAttributes) return TRUE;
    const short fieldCount = definition.GetFieldCount();
    if (fieldCount <= 0) {
        AfxMessageBox(table + "表中无表栏，备份失败！", MB_ICONERROR);
        return FALSE;
    }
    // Sorts the column names by storage type, keeping field order within each group. Fields A
    // Text, B Long, C Double, D Integer give the column list B,D,C,A and the counts 4, 2, 1, 1.
    CStringArray longs, doubles, texts;
    for (short i = 0; i < fieldCount; ++i) {
        CDaoFieldInfo field;
        definition.GetFieldInfo(i, field);
        switch (field.m_nType) {
            case dbInteger:
            case dbLong: longs.Add(field.m_strName); break;
            case dbDouble: doubles.Add(field.m_strName); break;
            case dbText: texts.Add(field.m_strName); break;
            default: AfxMessageBox(table + "表中有无效的栏，备份失败！", MB_ICONERROR); return FALSE;
        }
    }
    definition.Close();
    CString columns;
    for (const CStringArray* group : {&longs, &doubles, &texts}) {
        for (INT_PTR i = 0; i < group->GetSize(); ++i) {
            if (!columns.IsEmpty()) columns += ",";
            columns += (*group)[i];
        }
    }
    const int nLong = static_cast<int>(longs.GetSize());
    const int nDouble = static_cast<int>(doubles.GetSize());
    const int nText = static_cast<int>(texts.GetSize());
    ar << table + "(" + columns + ")";
    ar << static_cast<int>(fieldCount) << nLong << nDouble << nText;
    // The number of rows is asked for separately from reading them, so the table must not change
    // until the loop below has finished.
    ar << QueryLong(m_pDatabase, FormatString("Select COUNT(*) From %s", table.GetString()));
    QX_Dbset rs(nLong, nDouble, nText, m_pDatabase);
    // The names are set in the order of the column list, so index i of a value array belongs to
    // column i of its group.
    for (int i = 0; i < nLong; ++i) rs.m_LongName[i] = longs[i];
    for (int i = 0; i < nDouble; ++i) rs.m_DoubleName[i] = doubles[i];
    for (int i = 0; i < nText; ++i) rs.m_TextName[i] = texts[i];
    // Only a failing Open gets this message; an exception while stepping through the rows goes up
    // to Backup.
    try {
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select " + columns + " From " + table);
    } catch (CDaoException&) {
        AfxMessageBox(table + "表中的记录行无法打开，备份失败！", MB_ICONERROR);
        return FALSE;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        for (int i = 0; i < nLong; ++i) ar << static_cast<int>(rs.m_Long[i]);
        for (int i = 0; i < nDouble; ++i) ar << rs.m_Double[i];
        for (int i = 0; i < nText; ++i) ar << DropBrokenTrailByte(rs.m_Text[i]);
    }
    return TRUE;
}
