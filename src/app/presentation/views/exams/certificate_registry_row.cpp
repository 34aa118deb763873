/*
 * Builds one clickable row of a certificate list and lays the same child widgets out in one of two
 * ways, by width. The constructor makes the widgets once; after that setCertificate() fills them,
 * and _arrange() only replaces the layout that places them. Both work from m_certificate and
 * m_stacked, because the look and text of the id tag depend on the pair. Hover and language
 * changes rewrite only the frame style or the texts, so they need neither a new layout nor new
 * data.
 */
#include "presentation/views/exams/certificate_registry_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// The credential id: a chip beside the name, or a cyan line under it when the row is stacked.
TagLabel::Look codeChip()
{
    return {AppColors::highlight, 0.08, 0.35, 11.5, 700, true, 6, 8, 2};
}

// Keeps the chip's colour, 11.5, 700 and flag and zeroes every other number, so the id reads as
// plain text. A change to the id's colour has to be made in both looks.
TagLabel::Look codeLine()
{
    return {AppColors::highlight, 0.0, 0.0, 11.5, 700, true, 0, 0, 0};
}

} // namespace

// A small icon before a text; the text may be empty (the icon stays).
TextLabel *CertificateRegistryRow::_iconText(QWidget *meta, QStringView icon, const QString &key)
{
    auto *item = new QWidget(meta);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    QLabel *glyph = decorativeGlyph(item, icon, 15, AppColors::textMuted);
    auto *label = new TextLabel(item);
    label->setObjectName(key);
    label->setFont(AppTheme::current().bodyFont(12.5));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The cast is unchecked: meta must already carry a FlowLayout, which _buildMetaWrap() installs
    // before its first call here.
    static_cast<FlowLayout *>(meta->layout())->addWidget(item);
    return label;
}

// _build() has to come first, since _applyTexts() and _arrange() write to the widgets it makes.
// The row starts unstacked and may switch once a width arrives through setRowWidth() or a resize.
CertificateRegistryRow::CertificateRegistryRow(QWidget *parent) : LongListRow(parent)
{
    setCursor(Qt::PointingHandCursor);
    _build();
    _applyTexts();
    _applyFrame();
    _arrange(false);
}

void CertificateRegistryRow::bind(const QModelIndex &index)
{
    setCertificate(recordAt<VerifiedCertificateModel>(index));
}

// Picks the arrangement from a given width without waiting for a resize event. The limit is the
// one resizeEvent() uses, so the two agree: 639 stacks, 640 does not.
void CertificateRegistryRow::setRowWidth(int width)
{
    _arrange(width < stackBelow);
}

void CertificateRegistryRow::setCertificate(VerifiedCertificateModel certificate)
{
    m_certificate = std::move(certificate);
    // Read from m_certificate, not from the parameter, which has just been moved from.
    const QString &id = m_certificate.certificateId();
    setKey(this, QStringLiteral("registry_row_") + id);
    setKey(m_view, QStringLiteral("registry_view_cert_btn_") + id);
    m_name->setText(m_certificate.studentName());
    m_course->setText(m_certificate.courseTitle());
    m_university->setText(m_certificate.universityOrOrg());
    m_issueDate->setText(m_certificate.issueDate());
    m_grade->setTag(m_certificate.grade(), TagLabel::Look{AppColors::success, 0.12, 0.45, 12, 700, true, 11, 10, 3});
    // The look must follow the current arrangement here, as _arrange() returns early while that
    // stays the same and would not refresh the id.
    m_code->setTag(m_certificate.certificateId(), m_stacked ? codeLine() : codeChip());
    _applyTexts();
}

QLabel *CertificateRegistryRow::_buildSealAvatar()
{
    auto *seal = new QLabel(this);
    seal->setFixedSize(42, 42);
    seal->setAlignment(Qt::AlignCenter);
    seal->setFont(MaterialIcons::font(22));
    seal->setText(MaterialIcons::glyph(u"workspace_premium"));
    seal->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 10px;")
            .arg(AppColors::css(AppColors::gold), AppColors::css(AppColors::withOpacity(AppColors::gold, 0.1)),
                AppColors::css(AppColors::withOpacity(AppColors::gold, 0.55))));
    // The seal's text is an icon-font glyph, which says nothing useful when read aloud.
    accessibility::hideFromScreenReaders(seal);
    return seal;
}

QWidget *CertificateRegistryRow::_buildMetaWrap()
{
    auto *meta = new QWidget(this);
    new FlowLayout(meta, 16, 4);
    m_university = _iconText(meta, u"account_balance", QStringLiteral("registry_row_university"));
    m_issueDate = _iconText(meta, u"calendar_today", QStringLiteral("registry_row_issue_date"));
    return meta;
}

void CertificateRegistryRow::_build()
{
    const AppTheme &theme = AppTheme::current();
    m_seal = _buildSealAvatar();
    m_name = new TextLabel(this);
    m_name->setObjectName(QStringLiteral("registry_row_name"));
    m_name->setWordWrap(true);
    m_name->setFont(theme.headingFont(16, 700));
    m_name->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textPrimary)));
    m_code = new TagLabel(this);
    m_code->setObjectName(QStringLiteral("registry_row_code"));
    m_course = new TextLabel(this);
    m_course->setObjectName(QStringLiteral("registry_row_course"));
    m_course->setWordWrap(true);
    m_course->setFont(theme.bodyFont(13.5, 500));
    m_course->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textSecondary)));
    m_meta = _buildMetaWrap();
    // The grade pill: green whatever the certificate's status.
    m_grade = new TagLabel(this);
    m_grade->setObjectName(QStringLiteral("registry_row_grade"));
    m_view = new QPushButton(this);
    // Inside a QDialog a push button is auto-default and could take the Enter key; this one opts
    // out.
    m_view->setAutoDefault(false);
    m_view->setIcon(MaterialIcons::icon(u"workspace_premium", AppColors::highlight));
    AppTheme::setVariant(m_view, QStringLiteral("outlined"));
    // The button handles its own left clicks, so they reach opened() through this connection and
    // not also through mouseReleaseEvent().
    connect(m_view, &QPushButton::clicked, this, &CertificateRegistryRow::opened);
}

// Runs at construction, for each new certificate and on a language change. Only the button's label
// is translated; the accessible name joins holder, course and id as they are.
void CertificateRegistryRow::_applyTexts()
{
    m_view->setText(buttonText(AppLocalizations::text(u"certs_view_diploma")));
    setAccessibleName(m_certificate.studentName() + QStringLiteral(", ") + m_certificate.courseTitle() +
        QStringLiteral(", ") + m_certificate.certificateId());
}

void CertificateRegistryRow::_applyFrame()
{
    // The type selector keeps the background and border off the child widgets, which a bare rule
    // would also reach.
    setStyleSheet(
        QStringLiteral("CertificateRegistryRow { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(AppColors::css(m_hovered ? AppColors::hoverSurface : AppColors::surface),
                AppColors::css(m_hovered ? AppColors::withOpacity(AppColors::gold, 0.45) : AppColors::hairline)));
}

void CertificateRegistryRow::_arrange(bool stacked)
{
    // Every resize ends up here, so a repeat of the same arrangement costs nothing. m_arranged
    // lets the constructor's first call through: m_stacked is already false then and would match,
    // leaving the row without a layout.
    if (m_arranged && stacked == m_stacked)
        return;
    m_arranged = true;
    m_stacked = stacked;
    // The widgets stay; only the layout that places them is made anew.
    delete layout();
    // The id: a chip beside the name in one row, a cyan line under the name when stacked.
    m_code->setTag(m_certificate.certificateId(), stacked ? codeLine() : codeChip());
    // A widget takes a layout only when it has none, so the old one had to be deleted first; its
    // nested layouts go with it.
    if (stacked) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(10);
        auto *head = new QHBoxLayout;
        head->setSpacing(12);
        auto *who = new QVBoxLayout;
        who->setSpacing(3);
        who->addWidget(m_name);
        who->addWidget(m_code);
        head->addWidget(m_seal, 0, Qt::AlignTop);
        head->addLayout(who, 1);
        head->addWidget(m_grade, 0, Qt::AlignTop);
        column->addLayout(head);
        column->addWidget(m_course);
        column->addWidget(m_meta);
        column->addWidget(m_view);
        // The button outlives each layout, so both branches must set its policy. Without the reset
        // in the other one it would stay Expanding after the row widens again.
        m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(18, 16, 18, 16);
        row->setSpacing(16);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(5);
        auto *nameLine = new QHBoxLayout;
        nameLine->setSpacing(10);
        nameLine->addWidget(m_name, 0, Qt::AlignVCenter);
        nameLine->addWidget(m_code, 0, Qt::AlignVCenter);
        // Takes the spare width, so that the chip follows the name instead of drifting to the
        // right.
        nameLine->addStretch(1);
        texts->addLayout(nameLine);
        texts->addWidget(m_course);
        texts->addWidget(m_meta);
        row->addWidget(m_seal, 0, Qt::AlignVCenter);
        row->addLayout(texts, 1);
        row->addWidget(m_grade, 0, Qt::AlignVCenter);
        row->addWidget(m_view, 0, Qt::AlignVCenter);
        m_view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

void CertificateRegistryRow::resizeEvent(QResizeEvent *event)
{
    LongListRow::resizeEvent(event);
    _arrange(event->size().width() < stackBelow);
}

void CertificateRegistryRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has left it. The
    // bounds test lets the user cancel a click by dragging off the row before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit opened();
    LongListRow::mouseReleaseEvent(event);
}

void CertificateRegistryRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    _applyFrame();
    LongListRow::enterEvent(event);
}

void CertificateRegistryRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    _applyFrame();
    LongListRow::leaveEvent(event);
}

// Only _applyTexts() reads translations in this row, so the layout and the certificate are left
// alone.
void CertificateRegistryRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
    LongListRow::changeEvent(event);
}
