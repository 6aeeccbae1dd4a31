/*
 * Serializes the tables of the bound database into one archive file and rebuilds a database from
 * such a file. Backup has WriteSet put a header and then a record per table into a work file,
 * which takes the target's name once complete. Restore has ReadSet check the header in the same
 * order; RebuildDatabase then fills a second database through RestoreTable, and ReplaceByRebuild
 * swaps it for the bound file. The header members serve both directions, so reading a set
 * overwrites what the constructor put there.
 */
#include "admin/backup/QxMDBBak.h"

#include <functional>
#include <optional>
#include <set>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// Table attributes that keep a table out of a set: system object, hidden,
// attached, attached ODBC, attached with saved password.
constexpr long kSkippedAttributes = static_cast<long>(0xE0020003u);

// Tables that lead the list, written exactly so.
const char* const kLeadingTables[] = {"QxReportSQL", "SysCsTab", "SysTab"};

// The framework's texts for a file that cannot be made and a save that failed.
const char kInvalidFileName[] = "无效的文件名。";
const char kSaveFailed[] = "保存文档失败。";

const char kOpenFailed[] = "打开文档失败。";
const char kUnexpectedFormat[] = "非预期的文件格式。";

// The work file a set is written into before it takes the target's name.
CString WorkFileOf(const CString& path) { return path + ".vxpart"; }

// The fewest bytes a table record can take: R1's length byte and five ints.
constexpr ULONGLONG kMinTableRecord = 1 + 5 * 4;

// The framework's report of an exception while a file is read or written: its
// own text where it has one, "非预期的文件格式。" for a file that ends early.
void ReportFileException(const CException& e, const char* defaultText) {
    CString text;
    // An archive exception is judged by its cause alone. A file exception supplies its own text if
    // it has one, and any other exception, such as one from the engine, falls back to defaultText.
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
        text = archive->m_cause == CArchiveException::endOfFile ? CString(kUnexpectedFormat) : CString(defaultText);
    } else if (!dynamic_cast<const CFileException*>(&e) || !e.GetErrorMessage(text) || text.IsEmpty()) {
        text = defaultText;
    }
    vx::ShowMessageBox(text, vx::kMbIconWarning);
}

// Raised for counts the file cannot hold. They are treated as an early end of the file, so Restore
// reports them with kUnexpectedFormat.
[[noreturn]] void ThrowMalformed() { throw CArchiveException(CArchiveException::endOfFile); }

// The number of table definitions of the database that a set holds.
int CountSetTables(CDaoDatabase* pDatabase) {
    int count = 0;
    const short n = pDatabase->GetTableDefCount();
    for (short i = 0; i < n; ++i) {
        CDaoTableDefInfo info;
        pDatabase->GetTableDefInfo(i, info);
        // The same filter as in ListTables; ReadSet compares this count with the one a set
        // recorded, so the two have to agree on what is skipped.
        if ((info.m_lAttributes & kSkippedAttributes) == 0) ++count;
    }
    return count;
}

// The table of the database named so, ignoring case, with its columns as the
// database spells them; FALSE when there is none.
BOOL FindTable(CDaoDatabase* pDatabase, const CString& name, CString& table, CStringArray& columns) {
    const short n = pDatabase->GetTableDefCount();
    for (short i = 0; i < n; ++i) {
        CDaoTableDefInfo info;
        pDatabase->GetTableDefInfo(i, info);
        if ((info.m_lAttributes & kSkippedAttributes) != 0 || info.m_strName.CompareNoCase(name) != 0) continue;
        CDaoTableDef definition(pDatabase);
        definition.Open(info.m_strName);
        columns.RemoveAll();
        for (short f = 0; f < definition.GetFieldCount(); ++f) {
            CDaoFieldInfo field;
            definition.GetFieldInfo(f, field);
            columns.Add(field.m_strName);
        }
        table = info.m_strName;
        return TRUE;
    }
    return FALSE;
}

// The INSERT prefix "Insert Into T(a,b) Values(" for the record head
// "name(col,col,...)" when it names a table of the database and `count`
// distinct columns of it, in the database's spelling; empty otherwise.
CString InsertPrefix(CDaoDatabase* pDatabase, const CString& head, int count) {
    // For the head "T(a,b)" the bracket is at 1 and the length is 6, so the list is the 3
    // characters from position 2, "a,b". A head without a name before the bracket, or without a
    // closing bracket at its end, is refused.
    const int open = head.Find('(');
    if (open <= 0 || head.Right(1) != ")") return CString();
    CString table;
    CStringArray columns;
    // The head comes from the file, so its names serve just for the lookup; the statement is put
    // together from the names the database returns.
    if (!FindTable(pDatabase, head.Left(open), table, columns)) return CString();
    const CString list = head.Mid(open + 1, head.GetLength() - open - 2);
    if (CountFields(list, ',') != count) return CString();
    std::set<CString> seen;
    CString names;
    for (int i = 0; i < count; ++i) {
        const CString wanted = GetField(list, i, ',');
        CString found;
        for (INT_PTR c = 0; c < columns.GetSize() && found.IsEmpty(); ++c)
            if (columns[c].CompareNoCase(wanted) == 0) found = columns[c];
        // The set holds the database's spelling, so "a,A" is caught as the same column named
        // twice.
        if (found.IsEmpty() || !seen.insert(found).second) return CString();
        if (i > 0) names += ",";
        names += found;
    }
    return "Insert Into " + table + "(" + names + ") Values(";
}

// The continue question of a failing statement; TRUE on Yes.
BOOL AskContinue(const CString& statement) {
    // The statement is passed as an argument and not as the format, so a percent sign in its data
    // is shown as it is.
    return vx::ShowMessageBox(FormatString("执行下列语句出错：\n%s\n\t继续吗？", statement.GetString()),
                              vx::kMbYesNo | vx::kMbIconQuestion) == vx::kIdYes;
}

// The continue question of a record none of whose rows can be inserted: the
// first statement, shown, and the table with the rows that go with it.
BOOL AskContinueWithout(const CString& statement, const CString& table, int rows) {
    return vx::ShowMessageBox(FormatString("执行下列语句出错：\n%s\n备份件中%s表的%d行数据都将不能恢复！\n\t继续吗？",
                                           statement.GetString(), table.GetString(), rows),
                              vx::kMbYesNo | vx::kMbIconQuestion) == vx::kIdYes;
}

}  // namespace

CString CQxMDBBak::Signature() {
    CString signature;
    // Nine bytes, none of them zero, so the text passes through "%s" and Find whole; ReadSet wants
    // at least nine bytes for the same reason.
    signature.Format("%c%c%c%c%c%c%c%c%c", 0x02, 0x03, 0x06, 0x04, 0x08, 0x1B, 0x15, 0x10, 0x07);
    return signature;
}

CQxMDBBak::CQxMDBBak(CDaoDatabase* pDatabase, const CBackupSetFacts& facts)
    : m_strSignature(Signature()), m_strReadIdentifier(m_strSignature), m_pDatabase(pDatabase), m_facts(facts) {
    m_strDatabaseName = pDatabase->GetName();
    m_nProductCode = facts.nProductCode;
    m_nYear = facts.nYear;
    m_strEntityName = facts.strEntityName;
    m_strBacker = facts.strBacker;
    m_strTime = FormatNow("%Y年%m月%d日%H时%M分");
    try {
        // Without a row in SysTab max gives Null, and the iif turns that into an empty text.
        m_strCurrentCode = QueryText(pDatabase, "Select iif(Count(*)>0,max(AN),'') From SysTab");
    } catch (CDaoException&) {
        m_strCurrentCode.Empty();  // no SYSTAB: a database that is not a year file
    }
    // WriteSet stores this trimmed code and ReadSet compares with it, so blanks at the end cannot
    // make a set look foreign to its own file.
    m_strCurrentCode.TrimRight();
    m_strSetCode = m_strCurrentCode;
}

CQxMDBBak::~CQxMDBBak() = default;

BOOL CQxMDBBak::Backup(const CString& path) {
    // A damaged file is not backed up: its set would carry the damage (invariant 10).
    if (!CheckDatabaseSound(m_pDatabase, "备份")) return FALSE;
    const CString work = WorkFileOf(path);
    CFile file;
    CFileException error;
    // The target is tested before anything is written, so a file in use is reported at once and
    // not after the whole set was made. The set itself goes to the work file, and an existing
    // target stays untouched until that is complete.
    if (vx::IsFileInUse(path) ||
        !file.Open(work, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        vx::ShowMessageBox(kInvalidFileName, vx::kMbIconWarning);
        return FALSE;
    }
    BOOL written = FALSE;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        written = WriteSet(ar);
        // Closing the archive flushes its buffer into the file, so it has to come before the file
        // is closed; both stay inside the try so that a late write error is still caught.
        ar.Close();
        file.Close();
    } catch (CException& e) {
        file.Abort();
        ::DeleteFile(work);
        ReportFileException(e, kSaveFailed);
        return FALSE;
    }
    if (written) {
        // MoveFile does not overwrite, so an existing target has to be deleted first.
        if (vx::FileExists(path) && !::DeleteFile(path)) written = FALSE;
        if (written && !::MoveFile(work, path)) written = FALSE;
        if (!written) vx::ShowMessageBox(kSaveFailed, vx::kMbIconWarning);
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
    // Each name found is put at the front, so the last one ends up first: SysTab, SysCsTab,
    // QxReportSQL, then the other tables in the database's order. The spelling of kLeadingTables
    // replaces the database's own.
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

BOOL CQxMDBBak::WriteSet(CArchive& ar) {
    CStringArray tables;
    ListTables(tables);
    // The first string joins signature and code with "/", and ReadSet splits it there. The order
    // and types of all values from here on are the file format: changing one means changing
    // ReadSet as well.
    ar << FormatString("%s/%s", m_strSignature.GetString(), m_strCurrentCode.GetString());
    ar << m_strDatabaseName;
    ar << m_nProductCode;
    ar << m_nYear;
    ar << m_strEntityName;
    ar << m_strBacker;
    ar << m_strTime;
    // Written as an int because ReadSet reads an int; the array's own size type may be wider.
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
    if (definition.GetAttributes() & kSkippedAttributes) return TRUE;
    const short fieldCount = definition.GetFieldCount();
    if (fieldCount <= 0) {
        vx::ShowMessageBox(table + "表中无表栏，备份失败！", vx::kMbIconError);
        return FALSE;
    }
    CStringArray longs, doubles, texts;
    for (short i = 0; i < fieldCount; ++i) {
        CDaoFieldInfo field;
        definition.GetFieldInfo(i, field);
        // Columns are sorted into three groups by type, with short integers kept as longs. A
        // column of any other type fails the whole backup, since the record has no place for it.
        switch (field.m_nType) {
            case dbInteger:
            case dbLong: longs.Add(field.m_strName); break;
            case dbDouble: doubles.Add(field.m_strName); break;
            case dbText: texts.Add(field.m_strName); break;
            default:
                vx::ShowMessageBox(table + "表中有无效的栏，备份失败！", vx::kMbIconError);
                return FALSE;
        }
    }
    definition.Close();
    CString columns;
    // The column list follows the groups and not the table: a table T with name (text), id (long)
    // and sum (double) becomes "T(id,sum,name)" with the counts 3, 1, 1, 1. The Select below uses
    // the same list, so the values come in the order the head names them.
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
    // The row count stands before the rows, since nothing in the stream marks their end;
    // RestoreTable needs it to find where the next record begins.
    ar << QueryLong(m_pDatabase, FormatString("Select COUNT(*) From %s", table.GetString()));
    QX_Dbset rs(nLong, nDouble, nText, m_pDatabase);
    for (int i = 0; i < nLong; ++i) rs.m_LongName[i] = longs[i];
    for (int i = 0; i < nDouble; ++i) rs.m_DoubleName[i] = doubles[i];
    for (int i = 0; i < nText; ++i) rs.m_TextName[i] = texts[i];
    try {
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select " + columns + " From " + table);
    } catch (CDaoException&) {
        vx::ShowMessageBox(table + "表中的记录行无法打开，备份失败！", vx::kMbIconError);
        return FALSE;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // The stream has no Null flag, so a Null number is written as a marker value that
        // RestoreTable turns back into Null.
        for (int i = 0; i < nLong; ++i)
            ar << (rs.GetFieldValue(i).IsNull() ? kNullLong : static_cast<int>(rs.m_Long[i]));
        // Field indexes follow the Select, where the doubles come after the longs, hence the
        // offset nLong.
        for (int i = 0; i < nDouble; ++i)
            ar << (rs.GetFieldValue(nLong + i).IsNull() ? kNullDouble : rs.m_Double[i]);
        for (int i = 0; i < nText; ++i) ar << DropBrokenTrailByte(rs.m_Text[i]);
    }
    return TRUE;
}

BOOL CQxMDBBak::Restore(const CString& path, int nMode) {
    // Both results are reset first, so that what a caller reads after this run does not stem from
    // an earlier one.
    m_bCodeDeclined = FALSE;
    m_lostRows.clear();
    CFile file;
    CFileException error;
    // Others may read the set meanwhile but not change it, as its sizes are checked against the
    // bytes that remain.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportFileException(error, kOpenFailed);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::load, 4096);
        // A file without a single byte gives TRUE in every mode, without reaching ReadSet or
        // changing the database.
        const BOOL result = file.GetLength() == 0 ? TRUE : ReadSet(nMode, ar);
        ar.Close();
        file.Close();
        return result;
    } catch (CException& e) {
        file.Abort();
        ReportFileException(e, kOpenFailed);
        return FALSE;
    }
}

BOOL CQxMDBBak::ReadSet(int nMode, CArchive& ar) {
    if (nMode == kSignatureOnly) {
        // At most 15 of the 16 bytes are filled, so a zero always ends the text. A length prefix
        // stands before the signature in the file, which is why it is searched for and not
        // expected at the start.
        char bytes[16] = {};
        if (ar.Read(bytes, 15) < 9) return FALSE;
        return CString(bytes).Find(m_strSignature) >= 0 ? TRUE : FALSE;
    }
    const int currentTables = CountSetTables(m_pDatabase);
    CString first;
    ar >> first;
    // A first string without "/" is taken as a set without a code; that matches just a current
    // file whose code is empty too, and otherwise leads to the question below.
    if (CountFields(first, '/') > 1) {
        m_strSetCode = GetField(first, 1, '/');
        m_strReadIdentifier = GetField(first, 0, '/');
    } else {
        m_strSetCode.Empty();
        m_strReadIdentifier = first;
    }
    if (m_strReadIdentifier != m_strSignature) return FALSE;
    ar >> m_strDatabaseName >> m_nProductCode;
    // kRestoreAnySource skips the comparison of product and year but still reads both, since the
    // values after them can be reached in no other way.
    const bool checked = nMode == kHeaderOnly || nMode == kRestore;
    if (checked && m_nProductCode != m_facts.nProductCode) return FALSE;
    ar >> m_nYear;
    if (checked && m_nYear != m_facts.nYear) return FALSE;
    ar >> m_strEntityName >> m_strBacker >> m_strTime;
    if (nMode == kHeaderOnly) return TRUE;
    if (nMode != kRestore && nMode != kRestoreAnySource) return FALSE;

    if (m_strSetCode != m_strCurrentCode) {
        const CString question = FormatString(
            "当前数据文件的标识码为：“%s”，\n备份件的标识码为：“%s”，\n两者不一致！\n用备份件替换当前数据文件吗？",
            m_strCurrentCode.GetString(), m_strSetCode.GetString());
        // No is the default button, as Yes leads to replacing the data. The flag lets the caller
        // tell this refusal from the other reasons for FALSE.
        if (vx::ShowMessageBox(question, vx::kMbYesNo | vx::kMbIconQuestion | vx::kMbDefButton2) != vx::kIdYes) {
            m_bCodeDeclined = TRUE;
            return FALSE;
        }
    }
    int tables = 0;
    ar >> tables;
    // A record takes at least 21 bytes, so with 210 bytes left a count above 10 cannot be true.
    // Dividing the rest, and not multiplying the count, keeps the test free of overflow.
    if (tables < 0 || static_cast<ULONGLONG>(tables) > ar.GetRemaining() / kMinTableRecord) ThrowMalformed();
    if (nMode == kRestore && tables != currentTables &&
        vx::ShowMessageBox("备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？",
                           vx::kMbYesNo | vx::kMbIconQuestion) != vx::kIdYes)
        return FALSE;
    return RebuildDatabase(ar, tables);
}

BOOL CQxMDBBak::RebuildDatabase(CArchive& ar, int nTables) {
    // Everything up to ReplaceByRebuild happens in this second file, so each earlier return leaves
    // the bound database as it was.
    const CString work = RestoreWorkFileOf(m_pDatabase->GetName());
    // Removes the work file however the rebuild ends.
    struct WorkFile {
        explicit WorkFile(const CString& file) : path(file) {}
        ~WorkFile() {
            // An open database file cannot be deleted, so it is closed first. The existence test
            // covers a file that was never made or has already taken the bound file's place.
            if (database.IsOpen()) database.Close();
            if (vx::FileExists(path)) DaoDeleteDatabaseFile(path);
        }
        CDaoDatabase database;
        CString path;
    } rebuilt(work);
    if (!CreateRebuild(rebuilt.database, work)) {
        vx::ShowMessageBox("创建当前年度数据文件失败！", vx::kMbIconError);
        return FALSE;
    }
    try {
        if (m_facts.createYearTables) m_facts.createYearTables(&rebuilt.database);
    } catch (CDaoException&) {
        vx::ShowMessageBox("创建当前年度数据文件失败！", vx::kMbIconError);
        return FALSE;
    }
    for (int i = 0; i < nTables; ++i) {
        // A FALSE here means the user declined to go on; the half-filled work file goes with
        // rebuilt.
        if (!RestoreTable(ar, &rebuilt.database)) return FALSE;
    }
    // Only a sound rebuild replaces the file (invariant 10), and only one the caller takes (invariant 12).
    if (!CheckDatabaseSound(&rebuilt.database, "恢复")) return FALSE;
    if (m_facts.refuseRebuild) {
        const CString refusal = m_facts.refuseRebuild(&rebuilt.database);
        if (!refusal.IsEmpty()) {
            vx::ShowMessageBox(refusal, vx::kMbIconError);
            return FALSE;
        }
    }
    return ReplaceByRebuild(rebuilt.database, work);
}

BOOL CQxMDBBak::CreateRebuild(CDaoDatabase& rebuilt, const CString& work) {
    // A work file left by an interrupted run is removed first, so the rebuild starts from an empty
    // database.
    if (vx::FileExists(work) && !DaoDeleteDatabaseFile(work)) return FALSE;
    return CreateDatabase(&rebuilt, work);
}

BOOL CQxMDBBak::ReplaceByRebuild(CDaoDatabase& rebuilt, const CString& work) {
    // The path is taken before the close, because both the replacement and the reopening need it.
    const CString path = m_pDatabase->GetName();
    rebuilt.Close();
    // Set before the close and kept whatever follows: from here on the bound database has been
    // closed, even if its old file comes back.
    m_bTouched = TRUE;
    m_pDatabase->Close();
    const BOOL replaced = DaoReplaceDatabaseFile(work, path) ? TRUE : FALSE;
    if (!replaced) vx::ShowMessageBox("删除当前数据文件失败！", vx::kMbIconError);
    // Reopening is tried after a failed replacement too, so that the program gets its database
    // back; the result is then still FALSE.
    if (!OpenDatabase(m_pDatabase, path)) {
        vx::ShowMessageBox("创建当前年度数据文件失败！", vx::kMbIconError);
        return FALSE;
    }
    return replaced;
}

void CQxMDBBak::NoteLost(const CString& table, int rows) {
    // Rows are restored table by table, so looking at the last entry is enough: two failing rows
    // of one table give a single entry with 2 rows.
    if (!m_lostRows.empty() && m_lostRows.back().table == table) {
        m_lostRows.back().rows += rows;
    } else {
        m_lostRows.push_back({table, rows});
    }
}

BOOL CQxMDBBak::RestoreTable(CArchive& ar, CDaoDatabase* pTarget) {
    CString head;
    int fields = 0, nLong = 0, nDouble = 0, nText = 0, nRows = 0;
    // The same order as in WriteTable. The total in fields is read to reach the values after it;
    // the column count is taken from the three groups.
    ar >> head >> fields >> nLong >> nDouble >> nText >> nRows;
    const ULONGLONG remaining = ar.GetRemaining();
    if (nLong < 0 || nDouble < 0 || nText < 0 || nRows < 0) ThrowMalformed();
    // No table has more columns than an int counts.
    if (static_cast<long long>(nLong) + nDouble + nText > 0x7FFFFFFF) ThrowMalformed();
    // Each row takes at least 4 bytes a long, 8 a double and 1 a text.
    const ULONGLONG rowBytes = 4ULL * nLong + 8ULL * nDouble + static_cast<ULONGLONG>(nText);
    // One long, one double and two texts take at least 14 bytes, so 140 remaining bytes hold at
    // most 10 rows. Rows without columns would take no bytes, and the loop could run through any
    // count without reaching the file's end, so they are refused.
    if (rowBytes == 0 ? nRows > 0 : static_cast<ULONGLONG>(nRows) > remaining / rowBytes) ThrowMalformed();
    // An empty prefix is no reason to return yet: the rows still have to be read, or the next
    // record would start in the middle of this one.
    const CString prefix = InsertPrefix(pTarget, head, nLong + nDouble + nText);
    const int open = head.Find('(');
    const CString table = open > 0 ? head.Left(open) : head;
    bool skipping = false;
    // The question waits for the user with no transaction open: the rows so far
    // are committed first (the work file is the restore's own until it is whole).
    std::optional<CDaoTransaction> transaction(std::in_place, pTarget);
    const auto ask = [&](const std::function<BOOL()>& question) {
        // The old transaction is committed and destroyed before the question, and a new one begins
        // on Yes alone. After No there is none, so the caller has to return without using it.
        transaction->Commit();
        transaction.reset();
        const BOOL yes = question();
        if (yes) transaction.emplace(pTarget);
        return yes;
    };
    CString values;
    for (int r = 0; r < nRows; ++r) {
        values.Empty();
        for (int i = 0; i < nLong; ++i) {
            int value = 0;
            ar >> value;
            if (i > 0) values += ",";
            values += value == kNullLong ? CString("Null") : FormatString("%d", value);
        }
        for (int i = 0; i < nDouble; ++i) {
            double value = 0;
            ar >> value;
            // The comma depends on all columns before this one: with no longs the first double
            // gets none, with one long it does. The texts below follow the same rule.
            if (nLong + i > 0) values += ",";
            values += value == kNullDouble ? CString("Null") : SqlDouble(value);
        }
        for (int i = 0; i < nText; ++i) {
            CString value;
            ar >> value;
            if (nLong + nDouble + i > 0) values += ",";
            // A text ends at a zero byte, as the program's texts do.
            values += SqlQuote(DropBrokenTrailByte(CString(value.GetString())));
        }
        // Skipped rows are left here, after their values were read, so the archive stands at the
        // next row.
        if (skipping) continue;
        if (prefix.IsEmpty()) {
            // Not a table and columns of this file: shown, never executed; every row of it is lost.
            const CString shown = "Insert Into " + head + "Values(" + values + ")";
            // Asked at the first row but for the whole record, so all nRows are noted at once and
            // skipping keeps the question from coming back. A record without rows never gets here
            // and passes without a question.
            if (!ask([&] { return AskContinueWithout(shown, table, nRows); })) return FALSE;
            NoteLost(table, nRows);
            skipping = true;
            continue;
        }
        const CString statement = prefix + values + ")";
        try {
            pTarget->Execute(statement, dbFailOnError);
        } catch (CDaoException&) {
            // A row the engine refuses costs that row alone: the rows before it are committed by
            // ask, and after Yes the loop goes on with the next. A row counts as lost only once
            // the user has agreed to go on.
            if (!ask([&] { return AskContinue(statement); })) return FALSE;
            NoteLost(table, 1);
        }
    }
    // A transaction is open here in any case, since each question answered with Yes began a new
    // one and each No has returned.
    transaction->Commit();
    return TRUE;
}
