#include "presentation/widgets/course_chip_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>

namespace {

QString chipLabel(const CourseModel &course)
{
    return lang::isArabic() && !course.titleAr().isEmpty() ? course.titleAr() : course.titleEn();
}

QString chipStyle()
{
    const QString font = cssFont(AppTheme::current().bodyFont(13, 600));
    return QStringLiteral("QPushButton { %1 background: %2; color: %3; border: 1px solid %4; border-radius: 16px;"
                          " padding: 7px 14px; }"
                          "QPushButton:hover { background: %5; }"
                          "QPushButton:checked { background: %6; color: %7; border-color: %8; }"
                          "QPushButton:focus { border: 2px solid %9; padding: 6px 13px; }")
        .arg(font, AppColors::css(AppColors::surface), AppColors::css(AppColors::textSecondary),
            AppColors::css(AppColors::hairline), AppColors::css(AppColors::hoverSurface),
            AppColors::css(AppColors::withOpacity(AppColors::accent, 0.18)), AppColors::css(AppColors::white),
            AppColors::css(AppColors::accent), AppColors::css(AppColors::highlight));
}

} // namespace

CourseChipRow::CourseChipRow(QString keyPrefix, QWidget *parent)
    : QScrollArea(parent), m_keyPrefix(std::move(keyPrefix))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_strip = new QWidget;
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 2, 0, 8);
    m_row->setSpacing(8);
    m_row->addStretch(1);
    setWidget(m_strip);
}

void CourseChipRow::setCourses(const std::vector<CourseModel> &courses, const QString &selectedId)
{
    std::vector<Chip> chips;
    chips.reserve(courses.size());
    for (const CourseModel &course : courses)
        chips.push_back({course.id(), chipLabel(course)});
    setChips(chips, selectedId);
}

void CourseChipRow::setChips(const std::vector<Chip> &wanted, const QString &selectedId)
{
    const bool rebuilt = wanted != m_shown || m_shownArabic != lang::isArabic();
    if (rebuilt) {
        m_shown = wanted;
        m_shownArabic = lang::isArabic();
        while (m_row->count() > 1) {
            QLayoutItem *item = m_row->takeAt(0);
            discardWidget(item->widget());
            delete item;
        }
        const QString style = chipStyle();
        int index = 0;
        for (const auto &[id, label] : m_shown) {
            auto *chip = new QPushButton(buttonText(label), m_strip);
            chip->setObjectName(m_keyPrefix + id);
            chip->setCheckable(true);
            chip->setAutoDefault(false);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setStyleSheet(style);
            connect(chip, &QPushButton::clicked, this, [this, chip, id = id] {
                // The selection is the owner's: the chip shows it again until the owner applies.
                const bool selected = chip->property("selected").toBool();
                chip->setChecked(selected);
                if (!selected || m_reportsSelected)
                    emit chosen(id);
            });
            m_row->insertWidget(index++, chip);
            // Shown now, not after the next event: the row's height below counts the chips.
            chip->show();
        }
    }
    for (QPushButton *chip : m_strip->findChildren<QPushButton *>()) {
        const bool selected = chip->objectName() == m_keyPrefix + selectedId;
        chip->setProperty("selected", selected);
        chip->setChecked(selected);
    }
    if (rebuilt)
        _fitChipsNow();
    else
        updateGeometry();
}

void CourseChipRow::_fitChipsNow()
{
    // New chips are laid out in the strip as the scroll area last sized it: a row measured before
    // its chips were there would squeeze them to nothing (no height to click) until the next layout
    // pass. The strip and the row take the chips' height now. (A hidden row is measured with its
    // chips when it shows.)
    updateGeometry();
    if (!isVisible())
        return;
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request); // the scroll area sizes the strip to its chips
    if (QWidget *parent = parentWidget(); parent && parent->layout())
        parent->layout()->activate(); // and the row gets their height in its column
}

QPushButton *CourseChipRow::chip(const QString &courseId) const
{
    return m_strip->findChild<QPushButton *>(m_keyPrefix + courseId);
}

QSize CourseChipRow::sizeHint() const
{
    const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->sizeHint().height() : 0;
    return {m_strip->sizeHint().width(), m_strip->sizeHint().height() + bar};
}

QSize CourseChipRow::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}
