#pragma once
// The console's team mail section (key "admin_team_mail_section"): four cards of full width.
//   1. the server: "Team Mail Server (@<domain>)", the refresh button (disabled while loading),
//      the webmail and browser-admin addresses and one tag per mail service;
//   2. a new mailbox: user name (with "@<domain>" after it), password (hidden), "Create Mailbox",
//      and the credentials line of the last create or reset with "Copy";
//   3. the mailboxes: "Active Mailboxes (<count>)", then progress, the error, the empty text or
//      the rows (built only while they are in view);
//   4. the outbound relay: its tag, host, port (digits), login, key (hidden) and "Save Relay".
// While the window is under 700 wide every field takes the card's width; wider, the fields have
// their fixed widths in rows that wrap. Enter in the new-mailbox fields presses "Create Mailbox",
// in the relay fields "Save Relay".
//
// The section shows what it is given (setView) and reports what the administrator asks for; the
// console runs the requests. Its fields keep their text while the console lives.

#include "data/models/mail_directory.h"

#include <QString>
#include <QWidget>

#include <optional>

class AdminInput;
class FlowLayout;
class ProgressRing;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class LongListView;
class TagLabel;
class TextLabel;
template <typename T>
class RecordListModel;
class WindowWidthWatch;

struct TeamMailView {
    MailDirectory directory{};
    bool loading = false;
    std::optional<QString> error{}; // the last load's failure
    bool busy = false;            // an action (and its reload) runs
    std::optional<QString> credentialsLine{};
};

class TeamMailSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 700;

    explicit TeamMailSection(QWidget *parent = nullptr);

    void setView(const TeamMailView &view);
    const TeamMailView &view() const { return m_view; }

    QString newUserName() const;
    QString newPassword() const;
    void clearNewMailbox();
    QString relayHost() const;
    QString relayPortText() const;
    QString relayLogin() const;
    QString relayKey() const;
    void setRelayAddress(const QString &host, const QString &port);
    void clearRelayKey();

    bool isNarrow() const { return m_narrow; }

signals:
    void refreshRequested();
    void createRequested();
    void resetRequested(const QString &localPart);
    void removeRequested(const QString &localPart);
    void saveRelayRequested();
    void copyRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    QFrame *_card(const QString &key);
    void _buildServerCard();
    void _buildAddCard();
    void _buildListCard();
    void _buildRelayCard();
    void _apply();
    void _applyFaces();
    void _applyWidths();

    TeamMailView m_view;
    bool m_narrow = false;
    WindowWidthWatch *m_watch = nullptr;

    QLabel *m_serverIcon = nullptr;
    TextLabel *m_serverTitle = nullptr;
    QToolButton *m_refresh = nullptr;
    TextLabel *m_addresses = nullptr;
    QWidget *m_services = nullptr;
    FlowLayout *m_serviceFlow = nullptr;

    TextLabel *m_addTitle = nullptr;
    QWidget *m_addFields = nullptr;
    QWidget *m_userBox = nullptr;
    AdminInput *m_user = nullptr;
    QLabel *m_domainSuffix = nullptr;
    AdminInput *m_password = nullptr;
    QPushButton *m_create = nullptr;
    QFrame *m_credentials = nullptr;
    QLabel *m_credentialsText = nullptr;
    QPushButton *m_copy = nullptr;

    TextLabel *m_listTitle = nullptr;
    ProgressRing *m_loading = nullptr;
    TextLabel *m_error = nullptr;
    TextLabel *m_empty = nullptr;
    LongListView *m_list = nullptr;
    RecordListModel<TeamMailbox> *m_rows = nullptr;

    TextLabel *m_relayTitle = nullptr;
    TagLabel *m_relayTag = nullptr;
    QWidget *m_relayFields = nullptr;
    AdminInput *m_relayHost = nullptr;
    AdminInput *m_relayPort = nullptr;
    AdminInput *m_relayLogin = nullptr;
    AdminInput *m_relayKey = nullptr;
    QPushButton *m_saveRelay = nullptr;
};
