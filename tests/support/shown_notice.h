#pragma once
// The notice shown now over the window of a widget: its text when its key is `key`, else a text
// that names what is missing (so a comparison failure reads well).

#include "presentation/widgets/notice_host.h"

#include <QFrame>
#include <QLabel>
#include <QString>

namespace testsupport {

inline QString shownNotice(QWidget *over, const QString &key = QStringLiteral("app_notice"))
{
    QFrame *frame = NoticeHost::of(over)->currentNotice();
    if (!frame)
        return QStringLiteral("<no notice>");
    if (frame->objectName() != key)
        return QStringLiteral("<notice %1, not %2>").arg(frame->objectName(), key);
    auto *label = frame->findChild<QLabel *>(key + QStringLiteral("_text"));
    return label ? label->text() : QStringLiteral("<notice without text>");
}

} // namespace testsupport
