#pragma once
// Which tables of the registered modules hold codes of a kind ("SUBT" ledger
// accounts, "XM" cashier accounts, "OPR" operators, the voucher events). The
// module registry stands above the data layer, so records that must refuse a
// used code or carry a changed code into every module ask through this port:
// the source installed by the window layer asks every module descriptor in
// registration order and appends what each answers. Without a source nothing
// is appended, so only a record's own tables count.

#include "platform/base/StringArray.h"

class ICodeReferenceSource {
public:
    virtual ~ICodeReferenceSource() = default;
    // Appends parallel entries: table, column, extra condition (empty for none).
    virtual void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                   CStringArray& conditions) = 0;
};

namespace vx::db {

// Installs the source (null: none); returns the previous one. The caller keeps ownership.
ICodeReferenceSource* SetCodeReferenceSource(ICodeReferenceSource* source);
// Appends every module's references of the kind through the installed source.
void GetAllCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                          CStringArray& conditions);

}  // namespace vx::db
