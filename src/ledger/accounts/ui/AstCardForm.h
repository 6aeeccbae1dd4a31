#pragma once
// IAstCardForm: what the fixed-asset card document asks of its card form view
// (the right pane of the card frame). The document never reads a control
// itself: before it compares the current card with the saved one it asks the
// form to read its controls, and its save is the form's save.
//
//  1. ReadControls writes every control's value into the document's current
//     card (CAstCardDoc::m_card) and nothing else: no message, no database.
//  2. SaveCard validates the current card and stores it (CAstCardDoc::WriteCard);
//     FALSE after its own message, with the card unsaved and still editable.

#include "platform/base/Types.h"

class IAstCardForm {
public:
    virtual ~IAstCardForm() = default;

    virtual void ReadControls() = 0;
    virtual BOOL SaveCard() = 0;
};
