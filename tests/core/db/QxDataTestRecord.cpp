/*
 * Defines the run-time class through which CTestAccount objects can be created.
 */
#include "QxDataTestRecord.h"

IMPLEMENT_DYNCREATE(CTestAccount, CQxData)
