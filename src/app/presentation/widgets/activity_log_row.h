#pragma once
// ActivityLogRow: one entry of a staff activity log. The action pill in the entry's colour, the
// actor "<name> (<role label>)", the time as the server wrote it in grey monospace, and the
// summary below; the border in the entry's colour at 35 %.

#include <QColor>
#include <QWidget>

class ActivityLogEntry;
class TagLabel;
class TextLabel;

class ActivityLogRow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString action; // the pill's text
        QColor colour;
        QString role;   // the actor's role label
    };

    explicit ActivityLogRow(const QString &keyPrefix, QWidget *parent = nullptr);
    void bind(const ActivityLogEntry &entry, const Look &look, bool isAr);

private:
    QString m_keyPrefix;
    TagLabel *m_action = nullptr;
    TextLabel *m_actor = nullptr;
    TextLabel *m_time = nullptr;
    TextLabel *m_summary = nullptr;
};
