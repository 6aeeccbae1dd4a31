#pragma once
// The spreadsheet automation objects that the exports drive: the application,
// its workbooks, a workbook, its sheets, a worksheet, a range, its font, its
// borders and one border. Here they run on the workbook writer
// (platform/base/Workbook.h) instead of a spreadsheet program: the operations
// are the same, a workbook is saved as an Office Open XML workbook under the
// name given to SaveAs (a ".xls" name keeps its name and holds .xlsx content),
// and a saved workbook is opened with the desktop's program for it once the
// application is under the user's control.
//
// Each object result is a new wrapper that shares the object it stands for and
// lets it go when destroyed. A wrapper without an object (a failed property get,
// a bad cell reference) ignores its operations and hands back empty wrappers.
// Values, sizes and styles are variants; alignments, underline, border indexes,
// line styles and weights take the spreadsheet application's constants.

#include <memory>
#include <vector>

#include "platform/base/OleVariant.h"
#include "platform/base/Workbook.h"
#include "platform/base/Types.h"

namespace vx::excel {
struct AppState;
struct BookState;
}  // namespace vx::excel

class CExcelBorder {
public:
    CExcelBorder() = default;
    CExcelBorder(std::shared_ptr<vx::excel::BookState> book, int sheet, vx::CellArea area, long index)
        : m_book(std::move(book)), m_sheet(sheet), m_area(area), m_index(index) {}
    void SetLineStyle(const COleVariant& style);
    void SetWeight(const COleVariant& weight);

private:
    template <class F> void ForEachSide(F apply);
    std::shared_ptr<vx::excel::BookState> m_book;
    int m_sheet = 0;
    vx::CellArea m_area;
    long m_index = 0;
};

class CExcelBorders {
public:
    CExcelBorders() = default;
    CExcelBorders(std::shared_ptr<vx::excel::BookState> book, int sheet, vx::CellArea area)
        : m_book(std::move(book)), m_sheet(sheet), m_area(area) {}
    // 7 left, 8 top, 9 bottom, 10 right, 11 inside vertical, 12 inside horizontal.
    CExcelBorder GetItem(long index);

private:
    std::shared_ptr<vx::excel::BookState> m_book;
    int m_sheet = 0;
    vx::CellArea m_area;
};

class CExcelFont {
public:
    CExcelFont() = default;
    CExcelFont(std::shared_ptr<vx::excel::BookState> book, int sheet, vx::CellArea area)
        : m_book(std::move(book)), m_sheet(sheet), m_area(area) {}
    void SetBold(const COleVariant& v);
    void SetItalic(const COleVariant& v);
    void SetName(const COleVariant& v);
    void SetSize(const COleVariant& v);
    // An underline style constant, or a truth value (true: single).
    void SetUnderline(const COleVariant& v);

private:
    template <class F> void ForEach(F apply);
    std::shared_ptr<vx::excel::BookState> m_book;
    int m_sheet = 0;
    vx::CellArea m_area;
};

class CExcelRange {
public:
    CExcelRange() = default;
    CExcelRange(std::shared_ptr<vx::excel::BookState> book, int sheet, vx::CellArea area)
        : m_book(std::move(book)), m_sheet(sheet), m_area(area) {}
    bool IsValid() const { return m_book != nullptr; }
    const vx::CellArea& GetArea() const { return m_area; }

    CExcelBorders GetBorders();
    void SetColumnWidth(const COleVariant& width);
    CExcelFont GetFont();
    // A text that begins with "=" is a formula; anything else is put as a value.
    void SetFormula(const COleVariant& formula);
    void SetHorizontalAlignment(const COleVariant& align);
    // Merges the range into one cell, or each of its rows when across is true.
    void Merge(const COleVariant& across);
    void SetNumberFormat(const COleVariant& format);
    void SetNumberFormatLocal(const COleVariant& format);
    // The range of that many rows and columns from the same top-left cell.
    CExcelRange GetResize(const COleVariant& rows, const COleVariant& cols);
    void SetRowHeight(const COleVariant& height);
    // Puts the value into every cell, read as the application reads a typed
    // entry: a text that is a plain number becomes that number (unless the cell's
    // number format is "@" or the text begins with "'", which is dropped), a text
    // beginning with "=" becomes a formula, an empty variant clears the value.
    void SetValue(const COleVariant& value);
    void SetVerticalAlignment(const COleVariant& align);
    void SetWrapText(const COleVariant& wrap);

private:
    template <class F> void ForEach(F apply);
    void Put(const COleVariant& value, bool formula);
    std::shared_ptr<vx::excel::BookState> m_book;
    int m_sheet = 0;
    vx::CellArea m_area;
};

class CExcelWorksheet {
public:
    CExcelWorksheet() = default;
    CExcelWorksheet(std::shared_ptr<vx::excel::BookState> book, int sheet) : m_book(std::move(book)), m_sheet(sheet) {}
    bool IsValid() const { return m_book != nullptr; }
    // A cell ("A1"), a range ("A1:C3") or the range between two cells.
    CExcelRange GetRange(const COleVariant& cell1, const COleVariant& cell2 = COleVariant());

private:
    std::shared_ptr<vx::excel::BookState> m_book;
    int m_sheet = 0;
};

class CExcelSheets {
public:
    CExcelSheets() = default;
    explicit CExcelSheets(std::shared_ptr<vx::excel::BookState> book) : m_book(std::move(book)) {}
    // By 1-based number or by name.
    CExcelWorksheet GetItem(const COleVariant& index);

private:
    std::shared_ptr<vx::excel::BookState> m_book;
};

class CExcelWorkbook {
public:
    CExcelWorkbook() = default;
    explicit CExcelWorkbook(std::shared_ptr<vx::excel::BookState> book) : m_book(std::move(book)) {}
    bool IsValid() const { return m_book != nullptr; }
    // Saves to the file name when changes are to be saved and a name is given
    // (else to the name it was saved under); the workbook is closed either way.
    void Close(const COleVariant& saveChanges, const COleVariant& fileName, const COleVariant& routeWorkbook);
    // Writes the workbook to the file name; only the name is used (the format,
    // passwords and the other options have no meaning for the writer). A failed
    // write shows "保存文件“%s”失败！" and the reason, leaves no file behind and
    // answers FALSE.
    BOOL SaveAs(const COleVariant& fileName, const COleVariant& fileFormat = COleVariant(),
                const COleVariant& password = COleVariant(), const COleVariant& writeResPassword = COleVariant(),
                const COleVariant& readOnlyRecommended = COleVariant(), const COleVariant& createBackup = COleVariant(),
                long accessMode = 1, const COleVariant& conflictResolution = COleVariant(),
                const COleVariant& addToMru = COleVariant(), const COleVariant& textCodepage = COleVariant(),
                const COleVariant& textVisualLayout = COleVariant());
    CExcelSheets GetSheets();
    // The workbook behind it (for tests and callers that read it back).
    vx::Workbook* GetWorkbook();

private:
    std::shared_ptr<vx::excel::BookState> m_book;
};

class CExcelWorkbooks {
public:
    CExcelWorkbooks() = default;
    explicit CExcelWorkbooks(std::shared_ptr<vx::excel::AppState> app) : m_app(std::move(app)) {}
    // A new workbook (three empty sheets); the template is not used.
    CExcelWorkbook Add(const COleVariant& templ = COleVariant());
    // Closes every workbook without saving.
    void Close();

private:
    std::shared_ptr<vx::excel::AppState> m_app;
};

class CExcelApplication {
public:
    CExcelApplication() = default;
    // Starts the application of the program identifier "Excel.Application";
    // FALSE for another identifier or when the workbook writer is not present.
    BOOL CreateDispatch(LPCTSTR progId);
    void ReleaseDispatch() { m_app.reset(); }
    bool IsValid() const { return m_app != nullptr; }

    CExcelWorkbooks GetWorkbooks();
    void SetDisplayAlerts(BOOL alerts);
    // Closes every workbook without saving.
    void Quit();
    // Under the user's control every workbook saved (before or after) is opened
    // with the desktop's program for its file.
    void SetUserControl(BOOL control);

private:
    std::shared_ptr<vx::excel::AppState> m_app;
};
