#pragma once
// CFormHeadNote: one head (bIsTail 0) or foot (bIsTail 1) field of a document
// template on line nRow (from 0). nColPecent is edit width x 100 + position
// in percent of the table width; bIsUse marks a field printed when
// overprinting; a system field (bIsSystem 1) holds a value the document
// supplies, found by its prompt sNote (20 bytes); sWords (200 bytes) is the
// label text or the system field's default.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CFormHeadNote {
public:
    CFormHeadNote() = default;
    CFormHeadNote(const CFormHeadNote&) = default;
    CFormHeadNote& operator=(const CFormHeadNote&) = default;
    virtual ~CFormHeadNote() = default;

    bool operator==(const CFormHeadNote& other) const {
        return bIsTail == other.bIsTail && nRow == other.nRow && nColPecent == other.nColPecent &&
               bIsUse == other.bIsUse && bIsSystem == other.bIsSystem && sNote == other.sNote &&
               sWords == other.sWords;
    }
    bool operator!=(const CFormHeadNote& other) const { return !(*this == other); }

    void Set(int isTail, int row, int colPercent, int isUse, int isSystem, const CString& note,
             const CString& words) {
        bIsTail = isTail;
        nRow = row;
        nColPecent = colPercent;
        bIsUse = isUse;
        bIsSystem = isSystem;
        sNote = note;
        sWords = words;
    }

    int bIsTail = 0;
    int nRow = 0;
    int nColPecent = 0;
    int bIsUse = 0;
    int bIsSystem = 0;
    CString sNote;
    CString sWords;
};

using CFormHeadNoteArray = CArray<CFormHeadNote, const CFormHeadNote&>;
