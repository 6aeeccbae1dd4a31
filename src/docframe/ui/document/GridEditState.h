#pragma once
// IGridEditState: what a table document asks of the grid views that show it:
// whether the user changed a cell since the last save (the view's edited
// flag), and the clearing of that flag after a save. The grid engine view
// implements it; a document looks for it on each of its views.

#include "platform/base/Types.h"

class IGridEditState {
public:
    virtual ~IGridEditState() = default;
    virtual BOOL IsEdited() const = 0;
    virtual void ClearEdited() = 0;
};
