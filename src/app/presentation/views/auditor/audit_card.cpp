#include "presentation/views/auditor/audit_card.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr QColor cardSurface = AppColors::argb(0xFF0F131A);
constexpr QColor noteSurface = AppColors::argb(0xFF090B10);
constexpr QColor inspectCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor approveGreen = AppColors::argb(0xFF10B981);
constexpr QColor declineRed = AppColors::argb(0xFFD41838);

QPushButton *actionButton(const QString &icon, const QColor &fill, const QColor &text, bool outlined, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setIcon(MaterialIcons::icon(icon, outlined ? fill : text));
    const QString font = cssFont(AppTheme::current().bodyFont(12.5, 700));
    button->setStyleSheet(
        outlined ? QStringLiteral("QPushButton { %1 background: transparent; color: %2; border: 1px solid %2;"
                                  " border-radius: 8px; padding: 7px 14px; }"
                                  "QPushButton:disabled { color: %3; border-color: %3; }"
                                  "QPushButton:focus { border: 2px solid %4; padding: 6px 13px; }")
                       .arg(font, AppColors::css(fill), AppColors::css(AppColors::textMuted),
                           AppColors::css(AppColors::white))
                 : QStringLiteral("QPushButton { %1 background: %2; color: %3; border: none; border-radius: 8px;"
                                  " padding: 8px 15px; }"
                                  "QPushButton:disabled { background: %4; color: %5; }"
                                  "QPushButton:focus { border: 2px solid %6; padding: 6px 13px; }")
                       .arg(font, AppColors::css(fill), AppColors::css(text),
                           AppColors::css(AppColors::withOpacity(fill, 0.35)), AppColors::css(AppColors::textMuted),
                           AppColors::css(AppColors::white)));
    return button;
}

} // namespace

AuditCard::AuditCard(QWidget *parent) : QFrame(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    m_thumbnailBox = new QHBoxLayout;
    m_thumbnailBox->setContentsMargins(0, 0, 0, 0);
    top->addLayout(m_thumbnailBox);
    _setThumbnail(QString());

    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    m_status = new TagLabel(this);
    m_title = new TextLabel(TextRole::TitleMedium, this);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::white)));
    heading->addWidget(m_status, 0, Qt::AlignTop);
    heading->addWidget(m_title, 1);
    facts->addLayout(heading);
    m_instructor = new TextLabel(TextRole::BodyMedium, this);
    m_instructor->setWordWrap(true);
    m_instructor->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textSecondary)));
    facts->addWidget(m_instructor);
    facts->addStretch(1);
    top->addLayout(facts, 1);
    column->addLayout(top);

    m_review = new QWidget(this);
    auto *review = new QHBoxLayout(m_review);
    review->setContentsMargins(0, 0, 0, 0);
    review->setSpacing(6);
    m_reviewIcon = new QLabel(m_review);
    m_reviewText = new TextLabel(TextRole::BodyMedium, m_review);
    m_reviewText->setWordWrap(true);
    review->addWidget(m_reviewIcon, 0, Qt::AlignTop);
    review->addWidget(m_reviewText, 1);
    column->addWidget(m_review);

    m_feedback = new QFrame(this);
    m_feedback->setProperty("auditFeedback", true);
    auto *feedback = new QVBoxLayout(m_feedback);
    feedback->setContentsMargins(12, 10, 12, 10);
    m_feedbackText = new TextLabel(TextRole::BodyMedium, m_feedback);
    m_feedbackText->setWordWrap(true);
    feedback->addWidget(m_feedbackText);
    column->addWidget(m_feedback);

    auto *actions = new FlowLayout(nullptr, 10, 8);
    m_inspect = actionButton(QStringLiteral("ondemand_video"), inspectCyan, inspectCyan, true, this);
    m_approve = actionButton(QStringLiteral("check_circle"), approveGreen, AppColors::argb(0xFF000000), false, this);
    m_decline = actionButton(QStringLiteral("cancel"), declineRed, AppColors::white, false, this);
    actions->addWidget(m_inspect);
    actions->addWidget(m_approve);
    actions->addWidget(m_decline);
    column->addLayout(actions);

    connect(m_inspect, &QPushButton::clicked, this, &AuditCard::inspectRequested);
    connect(m_approve, &QPushButton::clicked, this, &AuditCard::approveRequested);
    connect(m_decline, &QPushButton::clicked, this, &AuditCard::declineRequested);
}

void AuditCard::_setThumbnail(const QString &address)
{
    if (m_thumbnail && m_thumbnail->thumbnailUrl() == address)
        return;
    if (m_thumbnail)
        discardWidget(m_thumbnail);
    m_thumbnail = new CourseThumbnailImage(address, thumbnailSize, this);
    m_thumbnail->setCornerRadii({10, 10, 10, 10});
    m_thumbnailBox->addWidget(m_thumbnail, 0, Qt::AlignTop);
}

void AuditCard::bind(const AuditCourse &course, bool busy, bool isAr)
{
    using namespace auditortexts;
    const QString id = QString::number(course.id());
    const QString &status = course.status();
    const QColor color = statusColor(status);
    setObjectName(QStringLiteral("auditor_course_card_") + id);
    _setThumbnail(course.thumbnail());

    m_status->setObjectName(QStringLiteral("auditor_course_status_") + id);
    m_status->setTag(statusLabel(status, isAr), TagLabel::Look{color, 0.15, 0.45, 10, 700, true, 6, 8, 3});
    m_title->setObjectName(QStringLiteral("auditor_course_title_") + id);
    m_title->setText(title(course, isAr));
    m_instructor->setText(instructorLine(course, isAr));

    const std::optional<QString> review = reviewLine(course, isAr);
    m_review->setObjectName(QStringLiteral("auditor_course_review_box_") + id);
    m_reviewText->setObjectName(QStringLiteral("auditor_course_review_") + id);
    m_review->setVisible(review.has_value());
    if (review) {
        m_reviewIcon->setPixmap(
            MaterialIcons::pixmap(status == u"published" ? u"verified" : u"gavel", 16, color));
        m_reviewText->setText(*review);
        m_reviewText->setStyleSheet(QStringLiteral("color: %1; %2")
                                        .arg(AppColors::css(color), cssFont(AppTheme::current().labelFont(11, 700))));
    }

    const std::optional<QString> note = feedbackNote(course, isAr);
    m_feedback->setObjectName(QStringLiteral("auditor_course_feedback_box_") + id);
    m_feedbackText->setObjectName(QStringLiteral("auditor_course_feedback_") + id);
    m_feedback->setVisible(note.has_value());
    if (note) {
        m_feedbackText->setText(*note);
        m_feedback->setStyleSheet(
            QStringLiteral("QFrame[auditFeedback=\"true\"] { background: %1; border: 1px solid %2; border-radius: 8px; }")
                .arg(AppColors::css(noteSurface), AppColors::css(AppColors::withOpacity(color, 0.30))));
    }

    m_inspect->setObjectName(QStringLiteral("auditor_inspect_course_") + id);
    m_inspect->setText(buttonText(isAr ? QStringLiteral("فحص ومشاهدة الدروس") : QStringLiteral("Inspect & Watch Lessons")));
    m_approve->setObjectName(QStringLiteral("auditor_approve_course_") + id);
    m_approve->setText(buttonText(isAr ? QStringLiteral("اعتماد ونشر") : QStringLiteral("Approve & Publish")));
    m_approve->setVisible(status != u"published");
    m_decline->setObjectName(QStringLiteral("auditor_decline_course_") + id);
    m_decline->setText(buttonText(isAr ? QStringLiteral("رفض") : QStringLiteral("Decline")));
    m_decline->setVisible(status != u"rejected");
    for (QPushButton *button : {m_inspect, m_approve, m_decline})
        button->setEnabled(!busy);

    if (color != m_color) {
        m_color = color;
        update();
    }
}

void AuditCard::paintEvent(QPaintEvent *)
{
    // The card: its surface and a border in the status colour at 35 %.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(shape, cardSurface);
    painter.setPen(QPen(AppColors::withOpacity(m_color.isValid() ? m_color : auditortexts::grey, 0.35), 1));
    painter.drawPath(shape);
}
