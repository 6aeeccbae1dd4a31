/*
 * Drives a grid view class in a real window while the test itself plays the part of the document.
 * BasicGridView answers the base's virtual calls from plain vectors: texts come out through
 * GetCell, go back through SetCell, and row changes resize the table. Notifications and body draws
 * are logged as they arrive, so a test can check them afterwards. BasicGridFixture builds the host
 * window and the view; Make has to run first, then Edit if the test types, then moves or
 * selections.
 */
#pragma once
// A grid view over a table of texts held by the test, in a window of a chosen
// size: rows of cells, a type per column, protected cells (texts starting with
// "#"), and the notifications the view sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docframe/ui/grid/QxFormView.h"
#include "platform/win/DC.h"

namespace gridtest {

struct Call {
    std::string what;
    int row, column;
    CString region;
    CString text;
    int curRow, curCol;  // the view's current cell during the call
};

// Base: the grid layer under test (CQxFormView or a layer above it).
template <class Base>
class BasicGridView : public Base {
public:
    using Base::m_nRows;
    using Base::m_nCurRow;
    using Base::m_nCurCol;
    // Indexed [row][column]. The vector has to keep as many rows as m_nRows, which AppendRows and
    // InsertRows see to on this side.
    std::vector<std::vector<CString>> cells;
    std::vector<CString> types;
    std::vector<CString> head;  // one line of items
    int rowsWanted = 10;
    std::vector<int> widths{8, 8, 8};
    // Returned by CanEdit. Tests set it to 0 to see a paste that needs more rows turned down.
    int canEdit = 1;
    std::vector<Call> calls;
    std::vector<std::pair<int, int>> drawn;  // body cells DrawItem drew

    // The table is sized from m_nRows, so SetLineCounts has to come before the assign.
    void InitLayout() override {
        Base::InitLayout();
        const int cols = static_cast<int>(widths.size());
        this->SetLineCounts(rowsWanted, 1, 1, 1, 1);
        this->SetColumnWidthArray(cols, widths.data(), cols);
        this->SetLineItems("HEAD", 0, 2, 100, 6, 500, 6);
        head.assign(2, CString());
        cells.assign(static_cast<std::size_t>(m_nRows), std::vector<CString>(static_cast<std::size_t>(cols)));
        // Types set beforehand survive only if there is one per column; otherwise every column
        // becomes STRING.
        if (types.size() != widths.size()) types.assign(widths.size(), "STRING");
    }
    void Resize(int rows) {
        cells.resize(static_cast<std::size_t>(rows), std::vector<CString>(widths.size()));
    }
    // A negative n drops rows from the end but leaves at least one: with 3 rows and n = -5, max(1,
    // -2) gives 1.
    void AppendRows(int n) override {
        if (n > 0) Resize(static_cast<int>(cells.size()) + n);
        else Resize(std::max(1, static_cast<int>(cells.size()) + n));
    }
    // Keeps the row count: the n rows after `row` must already exist and are given up for n blank
    // ones at `position`. With rows top, next, blank, blank and the call (1, 1, 2), rows 2 and 3
    // go and the result is top, blank, blank, next.
    void InsertRows(int position, int row, int n) override {
        if (n <= 0) return;
        cells.erase(cells.begin() + row + 1, cells.begin() + row + 1 + n);
        cells.insert(cells.begin() + position, static_cast<std::size_t>(n), std::vector<CString>(widths.size()));
    }
    // The defaults set first also serve other regions and head columns past the end, which read as
    // empty STRING cells. A body index out of range throws from at().
    void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth, int& maxDecimals,
                 int) override {
        type = "STRING";
        editWidth = 20;
        maxDecimals = 0;
        text.Empty();
        if (CString(region) == "TEXT") {
            text = cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
            type = types.at(static_cast<std::size_t>(column));
            maxDecimals = type == "NUMBER" ? 2 : 0;
            // Width in bytes, so six two-byte characters fill a cell; the typing and paste tests
            // count on 12.
            editWidth = 12;
        } else if (CString(region) == "HEAD" && column < static_cast<int>(head.size())) {
            text = head[static_cast<std::size_t>(column)];
        }
    }
    void SetCell(int row, int column, LPCTSTR region, const CString& text) override {
        if (CString(region) == "TEXT") cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
        else if (CString(region) == "HEAD" && column < static_cast<int>(head.size())) head[static_cast<std::size_t>(column)] = text;
    }
    int IsCellEditable(int row, int column, LPCTSTR region) override {
        if (CString(region) != "TEXT") return 1;
        const CString& t = cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
        // The empty test must come first, as t[0] needs a character.
        return t.IsEmpty() || t[0] != '#';
    }
    void OnCellChanged(const CString& text, int row, int column, LPCTSTR region) override {
        // The arguments name the reported cell, the members the current one; the two can differ.
        calls.push_back({"changed", row, column, region, text, m_nCurRow, m_nCurCol});
    }
    void OnCellEntered(int row, int column, LPCTSTR region) override {
        calls.push_back({"entered", row, column, region, CString(), m_nCurRow, m_nCurCol});
    }
    void DrawItem(CDC* pDC, int row, int column, LPCTSTR region) override {
        // Repeated draws add repeated entries, and nothing here empties the list.
        if (CString(region) == "TEXT") drawn.emplace_back(row, column);
        CString text, type;
        int w, d;
        GetCell(row, column, region, text, type, w, d, 0);
        pDC->TextOut(this->GetColumnX(column, pDC->IsPrinting(), region, row, 1), this->GetLineY(row, pDC, region), text);
    }
    int CanEdit() override { return canEdit; }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what;
        return n;
    }
};

using GridView = BasicGridView<CQxFormView>;

// A view in a shown top-level window, sized so that `lines` body lines fit.
template <class View>
class BasicGridFixture : public ::testing::Test {
protected:
    // Declared before the view so that the view, its child, is destroyed first.
    CWnd host;
    View view;

    void Make(int rows, int lines, std::vector<int> widths = {8, 8, 8}, int width = 900) {
        // Rows and widths are stored before the window exists because InitLayout reads them.
        view.rowsWanted = rows;
        view.widths = std::move(widths);
        host.CreateEx(0, nullptr, "grid", WS_OVERLAPPED, CRect(0, 0, width, 600), nullptr, 0);
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 600), &host, 1);
        host.ShowWindow(SW_SHOW);
        FitLines(lines);
        view.OnInitialUpdate();
    }
    void FitLines(int lines) {
        const int pitch = view.GetRegionFont("TEXT", 0).lfHeight + view.GetLineHeight(0);
        // The spare half line keeps the count clear of rounding: with a pitch of 20 and 10 lines
        // the body gets 210 pixels, too few for an eleventh.
        const int h = view.GetFixedHeight(0) + lines * pitch + pitch / 2;
        host.MoveWindow(0, 0, HostWidth(), h);
        view.MoveWindow(0, 0, HostWidth(), h);
        ASSERT_EQ(view.GetLinesPerPage(0), lines);
    }
    int HostWidth() {
        CRect rc;
        view.GetWindowRect(&rc);
        return rc.Width();
    }
    void Edit() {
        // Set before the sync, so that the current cell is synced with editing already on.
        view.m_bEditMode = 1;
        view.SyncCurrentCell();
    }
    // A point of the client area inside a body cell, at the given x offset into its text.
    CPoint CellPoint(int row, int column, int dx = 2) {
        // Column and line positions count from the start of the scrolled content, so the scroll
        // offset is taken off to get a client point.
        const CPoint scroll = view.GetScrollPosition();
        return CPoint(view.GetColumnX(column, 0, "TEXT", row, 1) + dx - scroll.x,
                      view.GetLineY(row, nullptr, "TEXT") + 2 - scroll.y);
    }
    // The first move, with the flag off, starts the block; the second, with it on, stretches the
    // block to (r1, c1), which becomes the current cell. The flag is cleared so that later moves
    // don't extend it.
    void Select(int r0, int c0, int r1, int c1) {
        view.MoveCurrentCell(r0, c0, 0, "TEXT", 0, 0, 1);
        view.m_bExtending = 1;
        view.MoveCurrentCell(r1, c1, 0, "TEXT", 0, 0, 1);
        view.m_bExtending = 0;
    }
};

using GridFixture = BasicGridFixture<GridView>;

}  // namespace gridtest
