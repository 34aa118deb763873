#pragma once
// One certificate of the public registry: the seal, the holder, the credential id (cyan,
// monospace), the course, the university and issue date (each after its icon, shown even when
// empty), the grade in a green pill and a "View Certificate" button. Narrower than 640 the row
// stacks: seal, name over id and the pill in one row, then the course, the meta line and a
// full-width button; wider, everything sits in one row with the id in a chip beside the name.
// A click on the row or its button emits opened(). A row of the registry's long list: it shows
// the certificate bind() hands it (keys "registry_row_<id>" and "registry_view_cert_btn_<id>").

#include "data/models/verified_certificate_model.h"
#include "presentation/widgets/long_list_row.h"

class ElidingLabel;
class QLabel;
class QPushButton;
class TagLabel;
class TextLabel;

class CertificateRegistryRow : public LongListRow {
    Q_OBJECT
public:
    static constexpr int stackBelow = 640;

    explicit CertificateRegistryRow(QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    void setRowWidth(int width) override;
    // Shows `certificate` (bind() with the record of a list row).
    void setCertificate(VerifiedCertificateModel certificate);
    const VerifiedCertificateModel &certificate() const { return m_certificate; }
    bool isStacked() const { return m_stacked; }
    QPushButton *viewButton() const { return m_view; }

signals:
    void opened();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void _build();
    void _applyTexts();
    void _arrange(bool stacked);
    void _applyFrame();
    QWidget *_buildMetaWrap();
    TextLabel *_iconText(QWidget *meta, QStringView icon, const QString &key);
    QLabel *_buildSealAvatar();

    VerifiedCertificateModel m_certificate;
    bool m_stacked = false;
    bool m_arranged = false;
    bool m_hovered = false;

    QLabel *m_seal = nullptr;
    TextLabel *m_name = nullptr;
    TagLabel *m_code = nullptr;
    TextLabel *m_course = nullptr;
    QWidget *m_meta = nullptr;
    TextLabel *m_university = nullptr;
    TextLabel *m_issueDate = nullptr;
    TagLabel *m_grade = nullptr;
    QPushButton *m_view = nullptr;
};
