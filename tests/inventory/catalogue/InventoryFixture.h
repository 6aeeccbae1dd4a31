#pragma once
// A year file for the inventory's tests: the ledger fixture's system tables
// (SysCsTab with the months of 2024, operators), messages recorded, and an
// inventory session of year 2024, operator "001" holding the inventory's rights, with or
// without the ledger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    CString GetOperatorNo() override { return operatorNo; }
    bool HasPreviousYearFile() override { return previous; }
    void BeginWait() override { ++waits; }

    CChParameters parameters;
    CString operatorNo = "001";  // the window tests' logged-in operator, whose rights the stores read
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
        for (const CString& code : InventoryRightCodes()) ledgertest::SetRight(db, "001", code);
    }
    // The inventory's right codes that stores ask: set-up, opening, formats, method, document operation, cost sheet.
    static std::vector<CString> InventoryRightCodes() {
        std::vector<CString> codes;
        for (const char* item : {"01", "02", "05", "06", "08", "24", "25", "26", "27", "28", "29", "30"})
            codes.push_back(CString("07") + item);
        return codes;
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
