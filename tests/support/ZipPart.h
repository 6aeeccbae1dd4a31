#pragma once
// Parts of a zip file (workbooks read back), through the unzip program.

#include <string>

namespace vxtest {

// True when the unzip program can be run.
bool HaveUnzip();
// One part of the zip, or empty when it cannot be read.
std::string ZipPart(const std::string& zip, const std::string& part);

}  // namespace vxtest
