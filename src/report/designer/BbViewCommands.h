#pragma once
// CBbViewCommands: the report view's edit states, print states and tools
// without a window — when each command is offered, its check mark, and what
// the view does with a tool dialog's answer. The tools that write cell layers
// (calculation, audit, consolidation) record one undo step each when they
// changed something; the settings (passwords, variables, page setup) record
// none and count one change of the document instead. No Qt.
//
//  1. A report of the year file is ready for the tools when its report
//     number is above 0 and it has a child number; a report file always is.
//  2. The two print states exclude each other: setting one clears the other.
//  3. The calculator starts from the selected cells that hold numbers,
//     joined by "+"; blanks inside a cell are dropped first, and a cell
//     whose text has no digit ("-", ".") is no number.

#include "formula/FormulaVarTable.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"
#include "report/designer/QxbbDocCore.h"

class CBbPageSettings;

class CBbViewCommands {
public:
    enum Command : UINT {
        kMotherText = 43313, kChildText = 43314, kFetchFormula = 43316, kAuditFormula = 43315,
        kPrintByRow = 43325, kPrintByColumn = 43326, kCalculate = 43319, kAudit = 43320, kConsolidate = 43323,
        kPasswords = 43324, kVariables = 43119, kPageSetup = 57605, kPrint = 57607, kPrintPreview = 57609,
        kCalculator = 43002
    };
    // Where the report comes from (note 1).
    struct Source {
        BOOL database = FALSE;
        int number = 0;
        CString childNo;
        BOOL IsReady() const { return !database || (number > 0 && !childNo.IsEmpty()); }
    };

    // The state of a command of this kind: FALSE for an id not handled here;
    // check is 1 for a check mark.
    static BOOL UpdateCommand(const CQxbbDocCore& core, const Source& source, UINT id, BOOL& enabled, int& check);
    // The edit state of a command (43313 0, 43314 3, 43316 1, 43315 2), -1 for another id.
    static int EditStateOf(UINT id);
    // Sets the edit state; TRUE when it changed (every pane repaints).
    static BOOL SetEditState(CQxbbDocCore& core, int state);
    // The print states (note 2).
    static void TogglePrintByRow(CQxbbDocCore& core);
    static void TogglePrintByColumn(CQxbbDocCore& core);

    // The calculation dialog's answer: the computed texts go into the child
    // layer (a child table) or the mother text, the formulas into layer 1; a
    // kind-102 step when something changed. TRUE when a step was recorded.
    static BOOL ApplyCalculation(CQxbbDocCore& core, const CStringArray& texts, const CStringArray& formulas);
    // The audit dialog's answer: the audit formulas into layer 2, kind 103.
    static BOOL ApplyAudit(CQxbbDocCore& core, const CStringArray& texts, const CStringArray& auditFormulas);
    // The consolidation dialog's answer: the texts only, kind 2.
    static BOOL ApplyConsolidation(CQxbbDocCore& core, const CStringArray& texts);

    // Settings: TRUE when they changed and change counter 8 went up by one.
    static BOOL ApplyPasswords(CQxbbDocCore& core, const CString& readPassword, const CString& writePassword);
    static BOOL ApplyVariables(CQxbbDocCore& core, const CFormulaVarTable& table);
    // The page setup's answer is always taken and counts a change, also on a
    // read-only report.
    static void ApplyPageSetup(CQxbbDocCore& core, const CBbPageSettings& settings);

    // The calculator's starting expression (note 3); empty with nothing selected.
    static CString BuildSumExpression(const CQxbbDocCore& core);
    // Whether the calculator's result may be taken.
    static BOOL CalculatorTakesResult(const CQxbbDocCore& core);
    // The result into the current cell's layer as one kind-1 step.
    static void ApplyCalculatorResult(CQxbbDocCore& core, const CString& result);

    // Change counter 8: settings changed without an undo step.
    static constexpr int kSettingsCounter = 8;
};
