#pragma once
// CAdminServices: system administration's answers to what the application asks
// of it (app/AdminPort.h). The product application owns one and hands it to
// the application at start-up.

#include "app/AdminPort.h"

class CAdminServices : public IAdminServices {
public:
    void ResetBusinessMonths(CDaoDatabase* pDatabase, int nYear) override;
};
