#pragma once
// ActivityLogPanel: a staff activity log (the auditor's decisions, the accountant's changes) in
// one panel with a border in the view's accent: the action chips (the selected one filled with the
// accent), the search field with its "Filter" button, then the accent progress while loading, the
// view's empty text, or the entries, built only while on screen.
//
//   auto *panel = new ActivityLogPanel(config, this);
//   connect(panel, &ActivityLogPanel::actionChosen, this, [this](const QString &key) { ...; load(); });
//   connect(panel, &ActivityLogPanel::searchSubmitted, this, [this] { load(); });  // Filter or Enter
//   panel->present({.entries = logs, .action = "all", .loading = false}, isAr);
//
// Keys: the panel's key; the prefix + "_chip_<action>", "_search_field", "_filter_btn",
// "_loading", "_empty", "_rows" and, in each row, "_row_action", "_row_actor", "_row_time",
// "_row_summary".

#include "data/models/activity_log_entry.h"
#include "presentation/widgets/activity_log_row.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class RowListView;
class TextLabel;
template <typename T>
class VectorListModel;

class ActivityLogPanel : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QString key;       // the panel
        QString keyPrefix; // its parts
        QColor accent;
        qreal chipSize = 12;
        std::vector<QString> chipKeys;
        std::function<QString(int chip, bool isAr)> chipLabel;
        std::function<ActivityLogRow::Look(const ActivityLogEntry &, bool isAr)> look;
        std::function<QString(bool isAr)> hint;
        std::function<QString(bool isAr)> emptyText;
    };
    struct Shown {
        const std::vector<ActivityLogEntry> *entries = nullptr;
        QString action;
        bool loading = false;
    };

    explicit ActivityLogPanel(Config config, QWidget *parent = nullptr);

    void present(const Shown &shown, bool isAr);
    QString searchText() const;
    // Rows are built anew (a language change).
    void invalidateRows();

signals:
    void actionChosen(const QString &action);
    void searchSubmitted();
    void searchEdited(const QString &text);

private:
    Config m_config;
    std::vector<QPushButton *> m_chips;
    QLineEdit *m_search = nullptr;
    QPushButton *m_filter = nullptr;
    QStackedWidget *m_body = nullptr; // progress, empty, rows
    TextLabel *m_empty = nullptr;
    RowListView *m_list = nullptr;
    VectorListModel<ActivityLogEntry> *m_rows = nullptr;
};
