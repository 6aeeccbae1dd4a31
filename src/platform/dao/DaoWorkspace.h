#pragma once
// The workspace: transactions over the databases opened in it, and compaction.
//
//  1. A database object made without a workspace is on the default workspace
//     (Default()), as DAO's are: one per process, never destroyed.
//  2. Database objects of one workspace that open the same file shared, both
//     writable or both read-only, share one engine connection: a write through
//     one never waits for the other's transaction, and each sees the other's
//     uncommitted rows, as two objects of one DAO session do. Each open still
//     checks the password. Objects of different workspaces use connections of
//     their own, and lock each other out like two workstations.
//  3. A transaction covers every open database of the workspace; a file is
//     locked by it only once a statement inside it uses that file (the
//     connection begins lazily). Each file commits on its own: there is no
//     commit across files. A database opened while the transaction is open
//     joins it at the workspace's depth, as DAO's do: its writes commit or
//     roll back with the others.
//  4. What must wait for the user (a message) while a transaction is open is
//     handed to RunAfterTransaction: it runs once the outermost transaction
//     has ended, committed or rolled back, so that no other workstation waits
//     for the user (PromptGuard.h).

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoTypes.h"

#include <functional>
#include <vector>

class CDaoDatabase;
namespace vx::dao {
class DbConnection;
}

class CDaoWorkspace {
public:
    CDaoWorkspace() = default;
    // The default workspace of the process.
    static CDaoWorkspace& Default();
    ~CDaoWorkspace() = default;
    CDaoWorkspace(const CDaoWorkspace&) = delete;
    CDaoWorkspace& operator=(const CDaoWorkspace&) = delete;

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Whether a transaction of this workspace is open (at any depth).
    bool IsInTransaction() const { return m_depth > 0; }
    // Runs the action at once when no transaction is open, else when the
    // outermost one ends, after its commit or rollback; actions run in the
    // order given (note 4).
    void RunAfterTransaction(std::function<void()> action);
    // Whether any database file's write lock is held by this process.
    static bool IsAnyWriteLockHeld();

    // Writes a compacted copy of the source file (which nobody may have open) to
    // the destination (which must not exist); the copy keeps the source's password.
    static void CompactDatabase(LPCTSTR lpszSrcName, LPCTSTR lpszDestName, LPCTSTR lpszLocale = dbLangGeneral,
                                int nOptions = 0, LPCTSTR lpszPassword = nullptr);

private:
    friend class CDaoDatabase;
    void Attach(CDaoDatabase* db);
    void Detach(CDaoDatabase* db);
    // A connection opened while a transaction is open takes the workspace's levels (note 3).
    void Join(vx::dao::DbConnection& conn);
    // The connections of the open databases, each once.
    std::vector<vx::dao::DbConnection*> Connections() const;
    // Runs the actions waiting for the end of the transaction.
    void RunPendingActions();
    std::vector<CDaoDatabase*> m_databases;
    std::vector<std::function<void()>> m_after;
    int m_depth = 0;
};
