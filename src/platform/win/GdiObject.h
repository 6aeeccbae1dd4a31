#pragma once
// Base of pens, brushes, fonts and bitmaps: a drawing object that exists once created.

#include "platform/base/Types.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Whether the object was created (the counterpart of a handle that is not null).
    BOOL IsCreated() const { return m_created; }
    operator bool() const { return m_created; }
    virtual BOOL DeleteObject() {
        BOOL was = m_created;
        m_created = false;
        return was;
    }

protected:
    bool m_created = false;
};
