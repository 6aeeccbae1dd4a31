#pragma once
// A list that deletes (or otherwise writes) the rows it shows must act only on
// what the user saw. The store reads each chosen row again inside the write's
// transaction and compares it with what the list read when it was filled; a row
// that another workstation changed or deleted meanwhile is left as it is and
// named after the transaction, and the list reads its rows again.
//
// ListRowRefusal is the one text of such a refusal: the row's label ("凭证",
// "仓库02", "存货1-2"...) followed by what happened to it.

#include "platform/base/String.h"

enum class EListRowChange {
    kChanged,  // the stored row differs from the one the list showed
    kDeleted,  // the row is no longer stored
};

// "<label>在目录读出之后已被修改，没有<action>，请刷新目录！" for a changed row,
// "<label>在目录读出之后已被删除，请刷新目录！" for a deleted one. `action` is
// what the list meant to do ("删除" unless said).
inline CString ListRowRefusal(const CString& label, EListRowChange change, const char* action = "删除") {
    if (change == EListRowChange::kDeleted) return label + "在目录读出之后已被删除，请刷新目录！";
    return label + "在目录读出之后已被修改，没有" + action + "，请刷新目录！";
}
