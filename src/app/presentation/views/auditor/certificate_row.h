#pragma once
// CertificateRow: one issued certificate in the auditor's certificates view. "<student> —
// <course>" in white bold, "Code: …  •  Score: …%  •  Issued: …" in light grey monospace, and the
// "VERIFIED" / "REVOKED" pill at the row's end (under the texts on a narrow row).

#include <QWidget>

class AuditCertificate;
class QBoxLayout;
class TagLabel;
class TextLabel;

class CertificateRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 520;

    explicit CertificateRow(QWidget *parent = nullptr);
    void bind(const AuditCertificate &certificate, int row, bool isAr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_layout = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_details = nullptr;
    TagLabel *m_pill = nullptr;
};
