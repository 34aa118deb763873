#pragma once
// The language helpers every screen uses.
//
//   if (lang::isArabic()) ...                                  // the language test of a screen
//   label->setText(lang::pick(ar, u"Server"_s, u"الخادم"_s));  // an inline English/Arabic pair
//   lang::isolatedLtr(address)                                 // an address inside Arabic text
//
// Texts of the text table are looked up with AppLocalizations (app_localizations.h); the inline
// pairs here are for texts that a screen carries itself.

#include <QString>

namespace lang {

// The language test of a screen: true while the interface language is Arabic.
bool isArabic();

// One of two texts by language.
inline QString pick(bool ar, const QString &en, const QString &arText)
{
    return ar ? arText : en;
}

// One of two texts by the current interface language.
inline QString pick(const QString &en, const QString &arText)
{
    return pick(isArabic(), en, arText);
}

// Wraps left-to-right content (an address, a code) so that it keeps its order inside
// right-to-left text.
inline QString isolatedLtr(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

// Wraps a run of outside text (a name, a time) so that it takes its direction from its own first
// strong letter and neither borrows nor lends order to the text around it.
inline QString isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace lang
