#pragma once
// CDocEntry: one openable entry of a document type, as the module's template
// box lists it: its template number, title, menu text, right code and icon.
// The page-total flag belongs to the document that opened the entry: a copy
// does not carry it (a new copy has 0, an assignment keeps the target's).

#include "platform/base/String.h"

class CDocEntry {
public:
    CDocEntry() = default;
    CDocEntry(int number, const CString& title, const CString& menuText, int noNew, const CString& rightCode,
              int iconId, int userTemplate)
        : nNumber(number), sTitle(title), sMenuText(menuText.IsEmpty() ? title : menuText), bNoNew(noNew),
          sRight(rightCode), nIconId(iconId), bUserTemplate(userTemplate) {}
    CDocEntry(const CDocEntry& other) { CopyFrom(other); }
    CDocEntry& operator=(const CDocEntry& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    int nNumber = 0;         // the template number nForm (0 for the registered entry)
    int bPageTotal = 0;      // a total on every printed page
    CString sTitle;          // document and window title
    CString sMenuText;       // text in menus
    int bNoNew = 0;          // open only, never created new
    CString sRight;          // four-digit right code
    int nIconId = 0;         // icon in the template box
    int bEnabled = 1;        // recomputed from the operator's rights
    int bUserTemplate = 0;   // 1 for a stored user template

private:
    void CopyFrom(const CDocEntry& other) {
        nNumber = other.nNumber;
        sTitle = other.sTitle;
        sMenuText = other.sMenuText;
        bNoNew = other.bNoNew;
        sRight = other.sRight;
        nIconId = other.nIconId;
        bEnabled = other.bEnabled;
        bUserTemplate = other.bUserTemplate;
    }
};
