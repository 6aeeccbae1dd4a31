#pragma once
// CAppAdminHost: the application's answers to the window-free logic of system
// administration (admin/AdminHostPort.h): the modules of the application's
// registry carry the table groups and consent to and apply business-month
// changes; the year data files of a folder are those the year file scan
// lists. Without an application there are no groups, no module refuses and
// nothing is applied.

#include "admin/AdminHostPort.h"

class CAppAdminHost : public IAdminHost {
public:
    void GetTableGroups(CLongArray& codes, CStringArray& names, CStringArray& tables) override;
    BOOL CopyTableGroup(LONG nCode, CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus) override;
    BOOL CheckPeriodChange(int nRow, const CString& newDate, const CString& oldDate) override;
    void ApplyPeriodChange(int nRow, const CString& newDate, const CString& oldDate) override;
    void FindYearFiles(const CString& folder, std::map<CString, CString>& files) override;
};
