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
//  6. DeleteListed removes a template only as a list showed it: inside its
//     transaction the list row is read again, and a template another
//     workstation renamed, closed, deleted or stored anew under the key
//     since the list read it stays (ListRowRefusal).
//  7. A store over a key that a list chose claims the key inside the store's
//     transaction (ClaimKey): a new copy moves on to the first number without
//     a stored template, a key the list showed free or showing a template
//     is refused when another workstation stored there meanwhile, so no
//     store ever replaces a template its user never saw.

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
    // DeleteEverywhere of the open template (flag, form) while its list row
    // holds the stored title a list showed (the page-total tab included;
    // invariant 6). FALSE with the refusal "文档模板〔title〕..." in *pRefusal
    // (when given) otherwise.
    static BOOL DeleteListed(int flag, int form, const CString& shownStoredTitle, CDaoDatabase* pDb,
                             CString* pRefusal = nullptr);
    // The trimmed stored title of the open template (flag, form) as the
    // template lists read it; FALSE without an open template there.
    static BOOL ReadListedTitle(int flag, int form, CString& storedTitle, CDaoDatabase* pDb);

    // What a list expects under the key it stores at (invariant 7).
    enum class EKey {
        kAny,        // whatever is stored there is replaced (a template the list does not list)
        kNewNumber,  // a new copy: nForm or the first number after it without a stored template
        kFree,       // the list showed no template there
        kShown,      // the list showed the open template of that stored title there
    };
    // Inside the caller's transaction (invariant 7): TRUE when the store may go
    // on (nForm moved on for kNewNumber); FALSE with the refusal
    // "文档模板〔title〕..." in *pRefusal (when given) otherwise.
    BOOL ClaimKey(EKey expected, const CString& shownStoredTitle, CString* pRefusal = nullptr);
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
