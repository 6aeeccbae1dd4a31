#pragma once
// The default widths of the figure columns of the ledger (vouchers, books,
// the balance table, searches, the interest table) and of the cashier's
// pages, which show the same amounts: a column shows the widest figure of
// its format whole.
//
//  1. A figure column's format is its integer digits (the edit width, which
//     bounds what can be typed or is met in practice, at most nine: the
//     hundreds of millions of an amount) and its most decimals; its widest
//     figure has all of those digits, grouped by three with ",": an amount
//     of two decimals reads "999,999,999.99", fourteen characters.
//  2. A template's shown width is counted in characters of the grid's text;
//     a default column narrower than its widest figure is widened to it and
//     keeps its edit width. Wider columns and other columns stay as they are,
//     and a layout the user stored is never changed.

#include "docframe/template/FormTemplate.h"

// The widest figure of a format (note 1); integerDigits 0 or less counts as nine.
CString WidestFigure(int integerDigits, int decimals);
// The widest figure of a template column; empty when the column holds no figures.
CString WidestFigureOfColumn(const CFormFormula& column);
// Widens the figure columns of a default template (note 2).
void FitFigureColumns(CFormTemplate& form);
