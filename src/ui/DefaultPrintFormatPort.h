#pragma once
// How print formats reach the modules' defaults: the application installs a
// source whose GetDefaultPrintFormat asks every module in turn (each may fill
// the format of its own document types). Without a source the built-in
// defaults stand.
//
// WriteDefaultPrintFormats writes the default format of each document type,
// template key "0", into a new year file (the application's operation of that
// name calls it with the modules' numbers).

#include <initializer_list>

#include "platform/base/String.h"

class CDaoDatabase;
class CQxPrintFormat;

class IDefaultPrintFormatSource {
public:
    virtual ~IDefaultPrintFormatSource() = default;
    virtual void GetDefaultPrintFormat(int nFlag, const CString& key, CQxPrintFormat& format) = 0;
};

namespace vx::ui {

// Installs the source (null: none); returns the previous one. The caller keeps ownership.
IDefaultPrintFormatSource* SetDefaultPrintFormatSource(IDefaultPrintFormatSource* source);
IDefaultPrintFormatSource* GetDefaultPrintFormatSource();

// For each document type: the defaults for key "0", saved under that type and key "0".
void WriteDefaultPrintFormats(CDaoDatabase* pDatabase, int nCount, const int* types);
// The same with the types as arguments: WriteDefaultPrintFormats(db, 2, 100, 101).
template <class... Types>
void WriteDefaultPrintFormats(CDaoDatabase* pDatabase, int nCount, Types... types) {
    const int values[] = {0, static_cast<int>(types)...};
    const int given = static_cast<int>(sizeof...(types));
    WriteDefaultPrintFormats(pDatabase, nCount < given ? nCount : given, values + 1);
}

}  // namespace vx::ui
