#pragma once
// StudioPayoutRow: one payout request of the studio's payout history: "$300.00 USD · PayPal", under
// it in grey the date (and " · " + the staff's note when there is one), and the status chip at the
// end of the row.
//
// A row of the payout history's long list: bind() shows a request; the row keeps no state of its
// own. Keys: "studio_payout_row_<n>" (n: its place in the list), and that key followed by
// "_amount", "_date" and "_status".

#include "data/models/studio_payout_request.h"

#include "presentation/widgets/long_list_row.h"

class TagLabel;
class TextLabel;

class StudioPayoutRow : public LongListRow {
    Q_OBJECT
public:
    explicit StudioPayoutRow(QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    void bind(const StudioPayoutRequest &request, const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextLabel *m_amount = nullptr;
    TextLabel *m_date = nullptr;
    TagLabel *m_status = nullptr;
};
