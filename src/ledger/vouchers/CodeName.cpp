#include "ledger/vouchers/CodeName.h"
