/*
 * Reads the referral configuration answer into levels, house accounts and the fallback code. A
 * container of the wrong kind stops the read with an exception, while a single bad entry inside a
 * list is only skipped.
 */
#include "data/models/referral_config.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

// Returns the list found under the given keys, or nullptr when there is none, which leaves the
// caller's vector empty. The result points into `answer` and is valid only as long as it. `what`
// serves the error text alone.
const Json *configList(const Json &answer, std::initializer_list<const char *> keys, const char *what)
{
    const Json *value = pick(answer, keys);
    if (value && !value->is_array())
        throw JsonTypeError(std::string("TypeError: the ") + what + " in the server's answer is not a list.");
    return value;
}

} // namespace

ReferralConfig ReferralConfig::fromJson(const Json &answer)
{
    if (!answer.is_object())
        throw JsonTypeError("TypeError: the server's answer is not an object.");
    Fields f;
    if (const Json *levels = configList(answer, {"configs", "tiers", "data"}, "referral levels")) {
        for (const Json &entry : *levels) {
            if (entry.is_object())
                f.levels.push_back(ReferralLevel::fromJson(entry));
        }
    }
    if (const Json *admins = configList(answer, {"admins"}, "house accounts")) {
        for (const Json &entry : *admins) {
            if (entry.is_object())
                f.accounts.push_back(HouseAccount::fromJson(entry));
        }
    }
    f.defaultReferrerCode = pickText(answer, {"default_referrer_code"});
    return ReferralConfig(std::move(f));
}
