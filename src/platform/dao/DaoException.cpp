/*
 * Builds the errors of the database layer: a number with a Chinese description in code page 936,
 * ready to show. ThrowDaoError joins the fixed text of a number with an optional subject, while
 * the other throwing functions word their own message for one kind of error. Subjects arrive in
 * UTF-8 and are converted as they enter the text. StatementToUtf8 converts the other way and
 * leaves a text it cannot convert to ThrowInvalidText, which locates the first bad byte.
 */
#include "platform/dao/DaoException.h"

#include "platform/base/CodePage.h"

#include <cstring>
#include <string>
#include <string_view>

CDaoException::CDaoException(long errorCode, const CString& description) : m_pErrorInfo(&m_info) {
    m_info.m_lErrorCode = errorCode;
    m_info.m_strDescription = description;
    m_info.m_strSource = "DAO.Database";
}

// The pointer must aim at this object's own m_info. Copied as it stands, it would point into the
// source, which may be gone by the time a handler reads it.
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
    // strncpy writes no closing zero when the text fills the space, so the last byte is kept for
    // one: a buffer of 10 gets at most 9 bytes of text.
    std::strncpy(buffer, m_info.m_strDescription.GetString(), maxChars - 1);
    buffer[maxChars - 1] = 0;
    return TRUE;
}

namespace vx::dao {

CString JetErrorText(long errorCode) {
    switch (errorCode) {
    case kJetInvalidCall: return "无效的过程调用或参数";
    case kJetOverflow: return "数值溢出";
    case kJetDivisionByZero: return "除数为零";
    case kJetInvalidUseOfNull: return "无效使用空值（Null）";
    case kJetInvalidArgument: return "无效的参数";
    case kJetTableExists: return "表已存在";
    case kJetNoCurrentRecord: return "没有当前记录";
    case kJetKeyViolation: return "索引或主关键字中有重复的值，不能保存所做的更改";
    case kJetFileNotFound: return "找不到文件";
    case kJetReadOnly: return "不能更新，数据库或对象为只读";
    case kJetBadPassword: return "密码无效";
    case kJetNoTransaction: return "没有开始事务就提交或回滚了事务";
    case kJetDiskFull: return "磁盘已满，或可用的磁盘空间不足";
    case kJetFileInUse: return "文件已在使用中，不能使用";
    case kJetCannotOpen: return "不能打开或写入数据库文件，文件可能已损坏";
    case kJetLockFileFailed: return "不能在数据库旁建立锁定文件";
    case kJetNotASelect: return "不能执行选择查询";
    case kJetSyntax: return "查询表达式中有语法错误";
    case kJetNoSuchTable: return "找不到输入表或查询";
    case kJetNoSuchColumn: return "找不到字段";
    case kJetUndefinedFunction: return "表达式中有未定义的函数";
    case kJetInvalidSql: return "无效的 SQL 语句，应为 DELETE、INSERT、PROCEDURE、SELECT 或 UPDATE";
    case kJetAfterEnd: return "SQL 语句的结尾之后还有字符";
    case kJetFieldTooSmall: return "字段太小，容不下要添加的数据";
    case kJetWriteConflict: return "另一用户同时修改了这些数据，操作已停止";
    case kJetDatabaseExists: return "数据库已存在";
    case kJetInvalidOperation: return "无效的操作";
    case kJetLocked: return "数据已被其他用户锁定，等待超时，不能更新";
    case kJetItemNotFound: return "在集合中找不到项目";
    case kJetDdlSyntax: return "字段定义中有语法错误";
    case kJetUnrecognizedFormat: return "不可识别的数据库格式";
    case kJetNumericFieldOverflow: return "数字字段溢出";
    case kJetOpenedExclusively: return "文件已被其他用户以独占方式打开";
    case kJetIndexExists: return "索引已存在";
    case kJetObjectInvalid: return "对象无效或已关闭";
    case kJetTypeMismatch: return "表达式中的数据类型不匹配";
    default: return "数据库引擎出错";
    }
}

void ThrowDaoError(long errorCode, const std::string& utf8Subject) {
    // With a subject the message reads "找不到文件：/d/a.zpf"; without one it ends in a full stop.
    CString text = JetErrorText(errorCode);
    if (utf8Subject.empty()) text += "。";
    else text += ("：" + vx::Utf8ToGbk(utf8Subject)).c_str();
    throw CDaoException(errorCode, text);
}

std::string StatementToUtf8(std::string_view gbk) {
    bool ok = true;
    std::string utf8 = vx::GbkToUtf8(gbk, &ok);
    // Passing true makes the message start its quote inside the text literal, so the statement's
    // own words stay out of it.
    if (!ok) ThrowInvalidText(gbk, true);
    return utf8;
}

void ThrowSharedFileInLogMode(const std::string& utf8Path) {
    CString text = ("文件“" + vx::Utf8ToGbk(utf8Path) + "”正被另一台工作站以预写日志方式打开，这种方式不能经网络共用，"
                    "本工作站不能写入它。请在打开它的那台工作站上把它关闭一次（它将转为共用方式），然后再打开。")
                       .c_str();
    throw CDaoException(kJetFileInUse, text);
}

void ThrowFieldTooSmall(const std::string& utf8Field, int width) {
    CString text = utf8Field.empty() ? CString("字段") : CString(("字段“" + vx::Utf8ToGbk(utf8Field) + "”").c_str());
    text += "太小，容不下要添加的数据（字段宽 ";
    text += std::to_string(width).c_str();
    text += " 字节），请输入或粘贴较短的数据。";
    throw CDaoException(kJetFieldTooSmall, text);
}

void ThrowInvalidText(std::string_view gbkText, bool statement) {
    // The first byte that starts no character (a lead byte without its trail byte), and the
    // start of the line it lies in (in a statement: of the text literal), walking whole
    // characters so that the quote is whole too.
    size_t lineStart = 0, bad = gbkText.size();
    for (size_t i = 0; i < gbkText.size();) {
        unsigned char c = static_cast<unsigned char>(gbkText[i]);
        // For "Values('ab" followed by a lone lead byte and "')", the quote mark moves lineStart
        // to the "a", and the message quotes "ab".
        if (c == '\n' || (statement && c == '\'')) lineStart = i + 1;
        if (c < 0x81 || c == 0xFF) {
            ++i;
            continue;
        }
        // At the end of the text the trail byte is taken as 0, which lies in neither range below,
        // so a lead byte standing last is found bad.
        unsigned char t = i + 1 < gbkText.size() ? static_cast<unsigned char>(gbkText[i + 1]) : 0;
        if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE)) {
            i += 2;
            continue;
        }
        bad = i;
        break;
    }
    std::string before(gbkText.substr(lineStart, bad - lineStart));
    // At most the last 40 bytes of it, from a character's start.
    while (before.size() > 40) {
        // A double-byte character is dropped whole: 21 of them, 42 bytes, lose one and leave 40.
        size_t step = static_cast<unsigned char>(before[0]) >= 0x81 && before.size() > 1 ? 2 : 1;
        before.erase(0, step);
    }
    CString text = "文本中有不是汉字编码（代码页 936）的字节，不能存入数据库";
    // When the bad byte comes first on its line or in its literal there is nothing to quote, and
    // the message gives no place.
    if (!before.empty()) text += ("：位于“" + before + "”之后").c_str();
    text += "。";
    throw CDaoException(kJetInvalidText, text);
}

}  // namespace vx::dao
