#pragma once
// One row card of the user profile dialog's lists, as a row of a long list: a title, an optional
// subtitle, an optional thin progress bar under them, and at the end an optional amount (bold
// monospace, in its colour) and an optional status pill. What a row shows comes from the dialog's
// `describe` function, so one row serves every list of the dialog.

#include "presentation/widgets/long_list_row.h"

#include <QColor>
#include <QString>

#include <functional>

class QHBoxLayout;
class QProgressBar;
class TagLabel;
class TextLabel;

class ProfileListRow : public LongListRow {
    Q_OBJECT
public:
    struct Look {
        QString title{};
        QString subtitle{};     // empty: none
        QString amount{};       // empty: none
        QColor amountColor{};
        QString pill{};         // empty: none (shown in capitals)
        QColor pillColor{};
        bool pillFirst = false; // the pill before the amount (else after it)
        double progress = -1;   // 0..1, or below 0: no bar
        QString key{};          // the row's element key (empty: none)
    };
    using Describe = std::function<Look(const QModelIndex &index)>;

    explicit ProfileListRow(Describe describe, QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    // Shows `look` (the lists built in full use the row outside a long list).
    void show(const Look &look);

    // A pill's look: the word in the colour on the colour at 15 %, border at 40 %, bold monospace.
    static void applyPill(TagLabel *pill, const QString &word, const QColor &color);

private:
    Describe m_describe;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QProgressBar *m_progress = nullptr;
    TextLabel *m_amount = nullptr;
    TagLabel *m_pill = nullptr;
    QColor m_shownAmountColor;
    QHBoxLayout *m_row = nullptr;
    bool m_pillFirst = false;
};
