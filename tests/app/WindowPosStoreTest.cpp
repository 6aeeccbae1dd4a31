// Remembered window positions: in memory, in the parameter database and placed by mode.
#include <gtest/gtest.h>

#include "app/WindowPosStore.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/System.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"
#include "support/TempDir.h"

namespace {

CRect RectOf(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

// Window rectangles include the frame that the platform draws around a top-level
// window; the expectations below are built from the rectangles the windows report.
void MakeWindow(CWnd& w, const CRect& r, CWnd* parent = nullptr) {
    // The frame may make the window larger than asked, but its corner must be exact, since the
    // tests rely on it.
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, r, parent, 0));
    ASSERT_EQ(RectOf(w).TopLeft(), r.TopLeft());
}

CRect At(int x, int y, CSize size) { return CRect(CPoint(x, y), size); }

TEST(WindowPosStore, RestoresTheTopLeftCornerWithTheWindowsNewSize) {
    CWindowPosStore store;
    CWnd w;
    MakeWindow(w, CRect(100, 50, 300, 150));
    store.SaveWindowPos(42, &w);
    // Moved and resized after saving: restoring must bring back the corner (100, 50) and keep the
    // present size.
    w.MoveWindow(400, 300, 250, 120);
    const CSize newSize = RectOf(w).Size();
    EXPECT_TRUE(store.RestoreWindowPos(42, &w));
    EXPECT_EQ(RectOf(w), At(100, 50, newSize));

    // A second save under the same key replaces the rectangle.
    store.SaveWindowPos(42, &w);
    w.MoveWindow(10, 20, 250, 120);
    store.SaveWindowPos(42, &w);
    EXPECT_EQ(store.GetCount(), 1);
    CRect found;
    // Find returns the index of the entry, here 0, and fills in the rectangle; for an unknown key
    // it returns -1.
    EXPECT_EQ(store.Find(42, &found), 0);
    EXPECT_EQ(found, RectOf(w));
    EXPECT_EQ(found.TopLeft(), CPoint(10, 20));

    // An unknown key and a null window are both refused, and saving a null window adds no entry.
    EXPECT_FALSE(store.RestoreWindowPos(43, &w));
    EXPECT_FALSE(store.RestoreWindowPos(42, nullptr));
    store.SaveWindowPos(44, nullptr);
    EXPECT_EQ(store.Find(44), -1);
    EXPECT_EQ(store.GetCount(), 1);

    // A position off the screen comes back as it was: the store does not clamp.
    w.MoveWindow(-900, 5000, 250, 120);
    store.SaveWindowPos(43, &w);
    w.MoveWindow(0, 0, 250, 120);
    EXPECT_TRUE(store.RestoreWindowPos(43, &w));
    EXPECT_EQ(RectOf(w).TopLeft(), CPoint(-900, 5000));
}

class WindowPosDb : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("p.PST").c_str());
        // The store's rows use CS for the group, CSN for the key and CSVAL for the rectangle as
        // four numbers.
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db.Execute("CREATE Index SYSCSTAB On SysCsTab(CS)");
    }
    // The default group 9001 is the one that the store loads and saves.
    void Put(LONG csn, const char* value, LONG cs = 9001) {
        CSysCsTabRecord row;
        row.Set(cs, csn, "", value);
        CSysCsTabRecord(&db).Insert(row);
    }
    CString Value(LONG csn) { return CSysCsTabRecord(&db).GetValue(9001, csn); }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(WindowPosDb, LoadsTheGroupInKeyOrderAndNothingFromAClosedDatabase) {
    // Key 20 is inserted before key 3, so the order checked below comes from the loading and not
    // from the insertion.
    Put(20, "5 6 7 8");
    Put(3, "-10 20 110 70");
    // The same key in another group must neither be counted nor replace the rectangle of key 3.
    Put(3, "1 1 1 1", 9002);
    CWindowPosStore store;
    EXPECT_EQ(store.Load(&db), 2);
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetKey(0), 3);
    // The four numbers are left, top, right and bottom, and negative ones are allowed.
    EXPECT_EQ(store.GetRect(0), CRect(-10, 20, 110, 70));
    EXPECT_EQ(store.GetKey(1), 20);

    CDaoDatabase closed;
    // A closed database gives 0 and leaves the entries loaded before in place instead of emptying
    // the store.
    EXPECT_EQ(store.Load(&closed), 0);
    EXPECT_EQ(store.GetCount(), 2);  // unchanged
    store.Save(&closed);             // nothing
    EXPECT_EQ(store.GetCount(), 2);
}

TEST_F(WindowPosDb, SaveWritesMovedAndNewKeysButNotAChangedSizeAlone) {
    Put(1, "10 20 110 70");
    Put(2, "30 40 130 90");
    CWindowPosStore store;
    store.Load(&db);
    // Save has to leave this row as it is, although the store has never seen it.
    Put(9, "0 0 5 5");  // stored after the load: no counterpart in memory

    CWnd w;
    // Only the corner decides whether a known key is written. Key 1 keeps 10 20, so its stored
    // text stays although the size in memory differs; key 2 goes from 30 to 35 and is written
    // whole.
    MakeWindow(w, CRect(10, 20, 400, 300));  // key 1: same corner, other size
    store.SaveWindowPos(1, &w);
    w.MoveWindow(35, 40, 100, 50);  // key 2: moved
    store.SaveWindowPos(2, &w);
    const CRect moved = RectOf(w);
    w.MoveWindow(7, 8, 20, 30);  // key 5: new
    store.SaveWindowPos(5, &w);
    const CRect added = RectOf(w);

    store.Save(&db);
    CString text;
    EXPECT_EQ(Value(1), CString("10 20 110 70"));
    // Right and bottom are taken from the window's reported rectangle, because the frame may have
    // enlarged it.
    text.Format("35 40 %d %d", (int)moved.right, (int)moved.bottom);
    EXPECT_EQ(Value(2), text);
    text.Format("7 8 %d %d", (int)added.right, (int)added.bottom);
    EXPECT_EQ(Value(5), text);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab Where Cs=9001 And CsN=5 And CsNa=''"), 1);
    // Keys 1, 2, 5 and 9: only key 5 adds a row, while key 2 is updated in place.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab"), 4);
    // Saving uses up the entries in memory. What is left is key 9, the row that had no
    // counterpart, so the saved positions can be had again only by loading.
    ASSERT_EQ(store.GetCount(), 1);
    EXPECT_EQ(store.GetKey(0), 9);

    // The next run reads what was written.
    CWindowPosStore next;
    EXPECT_EQ(next.Load(&db), 4);
    EXPECT_EQ(next.GetRect(next.Find(2)), moved);
}

TEST_F(WindowPosDb, EngineErrorsOfTheUpdateReachTheCaller) {
    Put(1, "10 20 110 70");
    CWindowPosStore store;
    store.Load(&db);
    CWnd w;
    // The corner moves from 10 to 11, so that Save has something to write and reaches the missing
    // table.
    MakeWindow(w, CRect(11, 20, 40, 40));
    store.SaveWindowPos(1, &w);
    db.Execute("Drop Table SysCsTab");
    EXPECT_ANY_THROW(store.Save(&db));
}

TEST(WindowPosStorePlace, PlacesByModeWhenNothingIsRemembered) {
    const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION), screen = GetSystemMetrics(SM_CYSCREEN);
    CWindowPosStore store;
    CWnd ref, w;
    // The width of 401 is odd, so that centring a window of 200 also shows how the half pixel is
    // rounded.
    MakeWindow(ref, CRect(100, 100, 501, 300));
    MakeWindow(w, CRect(0, 0, 200, 80));
    const CRect start = RectOf(w), r = RectOf(ref);
    const CSize size = start.Size();

    // Modes 0 and 5 leave the window where it is and still report success.
    EXPECT_TRUE(store.PlaceWindow(1, &w, 0, FALSE, &ref));
    EXPECT_EQ(RectOf(w), start);
    EXPECT_TRUE(store.PlaceWindow(1, &w, 5, FALSE, &ref));
    EXPECT_EQ(RectOf(w), start);

    // Mode 10 puts the window inside the reference's lower right corner, one dialog frame away
    // from both edges.
    EXPECT_TRUE(store.PlaceWindow(1, &w, 10, FALSE, &ref));
    EXPECT_EQ(RectOf(w), At(r.right - fx - size.cx, r.bottom - fy - size.cy, size));

    // Mode 11 centres the window below the reference, with a gap of two frames and a caption.
    // Taking the sizes as requested, the left edge is 100 + (401 - 200) / 2 = 200.
    EXPECT_TRUE(store.PlaceWindow(1, &w, 11, FALSE, &ref));
    EXPECT_EQ(RectOf(w), At(r.left + (r.Width() - size.cx) / 2, r.bottom + 2 * fy + caption, size));

    // Below a reference at the bottom of the screen: moved up to the screen's bottom edge.
    ref.MoveWindow(100, screen - 50, 400, 50);
    EXPECT_TRUE(store.PlaceWindow(1, &w, 11, FALSE, &ref));
    EXPECT_EQ(RectOf(w).bottom, screen);
    EXPECT_EQ(RectOf(w).Size(), size);

    // A remembered position wins over the mode.
    w.MoveWindow(33, 44, 200, 80);
    store.SaveWindowPos(1, &w);
    // The size changes after saving, so the result must combine the saved corner (33, 44) with the
    // new size.
    w.MoveWindow(0, 0, 210, 90);
    const CSize other = RectOf(w).Size();
    EXPECT_TRUE(store.PlaceWindow(1, &w, 10, FALSE, &ref));
    EXPECT_EQ(RectOf(w), At(33, 44, other));

    EXPECT_FALSE(store.PlaceWindow(1, nullptr, 0, FALSE, &ref));
}

TEST(WindowPosStorePlace, FindsTheReferenceWindow) {
    const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
    CWindowPosStore store;
    CWnd parent, main, w, orphan;
    MakeWindow(parent, CRect(0, 0, 300, 200));
    MakeWindow(main, CRect(50, 50, 650, 450));
    MakeWindow(w, CRect(0, 0, 100, 40), &parent);
    MakeWindow(orphan, CRect(0, 0, 100, 40));
    // The cases below depend on this link between the two windows; the orphan has no parent to
    // fall back on.
    ASSERT_EQ(w.GetParent(), &parent);

    CWinApp* app = AfxGetApp();
    CWnd* previous = app->m_pMainWnd;
    app->m_pMainWnd = nullptr;
    // Without a main window, a parent or a given reference there is nothing to place against, and
    // the call fails whichever way the flag is set.
    EXPECT_FALSE(store.PlaceWindow(1, &orphan, 10, FALSE, nullptr));
    EXPECT_FALSE(store.PlaceWindow(1, &orphan, 10, TRUE, nullptr));
    // Without a main window, the parent.
    EXPECT_TRUE(store.PlaceWindow(1, &w, 10, FALSE, nullptr));
    const CPoint parentCorner = RectOf(parent).BottomRight(), mainCorner = RectOf(main).BottomRight();
    EXPECT_EQ(RectOf(w).BottomRight(), parentCorner - CPoint(fx, fy));

    // With both available, the flag decides: FALSE takes the main window, TRUE the parent.
    app->m_pMainWnd = &main;
    EXPECT_TRUE(store.PlaceWindow(1, &w, 10, FALSE, nullptr));
    EXPECT_EQ(RectOf(w).BottomRight(), mainCorner - CPoint(fx, fy));
    EXPECT_TRUE(store.PlaceWindow(1, &w, 10, TRUE, nullptr));
    EXPECT_EQ(RectOf(w).BottomRight(), parentCorner - CPoint(fx, fy));
    // The main window is a local object, so the application must not keep pointing to it after the
    // test.
    app->m_pMainWnd = previous;
}

}  // namespace
