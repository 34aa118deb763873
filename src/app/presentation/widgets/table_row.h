#pragma once
// TableRow: one row of the studio's course tables (and of any table of the same look), with a thin
// line under it. Cells, at the table's column weights:
//   1     an icon (a verified badge in cyan for a course with a certificate, else a document icon
//         in grey) followed by the title, cut with "…";
//   2..5  four values in monospace: white at 70 %, green, cyan and bold white;
//   6     only for a table with an action column: a small "Edit" text button, or nothing.
//
// A row of a LongListView: a table's own row class says in bind() what a record shows.
//
//   class PerformanceRow : public TableRow {
//       void bind(const QModelIndex &index) override
//       {
//           setKey(u"studio_performance_row_"_s + QString::number(index.row())); // row and cells
//           setContent({.title = title, .values = {a, b, c, d}, .certified = true, .editable = true});
//       }
//   };
//   connect(row, &TableRow::editClicked, ...);
//
// Keys: the row's key, and the key followed by "_title", "_value_1" … "_value_4" and "_edit".
// Texts are plain text.

#include "presentation/widgets/long_list_row.h"

#include <QString>
#include <QStringList>

#include <vector>

class ElidingLabel;
class QBoxLayout;
class QLabel;
class QPushButton;

class TableRow : public LongListRow {
    Q_OBJECT
public:
    static constexpr int cellSpacing = 12;
    static constexpr int rowHeight = 52;

    enum class Actions { none, editColumn };

    struct Content {
        QString title;
        QStringList values; // four texts
        bool certified = false;
        bool editable = false; // the Edit button shows (only with an action column)
        bool operator==(const Content &) const = default;
    };

    TableRow(const std::vector<qreal> &weights, Actions actions, QWidget *parent = nullptr);

    // Adds a cell to a table row's layout at its column weight (TableHeaderRow does the same, so
    // that headers and rows line up): the cell takes its weight's share of the width, whatever it
    // holds.
    static void addCell(QBoxLayout *row, QWidget *cell, qreal weight);

    // A table's own row class shows a record of its long list here; a row used on its own is given
    // its content with setKey() and setContent().
    void bind(const QModelIndex &index) override { Q_UNUSED(index); }
    // The keys of the record shown (taken off when the row goes back to the list's pool).
    void setKey(const QString &key);
    void setContent(const Content &content);
    const Content &content() const { return m_content; }
    QPushButton *editButton() const { return m_edit; }

signals:
    void editClicked();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _applyContent();
    void _applyLanguage();

    Content m_content;
    QLabel *m_icon = nullptr;
    ElidingLabel *m_title = nullptr;
    std::vector<ElidingLabel *> m_values;
    QPushButton *m_edit = nullptr;
};
