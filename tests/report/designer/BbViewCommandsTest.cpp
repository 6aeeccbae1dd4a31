// The report view's edit states, print states and tools without a window.
#include <gtest/gtest.h>

#include "report/designer/BbPageSettings.h"
#include "report/designer/BbViewCommands.h"

namespace {

using Cmd = CBbViewCommands;
using Core = CQxbbDocCore;
using Area = CQxbbData::Area;

// Checks the commands of a report view directly on a document core, so no window is needed.
// Enabled and Checked ask UpdateCommand for the state of a command, while the other calls change
// the core. Their effect is read from the cell layers, the change counters, the edit state and the
// undo steps. Grid marks its core as a child table, because the tools are disabled without one.
Core Grid(int rows, int columns) {
    Core core;
    core.InsertRows(0, rows);
    core.InsertColumns(0, columns);
    core.m_bChildTable = TRUE;
    return core;
}

BOOL Enabled(const Core& core, const Cmd::Source& source, UINT id) {
    BOOL enabled = FALSE;
    int check = 0;
    // UpdateCommand must recognise the id; whether the command is enabled comes back separately.
    EXPECT_TRUE(Cmd::UpdateCommand(core, source, id, enabled, check)) << id;
    return enabled;
}

int Checked(const Core& core, UINT id) {
    BOOL enabled = FALSE;
    int check = 0;
    Cmd::UpdateCommand(core, Cmd::Source{}, id, enabled, check);
    return check;
}

TEST(BbViewCommandsTest, ToolsFollowReadOnlyStateAndSource) {
    // The default source needs no report or child number for the tools. Once the first field is
    // TRUE both are required, as the cases with number 0 and with an empty child number show.
    const Cmd::Source file;
    const Cmd::Source ready{TRUE, 3, "5"};
    struct Case {
        const char* name;
        BOOL readOnly;
        int editState;
        Cmd::Source source;
        UINT id;
        BOOL enabled;
    };
    // Page setup is the one command here that stays enabled on a read-only report. State 1 allows
    // calculation but not the audit, state 2 the reverse.
    const Case cases[] = {
        {"calculate", FALSE, 0, ready, Cmd::kCalculate, TRUE},
        {"calculate read-only", TRUE, 0, ready, Cmd::kCalculate, FALSE},
        {"audit read-only", TRUE, 0, file, Cmd::kAudit, FALSE},
        {"consolidate read-only", TRUE, 0, file, Cmd::kConsolidate, FALSE},
        {"passwords read-only", TRUE, 0, file, Cmd::kPasswords, FALSE},
        {"variables read-only", TRUE, 0, file, Cmd::kVariables, FALSE},
        {"page setup read-only", TRUE, 0, file, Cmd::kPageSetup, TRUE},
        {"report number 0", FALSE, 0, {TRUE, 0, "5"}, Cmd::kCalculate, FALSE},
        {"no child number F7", FALSE, 0, {TRUE, 3, ""}, Cmd::kAudit, FALSE},
        {"no child number F8", FALSE, 0, {TRUE, 3, ""}, Cmd::kConsolidate, FALSE},
        {"F5 in the audit state", FALSE, 2, file, Cmd::kCalculate, FALSE},
        {"F7 in the audit state", FALSE, 2, file, Cmd::kAudit, TRUE},
        {"F7 in the fetch state", FALSE, 1, file, Cmd::kAudit, FALSE},
        {"F5 in the fetch state", FALSE, 1, file, Cmd::kCalculate, TRUE},
    };
    for (const Case& k : cases) {
        Core core = Grid(2, 2);
        core.m_bReadOnly = k.readOnly;
        core.m_nEditState = k.editState;
        EXPECT_EQ(Enabled(core, k.source, k.id), k.enabled) << k.name;
    }
    // Without a child table the tools are off, and so is the child text state.
    Core mother = Grid(2, 2);
    mother.m_bChildTable = FALSE;
    EXPECT_FALSE(Enabled(mother, file, Cmd::kCalculate));
    EXPECT_FALSE(Enabled(mother, file, Cmd::kChildText));
    // Page setup on a read-only report still counts one change.
    Core core = Grid(2, 2);
    core.m_bReadOnly = TRUE;
    CBbPageSettings settings = CBbPageSettings::FromGrid(core.m_grid);
    settings.zoom = 85;
    Cmd::ApplyPageSetup(core, settings);
    EXPECT_EQ(core.m_grid.nLpFact, 85);
    EXPECT_EQ(core.m_nChanges[Cmd::kSettingsCounter], 1);
    EXPECT_TRUE(core.IsModified());
}

TEST(BbViewCommandsTest, EditAndPrintStatesWithTheirChecks) {
    Core core = Grid(2, 2);
    EXPECT_EQ(Checked(core, Cmd::kMotherText), 1);
    EXPECT_TRUE(Cmd::SetEditState(core, Cmd::EditStateOf(Cmd::kFetchFormula)));
    // The fetch formula state is 1 already; setting the same state again reports no change.
    EXPECT_FALSE(Cmd::SetEditState(core, 1));
    EXPECT_EQ(Checked(core, Cmd::kFetchFormula), 1);
    EXPECT_EQ(Checked(core, Cmd::kMotherText), 0);

    core.m_bPrintByColumn = TRUE;
    // The two print modes exclude each other: turning one on turns the other off. Turning it off
    // again does not bring the other back.
    Cmd::TogglePrintByRow(core);
    EXPECT_TRUE(core.m_bPrintByRow);
    EXPECT_FALSE(core.m_bPrintByColumn);
    EXPECT_EQ(Checked(core, Cmd::kPrintByRow), 1);
    Cmd::TogglePrintByRow(core);
    EXPECT_FALSE(core.m_bPrintByRow);
    EXPECT_FALSE(core.m_bPrintByColumn);
}

TEST(BbViewCommandsTest, SettingsCountOneChangeOnlyWhenTheyChange) {
    Core core = Grid(2, 2);
    core.m_grid.sReadPsd = "Ab";
    core.m_grid.sWritePsd = "cd";
    EXPECT_FALSE(Cmd::ApplyPasswords(core, "Ab", "cd"));
    EXPECT_FALSE(core.IsModified());
    EXPECT_TRUE(Cmd::ApplyPasswords(core, "ab", "cd"));  // letter case counts
    EXPECT_EQ(core.m_nChanges[8], 1);
    // Password changes are counted but leave no undo step.
    EXPECT_TRUE(core.m_undo.empty());

    CFormulaVarTable table;
    // An empty table equals the grid's own empty one, so nothing is counted.
    EXPECT_FALSE(Cmd::ApplyVariables(core, table));
    table.Add("#a", "1+1", 0, "");
    EXPECT_TRUE(Cmd::ApplyVariables(core, table));
    EXPECT_EQ(core.m_grid.varTable.GetSize(), 1);
    // Passwords and variables share this counter: one change from each makes 2.
    EXPECT_EQ(core.m_nChanges[8], 2);
}

TEST(BbViewCommandsTest, ToolsRecordTheirKindsAndUndoTheBlock) {
    Core core = Grid(2, 2);
    core.m_nEditState = 1;
    CStringArray texts, formulas, same;
    for (const char* t : {"", "5", "", ""}) texts.Add(t);
    for (const char* f : {"", "A1+1", "", ""}) formulas.Add(f);
    for (int i = 0; i < 4; ++i) same.Add("");
    // Only cell 1 has content. The calculation puts its formula into layer 1 and its value into
    // layer 3, and counts one change for each of these layers.
    ASSERT_TRUE(Cmd::ApplyCalculation(core, texts, formulas));
    EXPECT_EQ(core.m_nEditState, 3);  // a child table shows its values
    EXPECT_EQ(core.m_undo.back().kind, Core::kCalculation);
    EXPECT_EQ(Core::GetLayerPlain(core.m_grid.arCellText[1], 1), CString("A1+1"));
    EXPECT_EQ(Core::GetLayerPlain(core.m_grid.arCellText[1], 3), CString("5"));
    EXPECT_TRUE(core.m_nChanges[1] == 1 && core.m_nChanges[3] == 1);

    // The value 5 is already there, but the audit formula is new in layer 2, so a step is
    // recorded.
    EXPECT_TRUE(Cmd::ApplyAudit(core, texts, formulas));
    EXPECT_EQ(core.m_undo.back().kind, Core::kAudit);
    EXPECT_EQ(Core::GetLayerPlain(core.m_grid.arCellText[1], 2), CString("A1+1"));
    // Consolidation of the same values changes nothing: no step.
    EXPECT_FALSE(Cmd::ApplyConsolidation(core, texts));
    // Empty texts differ from the stored 5, so this call does record a step.
    EXPECT_TRUE(Cmd::ApplyConsolidation(core, same));
    EXPECT_EQ(core.m_undo.back().kind, Core::kCellBlock);
    // Three steps to undo: consolidation, audit and calculation. The consolidation without changes
    // added none, so the third undo reaches the empty, unmodified grid.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.arCellText[1], CString(""));
    EXPECT_FALSE(core.IsModified());
}

TEST(BbViewCommandsTest, CalculatorSumsTheNumbersOfTheSelection) {
    Core core = Grid(2, 3);
    const char* cells[] = {"12", "ab", "", " 3 .5", "-", "x"};
    for (int i = 0; i < 6; ++i) core.m_grid.arCellText[i] = cells[i];
    EXPECT_TRUE(Cmd::BuildSumExpression(core).IsEmpty());  // nothing selected
    core.m_grid.nSelMode = 2;
    // The corners are given in reverse, from column 2, row 1 back to column 0, row 0, and still
    // select all six cells. Blanks inside a number are dropped, so " 3 .5" counts as 3.5; empty
    // cells, letters and a lone minus are skipped.
    core.m_grid.rcSel = Area{2, 1, 0, 0};
    EXPECT_EQ(Cmd::BuildSumExpression(core), CString("12+3.5"));

    core.m_grid.nCurCol = 2;
    core.m_grid.nCurRow = 0;
    // The character \x01 divides the cell's text from the layer after it. The result must replace
    // only the part in front and leave the f in place. Column 2 of row 0 is index 2.
    core.m_grid.arCellText[2] = CString("") + '\x01' + "f";
    Cmd::ApplyCalculatorResult(core, "15.5");
    EXPECT_EQ(core.m_grid.arCellText[2], CString("15.5") + '\x01' + "f");
    EXPECT_EQ(core.m_undo.back().kind, Core::kTyping);
    // One undo restores the whole cell text, including the part behind the divider.
    ASSERT_TRUE(core.UndoRedo(TRUE));
    EXPECT_EQ(core.m_grid.arCellText[2], CString("") + '\x01' + "f");
    core.m_bReadOnly = TRUE;
    EXPECT_FALSE(Cmd::CalculatorTakesResult(core));
}

}  // namespace
