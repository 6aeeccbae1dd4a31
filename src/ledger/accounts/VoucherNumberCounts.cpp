#include "ledger/accounts/VoucherNumberCounts.h"

#include <string>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqlText.h"

namespace {

const char* const kTriggers[] = {"CERDIR_COUNT_INSERT", "CERDIR_COUNT_DELETE", "CERDIR_COUNT_UPDATE"};
const char* const kOtherCharacters = "****";

// Engine expressions over one CERDIR row, named r (NEW, OLD or CERDIR).
std::string Counted(const std::string& r) { return r + ".TT IS NOT NULL AND " + r + ".CER IS NOT NULL"; }
// ASCII only, and no blank before the end: every key then ends without a
// blank, so that keys equal as texts of the file are the same bytes.
std::string Plain(const std::string& r) {
    return "length(CAST(" + r + ".CER AS BLOB))=length(" + r + ".CER) AND length(CAST(" + r +
           ".TT AS BLOB))=length(" + r + ".TT) AND instr(rtrim(" + r + ".CER,' '),' ')=0";
}
std::string MonthKey(const std::string& r) { return "upper(rtrim(" + r + ".TT,' '))"; }
std::string ClassKey(const std::string& r, int k) { return "upper(substr(" + r + ".CER,1," + std::to_string(k) + "))"; }
// Whether the row's number lies in the range of its own first k characters.
std::string InRange(const std::string& r, int k) {
    const std::string prefix = "substr(" + r + ".CER,1," + std::to_string(k) + ")";
    const std::string low(static_cast<size_t>(4 - k), '0'), high(static_cast<size_t>(4 - k), '9');
    return r + ".CER COLLATE JET>=" + prefix + "||'" + low + "' AND " + r + ".CER COLLATE JET<=" + prefix + "||'" +
           high + "'";
}

// The statements that add delta (+1 or -1) to every count the row r belongs to.
std::string Adjust(const std::string& r, int delta) {
    std::string sql;
    auto one = [&](const std::string& condition, const std::string& classKey) {
        const std::string key = "TT=" + MonthKey(r) + " AND CLS=" + classKey;
        if (delta > 0)
            sql += "INSERT INTO MSysVxCerCount(TT,CLS,N) SELECT " + MonthKey(r) + "," + classKey + ",0 WHERE " + condition +
                   " AND NOT EXISTS(SELECT 1 FROM MSysVxCerCount WHERE " + key + ");";
        sql += "UPDATE MSysVxCerCount SET N=N" + std::string(delta > 0 ? "+1" : "-1") + " WHERE " + condition + " AND " + key +
               ";";
    };
    for (int k = 0; k <= 3; ++k) one(Counted(r) + " AND " + Plain(r) + " AND " + InRange(r, k), ClassKey(r, k));
    one(Counted(r) + " AND NOT (" + Plain(r) + ")", std::string("'") + kOtherCharacters + "'");
    return sql;
}

}  // namespace

bool CVoucherNumberCounts::IsInstalled(CDaoDatabase* pDatabase) {
    vx::dao::DbConnection& connection = pDatabase->RequireConnection();
    for (const char* name : kTriggers)
        if (!connection.HasTrigger(name)) return false;
    return true;
}

void CVoucherNumberCounts::Install(CDaoDatabase* pDatabase) {
    std::string sql;
    for (const char* name : kTriggers) sql += std::string("DROP TRIGGER IF EXISTS ") + name + ";";
    // The keys compare as the file's texts do, so that the lookups' own
    // conditions find them through the key.
    sql += "CREATE TABLE IF NOT EXISTS MSysVxCerCount(TT TEXT COLLATE JET NOT NULL,CLS TEXT COLLATE JET NOT NULL,"
           "N INTEGER NOT NULL,PRIMARY KEY(TT,CLS));";
    sql += "DELETE FROM MSysVxCerCount;";
    const std::string r = "CERDIR";
    for (int k = 0; k <= 3; ++k)
        sql += "INSERT INTO MSysVxCerCount(TT,CLS,N) SELECT " + MonthKey(r) + "," + ClassKey(r, k) + ",count(*) FROM CERDIR WHERE " +
               Counted(r) + " AND " + Plain(r) + " AND " + InRange(r, k) + " GROUP BY 1,2;";
    sql += "INSERT INTO MSysVxCerCount(TT,CLS,N) SELECT " + MonthKey(r) + ",'" + kOtherCharacters +
           "',count(*) FROM CERDIR WHERE " + Counted(r) + " AND NOT (" + Plain(r) + ") GROUP BY 1;";
    sql += std::string("CREATE TRIGGER ") + kTriggers[0] + " AFTER INSERT ON CERDIR BEGIN " + Adjust("NEW", 1) + " END;";
    sql += std::string("CREATE TRIGGER ") + kTriggers[1] + " AFTER DELETE ON CERDIR BEGIN " + Adjust("OLD", -1) + " END;";
    sql += std::string("CREATE TRIGGER ") + kTriggers[2] + " AFTER UPDATE OF TT,CER ON CERDIR BEGIN " +
           Adjust("OLD", -1) + Adjust("NEW", 1) + " END;";
    pDatabase->RequireConnection().ExecuteNative(sql);
}

long CVoucherNumberCounts::RangeCount(const CString& classCode, const CString& month, CDaoDatabase* pDatabase) {
    auto ascii = [](const CString& text) {
        for (int i = 0; i < text.GetLength(); ++i)
            if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
        return true;
    };
    // A class ending in a blank has a range no key stands for (keys end without one).
    if (classCode.GetLength() > 3 || !ascii(classCode) || !ascii(month) ||
        (!classCode.IsEmpty() && classCode[classCode.GetLength() - 1] == ' ') || !IsInstalled(pDatabase))
        return -1;
    const CString where = " From MSysVxCerCount Where TT=" + SqlQuote(month) + " And ";
    if (QueryLong(pDatabase, "Select Count(*)" + where + "CLS=" + SqlQuote(kOtherCharacters) + " And N>0") > 0)
        return -1;
    return QueryLong(pDatabase, "Select iif(Count(*)>0,Sum(N),0)" + where + "CLS=" + SqlQuote(classCode));
}
