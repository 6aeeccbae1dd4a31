#pragma once
// Base of pens, brushes, fonts and bitmaps: a drawing object that exists once created.

#include <memory>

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
    // Expires when the object is destroyed: a device context that holds the object
    // selected sees that it is gone instead of reading freed memory.
    std::weak_ptr<const void> AliveToken() const { return m_alive; }
    virtual BOOL DeleteObject() {
        BOOL was = m_created;
        m_created = false;
        return was;
    }

protected:
    bool m_created = false;

private:
    std::shared_ptr<const void> m_alive = std::make_shared<int>(0);
};
