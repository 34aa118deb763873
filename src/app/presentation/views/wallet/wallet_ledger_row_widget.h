#pragma once
// One row of the wallet's transaction ledger, as the ledger's long list shows it: a green down
// arrow or a red up arrow, the title (the Arabic stand-in titles for rows without a description),
// "<id> • <date>" and the signed amount. Keys "wallet_ledger_row_<n>" (n: the row's place in the
// filtered ledger) and "_title", "_meta", "_amount" after it.

#include "presentation/widgets/long_list_row.h"

class ElidingLabel;
class QFrame;
class QLabel;

class WalletLedgerRowWidget : public LongListRow {
    Q_OBJECT
public:
    explicit WalletLedgerRowWidget(QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;

private:
    QFrame *m_divider = nullptr;
    QLabel *m_circle = nullptr;
    ElidingLabel *m_title = nullptr;
    ElidingLabel *m_meta = nullptr;
    QLabel *m_amount = nullptr;
    int m_shownInflow = -1; // the arrow and colours drawn now (-1: none yet)
};
