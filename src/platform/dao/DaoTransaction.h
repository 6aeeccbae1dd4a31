#pragma once
// The transaction guard: every change of several rows or statements runs inside
// one of these.
//
//  1. Construction begins a transaction on the database's workspace (a begin
//     that fails throws the engine's CDaoException, and nothing is held).
//  2. Commit() ends it for good; a failed commit rolls back before the
//     exception leaves, so the guard never stays open behind an error.
//  3. Destruction without Commit() rolls back. An error already on its way out
//     wins over an error of that rollback, which is swallowed.
//  4. A guard made inside another transaction of the same workspace nests as a
//     savepoint: its rollback undoes only its own changes, its commit hands
//     them to the outer transaction.

#include "platform/dao/DaoDatabase.h"

class CDaoTransaction {
public:
    explicit CDaoTransaction(CDaoDatabase* pDatabase);
    explicit CDaoTransaction(CDaoWorkspace* pWorkspace);
    ~CDaoTransaction();
    CDaoTransaction(const CDaoTransaction&) = delete;
    CDaoTransaction& operator=(const CDaoTransaction&) = delete;

    void Commit();
    void Rollback();
    bool IsOpen() const { return m_open; }

private:
    CDaoWorkspace* m_pWorkspace;
    bool m_open = false;
};
