#pragma once
// IAdminHost: what the window-free logic of system administration needs of
// the application, which stands above it: every module's table groups and
// the carry-forward of one group by its module, the modules' consent to a
// change of a business month and its application to their data, and the
// year data files of a folder. The window library fills it over the
// application's module registry (admin/ui/AppAdminHost.h); tests fill it
// with their own modules.

#include <map>

#include "core/util/LongArray.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CCopyStatusSink;
class CDaoDatabase;

class IAdminHost {
public:
    virtual ~IAdminHost() = default;

    // Every module's table groups in registration order: the codes (module
    // number x 1000 + group number, a group shared between modules listed
    // once), the names and the blank-separated table lists.
    virtual void GetTableGroups(CLongArray& codes, CStringArray& names, CStringArray& tables) = 0;
    // Lets the module numbered code / 1000 carry the group of the code from
    // the source year file into the target; FALSE when no module has that number.
    virtual BOOL CopyTableGroup(LONG nCode, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                CCopyStatusSink* pStatus) = 0;
    // Asks every module whether business-month row nRow may change from the
    // old date to the new one; the first that refuses has said why.
    virtual BOOL CheckPeriodChange(int nRow, const CString& newDate, const CString& oldDate) = 0;
    // Lets every module apply that change to its own data.
    virtual void ApplyPeriodChange(int nRow, const CString& newDate, const CString& oldDate) = 0;
    // The year data files of the folder that open for the administrator "101":
    // the year of each name -> its path.
    virtual void FindYearFiles(const CString& folder, std::map<CString, CString>& files) = 0;
};
