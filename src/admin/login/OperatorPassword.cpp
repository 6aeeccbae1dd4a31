/*
 * Checks typed passwords against OPR.PSD and moves that column from clear text to salted hashes.
 * IsOperatorPasswordHash tells the two forms apart by the first characters, and both the check and
 * the conversion branch on it. The two functions that write passwords widen the column inside
 * their transaction before a hash goes in, because a narrower column could not hold it.
 */
#include "admin/login/OperatorPassword.h"

#include <sodium.h>

#include <utility>
#include <vector>

#include "app/OperatorPasswordWidth.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// The mark of a clear password written by earlier versions.
constexpr char kMark = '\b';

// Gives OPR.PSD the width of a hash (invariant 3): the values move through a
// work column while PSD is made anew, so the column keeps its name and place.
void WidenPasswordColumn(CDaoDatabase* pDatabase) {
    CDaoTableDef table(pDatabase);
    table.Open("OPR");
    CDaoFieldInfo field;
    table.GetFieldInfo("PSD", field);
    table.Close();
    // A column that is already wide enough is left alone, so both writers can call this every
    // time.
    if (field.m_lSize >= kOperatorPasswordWidth) return;
    const CString type = FormatString("CHAR(%d)", kOperatorPasswordWidth);
    pDatabase->Execute("Alter Table OPR Add Column PSDWORK " + type, dbFailOnError);
    // The copy has to be complete before PSD is dropped, because PSDWORK then holds the only
    // values.
    pDatabase->Execute("Update OPR Set PSDWORK=PSD", dbFailOnError);
    pDatabase->Execute("Alter Table OPR Drop Column PSD", dbFailOnError);
    pDatabase->Execute("Alter Table OPR Add Column PSD " + type, dbFailOnError);
    pDatabase->Execute("Update OPR Set PSD=PSDWORK", dbFailOnError);
    pDatabase->Execute("Alter Table OPR Drop Column PSDWORK", dbFailOnError);
}

}  // namespace

bool IsOperatorPasswordHash(const CString& stored) {
    // sizeof counts the closing zero, so one is taken off: "$argon2id$" gives 11 - 1 = 10
    // characters to compare.
    return stored.Left(static_cast<int>(sizeof(crypto_pwhash_STRPREFIX) - 1)) == crypto_pwhash_STRPREFIX;
}

CString HashOperatorPassword(const CString& password) {
    // sodium_init returns 1 when the library is already set up, so only a negative result means
    // failure.
    if (sodium_init() < 0) return CString();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, password.GetString(), static_cast<unsigned long long>(password.GetLength()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return CString();
    return CString(hashed);
}

BOOL CheckOperatorPassword(const CString& stored, const CString& typed) {
    if (IsOperatorPasswordHash(stored)) {
        return sodium_init() >= 0 &&
               crypto_pwhash_str_verify(stored.GetString(), typed.GetString(),
                                        static_cast<unsigned long long>(typed.GetLength())) == 0;
    }
    if (stored == typed) return TRUE;
    // Code 8 followed by "12" matches a typed "12"; the mark alone matches an empty typed
    // password, because Mid(1) is then empty.
    return !stored.IsEmpty() && stored[0] == kMark && stored.Mid(1) == typed;
}

void ProtectOperatorPasswords(CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    WidenPasswordColumn(pDatabase);
    // The rows are collected first, so that the recordset is gone before the updates change the
    // table it reads.
    std::vector<std::pair<CString, CString>> clear;  // operator number, stored text
    {
        QX_Dbset rs(0, 0, 2, pDatabase);
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT RTrim(Opno),RTrim(Psd) FROM Opr");
        for (; !rs.IsEOF(); rs.MoveNext()) {
            if (!IsOperatorPasswordHash(rs.m_Text[1])) clear.emplace_back(rs.m_Text[0], rs.m_Text[1]);
        }
    }
    for (const auto& [number, stored] : clear) {
        const CString password = !stored.IsEmpty() && stored[0] == kMark ? stored.Mid(1) : stored;
        const CString hashed = HashOperatorPassword(password);
        if (hashed.IsEmpty()) continue;  // the library failed (no memory): the text stays as it was
        // The old text is part of the condition, so a hash only replaces the text it was made
        // from, even where two rows share a number. An empty text has to match both NULL and
        // blanks.
        const CString old = stored.IsEmpty() ? CString("(Psd Is Null Or RTrim(Psd)='')") : "RTrim(Psd)=" + SqlQuote(stored);
        pDatabase->Execute("Update Opr Set Psd=" + SqlQuote(hashed) + " Where RTrim(Opno)=" + SqlQuote(number) +
                               " And " + old,
                           dbFailOnError);
    }
    transaction.Commit();
}

BOOL StoreOperatorPassword(CDaoDatabase* pDatabase, const CString& number, const CString& password) {
    // The mark keeps the text for an empty password non-empty, so the test below catches only a
    // failed hash.
    const CString stored = password.IsEmpty() ? CString(kMark) : HashOperatorPassword(password);
    if (stored.IsEmpty()) return FALSE;
    CDaoTransaction transaction(pDatabase);
    WidenPasswordColumn(pDatabase);
    pDatabase->Execute("Update OPR Set PSD=" + SqlQuote(stored) + " Where RTrim(OPNO)=" + SqlQuote(number),
                       dbFailOnError);
    transaction.Commit();
    return TRUE;
}
