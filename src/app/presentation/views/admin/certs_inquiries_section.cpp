/*
 * Shows issued certificates and client inquiries as two cards, each with a title, a line for the
 * empty or failed case, and a column of rows. The constructor builds the fixed parts once. From
 * then on data enters through setView, which stores it and calls _apply to refresh the titles and
 * rebuild the rows from the stored view. A language change takes the same path without new data,
 * so whatever depends on data or language belongs under _apply, not in _buildCard.
 */
#include "presentation/views/admin/certs_inquiries_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/certs_inquiries_rules.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/end_side_row.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor certificatesAccent = AppColors::argb(0xFF10B981);
const QColor inquiriesAccent = AppColors::argb(0xFF00D2FF);
// A row's end label moves under its texts below this width.
constexpr int rowStackBelow = 520;

// The parent may be null for a label that is then handed to an EndSideRow. Wrapping is on by
// default; callers with a one-word label switch it off.
TextLabel *certsRowLabel(QWidget *parent, const QString &key, const QString &text, const QColor &color,
    const QFont &font)
{
    auto *label = new TextLabel(parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(color), cssFont(font)));
    label->setText(text);
    return label;
}

QFrame *certsRowFrame(QWidget *parent, const QString &key)
{
    auto *row = new QFrame(parent);
    row->setObjectName(key);
    // The selector names this one frame, so the border and background do not spread to frames
    // inside it. It matches only while the object name equals the key.
    row->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }"_s.arg(key,
        AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(AppColors::withOpacity(Qt::white, 0.08))));
    return row;
}

} // namespace

CertsInquiriesSection::CertsInquiriesSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_certs_inquiries_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    m_certificates = _buildCard(u"admin_certificates"_s, certificatesAccent);
    m_inquiries = _buildCard(u"admin_inquiries"_s, inquiriesAccent);
    column->addWidget(m_certificates.frame);
    column->addWidget(m_inquiries.frame);
    // Needed even without data: setView returns early for a view equal to the initial one, which
    // would leave the titles and empty texts blank.
    _apply();
}

CertsInquiriesSection::Card CertsInquiriesSection::_buildCard(const QString &key, const QColor &accent)
{
    Card card;
    const QString cardKey = key + u"_card"_s;
    card.frame = new QFrame(this);
    card.frame->setObjectName(cardKey);
    card.frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        cardKey, AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(accent, 0.35))));
    auto *column = new QVBoxLayout(card.frame);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(12);
    card.title = new TextLabel(card.frame);
    card.title->setObjectName(key + u"_title"_s);
    card.title->setWordWrap(true);
    accessibility::markAsHeading(card.title);
    column->addWidget(card.title);
    card.empty = new TextLabel(card.frame);
    card.empty->setObjectName(key + u"_empty"_s);
    card.empty->setWordWrap(true);
    column->addWidget(card.empty);
    // Created without a parent; addLayout below gives it to the card's column. It stays separate
    // from the title and empty line so that clearing the rows cannot remove them.
    card.rows = new QVBoxLayout;
    card.rows->setSpacing(10);
    column->addLayout(card.rows);
    return card;
}

void CertsInquiriesSection::setView(const CertsInquiriesView &view)
{
    // An equal view keeps the existing row widgets, so a reload that brings the same data does not
    // rebuild them.
    if (view == m_view)
        return;
    m_view = view;
    _apply();
}

void CertsInquiriesSection::_apply()
{
    const AppTheme &theme = AppTheme::current();
    for (const Card *card : {&m_certificates, &m_inquiries})
        card->title->setStyleSheet(
            u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.headingFont(15, 700))));
    // The title takes the full size, not the number of rows shown: 45 certificates give "(45)"
    // above 30 rows.
    m_certificates.title->setText(certsinquiries::certificatesTitle(int(m_view.certificates.size())));
    m_inquiries.title->setText(certsinquiries::inquiriesTitle(int(m_view.inquiries.size())));
    _applyCertificates();
    _applyInquiries();
}

void CertsInquiriesSection::_applyEmpty(
    const Card &card, bool hasRows, const std::optional<QString> &error, const QString &emptyText)
{
    const AppTheme &theme = AppTheme::current();
    // Visibility depends on the rows alone; the error only selects the colour and text. With no
    // rows and no error, the grey empty text appears.
    card.empty->setVisible(!hasRows);
    // A failed read says so; the empty text would report the failure as "nothing yet".
    const QColor color = error ? AppColors::withOpacity(AppColors::argb(0xFFFF4D6D), 0.8)
                               : AppColors::argb(0xFF8292A8);
    card.empty->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(color), cssFont(theme.bodyFont(13))));
    card.empty->setText(error ? *error : emptyText);
}

void CertsInquiriesSection::_applyCertificates()
{
    // takeAt passes the layout item to the caller, and deleting that item does not delete its
    // widget, so the two are released separately. The loop ends when takeAt returns null for an
    // empty layout.
    while (QLayoutItem *item = m_certificates.rows->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
    // 45 certificates give 30 rows and 12 give 12. With none the loop is skipped and the empty
    // line takes over.
    const int shown = std::min<int>(int(m_view.certificates.size()), certsinquiries::shownRows);
    for (int i = 0; i < shown; ++i)
        m_certificates.rows->addWidget(_certificateRow(m_view.certificates[std::size_t(i)], i));
    _applyEmpty(m_certificates, shown > 0, m_view.certificatesError,
        lang::pick(u"No certificates issued yet."_s, u"لم تصدر أي شهادات بعد."_s));
}

// Follows the same steps as the certificates but with its own list and error, so one card can show
// a failure while the other shows rows.
void CertsInquiriesSection::_applyInquiries()
{
    while (QLayoutItem *item = m_inquiries.rows->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
    const int shown = std::min<int>(int(m_view.inquiries.size()), certsinquiries::shownRows);
    for (int i = 0; i < shown; ++i)
        m_inquiries.rows->addWidget(_inquiryRow(m_view.inquiries[std::size_t(i)], i));
    _applyEmpty(m_inquiries, shown > 0, m_view.inquiriesError,
        lang::pick(u"No client inquiries received yet."_s, u"لم ترد أي استفسارات من العملاء بعد."_s));
}

QFrame *CertsInquiriesSection::_certificateRow(const IssuedCertificate &certificate, int index)
{
    const AppTheme &theme = AppTheme::current();
    // The index is the position in the shown list, so after a rebuild the same name may belong to
    // another certificate.
    const QString key = u"admin_certificate_row_%1"_s.arg(index);
    QFrame *row = certsRowFrame(m_certificates.frame, key);
    // Headline and detail share one widget because EndSideRow takes a single widget for each side;
    // they move together when the row stacks.
    auto *texts = new QWidget;
    auto *lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(certsRowLabel(texts, key + u"_headline"_s, certsinquiries::certificateHeadline(certificate),
        AppColors::white, theme.bodyFont(13.5, 700)));
    lines->addWidget(certsRowLabel(texts, key + u"_detail"_s, certsinquiries::certificateDetail(certificate),
        AppColors::argb(0xFFCBD5E1), theme.labelFont(11.5, 500)));
    const bool active = certificate.isActive();
    auto *validity = certsRowLabel(nullptr, key + u"_validity"_s, certsinquiries::validityText(active),
        AppColors::argb(active ? 0xFF10B981 : 0xFFFF4D6D), theme.labelFont(11, 700));
    // Undoes the wrapping set by certsRowLabel, so that the short word stays on one line beside
    // the texts.
    validity->setWordWrap(false);
    auto *line = new EndSideRow(texts, validity, rowStackBelow, row);
    auto *box = new QVBoxLayout(row);
    box->setContentsMargins(14, 12, 14, 12);
    box->addWidget(line);
    return row;
}

QFrame *CertsInquiriesSection::_inquiryRow(const ClientInquiry &inquiry, int index)
{
    const AppTheme &theme = AppTheme::current();
    const QString key = u"admin_inquiry_row_%1"_s.arg(index);
    QFrame *row = certsRowFrame(m_inquiries.frame, key);
    // Only the headline shares its line with the status. The message goes into the outer box below
    // them and so has the full row width for long text.
    auto *box = new QVBoxLayout(row);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(6);
    auto *headline = certsRowLabel(nullptr, key + u"_headline"_s, certsinquiries::inquiryHeadline(inquiry),
        AppColors::white, theme.bodyFont(13.5, 700));
    auto *status = certsRowLabel(nullptr, key + u"_status"_s, certsinquiries::inquiryStatusLabel(inquiry.status()),
        AppColors::argb(0xFF00D2FF), theme.labelFont(11, 700));
    status->setWordWrap(false);
    box->addWidget(new EndSideRow(headline, status, rowStackBelow, row));
    box->addWidget(certsRowLabel(row, key + u"_message"_s, inquiry.message(), AppColors::argb(0xFFCBD5E1),
        theme.bodyFont(12.5)));
    return row;
}

void CertsInquiriesSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Calls _apply directly, since setView would return early for the unchanged view. Row texts
    // are fixed when a row is built, so the rows have to be made again to change language.
    if (event->type() == QEvent::LanguageChange)
        _apply();
}
