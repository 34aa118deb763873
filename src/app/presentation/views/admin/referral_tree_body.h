#pragma once
// The body of the economy panel's third card (key "admin_referral_tree_section"): the summary
// tags, the search field ("admin_referral_tree_search", 300 wide, the full width while the window
// is under 700) with "Refresh Tree" ("admin_referral_tree_refresh_btn", waiting while the tree
// loads), then the placeholder while it loads, else the visible members as one long list (only
// the rows in view are built) or the empty text ("admin_referral_tree_empty").
//
// Enter in the search field and the refresh button ask for a reload; typing alone sends nothing.
// Left and Right on the list's current row fold and unfold it (mirrored in Arabic).
//
// It shows what it is given (setView) and reports what the administrator does.

#include "data/models/referral_tree.h"
#include "presentation/views/admin/referral_tree_rules.h"
#include "presentation/widgets/record_list_model.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <set>

class FlowLayout;
class LedgerSkeletonList;
class LongListView;
class QPushButton;
class TextField;
class TextLabel;
class WindowWidthWatch;

struct ReferralTreeView {
    ReferralTreeSummary summary{};
    SharedList<ReferralNode> nodes{};
    std::set<qint64> collapsed{};
    QString search;
    bool loading = false;
};

class ReferralTreeBody : public QWidget {
    Q_OBJECT
public:
    explicit ReferralTreeBody(QWidget *parent = nullptr);

    void setView(const ReferralTreeView &view);
    LongListView *list() const { return m_list; }
    int visibleRowCount() const;

signals:
    void searchEdited(const QString &text);
    void reloadRequested();
    void toggleRequested(qint64 id);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _applyTexts();
    void _applyWidth();

    ReferralTreeView m_view;
    bool m_applied = false;
    QWidget *m_summary = nullptr;
    FlowLayout *m_summaryFlow = nullptr;
    TextField *m_search = nullptr;
    QPushButton *m_refresh = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    TextLabel *m_empty = nullptr;
    LongListView *m_list = nullptr;
    RecordListModel<referraltree::TreeRow> m_rows;
    WindowWidthWatch *m_watch = nullptr;
};
