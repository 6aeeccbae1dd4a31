#pragma once
// Operator passwords of a year file. OPR.PSD holds, for each operator, a
// salted hash of the password (libsodium's crypto_pwhash_str, Argon2id). Files
// of earlier versions hold the password in the clear, bare or behind the mark
// character (code 8); the log-in turns every such text into its hash
// (ProtectOperatorPasswords), so that a clear text lives only until the first
// log-in of the new version.
//
//  1. A typed password matches a stored hash when the hash verifies it, and a
//     stored clear text when it equals the text, or the text less a leading
//     mark. Comparisons are exact: letter case counts.
//  2. Typed passwords hold only digits and lower-case letters, so a stored
//     text that begins with "$argon2id$" is always a hash, never a password.
//  3. Protecting widens PSD to the hash's width first where a file still has
//     the narrow column, and rewrites all clear texts in one transaction: a
//     failure leaves the file as it was.
//  4. No password, clear or hashed, is logged or shown.
//  5. A password set by its operator is stored as its hash; an empty password
//     as the mark alone (a clear text that hides nothing), which the next
//     log-in turns into the hash of the empty text.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

// TRUE when the typed password matches the stored text (invariant 1).
BOOL CheckOperatorPassword(const CString& stored, const CString& typed);
// A new salted hash of the password; empty when the hashing library fails.
CString HashOperatorPassword(const CString& password);
// TRUE when the stored text is a hash (invariant 2).
bool IsOperatorPasswordHash(const CString& stored);
// Replaces every clear stored password of OPR by its hash (invariant 3).
void ProtectOperatorPasswords(CDaoDatabase* pDatabase);
// Stores the operator's new password (invariant 5), widening PSD first where
// needed, in one transaction; FALSE (nothing written) when hashing fails.
BOOL StoreOperatorPassword(CDaoDatabase* pDatabase, const CString& number, const CString& password);
