/*
 * Picks the names, headings and one-line texts that the inbox displays, in the language isAr asks
 * for, and keeps no state. threadTitle hands a known name on to studentName.
 */
#include "presentation/views/studio/inbox_texts.h"

#include "core/localization/language.h"
#include "data/models/chat_conversation_model.h"

namespace inboxtexts {

QString studentName(const QString &name, bool isAr)
{
    if (name.isEmpty() || name == ChatConversationModel::defaultParticipantName)
        return lang::pick(isAr, QStringLiteral("Student"), QStringLiteral("طالب"));
    return name;
}

QString threadTitle(const QString &selectedName, bool isAr)
{
    if (selectedName.isEmpty())
        return lang::pick(isAr, QStringLiteral("Student Conversation"), QStringLiteral("محادثة الطالب"));
    return studentName(selectedName, isAr);
}

QString oneLine(const QString &text)
{
    constexpr qsizetype longest = 400;
    // Cutting first bounds the loop below to 400 characters. A line break of two characters
    // becomes two spaces.
    QString line = text.left(longest);
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

} // namespace inboxtexts
