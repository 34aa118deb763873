#pragma once
// OfficialCertificateDialog: a certificate's card in a modal dialog (at most 840 wide, scrolling
// when too tall) with a live status banner, a close button, and "Copy ID", "Copy Verify Link" and
// "Save PNG". Its close button, Escape and a click outside it close it.
//
//   OfficialCertificateDialog::show(this, certificate, /*liveVerify=*/true);   // modal, not blocking
//
// The banner reads the verification status: "valid" green, "not_found" and anything else red. It
// starts from the certificate ("valid" when it is verified, else "revoked"); with liveVerify the
// dialog asks the server once when it opens, and the answer replaces the status (unless it is
// "offline") and, when it carries one, the certificate shown. Save PNG writes the card as shown
// (CertificateImageExport) and reports the path or the failure in a notice.
//
// A page of the page pattern: the state below is all it shows, _applyState() writes it into the
// widgets, the requests run through trackAction(), and answers that arrive after the dialog has
// closed are dropped (a started file write still completes).

#include "data/models/verified_certificate_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/widgets/dialog_frame.h"

#include <QString>

class BusyButton;
class OfficialCertificateCard;
class ProgressRing;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TextLabel;

struct OfficialCertificateDialogState {
    VerifiedCertificateModel displayCert; // the certificate shown
    QString verificationStatus;           // "valid", "revoked", "not_found" or the server's status text
    ActionState verifying;                // the live verification runs
    ActionState exporting;                // Save PNG runs
};

class OfficialCertificateDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 840;

    OfficialCertificateDialog(VerifiedCertificateModel certificate, bool liveVerify, QWidget *parent = nullptr);
    ~OfficialCertificateDialog() override;

    // Opens a dialog over the window of `over` (modal to it, deleted when closed) and returns it;
    // its finished() signal tells when it closes.
    static OfficialCertificateDialog *show(QWidget *over, VerifiedCertificateModel certificate, bool liveVerify);
    using QWidget::show;

    const OfficialCertificateDialogState &state() const { return m_state; }
    bool isVerifying() const { return m_state.verifying.isRunning(); }
    bool isExporting() const { return m_state.exporting.isRunning(); }
    OfficialCertificateCard *card() const { return m_card; }
    // The boundary around the card that the image is rendered from.
    QWidget *cardBoundary() const { return m_boundary; }

    // The text-table key of the banner for a verification status.
    static QString bannerKey(const QString &status);
    // "Copy Verify Link": puts the certificate's verification address on the clipboard and shows it
    // in a notice over the window of `over`.
    static void copyVerifyLink(QWidget *over, const VerifiedCertificateModel &certificate);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _build();
    void _applyState();
    void _fit();

    void _runLiveVerification();
    void _exportCertificatePng();
    void _copyId();

    OfficialCertificateDialogState m_state;
    QString m_announced; // the banner text screen readers were last told

    QFrame *m_banner = nullptr;
    QLabel *m_bannerIcon = nullptr;
    TextLabel *m_bannerText = nullptr;
    ProgressRing *m_bannerSpinner = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_boundary = nullptr;
    OfficialCertificateCard *m_card = nullptr;
    QPushButton *m_copyId = nullptr;
    QPushButton *m_copyLink = nullptr;
    BusyButton *m_save = nullptr;
    bool m_fitPending = false;
};
