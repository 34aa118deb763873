#pragma once
// The console's users and roles section (key "admin_users_section"): one card holding the title
// and its line with "Create Staff / User" (key "admin_create_staff_btn") at the end (below when
// narrow), six role chips ("admin_role_filter_<role>": All, Auditors, Accountants, Instructors,
// Students, Admins with their counts; the chosen one cyan), the search field with "Search", and
// the accounts in the server's order as a long list (rows built only while in view; Enter on a row
// opens its profile), or "No users match the current role filter.".
//
// The section shows what it is given (setView) and reports what the administrator asks for; the
// console runs the requests. Choosing a chip (the chosen one too) and Enter or "Search" ask for the
// directory again; typing alone asks for nothing. The search text stays while the console lives.

#include "data/models/directory_user.h"
#include "data/models/user_directory.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <set>

class DirectoryUserRow;
class LongListView;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class RecordSortModel;
class TextLabel;
template <typename T>
class RecordListModel;

struct UsersRolesView {
    UserDirectory directory{};
    QStringList roleOptions{};
    QString roleFilter = QStringLiteral("all");
    std::set<qint64> busyUserIds{}; // accounts with a role or suspension request under way
};

class UsersRolesSection : public QWidget {
    Q_OBJECT
public:
    // The header's button goes below the texts under this width.
    static constexpr int narrowBelow = 600;

    explicit UsersRolesSection(QWidget *parent = nullptr);

    void setView(const UsersRolesView &view);
    const UsersRolesView &view() const { return m_view; }
    // The search field's text as typed.
    QString searchText() const;
    LongListView *list() const { return m_list; }

signals:
    void createRequested();
    void filterChosen(const QString &role);
    void searchRequested();
    void profileRequested(const DirectoryUser &user);
    void roleChangeRequested(const DirectoryUser &user, const QString &role);
    void suspendRequested(const DirectoryUser &user);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    void _apply();
    void _applyWidth();

    UsersRolesView m_view;
    QBoxLayout *m_head = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QPushButton *m_create = nullptr;
    std::map<QString, QPushButton *> m_chips;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    TextLabel *m_empty = nullptr;
    LongListView *m_list = nullptr;
    RecordListModel<DirectoryUser> *m_model = nullptr;
    RecordSortModel *m_sorted = nullptr;
    std::optional<bool> m_narrow;
};
