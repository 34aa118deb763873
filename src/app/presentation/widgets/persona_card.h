#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class ElidingLabel;
class FlowLayout;
class QLabel;
class QPushButton;
class TagLabel;

// The persona card of the sidebar: the user's name and the badge of the mode, framed by the mode's
// colour; when the user may switch personas, the switch text and one chip per persona mode. The
// chip of the current mode is highlighted and cannot be pressed; pressing another asks for a
// switch to its mode.
class PersonaCard : public QFrame {
    Q_OBJECT
public:
    explicit PersonaCard(QWidget *parent = nullptr);

    void setPersona(
        const QString &name, const QString &mode, const QStringList &personaModes, const QString &languageCode);
    QList<QPushButton *> chips() const;

signals:
    void switchRole(const QString &mode);

private:
    void _rebuildChips();

    ElidingLabel *m_name = nullptr;
    TagLabel *m_badge = nullptr;
    QLabel *m_switchText = nullptr;
    QWidget *m_chipBox = nullptr;
    FlowLayout *m_chipFlow = nullptr;
    QList<QPointer<QPushButton>> m_chips;

    QString m_mode;
    QStringList m_personaModes;
    QString m_languageCode;
    bool m_built = false;
};
