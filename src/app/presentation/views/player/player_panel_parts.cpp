/*
 * Makes the labels, buttons and rows that the player's panels share, empties their lists and
 * carries the keyboard focus over a rebuild. The functions keep no state between calls. A rebuild
 * runs in a fixed order: focusPath, clearLayout, adding the new widgets, restoreFocus. New widgets
 * become children of the parent passed in, while the row from deliveryMark has no parent until the
 * caller adds it to a layout.
 */
#include "presentation/views/player/player_panel_parts.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/format_duration.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/discard.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace playerpanel {

QFrame *card(QWidget *parent, const QString &objectName)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setProperty("variant", u"card"_s);
    return frame;
}

QVBoxLayout *emptyLineAndList(QWidget *content, QVBoxLayout *column, const QString &emptyKey, QLabel **emptyLine)
{
    QLabel *empty = text(content, 13, 400, AppColors::textMuted, true);
    empty->setObjectName(emptyKey);
    empty->setAlignment(Qt::AlignCenter);
    column->addWidget(empty);
    auto *list = new QVBoxLayout;
    list->setSpacing(10);
    column->addLayout(list);
    // Takes up the spare height so that a short list stays at the top. Whatever a caller adds to
    // the column after this call lands below the stretch.
    column->addStretch(1);
    *emptyLine = empty;
    return list;
}

QLabel *text(QWidget *parent, qreal size, int weight, const QColor &color, bool wrap)
{
    auto *label = new QLabel(parent);
    // QLabel guesses the format by default, so a note holding "<b>x</b>" would be drawn as markup
    // instead of as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setFont(AppTheme::current().body(size, weight, color).font);
    label->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(color)));
    return label;
}

QPushButton *linkButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // The focus rule swaps one pixel of padding for the border on each side (1 + 1 = 2 and 1 + 3 =
    // 4), so the button keeps its size when it gains the focus.
    button->setStyleSheet(u"QPushButton { %1 color: %2; background: transparent; border: none; padding: 2px 4px; }"
                          "QPushButton:hover { text-decoration: underline; }"
                          "QPushButton:focus { border: 1px solid %2; border-radius: 4px; padding: 1px 3px; }"_s.arg(
                              cssFont(AppTheme::current().body(12, 600).font), AppColors::css(AppColors::highlight)));
    return button;
}

namespace {

// takeAt(0) shifts the rest up and returns null at the end, so the loop drains the layout. It also
// hands over ownership, so each item is deleted here. A layout does not own its widgets, which is
// why a nested layout is emptied by recursion before it is deleted.
void clearItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            discardWidget(widget);
            delete item;
        } else if (QLayout *inner = item->layout()) {
            clearItems(inner);
            delete inner; // the item is the layout
        } else {
            delete item;
        }
    }
}

} // namespace

void clearLayout(QBoxLayout *layout)
{
    clearItems(layout);
}

QStringList focusPath(const QWidget *container)
{
    QStringList path;
    const QWidget *focused = container->focusWidget();
    // focusWidget remembers the last focused child even after the focus has moved away; without
    // the hasFocus test a rebuild could pull the focus back from elsewhere.
    if (!focused || !container->isAncestorOf(focused) || !focused->hasFocus())
        return path;
    // Walks upwards and prepends, so the outermost name comes first. Unnamed widgets are skipped,
    // which does no harm because findChild searches all levels below.
    for (const QWidget *at = focused; at && at != container; at = at->parentWidget()) {
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    }
    return path;
}

void restoreFocus(QWidget *container, const QStringList &path)
{
    QWidget *at = container;
    for (const QString &name : path) {
        // Going down name by name keeps repeated names apart: "player_note_retry_btn" can occur on
        // several cards, but is looked up only inside the card found in the step before.
        at = at->findChild<QWidget *>(name);
        if (!at)
            return;
    }
    // An empty path leaves `at` on the container, and then the focus is not touched.
    if (at != container && at->isEnabled() && at->focusPolicy() != Qt::NoFocus)
        at->setFocus();
}

QString noteMark(LearningPlayerViewModel::Delivery delivery)
{
    switch (delivery) {
    case LearningPlayerViewModel::Delivery::Delivered:
        return {};
    case LearningPlayerViewModel::Delivery::Pending:
        return AppLocalizations::text(u"player_note_saving");
    case LearningPlayerViewModel::Delivery::Failed:
        return AppLocalizations::text(u"player_note_not_saved");
    }
    return {};
}

QString chatMark(LearningPlayerViewModel::Delivery delivery)
{
    switch (delivery) {
    case LearningPlayerViewModel::Delivery::Delivered:
        return {};
    case LearningPlayerViewModel::Delivery::Pending:
        return AppLocalizations::text(u"player_chat_sending");
    case LearningPlayerViewModel::Delivery::Failed:
        return AppLocalizations::text(u"player_chat_not_sent");
    }
    return {};
}

// Every value but Failed gets the muted clock look, Delivered included, so callers test for
// Delivered first, as PlayerNoteCard does. The caller also connects the retry button.
DeliveryMark deliveryMark(
    QWidget *parent, LearningPlayerViewModel::Delivery delivery, const QString &markText, const QString &keyPrefix)
{
    const bool failed = delivery == LearningPlayerViewModel::Delivery::Failed;
    const QColor colour = failed ? AppColors::danger : AppColors::textMuted;
    DeliveryMark mark;
    mark.row = new QHBoxLayout;
    mark.row->setSpacing(6);
    mark.row->addWidget(decorativeGlyph(parent, failed ? u"error_outline" : u"schedule", 14, colour));
    mark.label = text(parent, 11, 600, colour);
    mark.label->setObjectName(keyPrefix + u"_mark"_s);
    mark.label->setText(markText);
    mark.row->addWidget(mark.label);
    if (failed) {
        mark.retry = linkButton(parent, keyPrefix + u"_retry_btn"_s);
        mark.retry->setText(AppLocalizations::text(u"player_retry_send"));
        mark.row->addWidget(mark.retry);
    }
    mark.row->addStretch(1);
    return mark;
}

QString positionText(const LearningPlayerViewModel &viewModel)
{
    const VideoComponent *video = viewModel.controller();
    return formatDuration(video ? video->state().position : std::chrono::milliseconds(0));
}

QString firstWord(const QString &name)
{
    // "first second" has its blank at 3 + 2 = 5 and gives "first"; a name that starts with a blank
    // gives an empty string. Only the space character counts, not a tab.
    const qsizetype blank = name.indexOf(u' ');
    return blank < 0 ? name : name.left(blank);
}

} // namespace playerpanel
