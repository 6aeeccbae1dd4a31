#include "admin/VariableEntries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/util/TextHelpers.h"

namespace {

bool IsAsciiLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The integer at the start of the line, as "%d" reads it (blanks first, an
// optional sign, digits); false when there is none or it leaves the int range.
bool ReadTypeLine(const CString& line, int& value) {
    const char* start = line.GetString();
    while (*start == ' ' || *start == '\t') ++start;
    const char* digits = start + ((*start == '-' || *start == '+') ? 1 : 0);
    if (*digits < '0' || *digits > '9') return false;
    errno = 0;
    const long read = std::strtol(start, nullptr, 10);
    if (errno == ERANGE || read < INT_MIN || read > INT_MAX) return false;
    value = static_cast<int>(read);
    return true;
}

// Takes the text up to the next line feed off the rest; false when there is none.
bool TakeLine(CString& rest, CString& line) {
    const int at = rest.Find('\n');
    if (at < 0) return false;
    line = rest.Left(at);
    rest = rest.Mid(at + 1);
    return true;
}

// A formula or note as one line of the clipboard text (note 2): a backslash,
// a line feed and a carriage return become "\\", "\n" and "\r". Characters
// are walked, not bytes: a second byte of code page 936 may be a backslash.
CString OneLine(const CString& text) {
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x81 && i + 1 < text.GetLength()) {
            line += c;
            line += text[++i];
        } else if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

// The text of such a line; a backslash before any other character stays.
CString FromOneLine(const CString& line) {
    CString text;
    for (int i = 0; i < line.GetLength(); ++i) {
        const char c = line[i];
        const char next = i + 1 < line.GetLength() ? line[i + 1] : '\0';
        if (static_cast<unsigned char>(c) >= 0x81 && i + 1 < line.GetLength()) {
            text += c;
            text += line[++i];
        } else if (c == '\\' && (next == '\\' || next == 'n' || next == 'r')) {
            text += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

bool IsVariableNameWellFormed(const CString& name) {
    if (name.GetLength() < 2 || name[0] != '#') return false;
    for (int i = 1; i < name.GetLength(); ++i)
        if (!IsAsciiLetterOrDigit(name[i])) return false;
    return true;
}

VariableCheck CheckVariable(const CFormulaVar& var) {
    if (!IsVariableNameWellFormed(var.m_strName)) return VariableCheck::kBadName;
    if (var.m_strName.GetLength() > kVariableNameBytes) return VariableCheck::kNameTooLong;
    if (var.m_strExpression.GetLength() > kVariableFormulaBytes) return VariableCheck::kFormulaTooLong;
    if (var.m_strNote.GetLength() > kVariableNoteBytes) return VariableCheck::kNoteTooLong;
    return VariableCheck::kOk;
}

CString VariableCheckMessage(VariableCheck check) {
    switch (check) {
    case VariableCheck::kBadName:
        return "变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。";
    case VariableCheck::kNameTooLong: return "变量名不能超过10个字符！";
    case VariableCheck::kFormulaTooLong: return "变量值不能超过200个字节（100个汉字）！";
    case VariableCheck::kNoteTooLong: return "说明不能超过60个字节（30个汉字）！";
    case VariableCheck::kOk: break;
    }
    return CString();
}

CString VariableTypeText(int type) {
    if (type == 5) return "字符";
    if (type == 4) return "数值";
    return "自动";
}

int VariableTypeOfText(const CString& text) {
    if (text == "字符") return 5;
    if (text == "数值") return 4;
    return kVariableAutomatic;
}

CString VariablesText(const std::vector<CFormulaVar>& vars) {
    CString text;
    for (const CFormulaVar& v : vars)
        text += v.m_strName + "\n" + OneLine(v.m_strExpression) + "\n" + FormatString("%d", v.m_nType) + "\n" +
                OneLine(v.m_strNote) + "\n";
    return text;
}

bool ParseVariablesText(const CString& text, std::vector<CFormulaVar>& vars) {
    std::vector<CFormulaVar> read;
    CString rest = text;
    while (rest.GetLength() > 1) {
        CFormulaVar var;
        if (!TakeLine(rest, var.m_strName)) break;
        CString typeLine;
        if (!TakeLine(rest, var.m_strExpression) || !TakeLine(rest, typeLine) || !ReadTypeLine(typeLine, var.m_nType))
            return false;
        if (!TakeLine(rest, var.m_strNote)) {
            var.m_strNote = rest;
            rest.Empty();
        }
        var.m_strExpression = FromOneLine(var.m_strExpression);
        var.m_strNote = FromOneLine(var.m_strNote);
        read.push_back(var);
    }
    vars.insert(vars.end(), read.begin(), read.end());
    return true;
}
