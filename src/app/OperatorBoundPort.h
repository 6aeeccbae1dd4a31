#pragma once
// IOperatorBoundDocument: what a change of operator asks of an open document.
// The application sees documents only through the window layer's CDocument;
// the table documents fill this port from above.
//
//  1. MayOperatorOpen makes the same rights check that the document's own
//     open makes, for the operator logged in now.
//  2. OnOperatorChanged brings what the document shows of the operator up to
//     date (read-only state, maker and reviewer texts, the status bar of its
//     frame); it is called only for a document the operator may keep open.

#include "platform/base/Types.h"

class IOperatorBoundDocument {
public:
    virtual ~IOperatorBoundDocument() = default;
    virtual BOOL MayOperatorOpen() = 0;
    virtual void OnOperatorChanged() = 0;
};
