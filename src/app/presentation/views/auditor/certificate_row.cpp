/*
 * Builds a row of two text labels and a status pill, then fills it from an audit certificate. The
 * constructor creates and styles the widgets without any text; bind() supplies text, alignment,
 * pill colour and object names. resizeEvent() turns the same layout between side by side and
 * stacked, so no widget is rebuilt when the width changes.
 */
#include "presentation/views/auditor/certificate_row.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "data/models/audit_certificate.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QResizeEvent>

CertificateRow::CertificateRow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("auditor_certificate_row"));
    // A QWidget subclass does not paint its style sheet background without this attribute, so the
    // card's fill and border would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CertificateRow { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(14, 12, 14, 12);
    m_layout->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(this);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1; %2")
                               .arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().bodyFont(14, 700))));
    m_details = new TextLabel(this);
    m_details->setWordWrap(true);
    m_details->setStyleSheet(QStringLiteral("color: %1; %2")
                                 .arg(AppColors::css(AppColors::textSecondary), cssFont(AppTheme::current().labelFont(11.5, 500))));
    // Plain text shows markup-like characters in the certificate's data as typed.
    for (TextLabel *label : {m_title, m_details})
        label->setTextFormat(Qt::PlainText);
    texts->addWidget(m_title);
    texts->addWidget(m_details);
    m_layout->addLayout(texts, 1);
    m_pill = new TagLabel(this);
    // Leading alignment keeps the pill at its own width when the row is stacked, and follows the
    // layout direction.
    m_layout->addWidget(m_pill, 0, Qt::AlignVCenter | Qt::AlignLeading);
}

// `row` goes into the object names alone: 3 gives "auditor_certificate_title_3", so rows shown
// together need different numbers to be found by name.
void CertificateRow::bind(const AuditCertificate &certificate, int row, bool isAr)
{
    const QString index = QString::number(row);
    m_title->setObjectName(QStringLiteral("auditor_certificate_title_") + index);
    m_title->setText(auditortexts::certificateTitle(certificate, isAr));
    m_details->setObjectName(QStringLiteral("auditor_certificate_details_") + index);
    m_details->setText(auditortexts::certificateDetails(certificate, isAr));
    m_pill->setObjectName(QStringLiteral("auditor_certificate_status_") + index);
    const QColor colour = certificate.isPublic() ? auditortexts::green : auditortexts::red;
    m_pill->setTag(auditortexts::certificatePill(certificate, isAr), TagLabel::Look{colour, 0.15, 0.0, 10, 800, true, 12, 10, 4});
    // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout, so isAr alone
    // decides the side.
    for (TextLabel *label : {m_title, m_details})
        label->setAlignment((isAr ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

// A width of 519 stacks the pill under the texts, 520 puts it beside them. The direction is set
// only when it changes.
void CertificateRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QBoxLayout::Direction direction =
        event->size().width() < narrowBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_layout->direction() != direction)
        m_layout->setDirection(direction);
}
