#include "platform/base/ArchiveException.h"

namespace {
const char* CauseText(int cause) {
    switch (cause) {
    case CArchiveException::none: return "没有错误";
    case CArchiveException::readOnly: return "试图写入只读的存档";
    case CArchiveException::endOfFile: return "非预期的文件格式。";
    case CArchiveException::writeOnly: return "试图读取只写的存档";
    case CArchiveException::badIndex: return "文件格式无效";
    case CArchiveException::badClass: return "文件中含有未知的对象类型";
    case CArchiveException::badSchema: return "文件的版本不符";
    default: return "存档出错";
    }
}
}  // namespace

CArchiveException::CArchiveException(int cause, const char* fileName)
    : CException(CString(CauseText(cause))), m_cause(cause), m_strFileName(fileName ? fileName : "") {}
