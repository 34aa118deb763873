#include "core/utils/player_log.h"

#include <QDebug>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

const QString PlayerLog::errorTag = u"[Player Error] "_s;
const QString PlayerLog::noticeTag = u"[Player Notice] "_s;

QString PlayerLog::redact(const QString &text)
{
    // A query begins at a "?" inside a word ("...mp4?token=..."); a "?" that ends a sentence is
    // followed by a blank or the end of the text and holds nothing to hide.
    static const QRegularExpression query(u"(?<=\\S)\\?\\S+"_s);
    QString redacted = text;
    redacted.replace(query, QString());
    return redacted;
}

void PlayerLog::error(const QString &text)
{
    qDebug().noquote() << errorTag + redact(text);
}

void PlayerLog::notice(const QString &text)
{
    qDebug().noquote() << noticeTag + redact(text);
}
