#pragma once
// PayoutCard: one instructor payout request of the accountant's payouts tab. The first line
// "<instructor> — $<amount>" with the state label at its other end (below it when narrow), the
// e-mail, method and date, the cyan "Processed by" line when a processor is named, and the
// buttons the status offers (all disabled while the request's change runs).

#include <QWidget>

class PayoutRequest;
class QBoxLayout;
class QPushButton;
class TagLabel;
class TextLabel;

class PayoutCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 520;

    explicit PayoutCard(QWidget *parent = nullptr);
    void bind(const PayoutRequest &request, bool busy, bool isAr);
    qint64 payoutId() const { return m_id; }

signals:
    // The new status asked for: "approved", "paid" or "rejected".
    void statusRequested(qint64 payoutId, const QString &status);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *_button(const QString &status, const QColor &fill, const QColor &text);

    qint64 m_id = 0;
    QBoxLayout *m_head = nullptr;
    TextLabel *m_title = nullptr;
    TagLabel *m_status = nullptr;
    TextLabel *m_details = nullptr;
    TextLabel *m_processed = nullptr;
    QWidget *m_buttons = nullptr;
    QPushButton *m_approve = nullptr;
    QPushButton *m_paid = nullptr;
    QPushButton *m_reject = nullptr;
};
