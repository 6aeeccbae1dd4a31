#pragma once
// The texts of the account books that need no window: the plain number texts
// of their cells, the balance direction, the rows that show no balance, the
// book name and title, and the two-line captions of sub-account columns.
//
//  1. A number cell is the value itself, written plainly (the shortest text
//     that reads back as the same value, no exponent, no thousands
//     separators; zero is the empty text): the document formats every number
//     column once, with the column's own decimals, after the rows are built,
//     so a value is rounded once and never from an already rounded text.
//  2. A balance is debit above 0.00001, credit below -0.00001, else level.
//  3. Texts are code page 936: the caption split never cuts a character.

#include "platform/base/String.h"

// The value as a book cell before the column's format (note 1).
CString PlainNumberText(double value);

// "借", "贷" or "平" by the balance.
CString BalanceDirectionText(double balance);

// Whether a row with this voucher number and summary shows no direction and
// no balance: an empty voucher number and a summary that reads "本年累计" or
// "结转下年" once every blank, tab, carriage return and newline is gone.
bool IsRowWithoutBalance(const CString& voucher, const CString& summary);

// The book name of an account: "总分类账" for a one-level account in the
// three-column kind (kind 0) of the general ledger, else "%s级明细账" with
// the number of code levels in Chinese numerals.
CString BookNameOf(int kind, int bLedger, const CString& accountCode);

// The book title from the template's title: a title holding "#userdefine" is
// kept without the marker, one holding "#dyntopic" as it is, any other is
// dropped; an empty result (after trimming blanks, tabs and line ends)
// becomes "#dyntopic"; then every "#dyntopic" becomes the book name.
CString ComposeBookTitle(const CString& templateTitle, const CString& bookName);

// A caption longer than 10 bytes, with three header rows or more, broken
// after half of its bytes (rounded down to a whole character) with "\";
// any other caption unchanged.
CString SplitBookCaption(const CString& caption, int headerRows);
