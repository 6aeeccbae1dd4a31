#pragma once
// The entry templates' data layer: every statement on AUTDIR (headers) and
// AUTCER (lines). No state is kept; each operation takes the open year file.
//
//  1. Template and line numbers are whole numbers 1..999, given as texts. An
//     operation handed anything else (blanks, signs, letters, 0, 1000) reads
//     nothing, writes nothing and refuses (false, 0 or an empty name). Numbers
//     reach SQL as the numbers parsed; every text goes through SqlQuote.
//  2. Guarded writes (InsertTemplate, InsertTemplateLine, UpdateTemplate,
//     UpdateTemplateLine) run in one transaction, a savepoint inside a
//     caller's: the write, then the count of its key. They keep it only when
//     the key is then held by exactly one row and the write changed a row (a
//     value too wide for its column changes none); else they roll back and
//     return false.
//  3. Renumbering a template moves its lines in the same transaction: the
//     header and its lines never part.
//  4. DeleteTemplate takes the header and its lines in one transaction;
//     CopyTemplate copies a header and all its lines in one transaction on
//     the target, or nothing when the target has the number.
//  5. Engine errors reach the caller after the rollback.
//  6. The find helpers give the index of the first match, 0 when none.
//  7. A list deletes, and an editor opened on one of its rows changes, only
//     what it showed: DeleteShownTemplate, DeleteShownTemplateLine,
//     UpdateTemplate and UpdateTemplateLine read the row again inside their
//     transaction (a savepoint inside a caller's) and write only while it is
//     stored as the list or editor read it; a row changed or deleted
//     meanwhile (by another workstation, or another stored under its number)
//     is left as it is and the change is given for the caller to name after
//     its transaction (the changes' refusal: ListRowRefusal, "保存").

#include "core/db/ListRowRefusal.h"
#include "ledger/vouchers/EntryTemplate.h"
#include "ledger/vouchers/EntryTemplateLine.h"

class CDaoDatabase;

// The number as a whole number 1..999; 0 when it is not one (invariant 1).
int ParseTemplateNumber(const CString& number);

// The template's name, with the record taking number, name and flag; empty (the record untouched) when none.
CString LoadTemplateHeader(CEntryTemplate& out, const CString& number, CDaoDatabase* pDatabase);
// Appends every template by number; the count of the array.
int LoadTemplates(CEntryTemplateArray& out, CDaoDatabase* pDatabase);
// The largest number plus one (1 without templates).
int GetNextTemplateNumber(CDaoDatabase* pDatabase);
bool InsertTemplate(const CEntryTemplate& record, CDaoDatabase* pDatabase);
// Changes the template the editor read as `shown` to the record, its lines moving with a new number
// (invariant 3); false when the new number is taken, or, with the refusal in *pRefusal when given,
// when the template is no longer stored as shown (invariant 7).
bool UpdateTemplate(const CEntryTemplate& shown, const CEntryTemplate& record, CDaoDatabase* pDatabase,
                    CString* pRefusal = nullptr);
void DeleteTemplate(const CString& number, CDaoDatabase* pDatabase);
// Deletes the template the list showed as `shown`, with its lines (invariant 7); false, with why, when it
// is stored otherwise or no longer.
bool DeleteShownTemplate(const CEntryTemplate& shown, CDaoDatabase* pDatabase, EListRowChange* pWhy = nullptr);
// Whether the template a list showed is no longer stored so; the change in `change` (invariant 7).
bool TemplateChanged(const CEntryTemplate& shown, CDaoDatabase* pDatabase, EListRowChange& change);
// The label of a template row in a refusal: "分录模板" + number.
CString TemplateRowLabel(const CEntryTemplate& shown);
// Copies the template of the number from source into target (invariant 4).
void CopyTemplate(const CString& number, CDaoDatabase* pTarget, CDaoDatabase* pSource);
int FindTemplateIndex(const CString& number, const CEntryTemplateArray& list);

// Appends the template's lines by line number; the count of the array.
int LoadTemplateLines(const CString& number, CEntryTemplateLineArray& out, CDaoDatabase* pDatabase);
// The largest line number plus one (1 without lines); 0 for a number that is not one.
int GetNextTemplateLineNumber(const CString& number, CDaoDatabase* pDatabase);
bool InsertTemplateLine(const CString& number, const CEntryTemplateLine& line, CDaoDatabase* pDatabase);
// Changes the line of the template the editor read as `shown` to the line (its number may change);
// false as UpdateTemplate.
bool UpdateTemplateLine(const CString& number, const CEntryTemplateLine& shown, const CEntryTemplateLine& line,
                        CDaoDatabase* pDatabase, CString* pRefusal = nullptr);
void DeleteTemplateLine(const CString& number, const CString& line, CDaoDatabase* pDatabase);
// Deletes the line of the template the list showed as `shown` (invariant 7); false, with why, when it is
// stored otherwise or no longer.
bool DeleteShownTemplateLine(const CString& number, const CEntryTemplateLine& shown, CDaoDatabase* pDatabase,
                             EListRowChange* pWhy = nullptr);
// Whether the line of the template a list showed is no longer stored so (invariant 7).
bool TemplateLineChanged(const CString& number, const CEntryTemplateLine& shown, CDaoDatabase* pDatabase,
                         EListRowChange& change);
// The label of a template line row in a refusal: "分录模板" + number + "的第" + line + "行分录".
CString TemplateLineRowLabel(const CString& number, const CEntryTemplateLine& shown);
// Copies line `line` of the source template into the target template under the same line number.
void CopyTemplateLine(const CString& targetNumber, CDaoDatabase* pTarget, const CString& sourceNumber,
                      const CString& line, CDaoDatabase* pSource);
int FindTemplateLineIndex(const CString& line, const CEntryTemplateLineArray& list);
