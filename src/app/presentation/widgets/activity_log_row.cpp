/*
 * Shows one log entry as a wrapping line of action pill, actor and time with the summary below it.
 * The constructor makes the labels and their fixed styles; bind() sets everything that depends on
 * the entry, so a row can be bound again to another entry without traces of the previous one.
 */
#include "presentation/widgets/activity_log_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "data/models/activity_log_entry.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>

ActivityLogRow::ActivityLogRow(const QString &keyPrefix, QWidget *parent) : QWidget(parent), m_keyPrefix(keyPrefix)
{
    setObjectName(keyPrefix + QStringLiteral("_row"));
    // Without this attribute the background and border that bind() sets would not be painted on a
    // plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *line = new FlowLayout(nullptr, 10, 6);
    m_action = new TagLabel(this);
    m_action->setObjectName(keyPrefix + QStringLiteral("_row_action"));
    m_actor = new TextLabel(this);
    m_actor->setObjectName(keyPrefix + QStringLiteral("_row_actor"));
    m_actor->setStyleSheet(QStringLiteral("color: %1; %2")
                               .arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().bodyFont(13, 700))));
    m_time = new TextLabel(this);
    m_time->setObjectName(keyPrefix + QStringLiteral("_row_time"));
    m_time->setStyleSheet(QStringLiteral("color: %1; %2")
                              .arg(AppColors::css(AppColors::textMuted), cssFont(AppTheme::current().labelFont(11, 500))));
    line->addWidget(m_action);
    line->addWidget(m_actor);
    line->addWidget(m_time);
    column->addLayout(line);
    m_summary = new TextLabel(this);
    m_summary->setObjectName(keyPrefix + QStringLiteral("_row_summary"));
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(QStringLiteral("color: %1; %2")
                                 .arg(AppColors::css(AppColors::textSecondary), cssFont(AppTheme::current().bodyFont(13))));
    column->addWidget(m_summary);
    // These texts are data. In its automatic mode QLabel would render a summary containing HTML
    // tags as formatted text instead of showing the characters as written.
    for (TextLabel *label : {m_actor, m_time, m_summary})
        label->setTextFormat(Qt::PlainText);
}

void ActivityLogRow::bind(const ActivityLogEntry &entry, const Look &look, bool isAr)
{
    // Set at each binding because the border takes the entry's colour. Selecting by class name
    // keeps the border and background off the labels inside.
    setStyleSheet(QStringLiteral("ActivityLogRow { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::withOpacity(look.colour, 0.35))));
    m_action->setTag(look.action, TagLabel::Look{look.colour, 0.18, 0.0, 10, 800, true, 6, 8, 3});
    // An entry without an action text shows no pill rather than an empty coloured one. Setting the
    // visibility both ways also brings the pill back when the row is bound again.
    m_action->setVisible(!look.action.isEmpty());
    m_action->setProperty("accent", look.colour.name()); // the entry's colour, for automation
    // The fallback applies only when the entry has no actor name at all; a name that is present
    // but empty is used as it is. Without a name and with the role "Auditor" the label reads
    // "Staff (Auditor)".
    const QString name = entry.actorName().value_or(lang::pick(isAr, QStringLiteral("Staff"), QStringLiteral("موظف")));
    m_actor->setText(lang::isolated(name) + QStringLiteral(" (") + look.role + QLatin1Char(')'));
    m_time->setText(entry.createdAt());
    m_summary->setText(entry.summary());
}
