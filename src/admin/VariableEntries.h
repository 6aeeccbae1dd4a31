#pragma once
// What the formula variable dialogs check and exchange, apart from their
// windows: the rule for a variable's name, the limits of its texts, the type
// texts of the list, and the private clipboard text (format 523) of copied
// variables.
//
//  1. A name is "#" followed by at least one letter or digit (ASCII), with no
//     other "#"; it fits QXVAR.SVAR (10 bytes). The formula fits SEXP (200
//     bytes) and the note SNOTE (60 bytes), counted in code page 936. A
//     variable that passes CheckVariable can always be saved.
//  2. The clipboard text holds, for each variable, its name, formula, type
//     ("%d") and note, each followed by "\n". The formula and the note are
//     written as one line each: a backslash, a line feed and a carriage return
//     in them become "\\", "\n" and "\r", so that every formula (a formula
//     may have several lines) comes back as it was copied; a backslash before
//     any other character is read as itself. ParseVariablesText reads the text
//     four lines at a time while more than one character remains; a rest
//     without a line feed ends the list, and a note may lack its final line
//     feed. A text of any other shape (a missing formula or type line, a type
//     line that is no number) is refused whole.

#include <vector>

#include "formula/FormulaVar.h"
#include "platform/base/String.h"

inline constexpr int kVariableNameBytes = 10;
inline constexpr int kVariableFormulaBytes = 200;
inline constexpr int kVariableNoteBytes = 60;
// The type of a variable whose value is neither a number nor a text.
inline constexpr int kVariableAutomatic = 100;
// The private clipboard format of copied variables.
inline constexpr unsigned kVariableClipboardFormat = 523;

// The results of CheckVariable, in the order the checks run.
enum class VariableCheck {
    kOk,
    kBadName,
    kNameTooLong,
    kFormulaTooLong,
    kNoteTooLong,
};

// Whether the name follows the rule of note 1 (its length aside).
bool IsVariableNameWellFormed(const CString& name);
VariableCheck CheckVariable(const CFormulaVar& var);
// The message of a failed check; empty for kOk.
CString VariableCheckMessage(VariableCheck check);

// "字符" for 5, "数值" for 4, "自动" for any other type; and back (any other text: automatic).
CString VariableTypeText(int type);
int VariableTypeOfText(const CString& text);

// The clipboard text of the variables (note 2).
CString VariablesText(const std::vector<CFormulaVar>& vars);
// Appends the variables of the text; false (nothing appended) for a text of another shape.
bool ParseVariablesText(const CString& text, std::vector<CFormulaVar>& vars);
