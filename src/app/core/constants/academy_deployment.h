#pragma once
// Texts that belong to a deployment of the academy rather than to the app: what the About page's
// accreditation banner says. One value per language; change them here for another deployment.

#include <QString>

namespace academydeployment {

// The short registration caption of the accreditation banner.
QString accreditationCaption(bool arabic);
// The statement of the standards under which the academy operates.
QString accreditationStatement(bool arabic);

} // namespace academydeployment
