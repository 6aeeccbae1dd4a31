#include "admin/ui/AdminServices.h"

#include "admin/BusinessMonths.h"

void CAdminServices::ResetBusinessMonths(CDaoDatabase* pDatabase, int nYear) {
    CBusinessMonths months;
    months.Reset(pDatabase, nYear);
}
