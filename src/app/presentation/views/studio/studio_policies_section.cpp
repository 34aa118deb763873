/*
 * Builds the studio's policy page as one column: a warning notice, then a card with icon, title
 * and body for each rule of the shared rule table. The constructor creates the labels without text
 * and keeps pointers to them; applyLanguage() writes the words, once at the end of construction
 * and again on later calls. Both walk InstructorPolicyRule::all() from the start, so entry i of
 * either label vector belongs to rule i.
 */
#include "presentation/views/studio/studio_policies_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/studio/instructor_policy_rule.h"
#include "presentation/views/studio/studio_notice_box.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

StudioPoliciesSection::StudioPoliciesSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"instructor_policies_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_notice = new StudioNoticeBox(this);
    m_notice->setObjectName(u"instructor_policies_notice"_s);
    m_notice->setLook({AppColors::argb(0xFFFF2A4B), u"warning_amber"_s, 0.10, 0.45, AppColors::argb(0xFFFF4D6D)});
    column->addWidget(m_notice);

    const std::vector<InstructorPolicyRule> &rules = InstructorPolicyRule::all();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const InstructorPolicyRule &rule = rules[i];
        // Object names count from 1 while the table counts from 0: the first rule's card is
        // "instructor_policy_rule_1".
        QFrame *card = cardFrame(this, u"instructor_policy_rule_"_s + QString::number(i + 1));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(18, 16, 18, 16);
        row->setSpacing(16);
        QLabel *icon = decorativeGlyph(card, rule.icon, 22, rule.color);
        icon->setFixedSize(44, 44);
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(u"background: %1; border: 1px solid %2; border-radius: 10px;"_s.arg(
            AppColors::css(AppColors::withOpacity(rule.color, 0.12)),
            AppColors::css(AppColors::withOpacity(rule.color, 0.35))));
        // Pinned to the top, so the icon stays level with the title when a long body wraps over
        // several lines.
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(6);
        auto *title = new TextLabel(TextRole::TitleMedium, card);
        title->setWordWrap(true);
        title->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::white)));
        auto *body = new TextLabel(TextRole::BodyMedium, card);
        body->setWordWrap(true);
        body->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::argb(0xFFCBD5E1))));
        texts->addWidget(title);
        texts->addWidget(body);
        row->addLayout(texts, 1);
        // Pushed in table order, because applyLanguage() finds a rule's labels by the same index.
        m_titles.push_back(title);
        m_bodies.push_back(body);
        column->addWidget(card);
    }
    // Has to come last: it writes through m_notice and into the labels collected by the loop.
    applyLanguage();
}

// Reads the language once, so the notice and the cards agree within a pass. It replaces texts and
// creates no widgets, so it can be repeated after a language change.
void StudioPoliciesSection::applyLanguage()
{
    const bool ar = lang::isArabic();
    m_notice->setTexts(lang::pick(ar, u"Important Notice: Uploaded Courses Cannot Be Self-Deleted"_s,
                           u"تنبيه هام: لا يمكن حذف الدورات المرفوعة ذاتياً"_s),
        lang::pick(ar,
            u"Before uploading any course, please review these policies carefully. Once uploaded, courses cannot be "
            u"deleted by instructors and can only be removed by Platform Administration. You may continue to edit and "
            u"update your course content at any time."_s,
            u"قبل رفع أي دورة، يرجى مراجعة هذه السياسات بعناية. بمجرد رفع الدورة، لا يمكن للمدرب حذفها لاحقاً وتقتصر "
            u"صلاحية الحذف على إدارة المنصة فقط. يمكنك الاستمرار في تعديل وتحديث محتوى دورتك في أي وقت."_s));
    const std::vector<InstructorPolicyRule> &rules = InstructorPolicyRule::all();
    // The label vectors are indexed without a bounds check: the table must not hold more rules now
    // than when the cards were built.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        m_titles[i]->setText(rules[i].title(ar));
        m_bodies[i]->setText(rules[i].body(ar));
    }
}
