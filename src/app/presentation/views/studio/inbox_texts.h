#pragma once
// Texts and the colour the instructor's inbox shares between its page and its rows.

#include "core/constants/app_colors.h"

#include <QColor>
#include <QString>

namespace inboxtexts {

// The inbox's accent: its badge, the open conversation, the students' messages.
inline constexpr QColor accent = AppColors::argb(0xFF00D2FF);

// A student's name as shown: the name, or "Student" / "طالب" when there is none (the records name
// a participant without a name "Student").
QString studentName(const QString &name, bool isAr);

// The heading of the open conversation: its participant's name (studentName), or
// "Student Conversation" / "محادثة الطالب" while no name is known.
QString threadTitle(const QString &selectedName, bool isAr);

// A text for one line that is cut anyway: its start, with line breaks as spaces (a label never
// lays out more of a long server text than a line can show).
QString oneLine(const QString &text);

} // namespace inboxtexts
