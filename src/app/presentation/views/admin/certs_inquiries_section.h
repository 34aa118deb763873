#pragma once
// The console's certificates and inquiries section (key "admin_certs_inquiries_section"): two cards
// of full width, 20 apart, each titled with the count of its whole list and holding at most the
// first 30 entries. The certificates card ("admin_certificates_card", green) shows per row the
// holder and course, the code, score and date, and "ACTIVE" or "REVOKED" at the row's end (below
// when the row is narrow); the inquiries card ("admin_inquiries_card", cyan) the sender with the
// e-mail, the status label at the end and the whole message. A card whose read failed shows the
// failure's text in muted red in place of its empty text; the other card is unaffected.
//
// Display only: the section shows what it is given (setView).

#include "data/models/client_inquiry.h"
#include "data/models/issued_certificate.h"

#include <QFrame>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;
class TextLabel;

struct CertsInquiriesView {
    std::vector<IssuedCertificate> certificates{};
    std::optional<QString> certificatesError{};
    std::vector<ClientInquiry> inquiries{};
    std::optional<QString> inquiriesError{};
    bool operator==(const CertsInquiriesView &) const = default;
};

class CertsInquiriesSection : public QWidget {
    Q_OBJECT
public:
    explicit CertsInquiriesSection(QWidget *parent = nullptr);

    void setView(const CertsInquiriesView &view);
    const CertsInquiriesView &view() const { return m_view; }

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Card {
        QFrame *frame = nullptr;
        TextLabel *title = nullptr;
        TextLabel *empty = nullptr;
        QVBoxLayout *rows = nullptr;
    };
    Card _buildCard(const QString &key, const QColor &accent);
    void _apply();
    void _applyCertificates();
    void _applyInquiries();
    void _applyEmpty(const Card &card, bool hasRows, const std::optional<QString> &error, const QString &emptyText);
    QFrame *_certificateRow(const IssuedCertificate &certificate, int index);
    QFrame *_inquiryRow(const ClientInquiry &inquiry, int index);

    CertsInquiriesView m_view;
    Card m_certificates;
    Card m_inquiries;
};
