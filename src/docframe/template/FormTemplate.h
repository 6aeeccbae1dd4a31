#pragma once
// CFormTemplate: the document template of one document type (nFlag) and
// template number (nForm): title, columns, column-header blocks and head and
// foot fields, kept in the year file's tables QxFormList, QxFormFormula,
// QxFormTopWord and QxFormHeadNote. The print settings of a template
// (FIELDWIDTH, QXPAGESET, QXFONT) are keyed by the template number written
// as "%d" in SFIELDMODE; this class only deletes and renumbers them.
//
//  1. A value object: copies take every field, the database pointer
//     included; SetKeys comes before any load or store. Each load empties
//     what it fills; nothing is cached.
//  2. The stored title carries a leading tab when bPageTotal is set; reading
//     it back, a leading tab sets bPageTotal and is dropped.
//  3. Every text reaches SQL through SqlQuote, so a quote in a title, a
//     descriptor or a field is stored as typed.
//  4. Store, PickOpenTemplate, DeleteEverywhere and DeleteTemplate each run
//     in one transaction (a savepoint inside the caller's): an engine error
//     leaves the stored templates as they were and reaches the caller as
//     CDaoException.
//  5. DeleteTemplate closes the gap in the numbering of all seven tables,
//     writing the print settings' keys exactly as "%d", so every later
//     template keeps its own page settings, fonts and column widths.

#include "docframe/template/FormFormula.h"
#include "docframe/template/FormHeadNote.h"
#include "docframe/template/FormTopWord.h"

#include <vector>

class CDaoDatabase;

class CFormTemplate {
public:
    CFormTemplate() = default;
    CFormTemplate(const CFormTemplate&) = default;
    CFormTemplate& operator=(const CFormTemplate&) = default;
    virtual ~CFormTemplate() = default;

    void Copy(const CFormTemplate& other) { *this = other; }
    // Same keys, title, flags, counts and elements (the database is not compared).
    BOOL IsSameAs(const CFormTemplate& other) const;

    void SetKeys(CDaoDatabase* pDb, int flag, int form);
    CString GetStoredTitle() const;
    void SetStoredTitle(const CString& stored);

    // 1 with the list row read, 0 without one (title, nOpen, nTopNum and bPageTotal cleared).
    int LoadListRow();
    int LoadFormulas();
    int LoadTopWords();
    int LoadHeadNotes();

    void InsertListRow();
    void SaveFormulas();
    void SaveTopWords();
    void SaveHeadNotes();
    // The whole template: list row, columns, blocks and fields, all or nothing.
    void Store();

    // Chooses the one open template of the type (storing this one as
    // template 0 when the type has none) and makes nForm its number.
    void PickOpenTemplate();
    // PickOpenTemplate, then LoadListRow.
    int LoadList();

    // Head (foot 0) or foot (foot 1) lines: highest nRow + 1 over the fields of
    // that side, only those marked bIsUse unless `all`; 0 when none counts.
    int GetLineCount(int foot, int all) const;

    // Whether each column is shown now (nType of 100 or more), in column order.
    std::vector<bool> ShownColumns() const;
    // The header blocks made for the columns shown as in `before`, fitted to
    // the columns shown now (a setting showed or hid columns of a stored
    // template): a block keeps the columns it covered that are still shown
    // and is dropped when none is left; a column newly shown gets a block of
    // its name from under the blocks over it to the last header row.
    // Unchanged when the shown columns are the same or there are no blocks.
    void FitTopWordsToShownColumns(const std::vector<bool>& before);

    // Removes one template from all seven tables.
    static void DeleteEverywhere(int flag, int form, CDaoDatabase* pDb);
    // Removes template `form` of this type and renumbers the later ones.
    void DeleteTemplate(int form);

    CDaoDatabase* pDatabase = nullptr;
    int nFlag = 0;
    int nForm = 0;
    CString sFna;
    int nOpen = 0;
    int nTopNum = 0;
    int bPageTotal = 0;
    CFormFormulaArray formulas;
    CFormTopWordArray topWords;
    CFormHeadNoteArray headNotes;
};
