#pragma once
// ScaffoldFacts: everything the scaffold shows, derived from what the gate handed it and the
// interface language. Each part of the scaffold takes the facts it draws and compares them with
// the ones it drew last, so handing the scaffold equal values again changes nothing on screen.

#include "core/navigation/role_facts.h"

#include <QString>
#include <QStringList>

#include <optional>

struct ScaffoldInput;

struct ScaffoldFacts {
    QString languageCode; // the interface language the texts were looked up in
    bool isAr = false;
    int selectedIndex = 0;

    // The signed-in user (none for a guest) and what the scaffold shows of it.
    std::optional<RoleFacts> roles;
    QString name;
    QString email;
    QString studentNumber;
    double walletBalance = 0.0;

    QString mode;             // the effective workspace mode
    bool showsSearch = false; // search is offered in this mode

    static ScaffoldFacts of(const ScaffoldInput &input);

    bool signedIn() const { return roles.has_value(); }
    // A signed-in user in "student" or "instructor" mode sees the wallet.
    bool showsWallet() const;
    // Where the wallet leads: instructor earnings in "instructor" mode, else the wallet.
    int walletDestination() const;
    // The wallet balance with exactly two decimals ("12.50").
    QString walletAmount() const;
    // The first character of the name in upper case, "U" for an empty name.
    QString avatarLetter() const;

    friend bool operator==(const ScaffoldFacts &, const ScaffoldFacts &) = default;
};
