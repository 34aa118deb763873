/*
 * Lays out one course's details for an auditor and turns button clicks into signals; it carries
 * out no download, preview or decision itself. The constructor copies the course details, then
 * builds the title row, the thumbnail card, the scrolling body and the action buttons from top to
 * bottom. Attachment and section cards report to the dialog, which passes their requests on with a
 * list position or a lesson id. Requests that leave the dialog go out after reject(), so a
 * receiver starts its work with the inspector already closed. The content is built once and is not
 * refreshed later.
 */
#include "presentation/views/auditor/course_inspector_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/auditor/audit_attachment_card.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/views/auditor/curriculum_section_card.h"
#include "presentation/views/auditor/inspector_texts.h"
#include "presentation/views/auditor/security_badge.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The two decline reds differ on purpose of use: the lighter one colours the button's text and
// icon, the other its border.
constexpr QColor inspectorSurface = AppColors::argb(0xFF090B10);
constexpr QColor inspectorCard = AppColors::argb(0xFF0F131A);
constexpr QColor declineText = AppColors::argb(0xFFFF4D6D);
constexpr QColor declineBorder = AppColors::argb(0xFFFF2A4B);

// Both strings must be null-terminated, as u"" literals are, because fromUtf16() is given no
// length.
QString inspectorText(bool isAr, const char16_t *english, const char16_t *arabic)
{
    return lang::pick(isAr, QString::fromUtf16(english), QString::fromUtf16(arabic));
}

// Creates a wrapping label owned by `parent`; the caller still has to add it to a layout. Colour
// and font go into one style sheet, so a later setStyleSheet() on the label would replace both.
TextLabel *inspectorLabel(const QString &text, const QColor &color, const QFont &font, QWidget *parent)
{
    auto *label = new TextLabel(parent);
    label->setWordWrap(true);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1; %2").arg(AppColors::css(color), cssFont(font)));
    return label;
}

} // namespace

// m_detail and m_isAr are set before the body runs because the two _build methods read them.
// m_detail is the dialog's own copy, so the caller's object need not outlive the constructor, and
// the positions sent by downloadRequested() keep matching detail().attachments().
CourseInspectorDialog::CourseInspectorDialog(const AuditCourseDetail &detail, bool isAr, QWidget *parent)
    : DialogFrame(parent), m_detail(detail), m_isAr(isAr)
{
    using namespace inspectortexts;
    setObjectName(QStringLiteral("auditor_course_inspector_dialog"));
    setDismissOnClickOutside(true);
    setPanelWidth(widest);
    setPanelMaximumHeight(tallest);
    setPanelLook(inspectorSurface, AppColors::withOpacity(auditortexts::amber, 0.45), 1, 14);
    // Child widgets inherit the direction, so the rows below are filled in reading order once and
    // Qt mirrors them for Arabic. The close button, added last, then ends up on the left.
    setLayoutDirection(isAr ? Qt::RightToLeft : Qt::LeftToRight);
    const AppTheme &theme = AppTheme::current();

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(decorativeGlyph(panel(), QStringLiteral("fact_check"), 22, auditortexts::amber), 0, Qt::AlignVCenter);
    TextLabel *title = inspectorLabel(inspectorTitle(detail, isAr), AppColors::white, theme.bodyFont(16, 700), panel());
    title->setObjectName(QStringLiteral("auditor_inspector_title"));
    titleRow->addWidget(title, 1);
    auto *close = new QPushButton(panel());
    close->setObjectName(QStringLiteral("auditor_inspector_close_btn"));
    close->setIcon(MaterialIcons::icon(u"close", AppColors::textSecondary));
    // The button shows an icon and no text, so this name is what a screen reader can announce; the
    // tooltip reuses it.
    close->setAccessibleName(inspectorText(isAr, u"Close", u"إغلاق"));
    close->setToolTip(close->accessibleName());
    close->setCursor(Qt::PointingHandCursor);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
    // trigger one of them. Close, decline and approve all switch this off, so that Enter does not
    // close the dialog or send a decision by accident.
    close->setAutoDefault(false);
    close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 4px; border-radius: 6px; }"
                                        "QPushButton:hover, QPushButton:focus { background: %1; }")
                             .arg(AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
    // Closing this way emits none of the dialog's own request signals, so it does not count as a
    // decision.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close, 0, Qt::AlignTop);
    column()->addLayout(titleRow);

    column()->addWidget(_buildThumbnailCard());
    // The stretch gives spare height to the body. When space is short the body scrolls, while the
    // title, thumbnail card and decision buttons stay outside the scroll area.
    column()->addWidget(_buildScrollingBody(), 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    auto *decline = new QPushButton(panel());
    decline->setObjectName(QStringLiteral("auditor_inspector_decline_btn"));
    decline->setText(buttonText(inspectorText(isAr, u"Decline With Notes", u"رفض مع ملاحظات")));
    decline->setIcon(MaterialIcons::icon(u"cancel", declineText));
    decline->setCursor(Qt::PointingHandCursor);
    decline->setAutoDefault(false);
    // The focus border is one pixel wider and the padding one pixel smaller, so the button keeps
    // its size: 1 + 8 = 2 + 7 vertically and 1 + 16 = 2 + 15 horizontally. Change border and
    // padding together.
    decline->setStyleSheet(QStringLiteral("QPushButton { %1 background: transparent; color: %2; border: 1px solid %3;"
                                          " border-radius: 8px; padding: 8px 16px; }"
                                          "QPushButton:focus { border: 2px solid %4; padding: 7px 15px; }")
                               .arg(cssFont(theme.bodyFont(13, 700)), AppColors::css(declineText),
                                   AppColors::css(declineBorder), AppColors::css(AppColors::white)));
    auto *approve = new QPushButton(panel());
    approve->setObjectName(QStringLiteral("auditor_inspector_approve_btn"));
    approve->setText(buttonText(inspectorText(isAr, u"Approve & Publish", u"اعتماد ونشر")));
    approve->setIcon(MaterialIcons::icon(u"check_circle", AppColors::argb(0xFF000000)));
    approve->setCursor(Qt::PointingHandCursor);
    approve->setAutoDefault(false);
    // There is no border at rest, so the padding is 9 and 17 pixels; with focus, 2 + 7 and 2 + 15
    // give the same size. The totals also equal those of the decline button, which keeps the pair
    // level.
    approve->setStyleSheet(QStringLiteral("QPushButton { %1 background: %2; color: #000000; border: none;"
                                          " border-radius: 8px; padding: 9px 17px; }"
                                          "QPushButton:focus { border: 2px solid %3; padding: 7px 15px; }")
                               .arg(cssFont(theme.bodyFont(13, 700)), AppColors::css(auditortexts::green),
                                   AppColors::css(AppColors::white)));
    connect(decline, &QPushButton::clicked, this, [this] { _closeThen(&CourseInspectorDialog::declineRequested); });
    connect(approve, &QPushButton::clicked, this, [this] { _closeThen(&CourseInspectorDialog::approveRequested); });
    actions->addWidget(decline);
    actions->addWidget(approve);
    column()->addLayout(actions);
}

// Returns a card owned by the panel, with the thumbnail beside a column of facts read from
// m_detail. The caller places it in the dialog's column.
QWidget *CourseInspectorDialog::_buildThumbnailCard()
{
    using namespace inspectortexts;
    const AppTheme &theme = AppTheme::current();
    auto *card = new QFrame(panel());
    card->setObjectName(QStringLiteral("auditor_inspector_thumbnail_card"));
    // The rule names this one object because QLabel is also a QFrame; a bare QFrame selector would
    // draw the border around labels inside the card too. The id must stay equal to the object name
    // set above.
    card->setStyleSheet(QStringLiteral("QFrame#auditor_inspector_thumbnail_card { background: %1; border: 1px solid %2;"
                                       " border-radius: 12px; }")
                            .arg(AppColors::css(inspectorCard), AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(16);
    auto *thumbnail = new CourseThumbnailImage(m_detail.thumbnail(), QSize(180, 102), card);
    thumbnail->setObjectName(QStringLiteral("auditor_inspector_thumbnail"));
    thumbnail->setCornerRadii({10, 10, 10, 10});
    row->addWidget(thumbnail, 0, Qt::AlignTop);

    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    facts->addWidget(inspectorLabel(inspectorText(m_isAr, u"Course Thumbnail & Metadata Audit", u"فحص صورة الغلاف والبيانات"),
        auditortexts::amber, theme.bodyFont(12.5, 700), card));
    TextLabel *instructor = inspectorLabel(instructorLine(m_detail, m_isAr), AppColors::textPrimary, theme.bodyFont(13), card);
    instructor->setObjectName(QStringLiteral("auditor_inspector_instructor"));
    facts->addWidget(instructor);
    TextLabel *metadata = inspectorLabel(metadataLine(m_detail, m_isAr), AppColors::textSecondary, theme.bodyFont(12.5), card);
    metadata->setObjectName(QStringLiteral("auditor_inspector_metadata"));
    facts->addWidget(metadata);
    auto *badge = new SecurityBadge(card);
    badge->setObjectName(QStringLiteral("auditor_inspector_overall_badge"));
    // This is the verdict for the course as a whole; the attachments' own results are shown by
    // their cards in the scrolling body.
    badge->setVerdict(m_detail.securitySummary().overallVerdict(), m_isAr);
    facts->addWidget(badge, 0, Qt::AlignLeading);
    // Takes up spare height below the badge, so the facts stay together at the top when the
    // thumbnail is taller than they are.
    facts->addStretch(1);
    row->addLayout(facts, 1);
    return card;
}

// Builds the attachments section first and the curriculum cards after it, in the order of
// m_detail's lists. An empty list gets a line of text in place of cards, so neither part is left
// blank.
QWidget *CourseInspectorDialog::_buildScrollingBody()
{
    using namespace inspectortexts;
    const AppTheme &theme = AppTheme::current();
    auto *scroll = new QScrollArea(panel());
    scroll->setObjectName(QStringLiteral("auditor_inspector_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, which lets long labels wrap. The hidden horizontal
    // scroll bar relies on this: content wider than the viewport would have no bar to reach it
    // with.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The child selectors go from the scroll area through its viewport to the content widget and
    // stop there. The panel's colour shows through, while the cards deeper down keep their own
    // backgrounds.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 4, 0);
    body->setSpacing(12);

    auto *resources = new QWidget(content);
    resources->setObjectName(QStringLiteral("auditor_inspector_resources_section"));
    auto *resourceColumn = new QVBoxLayout(resources);
    resourceColumn->setContentsMargins(0, 0, 0, 0);
    resourceColumn->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(decorativeGlyph(resources, QStringLiteral("shield"), 18, inspectorCyan), 0, Qt::AlignVCenter);
    TextLabel *headingText = inspectorLabel(attachmentsHeading(m_detail.attachments().size(), m_isAr), AppColors::white,
        theme.bodyFont(14, 700), resources);
    headingText->setObjectName(QStringLiteral("auditor_inspector_resources_heading"));
    heading->addWidget(headingText, 1);
    resourceColumn->addLayout(heading);
    if (m_detail.attachments().empty()) {
        TextLabel *none = inspectorLabel(inspectorText(m_isAr, u"No downloadable files or archives attached to this course.",
                                             u"لا توجد ملفات أو أرشيفات مرفقة بهذه الدورة."),
            auditortexts::grey, theme.bodyFont(13), resources);
        none->setObjectName(QStringLiteral("auditor_inspector_resources_empty"));
        resourceColumn->addWidget(none);
    }
    for (std::size_t i = 0; i < m_detail.attachments().size(); ++i) {
        auto *card = new AuditAttachmentCard(m_detail.attachments()[i], m_isAr, resources);
        // The lambda outlives the loop, so it captures this copy and not `i`. With two attachments
        // the cards send 0 and 1, which the receiver looks up in detail().attachments().
        const int index = int(i);
        connect(card, &AuditAttachmentCard::downloadRequested, this, [this, index] { emit downloadRequested(index); });
        connect(card, &AuditAttachmentCard::digestCopied, this, [this] {
            // The notice is shown from the dialog itself, which stays open after a copy.
            NoticeHost::show(this, Notice(inspectorText(m_isAr, u"SHA-256 hash copied (paste into VirusTotal if needed).",
                                              u"تم نسخ بصمة SHA-256."),
                                       inspectorCyan)
                                       .withKey(QStringLiteral("auditor_sha_copied_notice")));
        });
        resourceColumn->addWidget(card);
    }
    body->addWidget(resources);

    int number = 0;
    for (const CurriculumSection &section : m_detail.sections()) {
        // The increment comes before the call, so the first section is numbered 1, as the card
        // expects.
        auto *card = new CurriculumSectionCard(++number, section, m_isAr, content);
        // Same order as _closeThen(), written out here because that helper takes signals without
        // arguments and this one carries the lesson id.
        connect(card, &CurriculumSectionCard::previewRequested, this, [this](qint64 lessonId) {
            reject();
            emit previewRequested(lessonId);
        });
        body->addWidget(card);
    }
    if (m_detail.sections().empty()) {
        TextLabel *none = inspectorLabel(inspectorText(m_isAr, u"No curriculum sections or video lessons uploaded yet.",
                                             u"لم يتم رفع أي أقسام منهجية أو دروس مرئية بعد."),
            auditortexts::grey, theme.bodyFont(13), content);
        none->setObjectName(QStringLiteral("auditor_inspector_curriculum_empty"));
        none->setAlignment(Qt::AlignCenter);
        body->addWidget(none);
    }
    // Collects spare height at the end, so a short course does not stretch its cards.
    body->addStretch(1);
    // setWidget() takes ownership of `content`, which had no parent until now. It is called once
    // the layout and its cards are in place.
    scroll->setWidget(content);
    return scroll;
}

// A Qt signal is a member function, so a pointer to it can be passed in and emitted here. The
// dialog must still exist after reject(), since the signal is sent from it; deleteLater() allows
// that, a direct delete in a rejected() handler does not. Approval goes through reject() too, so
// callers must act on the signals and not on the dialog's result code.
void CourseInspectorDialog::_closeThen(void (CourseInspectorDialog::*signal)())
{
    reject();
    emit(this->*signal)();
}
