#pragma once
// What the server holds about one account, for the administrator's profile dialog (the answer of
// the user profile request). Every key may be missing:
//
//   "user"                 an object (ProfileUser); absent or not an object: none (the dialog
//                          shows the directory row it was opened for)
//   "summary"              an object (ProfileSummary); absent or not an object: the defaults
//   "referrals", "enrolled_courses", "authored_courses", "sales", "payout_requests",
//   "wallet_transactions", "certificates"
//                          lists; their entries that are not objects are skipped (and not
//                          counted); absent or not a list: empty
//
// The lists are shared: decoded once (off the UI thread when the answer is long) and held by the
// dialog's state and its list models without copies.

#include "data/models/json_fwd.h"
#include "data/models/profile_authored_course.h"
#include "data/models/profile_certificate.h"
#include "data/models/profile_enrolment.h"
#include "data/models/profile_payout_request.h"
#include "data/models/profile_referral.h"
#include "data/models/profile_sale.h"
#include "data/models/profile_summary.h"
#include "data/models/profile_user.h"
#include "data/models/profile_wallet_transaction.h"
#include "data/models/shared_list.h"

#include <optional>

class UserProfile {
public:
    std::optional<ProfileUser> user;
    ProfileSummary summary;
    SharedList<ProfileReferral> referrals = emptyList<ProfileReferral>();
    SharedList<ProfileEnrolment> enrolments = emptyList<ProfileEnrolment>();
    SharedList<ProfileAuthoredCourse> authoredCourses = emptyList<ProfileAuthoredCourse>();
    SharedList<ProfileSale> sales = emptyList<ProfileSale>();
    SharedList<ProfilePayoutRequest> payoutRequests = emptyList<ProfilePayoutRequest>();
    SharedList<ProfileWalletTransaction> walletTransactions = emptyList<ProfileWalletTransaction>();
    SharedList<ProfileCertificate> certificates = emptyList<ProfileCertificate>();

    static UserProfile fromJson(const Json &json);
    // About how many entries the answer's lists hold (to decide where to decode it).
    static qsizetype entryCount(const Json &json);
};
