#pragma once
// The workspace: transactions over the databases opened in it, and compaction.
// Each database object has a workspace of its own unless one is given to it;
// a transaction then covers every open database of that workspace (each file
// commits on its own: there is no commit across files).

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoTypes.h"

#include <vector>

class CDaoDatabase;

class CDaoWorkspace {
public:
    CDaoWorkspace() = default;
    ~CDaoWorkspace() = default;
    CDaoWorkspace(const CDaoWorkspace&) = delete;
    CDaoWorkspace& operator=(const CDaoWorkspace&) = delete;

    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // Writes a compacted copy of the source file (which nobody may have open) to
    // the destination (which must not exist); the copy keeps the source's password.
    static void CompactDatabase(LPCTSTR lpszSrcName, LPCTSTR lpszDestName, LPCTSTR lpszLocale = dbLangGeneral,
                                int nOptions = 0, LPCTSTR lpszPassword = nullptr);

private:
    friend class CDaoDatabase;
    void Attach(CDaoDatabase* db);
    void Detach(CDaoDatabase* db);
    std::vector<CDaoDatabase*> m_databases;
};
