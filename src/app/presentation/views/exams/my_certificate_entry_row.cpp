/*
 * Shows one earned certificate as a card with two buttons, in a row widget that bind can fill
 * again with another record. The constructor builds the widgets around an empty certificate; bind
 * then stores the record, renames the widgets after its id and refreshes the card. The button
 * signals carry no data, so a listener reads certificate() to learn which record is meant.
 */
#include "presentation/views/exams/my_certificate_entry_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/record_list_model.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>

MyCertificateEntryRow::MyCertificateEntryRow(std::function<bool()> compact, QWidget *parent)
    : LongListRow(parent), m_compact(std::move(compact))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Without a compact callback the card takes its full form.
    m_card = new OfficialCertificateCard(VerifiedCertificateModel(), m_compact && m_compact(), this);
    column->addWidget(m_card);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_copy = new QPushButton(this);
    m_copy->setIcon(MaterialIcons::icon(u"link", AppColors::highlight));
    m_view = new QPushButton(this);
    m_view->setIcon(MaterialIcons::icon(u"workspace_premium", AppColors::white));
    AppTheme::setVariant(m_copy, QStringLiteral("outlined"));
    AppTheme::setVariant(m_view, QStringLiteral("primary"));
    for (QPushButton *button : {m_copy, m_view}) {
        // Keeps Enter in a surrounding dialog from pressing either button.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }
    // The stretch comes first and pushes both buttons to the trailing edge.
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_view);
    column->addLayout(buttons);
    connect(m_copy, &QPushButton::clicked, this, &MyCertificateEntryRow::copyRequested);
    connect(m_view, &QPushButton::clicked, this, &MyCertificateEntryRow::viewRequested);
    _applyTexts();
}

// Everything tied to the previous record has to be replaced here. The keys follow the id: "A7"
// names the view button "my_cert_view_btn_A7".
void MyCertificateEntryRow::bind(const QModelIndex &index)
{
    m_certificate = recordAt<VerifiedCertificateModel>(index);
    const QString &id = m_certificate.certificateId();
    setKey(this, QStringLiteral("my_certificate_") + id);
    setKey(m_copy, QStringLiteral("my_cert_copy_link_btn_") + id);
    setKey(m_view, QStringLiteral("my_cert_view_btn_") + id);
    // Asked again at each bind, since the page may have changed width since the row was made or
    // last filled.
    m_card->setCompact(m_compact && m_compact());
    m_card->setCertificate(m_certificate);
    _applyTexts();
}

void MyCertificateEntryRow::_applyTexts()
{
    m_copy->setText(buttonText(AppLocalizations::text(u"certs_copy_link")));
    m_view->setText(buttonText(AppLocalizations::text(u"certs_view_diploma")));
}

// Only the button texts are renewed here; the event then goes on to the base class.
void MyCertificateEntryRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
    LongListRow::changeEvent(event);
}
