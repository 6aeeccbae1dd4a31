/*
 * Changes row states directly to select, but opens the context menu with simulated mouse events so
 * that the list's own handling runs.
 */
#include "support/qt/ListDriving.h"

#include <vector>

#include "platform/win/ListCtrl.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace vxtest {

void Select(CListCtrl& list, std::initializer_list<int> rows) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (rows.size() > 0) list.SetItemState(*rows.begin(), LVIS_FOCUSED, LVIS_FOCUSED);
}

void ChooseFromMenu(TestPrompts& prompts, CListCtrl& list, int row, UINT id) {
    // Queued before the click, because RightClick sends its events synchronously and the menu may
    // ask for its answer before that call returns.
    prompts.menuChoices.push_back([id](const std::vector<MenuItemSeen>&) { return id; });
    CRect rc;
    list.GetItemRect(row, &rc, LVIR_BOUNDS);
    RightClick(&list, rc.CenterPoint());
}

}  // namespace vxtest
