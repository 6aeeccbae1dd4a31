#pragma once
// A year file for the inventory's tests: the ledger fixture's system tables
// (SysCsTab with the months of 2024, operators), messages recorded, and an
// inventory session of year 2024, operator "001", with or without the ledger.

#include <gtest/gtest.h>

#include <string>

#include "formula/CaculateChild.h"
#include "inventory/catalogue/ChFunctions.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "ledger/accounts/LedgerFixture.h"

namespace inventorytest {

using ledgertest::Messages;

class TestSession : public IInventorySession {
public:
    CChParameters& GetParameters() override { return parameters; }
    bool HasLedgerModule() override { return ledger; }
    int GetYear() override { return 2024; }
    CString GetOperatorNo() override { return "001"; }
    bool HasPreviousYearFile() override { return previous; }
    void BeginWait() override { ++waits; }

    CChParameters parameters;
    bool ledger = false;
    bool previous = false;
    int waits = 0;
};

// The application as the evaluator sees it: the inventory answers first.
class InventoryFormulaHost : public ledgertest::LedgerFormulaHost {
public:
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        if (!calc) return 0;
        const int answer = CChFunctions::Call(*calc, name, args, result, type);
        return answer != 0 ? answer : LedgerFormulaHost::CallFunction(pCalc, name, args, result, type);
    }
};

class InventoryFixture : public ledgertest::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        previousInventory = vx::inventory::SetInventorySession(&inventory);
    }
    void TearDown() override {
        vx::inventory::SetInventorySession(previousInventory);
        LedgerFixture::TearDown();
    }
    // The inventory's tables and default rows of a new year file.
    void MakeInventory() {
        CChTables::UpgradeDatabase(&db);
        CChTables::InitNewDatabase(&db, 2024);
    }
    long Count(const std::string& sql) { return ledgertest::Count(db, sql); }
    CString Text(const std::string& sql) { return ledgertest::Text(db, sql); }

    TestSession inventory;
    IInventorySession* previousInventory = nullptr;
};

}  // namespace inventorytest
