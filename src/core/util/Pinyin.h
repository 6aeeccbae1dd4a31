#pragma once
// Pinyin initials of Chinese texts, so that a list of names can be searched by
// typing ZGRM for 中国人民.
//
// Only GB2312 characters (both bytes at least 0xA1) have initials: the level-1
// characters, ordered by pinyin, by a table of boundaries; the level-2
// characters (lead bytes 0xD8 to 0xF7), ordered by radical, by a table with one
// letter per position, taken from the Mandarin readings of the characters
// (the first reading of each; 丨 and 丿 have none).

#include "platform/base/String.h"

// The initial of one two-byte character, normally one upper-case letter. For
// each position of the text, with its byte and the next one (the terminating
// zero after the last byte):
//  - either byte below 0xA1: the whole text is appended, the walk moves one byte;
//  - a level-1 character: the letter of its pinyin;
//  - a level-2 position: its table entry ("[" where a position has no initial);
//  - anything else (symbols, user-defined area): the two bytes themselves;
// after the last three the walk moves two bytes. Only a single letter is an
// initial: every other answer stands for "none".
CString PinyinInitialOf(const CString& text);

// The text with each Chinese character replaced by its upper-case initial;
// characters without one (symbols, characters outside GB2312, positions
// without an initial) are dropped, single-byte characters stay as they are.
CString ToPinyinInitials(const CString& text);
