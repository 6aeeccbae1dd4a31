#pragma once
// CQxDoc: the document of every grid module (vouchers, account books, the
// cashier journal, payroll sheets, inventory documents, the operation log).
// It reads and writes no file: module documents load and save their rows
// through the year database by overriding the virtual operations below.
// It binds itself to its document type and template, builds columns and head
// and foot lines from the stored template or the module's defaults, holds the
// body as rows of texts, answers the grid views' cell reads and writes,
// computes its computed columns and asks before closing.
//
// Design notes:
//  1. rows and rowFlags always have the same length; a shown document has at
//     least one row; every row it makes has nColCount + nExtraCells cells.
//  2. Columns are addressed by display ordinal (rows, views) or by template
//     position (the per-template-column arrays); colIndex maps the first to
//     the second. Module code finds columns by field code.
//  3. GetCell and SetCell check every index: outside the structure a read
//     gives the empty text and a write changes nothing.
//  4. A type without a stored template is built from the module's defaults
//     and stored at once, as template 0 with default column headers, all or
//     nothing (the store's transaction); later opens load it.
//  5. Computed columns reach the formula engine as values only
//     (ColumnCaculate.h); a formula whose comments, note or quotes cannot be
//     read stops the computation with "栏公式：“...”出错！" and changes no cell.
//  6. The settings list of group 9000 (parameter database, Cs 9000, CsN the
//     type, CsNa the template number) is shared by the open documents of a
//     type: the document template hands its list over with SetSettingsList
//     before binding; without one the document keeps a list of its own. It is
//     written back in one transaction when a document closes.
//  7. Command 43405 shows the document-properties sheet on the document's
//     template (enabled while the template has header rows); text import
//     (43414) belongs to the grid views.
//  8. Every change of the body is recorded: a change of one row alone
//     (NoteRowChanged: SetCell of a body cell, EvaluateRow) or of the rows
//     from one row on (NoteRowsChanged: AppendEmptyRow, AppendRows,
//     InsertRows, RecomputeAll, FormatNumbers and the rebuilding of the
//     structure); code that writes into rows directly records its change
//     itself. Views keep what they derive from the whole body (the totals)
//     and ask FirstRowChangedSince or ChangesSince what to redo. A change of
//     the rows from r on may move rows, so it covers every row at or after r;
//     rows below r keep their places.
//  9. After a change of operator a document stays open only when the new
//     operator may open it: MayOperatorOpen asks the right of its entry, as
//     the template box does before it opens one (CQxDocTemplate::
//     MayOpenEntry); module documents add the checks of their QueryOpen.
//     OnOperatorChanged recomputes the read-only state, lets the views follow
//     it and shows the operator in the frame's status bar.

#include <climits>
#include <initializer_list>
#include <vector>

#include "core/util/LongArray.h"
#include "core/util/StringArrayEx.h"
#include "docframe/document/ColumnCaculate.h"
#include "docframe/document/DocEntry.h"
#include "docframe/template/FormTemplate.h"
#include "app/OperatorBoundPort.h"
#include "platform/win/Document.h"

class CCmdUI;
class CDaoDatabase;

using CLongArrayList = CArray<CLongArray, const CLongArray&>;
using CTextArrayList = CArray<CStringArrayEx, const CStringArrayEx&>;

class CQxDoc : public CDocument, public IOperatorBoundDocument {
    DECLARE_DYNCREATE(CQxDoc)
public:
    CQxDoc();
    ~CQxDoc() override;

    // ---- CDocument ----
    // Always the entry's title; longer than 30 bytes it is cut to 28 (no
    // half character) and "..." follows.
    void SetTitle(LPCTSTR lpszTitle) override;
    BOOL OnNewDocument() override;
    // A table document is never opened from a path.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Stores the settings list, refreshes the module's template box, closes,
    // and restores the main frame when no document window is left.
    void OnCloseDocument() override;
    // Read-only: nothing to ask. Otherwise asks when HasChanges reports changes.
    BOOL SaveModified() override;
    // SaveData(0); on success the views' edited flags are cleared.
    BOOL DoFileSave() override;

    // ---- a change of operator (design note 9) ----
    BOOL MayOperatorOpen() override;
    void OnOperatorChanged() override;

    // ---- the operations module documents override, in this order ----
    virtual int BindTemplate();
    virtual void InitDocument();
    virtual void BuildFromTemplate();
    virtual void DefaultTemplateRow(CFormTemplate& form);
    virtual void DefaultColumns(CFormTemplate& form);
    virtual void OnTemplateLoaded(CFormTemplate& form);
    virtual int MarkColumnsInUse(CFormTemplate& form);
    // MarkColumnsInUse on a template read from the store; its header blocks follow
    // the columns the marking showed or hid, so every shown column keeps its caption.
    void MarkStoredColumns(CFormTemplate& form);
    // 1 show, 0 hide, 2 leave as stored.
    virtual int IsColumnShown(CFormTemplate& form, int column);
    virtual void DefaultHeadFootFields(CFormTemplate& form);
    virtual int IsReadOnly();
    virtual int OpenWithParams(CStringArrayEx params);
    // 0 cancels the open.
    virtual int QueryOpen(int openMode);
    virtual void NewData();
    virtual void LoadData();
    virtual int CompileFormulas(CColumnCaculate& calc, CLongArray& indexes, CStringArray& formulas);
    virtual void EvaluateRow(CColumnCaculate& calc, CLongArray& indexes, CStringArray& formulas, int row);
    virtual void RecomputeAll();
    virtual int FormatNumbers();
    virtual int MakeEmptyRow(CStringArrayEx& row, CString& flags);
    virtual void AppendEmptyRow();
    virtual void OnHeadFootField(int field, CString& text, int mode);
    virtual void MakeDefaultTopWords(CFormTemplate& form);
    virtual void OnTemplateReady(CFormTemplate& form);
    virtual void AddFieldTopWords(CFormTemplate& form, int count, std::initializer_list<int> codes);
    // 0: the save failed (the module has said why).
    virtual int SaveData(int mode);
    // Nonzero when there is something to save; the prompt to ask with (empty: the default).
    virtual int HasChanges(CString& prompt);
    virtual int WantsTemplateSheet();
    virtual void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                         int& maxDecimals, int entering);
    virtual void SetCell(int row, int column, LPCTSTR region, const CString& text);
    virtual void AppendRows(int n);
    virtual void InsertRows(int position, int row, int n);
    virtual int CanChangeTemplate(int arg, int change, int value, CFormTemplate& oldForm, CFormTemplate& newForm);
    virtual int GetTotalLabelColumn();

    // ---- lookups and helpers ----
    template <class... Codes>
    void AddFieldTopWords(CFormTemplate& form, int count, Codes... codes) {
        AddFieldTopWords(form, count, std::initializer_list<int>{static_cast<int>(codes)...});
    }
    // Display ordinal of the shown column of that field code (mod 100) in the
    // template (the document's own when none); -1 when none.
    int FindColumnOfField(int code, const CFormTemplate* pForm = nullptr) const;
    // Template position of the first column of that code, shown or not; -1 when none.
    int FindTemplateColumnOfField(int code, const CFormTemplate* pForm = nullptr) const;
    // 1 with the place of the system field of that prompt (head lines first).
    int FindHeadFootField(const CString& prompt, int& line, int& item, int& foot) const;
    int GetHeadFootText(const CString& prompt, CString& text) const;
    // OnHeadFootField for every item of every head line, then every foot line.
    void UpdateHeadFootFields(int mode);
    int RefreshReadOnly();
    // Nonzero when a view of the document holds an unsaved edit and the document is not read-only.
    int HasUnsavedEdits();
    void OnFileClose();
    // The settings list of the type (design note 6).
    void SetSettingsList(CStringArray* pList) { m_pSettings = pList ? pList : &m_ownSettings; }
    CStringArray& GetSettings() { return *m_pSettings; }
    int GetRowCount() const { return static_cast<int>(rows.GetSize()); }
    // The per-column data and the head and foot lines from the template as it
    // stands (what BuildFromTemplate does once the template is loaded); the
    // body is emptied. With bStoreNew the default header blocks are made and
    // the template is stored first. For documents that change their template
    // in memory (added columns) after BuildFromTemplate.
    void BuildColumns(int bStoreNew = 0);

    // ---- the body's change record (design note 8) ----
    static constexpr int kNoRowChanged = INT_MAX;
    // A number that moves on with every recorded change of the body.
    int GetBodyRevision() const { return m_nBodyRevision; }
    // The lowest row changed since the body had that revision: kNoRowChanged
    // when nothing was, 0 when the record does not reach back that far.
    int FirstRowChangedSince(int revision) const;
    // The changes since the body had that revision: the lowest row from which
    // on rows changed (kNoRowChanged when none did, 0 when the record does not
    // reach back that far), and in `rows` the rows below it that changed alone.
    int ChangesSince(int revision, std::vector<int>& rows) const;
    // Records a change of the rows from `row` on.
    void NoteRowsChanged(int row = 0);
    // Records a change of that one row (its cells, not its place).
    void NoteRowChanged(int row);

    // Fields, in the order of the document's data model.
    CDaoDatabase* pDatabase = nullptr;
    int nModule = 0;
    int nFlag = 0;
    CDocEntry docEntry;
    int bOpened = 0;
    int bReadOnly = 0;
    CFormTemplate formTemplate;
    CLongArrayList headLineFields;
    CLongArrayList footLineFields;
    CTextArrayList headLineTexts;
    CTextArrayList footLineTexts;
    CStringArray headLineFlags;
    CStringArray footLineFlags;
    int nColCount = 0;
    int nExtraCells = 0;
    CLongArray colWidths;
    CLongArray colIndex;
    CStringArray colAligns;
    CStringArray colTypes;
    CLongArray colEditWidths;
    CLongArray colMaxDecimals;
    CLongArray colMinDecimals;
    CLongArray colKinds;
    CLongArray colScales;
    CLongArray colTotals;
    CStringArray colFormulas;
    CTextArrayList rows;
    CStringArray rowFlags;

protected:
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateFileClose(CCmdUI* pCmdUI);
    void OnFileSave();
    void OnDocumentProperties();
    void OnUpdateDocumentProperties(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Empties every structure array, the rows included.
    void ClearStructure();
    // The lines of one side from the template's system fields.
    void BuildLines(int foot, CLongArrayList& fields, CTextArrayList& texts, CStringArray& flags);
    // Replaces "@NN" in the formulas by the formulas of the columns they name.
    void IncludeFormulas();
    // A cell of a head or foot line, or null outside the lines.
    CString* LineText(int foot, int line, int item);
    // Writes the settings list back into the parameter database.
    void StoreSettings();
    // Reselects the template box row after refilling the module's pane.
    void RefreshModulePane();

    // Records a change of the rows first..last (INT_MAX: every row from first on).
    void RecordChange(int first, int last);

    CStringArray m_ownSettings;
    CStringArray* m_pSettings = &m_ownSettings;
    static constexpr int kChangeRecordSize = 64;
    int m_nBodyRevision = 0;
    // The first and last row of each recorded change; INT_MAX as the last: every row from the first on.
    int m_changedRows[kChangeRecordSize] = {};
    int m_changedLast[kChangeRecordSize] = {};
};
