/*
 * Holds the out-of-line parts of the exception family: an empty message counts as none, and the
 * helpers throw by value.
 */
#include "platform/base/Exception.h"

bool CException::GetErrorMessage(CString& message) const {
    message = m_message;
    return !m_message.IsEmpty();
}

void AfxThrowInvalidArgException(const char* what) { throw CInvalidArgException(CString(what)); }

void AfxThrowNotSupportedException(const char* what) { throw CNotSupportedException(CString(what)); }

void AfxThrowResourceException(const char* what) { throw CResourceException(CString(what)); }
