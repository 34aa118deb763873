#pragma once
// The Arabic names of the academy's course categories. A course stores its category's English
// name; screens that show it in Arabic look it up here (the studio's tables and course list, the
// course creator's category choice and preview).
//
//   localizeCategoryName(u"Game Development"_s, true)   → "تطوير الألعاب"
//   localizeCategoryName(u"Photography"_s, true)        → "Photography" (not in the table)
//
// The lookup is exact: case and spacing count.

#include <QString>

// The name itself when `arabic` is false or the table has no such name, else its Arabic name.
QString localizeCategoryName(const QString &name, bool arabic);
