#pragma once
// All collection classes in one include.
#include "platform/base/Array.h"
#include "platform/base/List.h"
#include "platform/base/Map.h"
#include "platform/base/StringArray.h"
