#include "ledger/vouchers/EntryTemplate.h"
