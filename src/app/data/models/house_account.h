#pragma once
// An account the house fallback referrer code may name (one of the administrators the referral
// configuration lists): its "name" and "referral_code", each as its text form, empty when missing.

#include "data/models/json_fwd.h"

#include <QString>

#include <utility>

class HouseAccount {
public:
    HouseAccount() = default;
    HouseAccount(QString name, QString referralCode) : m_name(std::move(name)), m_referralCode(std::move(referralCode)) { }

    static HouseAccount fromJson(const Json &json);

    const QString &name() const { return m_name; }
    const QString &referralCode() const { return m_referralCode; }

    bool operator==(const HouseAccount &) const = default;

private:
    QString m_name;
    QString m_referralCode;
};
