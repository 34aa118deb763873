/*
 * Draws right-to-left push buttons that carry both an icon and a text in place of their own paint
 * code. installOn() makes the application own one filter, and eventFilter() lets everything else
 * through untouched.
 */
#include "core/theme/button_label_direction.h"

#include <QEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// QPushButton's own option, as its paintEvent fills it (the function is protected).
struct PushButtonOption : QPushButton {
    static QStyleOptionButton of(const QPushButton &button)
    {
        QStyleOptionButton option;
        // Naming the protected function through the derived struct makes it accessible, yet the
        // pointer's class is still QPushButton, so it can be called on a plain button without a
        // cast.
        constexpr auto init = &PushButtonOption::initStyleOption;
        (button.*init)(&option);
        return option;
    }
};

} // namespace

void ButtonLabelDirection::installOn(QObject *application)
{
    if (!application || application->findChild<ButtonLabelDirection *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new ButtonLabelDirection(application));
}

bool ButtonLabelDirection::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->isRightToLeft() || button->icon().isNull() || button->text().isEmpty())
        return false;
    const QStyleOptionButton option = PushButtonOption::of(*button);
    QStylePainter painter(button);
    painter.setLayoutDirection(Qt::LeftToRight); // the style mirrors by the option's direction alone
    painter.drawControl(QStyle::CE_PushButton, option);
    // True ends the event here; otherwise the button's own painting would follow and cover this
    // one.
    return true;
}
