#include "platform/dao/DaoDatabase.h"

#include "platform/base/CodePage.h"
#include "platform/dao/DbConnection.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Utf8(LPCTSTR gbk) {
    std::string_view s(gbk ? gbk : "");
    for (unsigned char c : s)
        if (c >= 0x80) return vx::GbkToUtf8(s);
    return std::string(s);
}

// The value of ";PWD=..." in a connect text (the key in any case); none when absent.
bool PasswordOf(const std::string& connect, std::string& password) {
    size_t i = 0;
    while (i <= connect.size()) {
        size_t end = connect.find(';', i);
        if (end == std::string::npos) end = connect.size();
        std::string part = connect.substr(i, end - i);
        if (part.size() >= 4) {
            std::string key = part.substr(0, 4);
            for (char& c : key)
                if (c >= 'a' && c <= 'z') c -= 32;
            if (key == "PWD=") {
                password = part.substr(4);
                return true;
            }
        }
        i = end + 1;
    }
    return false;
}

}  // namespace

CDaoDatabase::CDaoDatabase(CDaoWorkspace* pWorkspace) : m_pWorkspace(pWorkspace ? pWorkspace : &m_ownWorkspace) {}

CDaoDatabase::~CDaoDatabase() { Close(); }

vx::dao::DbConnection& CDaoDatabase::RequireConnection() const {
    if (!m_conn) vx::dao::ThrowDaoError(3420, "Object invalid or no longer set.");
    return *m_conn;
}

void CDaoDatabase::Open(LPCTSTR lpszName, BOOL bExclusive, BOOL bReadOnly, LPCTSTR lpszConnect) {
    if (m_conn) Close();
    std::string password;
    bool given = PasswordOf(lpszConnect ? lpszConnect : "", password);
    m_conn = vx::dao::DbConnection::Open(Utf8(lpszName), bExclusive != FALSE, bReadOnly != FALSE,
                                         given ? &password : nullptr, m_nQueryTimeout * 1000);
    m_strName = lpszName;
    m_pWorkspace->Attach(this);
}

void CDaoDatabase::Create(LPCTSTR lpszName, LPCTSTR lpszLocale, int) {
    if (m_conn) Close();
    m_conn = vx::dao::DbConnection::Create(Utf8(lpszName), lpszLocale ? lpszLocale : "", m_nQueryTimeout * 1000);
    m_strName = lpszName;
    m_pWorkspace->Attach(this);
}

void CDaoDatabase::Close() {
    if (!m_conn) return;
    m_pWorkspace->Detach(this);
    // An open transaction is rolled back, as the engine does when a database closes.
    m_conn.reset();
    m_strName.Empty();
}

BOOL CDaoDatabase::CanUpdate() const { return m_conn && !m_conn->IsReadOnly(); }

BOOL CDaoDatabase::IsExclusive() const { return m_conn && m_conn->IsExclusive(); }

void CDaoDatabase::Execute(LPCTSTR lpszSQL, int nOptions) {
    vx::dao::DbConnection& c = RequireConnection();
    m_lRecordsAffected = 0;
    m_lRecordsAffected = static_cast<long>(c.Execute(Utf8(lpszSQL), (nOptions & dbFailOnError) != 0));
}

void CDaoDatabase::NewPassword(LPCTSTR lpszOld, LPCTSTR lpszNew) {
    vx::dao::DbConnection& c = RequireConnection();
    if (!c.ChangePassword(lpszOld ? lpszOld : "", lpszNew ? lpszNew : ""))
        vx::dao::ThrowDaoError(3031, "Not a valid password.");
}

short CDaoDatabase::GetTableDefCount() { return static_cast<short>(RequireConnection().Tables().size()); }

void CDaoDatabase::GetTableDefInfo(int nIndex, CDaoTableDefInfo& info, DWORD) {
    auto tables = RequireConnection().Tables();
    if (nIndex < 0 || nIndex >= static_cast<int>(tables.size()))
        vx::dao::ThrowDaoError(3265, "Item not found in this collection.");
    const auto& t = tables[nIndex];
    info.m_strName = vx::Utf8ToGbk(t.name).c_str();
    info.m_bUpdatable = !t.system;
    info.m_lAttributes = t.system ? dbSystemObject : 0;
}

void CDaoDatabase::DeleteTableDef(LPCTSTR lpszName) {
    std::string sql = std::string("Drop Table [") + (lpszName ? lpszName : "") + "]";
    Execute(sql.c_str(), dbFailOnError);
}

// ---------------------------------------------------------------- workspace

void CDaoWorkspace::Attach(CDaoDatabase* db) {
    for (CDaoDatabase* d : m_databases)
        if (d == db) return;
    m_databases.push_back(db);
}

void CDaoWorkspace::Detach(CDaoDatabase* db) {
    for (size_t i = 0; i < m_databases.size(); ++i)
        if (m_databases[i] == db) {
            m_databases.erase(m_databases.begin() + static_cast<long>(i));
            return;
        }
}

void CDaoWorkspace::BeginTrans() {
    size_t done = 0;
    try {
        for (; done < m_databases.size(); ++done) m_databases[done]->RequireConnection().BeginTrans();
    } catch (...) {
        for (size_t i = 0; i < done; ++i) m_databases[i]->RequireConnection().Rollback();
        throw;
    }
}

void CDaoWorkspace::CommitTrans() {
    for (CDaoDatabase* d : m_databases) d->RequireConnection().CommitTrans();
}

void CDaoWorkspace::Rollback() {
    for (CDaoDatabase* d : m_databases) d->RequireConnection().Rollback();
}

void CDaoWorkspace::CompactDatabase(LPCTSTR lpszSrcName, LPCTSTR lpszDestName, LPCTSTR, int, LPCTSTR lpszPassword) {
    std::string dest = Utf8(lpszDestName);
    struct stat st {};
    if (::stat(dest.c_str(), &st) == 0) vx::dao::ThrowDaoError(3204, "Database already exists.");
    std::string password;
    bool given = lpszPassword && PasswordOf(lpszPassword, password);
    if (lpszPassword && !given) {
        password = lpszPassword;
        given = *lpszPassword != 0;
    }
    auto src = vx::dao::DbConnection::Open(Utf8(lpszSrcName), true, false, given ? &password : nullptr, 5000);
    vx::dao::FileLock destLock;
    if (!destLock.Acquire(dest, true)) vx::dao::ThrowDaoError(3045, "Could not use '" + dest + "'; file already in use.");
    try {
        src->CopyCompacted(dest);
    } catch (...) {
        ::unlink(dest.c_str());
        throw;
    }
}

// ---------------------------------------------------------------- files

bool DaoIsDatabaseInUse(LPCTSTR lpszName) { return vx::dao::FileLock::IsFileInUse(Utf8(lpszName)); }

bool DaoDeleteDatabaseFile(LPCTSTR lpszName) {
    std::string path = Utf8(lpszName);
    vx::dao::FileLock lock;
    if (!lock.Acquire(path, true)) return false;
    bool ok = ::unlink(path.c_str()) == 0;
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    ::unlink((path + "-journal").c_str());
    return ok;
}

bool DaoReplaceDatabaseFile(LPCTSTR lpszSource, LPCTSTR lpszTarget) {
    std::string source = Utf8(lpszSource), target = Utf8(lpszTarget);
    vx::dao::FileLock sourceLock, targetLock;
    if (!sourceLock.Acquire(source, true) || !targetLock.Acquire(target, true)) return false;
    // Copy beside the target, then rename over it, so that a failed copy leaves the target whole.
    std::string temp = target + ".part";
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!in || !out) return false;
        out << in.rdbuf();
        out.flush();
        if (!out) {
            ::unlink(temp.c_str());
            return false;
        }
    }
    ::unlink((target + "-wal").c_str());
    ::unlink((target + "-shm").c_str());
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
