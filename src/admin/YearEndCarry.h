#pragma once
// CYearEndCarry: the year-end carry-forward of the open year file, without
// its window. It finds the source, the most recent earlier year file of the
// same folder, lists the data groups the modules offer with whether each
// already holds rows in the open file, and carries the chosen groups, each by
// its own module (what a group copies, and whether it refuses, is the
// module's). The year-end dialog and the creation of a new year file use it.
//
//  1. The source is the year file of the nearest of the ten years below the
//     open one, in the open file's folder, that opens as a year file for the
//     administrator "101" (a file that does not is passed over); none within
//     ten years means no carry-forward.
//  2. A group is empty in a year file when none of its tables (blank-separated
//     names) holds a row; a table the file lacks holds none, and a group
//     without tables is empty.
//  3. A run carries the chosen groups in list order inside one transaction of
//     the target: an engine error stops the run, undoes every group carried
//     in it and is reported with the group's name, leaving the target as it
//     was before the run. A module's own refusal is no error: the run goes on.
//  4. Nothing here is cached: the group list is read from the modules and the
//     images from the database whenever they are asked for.
//  5. A carry-forward into an existing year file is the administrator's
//     ("101"): Carry refuses any other operator and writes nothing. A new
//     year file receives every group (CarryAll) before anyone logs in to it.
//  6. A run first has the engine check the source and the target whole: a
//     damaged file is neither carried from nor into, and the run's error says
//     which file is damaged and how to repair it (DamagedDatabaseMessage).

#include <map>
#include <vector>

#include "core/util/LongArray.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CCopyStatusSink;
class CDaoDatabase;
class IAdminHost;

class CYearEndCarry {
public:
    // How many years below the open one are searched for the source.
    static constexpr int kSearchYears = 10;

    explicit CYearEndCarry(IAdminHost* pHost);

    // The source of the year nYear among the year files of its folder
    // (year -> path, invariant 1): its path and year; FALSE and both empty
    // when none is found.
    static BOOL FindSourceYearFile(const std::map<CString, CString>& files, int nYear, CString& path,
                                   CString& sourceYear);
    // The same over the files the host finds in the folder.
    BOOL FindSourceYearFile(const CString& folder, int nYear, CString& path, CString& sourceYear);
    // TRUE when no table of the list holds a row in the database (invariant 2).
    static BOOL IsGroupEmpty(CDaoDatabase* pDatabase, const CString& tables);

    // Reads the groups of all modules afresh.
    void LoadGroups();
    int GetGroupCount() const { return static_cast<int>(m_codes.GetSize()); }
    // The image of a group in the database: 0 empty, 1 holding rows.
    int GetGroupImage(int nGroup, CDaoDatabase* pDatabase) const;

    // The one operator who may carry a year forward (invariant 5).
    static constexpr const char* kAdministrator = "101";

    // Carries the groups of the indices, in this order, from the source into
    // the target for the logged-in operator (invariants 3 and 5). FALSE after
    // a refusal or an engine error, with the message naming the group and the error.
    BOOL Carry(const std::vector<int>& groups, const CString& operatorNo, CDaoDatabase* pSource,
               CDaoDatabase* pTarget, CCopyStatusSink* pStatus, CString& error);
    // Every group, as a new year file receives them.
    BOOL CarryAll(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus, CString& error);

    // The groups in list order: codes (module number x 1000 + group number),
    // names and table lists.
    CLongArray m_codes;
    CStringArray m_names;
    CStringArray m_tables;

private:
    BOOL CarryGroups(const std::vector<int>& groups, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                     CCopyStatusSink* pStatus, CString& error);

    IAdminHost* m_pHost;
};
