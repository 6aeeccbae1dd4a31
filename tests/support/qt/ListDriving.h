#pragma once
// Driving a list control as the user does, for window tests: choosing rows,
// and a command from the list's context menu opened on a row.

#include <initializer_list>

#include "platform/base/Types.h"

class CListCtrl;

namespace vxtest {

class TestPrompts;

// Selects only the rows of the list, the first of them focused (none: nothing selected).
void Select(CListCtrl& list, std::initializer_list<int> rows);
// Chooses the command from the list's context menu, opened by a right click on the row: the
// prompts answer that menu with the command.
void ChooseFromMenu(TestPrompts& prompts, CListCtrl& list, int row, UINT id);

}  // namespace vxtest
