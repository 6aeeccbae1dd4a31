#pragma once
// CQxTemplateList: the template box, a grid module's pane in the module tab
// bar. It lists every document the module can open: the entries of the
// module's document templates (built-in entries and the user templates stored
// in QxFormList of the open year data file). From it the user creates and
// opens documents, edits a template's properties, adds a copy of a template,
// deletes user templates and copies and pastes templates, also between two
// year data files.
//
//  1. Row i is the i-th entry counted over the module's CQxDocTemplate objects
//     in the application's order and their entries in list order; the row
//     arrays hold each row's document type and entry number, and the
//     descriptor's GetDocEntryAt and IndexOfDocEntry count the same way.
//  2. Refill rebuilds the user entries of every multi-template type from the
//     rows of QxFormList with nOpen <> 0, each made from the type's last
//     entry: a stored number equal to an existing entry's replaces that entry
//     in place (keeping its user-template flag), others are appended. A stored
//     title with a leading tab sets the entry's page-total flag.
//  3. The check boxes show whether the operator holds the entry's right. They
//     change only while the busy flag is set (during Refill); the user cannot
//     tick or untick them.
//  4. Storing a template over another (paste, and the box's import) deletes
//     the old one and stores the new one in one transaction, after checking
//     every text against its column's length in GBK bytes: a template that
//     does not fit is refused with a message and nothing is changed.
//  5. Paste opens only an existing year data file (four-digit title and the
//     data extension) named by the clipboard text; any other
//     clipboard text pastes nothing.
//  6. The private clipboard format is 519; a copied key is "%d %d"
//     (document type, entry number).
//  7. A template structure file is a backup set of a temporary database
//     that holds only the exported templates (list row, columns, blocks,
//     fields and print settings under their own keys). The temporary
//     database lives in a new private folder (mode 0700) under the system's
//     temporary folder, made for one export or import and removed after it.
//  8. Import stores every template of the file: a new number as it is; over
//     an entry of the module after Yes (replacing it, nOpen from the entry's
//     user-template flag), as a copy under the type's last number + 1 after
//     No, not at all after Cancel. Every store keeps at most one list row per
//     key (the old rows go in the same transaction).
//  9. The last exported and imported paths are the parameter database's
//     SysCsTab rows (9009, 10) and (9009, 11), written after every confirmed
//     file dialog.
// 10. Every write acts only on what the box showed: a deletion takes a user
//     template only while it is stored under its key as the box read it; a
//     new copy (add, paste within the file, import as a copy) takes the next
//     free number when another workstation took the proposed one; a paste or
//     import over an entry, or onto a number the box showed free, is refused
//     when another workstation stored there meanwhile. Refusals are told after
//     the transaction and the box is filled again.

#include "docframe/template/FormTemplate.h"
#include "platform/base/Array.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CDocEntry;
class CFormDataType;
class CQxPrintFormat;

class CQxTemplateList : public CQxListCtrl {
    DECLARE_DYNAMIC(CQxTemplateList)
public:
    static constexpr UINT kControlId = 1301;
    static constexpr UINT kClipboardFormat = 519;
    static constexpr UINT ID_CLOSE_BOX = 43101;
    static constexpr UINT ID_RENAME_MODULE = 43122;
    static constexpr UINT ID_PROPERTIES = 43405;
    static constexpr UINT ID_ADD_TEMPLATE = 43407;
    static constexpr UINT ID_EXPORT_STRUCTURE = 43410;
    static constexpr UINT ID_IMPORT_STRUCTURE = 43411;
    static constexpr LONG kPathGroup = 9009;
    static constexpr LONG kExportPath = 10;
    static constexpr LONG kImportPath = 11;
    // Operation-log code of template changes.
    static constexpr int kLogCode = 14;

    CQxTemplateList();
    ~CQxTemplateList() override;

    // Makes the hidden list window for the module, its columns and styles;
    // FALSE when the window cannot be created. The rows and their image lists
    // come with Refill.
    BOOL InitList(CWnd* pParent, int nModule);
    // Invariant 2, then every row.
    void Refill();
    int GetModule() const { return m_nModule; }

    int GetSelectedTexts(CStringArray& texts) override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnDelete() override;
    void OnPaste() override;

    // Commands of the box.
    void OnCloseBox();
    void OnRenameModule();
    void OnProperties();
    void OnAddTemplate();
    void OnExportStructure();
    void OnImportStructure();

    // Structure files (invariant 7).
    BOOL CreateTempDatabase(CDaoDatabase& temp);
    void DeleteTempDatabase();
    BOOL ExportTemplates(CDaoDatabase* pSource, CDaoDatabase* pTemp);
    BOOL ImportTemplates(CDaoDatabase* pTemp, CDaoDatabase* pTarget);
    // The temporary database's path, empty before CreateTempDatabase made its folder.
    CString GetTempDatabasePath() const;
    // The structure files' extension: the data extension and "templ".
    static CString StructureExtension();

    // Pastes template (nFlag, nForm) of the source file; the number it got, -1 when not pasted.
    int PasteTemplate(CDaoDatabase* pSource, int nFlag, int nForm);
    // Invariant 4: replaces and stores the template with its print settings
    // under its keys; FALSE after a message when it does not fit, or when the
    // key no longer holds what the box showed there (invariant 10; the
    // message after the transaction). A new copy may move on to a free number.
    static BOOL StoreTemplate(CFormTemplate& tmpl, const CQxPrintFormat& format,
                              CFormTemplate::EKey expected = CFormTemplate::EKey::kAny,
                              const CString& shownStoredTitle = CString());
    // The stored title of the template an entry shows (the page-total tab in front).
    static CString ShownStoredTitle(const CDocEntry& entry);
    // TRUE when every text of the template fits its column, in GBK bytes.
    static BOOL TemplateFits(const CFormTemplate& tmpl);
    // Invariant 5.
    static BOOL IsYearDataFile(const CString& path, const CString& dataExtension);

    // The module's descriptor, none when the application has none for the module.
    CFormDataType* GetDataType() const;
    // The open year data file, none when no file is open.
    static CDaoDatabase* GetYearDatabase();

    int m_bBusy = 1;
    CArray<int, int> m_rowDocTypes;
    CArray<int, int> m_rowEntries;
    int m_nModule = -1;

protected:
    void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    // Scrolls the row into view and adds the selected and focused states.
    void ShowSelected(int row, BOOL bFocus);
    // The remembered path of invariant 9, empty when none.
    static CString RememberedPath(LONG csN);
    static void RememberPath(LONG csN, const CString& path);

    CString m_strTempFolder;

    DECLARE_MESSAGE_MAP()
};
