/*
 * Decodes the profile answer section by section, so a missing or malformed section leaves the
 * others intact. The user and summary objects are read directly, and the lists go through one
 * shared template. A separate count looks only at list sizes, so it can run before any decoding.
 */
#include "data/models/user_profile.h"

#include "data/models/json_read.h"

namespace {

// T needs a static fromJson taking one object. The result is never a null list: a key without an
// array gives the shared empty one.
template <class T>
SharedList<T> profileEntries(const Json &json, const char *key)
{
    const Json *list = jsonread::pick(json, key);
    if (!list || !list->is_array())
        return emptyList<T>();
    std::vector<T> entries;
    // Reserves for the full array, an upper bound, since skipped entries leave it partly unused.
    entries.reserve(list->size());
    for (const Json &entry : *list) {
        if (entry.is_object())
            entries.push_back(T::fromJson(entry));
    }
    return shareList(std::move(entries));
}

// Must name the same lists that fromJson reads; a list added only there would be left out of
// entryCount.
constexpr const char *profileListKeys[] = {"referrals", "enrolled_courses", "authored_courses", "sales",
    "payout_requests", "wallet_transactions", "certificates"};

} // namespace

UserProfile UserProfile::fromJson(const Json &json)
{
    UserProfile profile;
    if (const Json *user = jsonread::objectValue(json, "user"))
        profile.user = ProfileUser::fromJson(*user);
    if (const Json *summary = jsonread::objectValue(json, "summary"))
        profile.summary = ProfileSummary::fromJson(*summary);
    profile.referrals = profileEntries<ProfileReferral>(json, "referrals");
    profile.enrolments = profileEntries<ProfileEnrolment>(json, "enrolled_courses");
    profile.authoredCourses = profileEntries<ProfileAuthoredCourse>(json, "authored_courses");
    profile.sales = profileEntries<ProfileSale>(json, "sales");
    profile.payoutRequests = profileEntries<ProfilePayoutRequest>(json, "payout_requests");
    profile.walletTransactions = profileEntries<ProfileWalletTransaction>(json, "wallet_transactions");
    profile.certificates = profileEntries<ProfileCertificate>(json, "certificates");
    return profile;
}

// Entries are not inspected, so [{}, null] counts 2 although decoding keeps one.
qsizetype UserProfile::entryCount(const Json &json)
{
    qsizetype count = 0;
    for (const char *key : profileListKeys) {
        if (const Json *list = jsonread::pick(json, key); list && list->is_array())
            count += qsizetype(list->size());
    }
    return count;
}
