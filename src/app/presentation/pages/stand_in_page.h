#pragma once
// StandInPage: the plain body shared by the pages that stand in for the app's pages until each is
// built. A stand-in keeps its page's contract exactly (the values it takes, what makes it reload,
// the tab or section it moves to, the callbacks it calls) and shows its title, its tab or section
// and what it loaded as a plain list, so the navigation gate can be driven and tested.
//
// A stand-in is written like any page (state struct, _load through track, setContext with
// changesTo) and hands its rows to showRows() from its _applyState():
//
//   void WalletView::_applyState()
//   {
//       StandInRows rows;
//       rows.add(u"Wallet"_s, m_state.wallet, [](StandInRows &out, const Json &w) { out.lines(w); });
//       showRows(rows);
//   }
//
// The page that replaces a stand-in keeps its class name, file and constructor, so the page
// registry (main/app_pages.cpp) needs no change.

#include "data/models/json_read.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/settled.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

class InlineBanner;
class LedgerSkeletonList;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TextLabel;

// What a stand-in shows: lines (a line may open something when activated), whether something is
// still loading and the first failure.
struct StandInRows {
    struct Row {
        QString text;
        std::function<void()> open; // empty: a plain line
    };
    std::vector<Row> rows;
    bool loading = false;
    std::optional<QString> failure;

    void line(QString text, std::function<void()> open = {}) { rows.push_back({std::move(text), std::move(open)}); }
    // The lines of a JSON value (jsonLines).
    void lines(const Json &value)
    {
        for (const QString &text : jsonLines(value))
            line(text);
    }
    // A heading line, then the value's lines when it is ready; loading and failure are noted.
    template <typename T, typename Lines>
    void add(const QString &heading, const Loadable<T> &value, Lines lines)
    {
        if (!heading.isEmpty())
            line(QStringLiteral("— ") + heading);
        if (value.isLoading())
            loading = true;
        if (value.isFailed() && !failure)
            failure = value.error();
        if (const T *ready = value.valueIfReady())
            lines(*this, *ready);
    }

    // The members of a JSON object as "key: value" lines, or the entries of a list, one each.
    static QStringList jsonLines(const Json &value);
    // A bilingual record text: the Arabic one while Arabic is shown and it is not empty.
    static QString pick(const QString &en, const QString &ar);
};

class StandInPage : public QWidget {
    Q_OBJECT
public:
    // The title as shown (in the current language).
    QString title() const;

protected:
    // `name`: the page's objectName; `titleKey`: the text-table key of its title.
    StandInPage(const QString &name, QString titleKey, QWidget *parent);

    void setTitle(QString titleEn, QString titleAr);
    // The line under the title (the tab or section shown); empty hides it.
    void setSubtitle(const QString &text);
    // The subtitle of a tab: its number and the text-table title of its section.
    void setTabLine(int tab, const QString &sectionKey);
    // A button that calls `action`; its objectName is `key`.
    QPushButton *addAction(const QString &key, QString labelEn, QString labelAr, std::function<void()> action);
    // What the retry button of the failure banner runs.
    void setRetry(std::function<void()> retry);
    void showRows(const StandInRows &rows);

    // Re-applies the texts; subclasses override it to write their state (and call showRows).
    virtual void _applyState() { }
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();

    QString m_titleKey;
    QString m_titleEn;
    QString m_titleAr;
    struct Action {
        QPushButton *button;
        QString en;
        QString ar;
    };
    std::vector<Action> m_actions;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QHBoxLayout *m_actionRow = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    InlineBanner *m_banner = nullptr;
    QListWidget *m_list = nullptr;
    std::vector<std::function<void()>> m_openers;
};
