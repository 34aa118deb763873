/*
 * Reduces the gate's input and the interface language to one plain value that can be compared. The
 * steps of of() build on each other: the roles and the requested mode give the effective mode, and
 * that mode decides on search, so their order matters. The accessors work from the stored facts
 * alone.
 */
#include "presentation/widgets/scaffold_facts.h"

#include "core/localization/app_localizations.h"
#include "core/navigation/app_destination.h"
#include "core/navigation/workspace_mode_rules.h"
#include "presentation/widgets/scaffold_input.h"

#include <cmath>

ScaffoldFacts ScaffoldFacts::of(const ScaffoldInput &input)
{
    ScaffoldFacts facts;
    const AppLocalizations texts = AppLocalizations::current();
    facts.languageCode = texts.languageCode();
    facts.isAr = texts.isAr();
    facts.selectedIndex = input.selectedIndex;
    facts.roles = roleFactsOf(input.user);
    if (input.user) {
        facts.name = input.user->name();
        facts.email = input.user->email();
        facts.studentNumber = input.user->studentNumber();
        facts.walletBalance = input.user->walletBalance();
    }
    facts.mode = modeRules::effectiveMode(facts.roles, input.workspaceMode);
    facts.showsSearch = modeRules::showsCatalogSearch(facts.mode);
    return facts;
}

bool ScaffoldFacts::showsWallet() const
{
    return signedIn() && (mode == WorkspaceMode::student || mode == WorkspaceMode::instructor);
}

int ScaffoldFacts::walletDestination() const
{
    // Gives 8 for every mode but instructor, even where showsWallet() is false.
    return mode == WorkspaceMode::instructor ? 15 : 8;
}

QString ScaffoldFacts::walletAmount() const
{
    // A NaN or infinite balance is written as "0.00" instead of "nan" or "inf".
    return QString::number(std::isfinite(walletBalance) ? walletBalance : 0.0, 'f', 2);
}

QString ScaffoldFacts::avatarLetter() const
{
    if (name.isEmpty())
        return QStringLiteral("U");
    // One whole character: a letter outside the basic plane takes two code units.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}
