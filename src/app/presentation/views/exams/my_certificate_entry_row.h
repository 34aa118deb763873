#pragma once
// One entry of "My Earned Certificates", as the tab's long list shows it: the diploma card
// (compact on a narrow page) and under it "Copy Verify Link" and "View Certificate". Keys
// "my_certificate_<id>", "my_cert_copy_link_btn_<id>" and "my_cert_view_btn_<id>".

#include "data/models/verified_certificate_model.h"
#include "presentation/widgets/long_list_row.h"

#include <functional>

class OfficialCertificateCard;
class QPushButton;

class MyCertificateEntryRow : public LongListRow {
    Q_OBJECT
public:
    // `compact` tells whether the page is narrow now.
    explicit MyCertificateEntryRow(std::function<bool()> compact, QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    const VerifiedCertificateModel &certificate() const { return m_certificate; }

signals:
    void copyRequested();
    void viewRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();

    std::function<bool()> m_compact;
    VerifiedCertificateModel m_certificate;
    OfficialCertificateCard *m_card = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_view = nullptr;
};
