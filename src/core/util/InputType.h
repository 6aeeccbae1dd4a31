#pragma once
// Input types of entry fields and the test of a text against them.
//
// An input type is a short text whose leading word selects the kind:
//   "NUMBER [low [high]]"   a number text within bounds ("-": no bound)
//   "DOUBLE ..."            as NUMBER, with thousands separators ignored
//   "TIMESTRING"            a date text of the form given by the first number
//   "CLASSNOSTRING [sep]"   a hierarchical code with the separator ("-")
//   "STRING [class [set]]"  characters of a class, none of a forbidden set
//   "MDBSTRING"             any character but | [ ] ' (safe in SQL and names)
// Anything else accepts every text. The tests accept partial input that more
// typing can still complete (a lone minus sign, a number below its lower bound).

#include "platform/base/String.h"
#include "platform/base/Types.h"

// The type that MDBSTRING stands for.
extern const char kMdbStringType[];

// True when the text that results from putting `inserted` into `current` at
// `position` is acceptable for the input type. `number1` and `number2` are the
// type's numbers: integer digits and decimals for NUMBER and DOUBLE, the date
// form code for TIMESTRING (111 yyyymmdd, 110 yyyymm, 100 yyyy, 11 mmdd),
// maximum separators and maximum length for CLASSNOSTRING, maximum length for
// STRING (0 or less: any).
bool ValidateText(const CString& inserted, const CString& current, int position, const CString& inputType,
                  int number1, int number2);

// True when the character (one byte or one double-byte character) belongs to
// the class: NOT (all), UPPERCHAR, LOWERCHAR, SPACE, DIGIT, ASCII, CHAR_DIGIT,
// CHAR, or else the characters of the class text itself. A double-byte
// character belongs to a named class only when the class text contains it.
bool IsCharInClass(const CString& classText, const CString& ch);

// 1 when every character of the text belongs to the class (also for the empty
// text), -1 when none does, 0 otherwise.
int CheckTextChars(const CString& classText, const CString& text);

// Assembles the bytes that typed-character events deliver one at a time into
// whole characters. `pending` holds a lead byte waiting for its trail byte
// (0: none). Returns the completed character, or the empty text when none is
// complete yet or the code is a control character.
CString GetTypedChar(BYTE& pending, UINT code);
