/*
 * Builds a framed card for one curriculum section: a heading, then a row with an icon, a text line
 * and a button for each lesson. Everything happens in the constructor, and the card keeps no
 * reference to the section afterwards. A click on a lesson's button leaves the card as
 * previewRequested() with that lesson's id; opening the video is left to the receiver. A section
 * without lessons shows its heading alone.
 */
#include "presentation/views/auditor/curriculum_section_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/auditor/inspector_texts.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPushButton>

CurriculumSectionCard::CurriculumSectionCard(int number, const CurriculumSection &section, bool isAr, QWidget *parent)
    : QFrame(parent)
{
    using namespace inspectortexts;
    const AppTheme &theme = AppTheme::current();
    // The name must be set before the style sheet, which reads it back through objectName().
    // Number 2 gives the selector "QFrame#auditor_inspector_section_2", which leaves the labels
    // inside without a border.
    setObjectName(QStringLiteral("auditor_inspector_section_") + QString::number(number));
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                      .arg(objectName(), AppColors::css(AppColors::argb(0xFF0F131A)),
                          AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *heading = new TextLabel(this);
    heading->setWordWrap(true);
    heading->setText(sectionHeading(number, section.title(), isAr));
    heading->setStyleSheet(QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(14, 700))));
    column->addWidget(heading);

    // Picked once, as the wording is the same for every lesson.
    const QString inspectLabel = lang::pick(isAr, QStringLiteral("Inspect Video"), QStringLiteral("معاينة الفيديو"));
    for (const AuditLesson &lesson : section.lessons()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(decorativeGlyph(this, QStringLiteral("play_circle"), 18, inspectorCyan), 0, Qt::AlignVCenter);
        auto *line = new TextLabel(this);
        line->setWordWrap(true);
        // Names use the lesson's id, not its position, so they stay the same when lessons are
        // reordered.
        line->setObjectName(QStringLiteral("auditor_lesson_line_") + QString::number(lesson.id()));
        line->setText(lessonLine(lesson, isAr));
        line->setStyleSheet(QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(13))));
        row->addWidget(line, 1);
        auto *inspect = new QPushButton(this);
        inspect->setObjectName(QStringLiteral("auditor_inspect_lesson_") + QString::number(lesson.id()));
        inspect->setText(buttonText(inspectLabel));
        inspect->setIcon(MaterialIcons::icon(u"visibility", inspectorCyan));
        inspect->setCursor(Qt::PointingHandCursor);
        // Keeps Enter in the surrounding dialog from triggering a preview.
        inspect->setAutoDefault(false);
        // With focus the border grows from 1 to 2 pixels and the padding shrinks by 1, so 1 + 5 =
        // 2 + 4 and the row does not shift.
        inspect->setStyleSheet(QStringLiteral("QPushButton { %1 background: transparent; color: %2; border: 1px solid %2;"
                                              " border-radius: 8px; padding: 5px 12px; }"
                                              "QPushButton:focus { border: 2px solid %3; padding: 4px 11px; }")
                                   .arg(cssFont(theme.bodyFont(12, 700)), AppColors::css(inspectorCyan), AppColors::css(AppColors::white)));
        // The id is copied because `lesson` belongs to the caller's section, which may be gone by
        // the time of a click.
        const qint64 lessonId = lesson.id();
        connect(inspect, &QPushButton::clicked, this, [this, lessonId] { emit previewRequested(lessonId); });
        row->addWidget(inspect, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }
}
