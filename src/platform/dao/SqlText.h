#pragma once
// Writing values into SQL text. Every text value that goes into an SQL
// statement anywhere in the program goes through SqlQuote, so that no value can
// change what a statement does.

#include "platform/base/String.h"

// The text as an SQL text literal: enclosed in single quotes, each quote inside doubled.
CString SqlQuote(const CString& text);

// The text with the pattern characters of Like (* ? # [) each enclosed in
// brackets, so that it matches itself inside a pattern: "Like " +
// SqlQuote(SqlLikeLiteral(code) + "-*") selects the children of any code.
CString SqlLikeLiteral(const CString& text);

// A double written so that it reads back as the same double.
CString SqlDouble(double value);

// Whether a figure may be written into a statement: finite and below 1e15 in
// magnitude, the range in which a money column still keeps every cent. NaN and
// infinities would reach SQL as the words nan and inf. A store refuses any
// other figure before its transaction, naming the row and column.
bool IsStorableFigure(double value);

// Why a text cannot be stored in a text column `width` bytes of code page 936
// wide (trailing blanks not counted, as a Char column pads them), empty when it
// can: "长于N个字节…" or "有不是汉字编码…的字节…", to follow a store's naming of
// the row and column ("第3行“摘要”栏的文字" + problem + "，不能存盘！"). A
// store checks its texts with it before its transaction, so the engine's
// refusal, which can name only the field, never reaches the user.
CString TextStoreProblem(const CString& text, int width);
