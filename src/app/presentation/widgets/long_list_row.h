#pragma once
// One row widget of a LongListView. The list makes rows only for the records in the visible part
// of the page and reuses them as the page scrolls: a row shows whatever record bind() hands it, so
// everything it shows is set in bind(), and nothing of an earlier record may stay behind.
//
//   class LedgerRowWidget : public LongListRow {
//       void bind(const QModelIndex &index) override
//       {
//           const WalletLedgerRow &row = recordAt<WalletLedgerRow>(index);
//           setKey(this, u"wallet_ledger_row_%1"_s.arg(index.row()));
//           setKey(m_amount, u"wallet_ledger_row_%1_amount"_s.arg(index.row()));
//           m_title->setText(row.title);
//       }
//   };
//
// Element keys of a record go through setKey(): the list clears them when the row goes back to the
// pool, so a key names a row on screen only. Style sheets select by a fixed objectName of their own
// (or a property), never by a key.
//
// Keep bind() cheap (it runs as rows scroll into view): set texts, values and checked or enabled
// states; set a style sheet only when the look really changes. A row is a QFrame, so a card's
// look comes from a style sheet on the row itself; a row whose parts move with its width (side by
// side when wide, stacked when narrow) arranges them in setRowWidth(), which the list calls before
// it measures or places the row.

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QFrame>

#include <vector>

class LongListRow : public QFrame {
    Q_OBJECT
public:
    explicit LongListRow(QWidget *parent = nullptr) : QFrame(parent) { }

    // Shows the record of `index` (a row of the list's model, column 0).
    virtual void bind(const QModelIndex &index) = 0;
    // The row is about to be measured or placed at `width` pixels.
    virtual void setRowWidth(int width) { Q_UNUSED(width); }
    // The row went back to the pool (its keys are already gone): a row may let go of what it made
    // for the record it showed.
    virtual void released() { }

    // The row of the list's model this widget shows now; -1 while it waits in the pool.
    int boundRow() const { return m_boundRow; }

protected:
    // Gives `widget` (this row or one of its parts) the element key of the record shown.
    void setKey(QWidget *widget, const QString &key);

private:
    friend class LongListView;
    // Takes the record's keys off the row (it goes back to the pool).
    void _clearKeys();

    int m_boundRow = -1;
    std::vector<QPointer<QWidget>> m_keyed;
};
