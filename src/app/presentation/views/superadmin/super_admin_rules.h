#pragma once
// The super-administrator console's small rules: its width thresholds, the figures' grid, the
// appointment check and the texts its notices fall back to.

#include "data/models/json_fwd.h"
#include "presentation/widgets/kpi_grid_layout.h"

#include <QString>

#include <optional>

class AdminAccount;

namespace superadminrules {

// The page is compact below this width (smaller margins, stacked fields and button).
inline constexpr int compactBelow = 650;
inline bool isCompact(int pageWidth)
{
    return pageWidth < compactBelow;
}

// The key figures: 4 columns above 950, 2 above 550, else 1; ratio 2.2, in one column 3.2; 14 apart.
KpiGridLayout::Rule kpiGridRule();

// The appointment's shortest password.
inline constexpr int minimumPasswordLength = 8;
// True when an appointment may be sent: name and address not empty once trimmed, a password of at
// least 8 characters as typed (spaces count).
bool isValidAppointment(const QString &name, const QString &email, const QString &password);

// The name a row shows and its messages use: the account's, else "Admin" / "مدير".
QString shownName(const AdminAccount &account);


// The default notices of the roster's actions, with the name as shown.
QString statusUpdatedMessage(const QString &name);
QString demotedMessage(const QString &name);

} // namespace superadminrules
