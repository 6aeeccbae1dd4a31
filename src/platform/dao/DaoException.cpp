#include "platform/dao/DaoException.h"

#include "platform/base/CodePage.h"

#include <cstring>

CDaoException::CDaoException(long errorCode, const CString& description) : m_pErrorInfo(&m_info) {
    m_info.m_lErrorCode = errorCode;
    m_info.m_strDescription = description;
    m_info.m_strSource = "DAO.Database";
}

CDaoException::CDaoException(const CDaoException& other)
    : std::exception(other), m_pErrorInfo(&m_info), m_nAfxDaoError(other.m_nAfxDaoError), m_scode(other.m_scode),
      m_info(other.m_info) {}

CDaoException& CDaoException::operator=(const CDaoException& other) {
    m_info = other.m_info;
    m_nAfxDaoError = other.m_nAfxDaoError;
    m_scode = other.m_scode;
    m_pErrorInfo = &m_info;
    return *this;
}

BOOL CDaoException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    if (!buffer || maxChars == 0) return FALSE;
    std::strncpy(buffer, m_info.m_strDescription.GetString(), maxChars - 1);
    buffer[maxChars - 1] = 0;
    return TRUE;
}

namespace vx::dao {
void ThrowDaoError(long errorCode, const std::string& utf8Message) {
    throw CDaoException(errorCode, CString(vx::Utf8ToGbk(utf8Message).c_str()));
}
}  // namespace vx::dao
