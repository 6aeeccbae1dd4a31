#pragma once
// CYearInfoTexts: the describing texts of a year file as its information
// dialog edits them — entity (SYSTAB.NA), legal representative (T1),
// supervisor (KJ) and identification code (AN) — with their check and their
// write, and the operation-log switch row of the parameter database.
//
//  1. Entity, legal representative and supervisor must hold more than blanks,
//     tabs, line feeds and returns; the identification code may be empty. The
//     texts are stored as entered, untrimmed, in every SYSTAB row, through
//     SqlQuote.
//  2. The log switch is off exactly while the parameter database holds the
//     row Cs 0, CsN 0 ("日志开关", "0"); switching replaces the row in one
//     transaction.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

class CYearInfoTexts {
public:
    // The required texts, in the order they are checked.
    enum Field {
        kNoField = -1,
        kEntity = 0,
        kLegalRepresentative,
        kSupervisor,
    };

    CYearInfoTexts() = default;
    CYearInfoTexts(const CString& entity, const CString& legalRepresentative, const CString& supervisor,
                   const CString& identificationCode)
        : m_strEntity(entity),
          m_strLegalRepresentative(legalRepresentative),
          m_strSupervisor(supervisor),
          m_strIdentificationCode(identificationCode) {}

    // The first required text that is blank (invariant 1) with its message
    // ("主体名不能为空！" ...); kNoField and an empty message when all hold text.
    Field FindBlankRequired(CString& message) const;
    // Writes the four texts into every SYSTAB row of the year file.
    void Write(CDaoDatabase* pDatabase) const;
    // Sets the log switch row of the parameter database (invariant 2).
    static void WriteLogSwitch(CDaoDatabase* pParamDatabase, BOOL bOn);

    CString m_strEntity;
    CString m_strLegalRepresentative;
    CString m_strSupervisor;
    CString m_strIdentificationCode;
};
