#pragma once
// The program-wide number forms: how amounts, quantities and counts are
// rounded, padded, separated and shown, and which texts read as numbers.
//
// Every conversion here is independent of the C locale (the window layer's
// toolkit sets the user's locale at start-up): the decimal point is always '.'.
//
// Design notes:
//  1. Every rounding here is the one of platform/base/DecimalRounding.h: the
//     decimal a double reads as, halves away from zero, so that what a page
//     shows is what a save stores at every magnitude. With up to six decimals
//     FormatPlainNumber (every formula value) and FormatNumberPadded build
//     their text from the rounded last-decimal units, without a string
//     (bench/util).
//  2. A value shown as zero never prints a minus sign ("-0.00").

#include "platform/base/String.h"

// A value whose magnitude is at most this counts as zero.
constexpr double kZeroTolerance = 1e-7;

// The value with at least minDec and at most maxDec decimals, thousands
// separators where the width allows, right-aligned in width bytes (0: no
// padding). A value that rounds to zero gives width blanks, unless showZero is
// set and the value is zero itself, which prints with minDec decimals. A value
// that does not fit gives width asterisks.
CString FormatNumberPadded(double value, int width, int minDec, int maxDec, bool showZero);

// FormatNumberPadded; with a prefix and a non-blank text, the prefix followed
// by the text without its padding.
CString FormatNumber(double value, int width, int minDec, int maxDec, bool showZero, const CString& prefix = CString());

// FormatNumber of an int.
CString FormatInteger(int value, int width, int minDec, int maxDec, bool showZero, const CString& prefix = CString());

// Up to six decimals, trailing zeros dropped, no separators; empty for zero.
CString FormatPlainNumber(double value);

// Rounds to n decimals, halves away from zero: the double nearest to the
// decimal the value reads as, rounded (vx::RoundedValue, a shift of 1e-10
// away from zero absorbing binary forms just below a half); n below 0 leaves
// the value.
double RoundDouble(double value, int n);

// The value rounded to n decimals (0 to 340) as RoundDouble rounds it, as a
// fixed-point text without separators ("-1234.50", never "-0.00"): the
// literal a save writes and the text a sheet shows for a figure.
CString FixedText(double value, int n);

// True when the text is an optional leading "-", digits, and at most one "."
// with digits after it; leading zeros of the integer part and trailing zeros
// of the decimals are not counted against maxInt (0 or less: any) and maxDec
// (below 0: any; 0: no point allowed). The empty text, "-", "." and "-." pass.
bool IsNumberText(const CString& text, int maxInt = 0, int maxDec = -1);

// The value of a number text; 0.0 for any other text.
double TextToDouble(const CString& text);

// valueIfBlank for a blank text; the integer part of a number text; 0 for
// anything else (a number with blanks around it included).
int TextToInt(const CString& text, int valueIfBlank = 0);
int TextToLong(const CString& text, int valueIfBlank = 0);

int SignOf(double x);  // -1, 0 or 1 with the zero tolerance
int Sign(int x);
double AbsDouble(double x);
int AbsInt(int x);
int MinInt(int a, int b);
int MaxInt(int a, int b);

// Writes |value| into text with leading zeros up to width. False when the
// value was negative or had to be cut to its last width digits; a zero that
// is not allowed gives the empty text and false.
bool FormatZeroPadded(int value, CString& text, int width, bool zeroAllowed);

// Reads an int from the text as "%d" does (0 when there is none) and rewrites
// the text with FormatZeroPadded, returning its result.
bool RepadNumberText(CString& text, int width, bool zeroAllowed);

// The value zero-padded to width (zero allowed).
CString ZeroPadded(int value, int width);
