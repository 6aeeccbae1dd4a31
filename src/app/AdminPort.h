#pragma once
// What the application needs of system administration, filled by the
// administration library (which stands above the application layer) and handed
// to the application by the product at start-up. Without it a new year file
// gets no business months.

class CDaoDatabase;

class IAdminServices {
public:
    virtual ~IAdminServices() = default;
    // Rebuilds the business months of the year file as the calendar months of the year.
    virtual void ResetBusinessMonths(CDaoDatabase* pDatabase, int nYear) = 0;
};
