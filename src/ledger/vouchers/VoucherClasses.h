#pragma once
// Voucher classes (CERCLS: CNO class code, NA name) and the voucher numbers
// they make. A voucher number is four characters: the class code followed by
// the running number zero-padded to the remaining positions; without classes
// it is four digits.
//
//  1. All class codes share one length (the class dialog refuses another), so
//     the code length is the first class's and a renumbered voucher stays
//     four characters.
//  2. A class is added only while no voucher exists and never twice: the row
//     is inserted inside a transaction, which rolls back when a second row of
//     the code, or any voucher, is found afterwards.
//  3. Renaming a class and renumbering its vouchers is one transaction: CERDIR,
//     P0, the item lines PM and, voucher by voucher, the other modules'
//     references ("CERDIR_UPDATE_CER") move together; a refused or failed
//     rename leaves class, vouchers and references as they were.
//  4. Every text reaches SQL through SqlQuote; engine errors reach the caller.
//  5. A rename from a list goes only to the class the list showed: inside
//     its transaction the class of the old code is read again, and one that
//     another workstation renamed, deleted or made anew meanwhile is refused
//     with the text that names it (ListRowRefusal).

#include "core/db/ListRowRefusal.h"
#include "ledger/vouchers/CodeName.h"

class CDaoDatabase;

// Sets out.code to the code; true with out.name set when the class exists.
bool GetVoucherClassName(const CString& code, CCodeName& out, CDaoDatabase* pDatabase);
// Appends the classes in code order; the number of rows.
int LoadVoucherClasses(CCodeNameArray& out, CDaoDatabase* pDatabase);
// The code when it names a class; else the first class's code; empty without classes.
CString ResolveVoucherClass(const CString& code, CDaoDatabase* pDatabase);
// The class whose code begins the number (the first by code); empty when none.
CString GetClassOfNumber(const CString& number, CDaoDatabase* pDatabase);
// Normalises a typed number to class + zero-padded digits; the refusal
// "未录入有效分类号！" (the number emptied) or the empty text.
CString CheckVoucherClass(CString& number, CDaoDatabase* pDatabase);
// Whether the class a list showed (code and name) is no longer stored so: the
// change in `change` (invariant 5).
bool VoucherClassChanged(const CCodeName& shown, CDaoDatabase* pDatabase, EListRowChange& change);
// 1 added, 0 refused (invariant 2).
int InsertVoucherClass(const CCodeName& pair, CDaoDatabase* pDatabase);
// 1 renamed with its vouchers renumbered, 0 refused: the new code is another
// class's (invariant 3), or, with pShown, the class is no longer stored as
// shown (invariant 5; the refusal in *pRefusal when given).
int RenameVoucherClass(const CString& oldCode, const CCodeName& pair, CDaoDatabase* pDatabase,
                       const CCodeName* pShown = nullptr, CString* pRefusal = nullptr);
// The name of the class with the trimmed code; empty when none.
CString GetVoucherClassNameTrim(const CString& code, CDaoDatabase* pDatabase);
// Index of the first pair with the code; 0 when none matches.
int FindCodeIndex(const CString& code, const CCodeNameArray& list);
