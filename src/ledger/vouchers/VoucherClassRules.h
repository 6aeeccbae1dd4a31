#pragma once
// The rules of voucher class maintenance beside the class queries of
// VoucherClasses.h: the code length a class must have, the deletion of a
// class that no voucher uses, and the paste of classes from another year file.
//
//  1. Once a file has vouchers, or more than one class, or one class while a
//     new one is added, every class code has the length of the longest code
//     there is; otherwise a code may have one or two characters.
//  2. A class is deleted only while no voucher number of the file begins with
//     its code (compared byte for byte), and only while it is stored as the
//     list showed it: the class is read again inside the deletion's
//     transaction, with the voucher check, so a voucher saved meanwhile by
//     another workstation keeps its class, and a class another workstation
//     renamed, deleted or made anew under the code stays as it is.
//  3. A paste of classes is one transaction: every class that InsertVoucherClass
//     accepts is added, the refused ones (a code the file has, or any class
//     while the file has vouchers) and the codes the source no longer holds
//     are left out silently, and an engine error leaves the file as it was.
//  4. Every text reaches SQL through SqlQuote; engine errors reach the caller.

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CCodeName;

class CDaoDatabase;

// The number of vouchers of the file (CERDIR rows).
int CountVouchers(CDaoDatabase* pDatabase);
// The number of voucher classes of the file.
int CountVoucherClasses(CDaoDatabase* pDatabase);
// The code length a class being added (bNew) or changed must have (rule 1): the
// longest code of the file, or 2 when any length of one or two characters will do.
int GetRequiredClassCodeLength(BOOL bNew, CDaoDatabase* pDatabase);
// The refusal "类别字应为L个字符，请重输!" when the code's length breaks rule 1,
// else the empty text; nLength receives the required length L.
CString CheckClassCodeLength(const CString& code, BOOL bNew, int& nLength, CDaoDatabase* pDatabase);
// Deletes the class the list showed (code and name) under rule 2: 1 deleted;
// 0 refused, with the refusal that names the class ("类别字“B”...") in
// *pRefusal when given: vouchers use it, or it was changed or deleted since
// the list read it.
int DeleteVoucherClass(const CCodeName& shown, CDaoDatabase* pDatabase, CString* pRefusal = nullptr);
// Adds the classes of the codes, named as in the source file (rule 3); the
// codes added are appended to pAdded when given. The number of classes added.
int PasteVoucherClasses(const CStringArray& codes, CDaoDatabase* pSource, CDaoDatabase* pDatabase,
                        CStringArray* pAdded = nullptr);
