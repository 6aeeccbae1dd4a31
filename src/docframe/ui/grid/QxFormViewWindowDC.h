#pragma once
// The grid view's window device context for one operation.

#include "docframe/ui/grid/QxFormView.h"

// One window device context per operation: the outermost scope opens it, nested
// scopes share it (OnDraw lends the paint's own device context the same way).
class CQxFormView::WindowDC {
public:
    explicit WindowDC(CQxFormView* view) : m_view(view) {
        if (m_view->m_nWindowDCDepth++ == 0) m_view->m_pWindowDC = m_view->OpenWindowDC();
    }
    WindowDC(CQxFormView* view, CDC* lent) : m_view(view) {
        m_outer = m_view->m_pWindowDC;
        m_outerDepth = m_view->m_nWindowDCDepth;
        m_view->m_pWindowDC = lent;
        m_view->m_nWindowDCDepth = 1;
        m_lent = true;
    }
    ~WindowDC() {
        if (m_lent) {
            m_view->m_pWindowDC = m_outer;
            m_view->m_nWindowDCDepth = m_outerDepth;
            return;
        }
        if (--m_view->m_nWindowDCDepth == 0 && m_view->m_pWindowDC) {
            CDC* dc = m_view->m_pWindowDC;
            m_view->m_pWindowDC = nullptr;
            m_view->CloseWindowDC(dc);
        }
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    CDC* get() const { return m_view->m_pWindowDC; }

private:
    CQxFormView* m_view;
    CDC* m_outer = nullptr;
    int m_outerDepth = 0;
    bool m_lent = false;
};

