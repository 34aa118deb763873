#pragma once
// OfficialCertificateCard: one issued certificate drawn as a diploma. From top to bottom, centred:
// the seal beside the academy's wordmark, the heading and a short rule in the accent colour, the
// holder (large, in gold) and the holder's university, the course and its category pill, a
// divider, then a row that wraps on narrow widths: issue date, verified score and faculty, and the
// verification block (QR tile, credential id, fingerprint).
//
// The accent (frame, glow, rule) is red when the certificate looks revoked (status "revoked" or
// not verified), else gold; the score is red or green by the same test. Compact: smaller margins
// and type, nothing else changes. Texts follow the interface language (Arabic: no letter spacing
// on the capitalised lines).

#include "data/models/verified_certificate_model.h"

#include <QColor>
#include <QFrame>

#include <utility>
#include <vector>

class CertificateQrTile;
class ElidingLabel;
class QBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class TagLabel;
class TextLabel;

class OfficialCertificateCard : public QFrame {
    Q_OBJECT
public:
    explicit OfficialCertificateCard(
        VerifiedCertificateModel certificate, bool compact = false, QWidget *parent = nullptr);

    void setCertificate(VerifiedCertificateModel certificate);
    const VerifiedCertificateModel &certificate() const { return m_certificate; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // Status "revoked" or not verified.
    static bool looksRevoked(const VerifiedCertificateModel &certificate);
    // Frame, glow and rule: red (accent) when revoked-looking, else gold.
    static QColor accentFor(const VerifiedCertificateModel &certificate);
    // The verified score: red (danger) when revoked-looking, else green (success).
    static QColor gradeColorFor(const VerifiedCertificateModel &certificate);
    QColor accentColor() const { return accentFor(m_certificate); }

    CertificateQrTile *qrTile() const { return m_qr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct MetaItem {
        QWidget *box = nullptr;
        TextLabel *label = nullptr;
        TextLabel *value = nullptr;
    };

    void _build();
    void _applyState();
    void _applyWrap(int width);
    MetaItem _buildMetaItem(const QString &key);

    VerifiedCertificateModel m_certificate;
    bool m_compact = false;
    std::vector<std::pair<QSpacerItem *, int>> m_gaps; // the gaps of the column and their full sizes
    QSpacerItem *m_universityGap = nullptr;

    QVBoxLayout *m_column = nullptr;
    QLabel *m_seal = nullptr;
    TextLabel *m_wordmark = nullptr;
    TextLabel *m_heading = nullptr;
    QFrame *m_rule = nullptr;
    TextLabel *m_awardedTo = nullptr;
    TextLabel *m_studentName = nullptr;
    TextLabel *m_university = nullptr;
    TextLabel *m_completed = nullptr;
    TextLabel *m_courseTitle = nullptr;
    TagLabel *m_category = nullptr;
    QFrame *m_divider = nullptr;
    QBoxLayout *m_bottom = nullptr;
    MetaItem m_issueDate;
    MetaItem m_grade;
    MetaItem m_faculty;
    QWidget *m_verification = nullptr;
    CertificateQrTile *m_qr = nullptr;
    TextLabel *m_codeLabel = nullptr;
    ElidingLabel *m_code = nullptr;
    TextLabel *m_hashLabel = nullptr;
    ElidingLabel *m_hash = nullptr;
};
