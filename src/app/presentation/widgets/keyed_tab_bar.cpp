/*
 * Keeps a row of checkable buttons of which one is selected, and identifies each by its index in
 * m_tabs. Clicks, arrow keys and setCurrentIndex() all end in _select(), which sets the checked
 * states and decides whether to emit currentChanged(). Clicks and keys notify, whereas calls from
 * code do not, so an owner can sync the bar to its own state without a signal coming back. Tabs
 * are only ever appended, which keeps the indexes captured by the click handlers valid.
 */
#include "presentation/widgets/keyed_tab_bar.h"

#include "core/constants/app_colors.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/button_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

KeyedTabBar::KeyedTabBar(QWidget *parent) : KeyedTabBar(Shape::IconBeside, parent)
{
}

KeyedTabBar::KeyedTabBar(Shape shape, QWidget *parent) : QFrame(parent), m_shape(shape)
{
    setObjectName(QStringLiteral("keyed_tab_bar"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(shape == Shape::IconAbove ? 0 : 4);
    // With no tabs yet this stretch is the only item; addTab() inserts before it, so it stays last
    // and holds the tabs at the start edge. The IconAbove shape has none, and its expanding
    // buttons share the width.
    if (shape == Shape::IconBeside)
        m_row->addStretch(1);
    // The bar's own hairline under the tabs; the selected tab's underline covers it.
    setStyleSheet(QStringLiteral("KeyedTabBar { border: none; border-bottom: 1px solid %1; }"
                                 "KeyedTabBar QPushButton, KeyedTabBar QToolButton { background: transparent;"
                                 " border: none; border-bottom: 2px solid transparent; border-radius: 0;"
                                 " padding: 10px 16px; color: %2; font-weight: 600; }"
                                 "KeyedTabBar QToolButton { padding: 8px 4px 6px 4px; }"
                                 "KeyedTabBar QPushButton:hover, KeyedTabBar QToolButton:hover { color: %3; }"
                                 "KeyedTabBar QPushButton:checked, KeyedTabBar QToolButton:checked {"
                                 " color: %3; border-bottom-color: %4; }"
                                 "KeyedTabBar QPushButton:focus, KeyedTabBar QToolButton:focus { background: %5; }")
                      .arg(AppColors::css(AppColors::hairline), AppColors::css(AppColors::textMuted),
                          AppColors::css(AppColors::textPrimary), AppColors::css(AppColors::accent),
                          AppColors::css(AppColors::withOpacity(AppColors::hoverSurface, 0.65))));
}

int KeyedTabBar::addTab(const QString &key, const QString &iconName)
{
    QAbstractButton *button = nullptr;
    if (m_shape == Shape::IconAbove) {
        auto *stacked = new QToolButton(this);
        stacked->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        stacked->setIconSize(QSize(20, 20));
        stacked->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button = stacked;
    } else {
        auto *beside = new QPushButton(this);
        beside->setAutoDefault(false);
        button = beside;
    }
    button->setObjectName(key);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty())
        button->setIcon(MaterialIcons::icon(iconName, AppColors::textSecondary));
    // The filter is what brings the arrow keys to the bar, since key presses go to the focused
    // button.
    button->installEventFilter(this);
    const int index = int(m_tabs.size());
    connect(button, &QAbstractButton::clicked, this, [this, index] { _select(index, true); });
    // The tab count equals the new button's position in the row: the third tab goes in at 2, after
    // tabs 0 and 1 and before any stretch.
    m_row->insertWidget(index, button);
    m_tabs.append(button);
    // The first tab becomes current without a signal. It must be in m_tabs by now, or _select()
    // would reject index 0.
    if (m_current < 0)
        _select(0, false);
    return index;
}

void KeyedTabBar::setTabText(int index, const QString &text)
{
    if (QAbstractButton *button = tab(index)) {
        button->setText(buttonText(text));
        // Screen readers get the text as given, not the form that buttonText() returns for
        // display.
        button->setAccessibleName(text);
    }
}

QAbstractButton *KeyedTabBar::tab(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

void KeyedTabBar::setCurrentIndex(int index)
{
    _select(index, false);
}

// An index out of range is ignored and leaves the selection as it was.
void KeyedTabBar::_select(int index, bool notify)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    const bool changed = index != m_current;
    m_current = index;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setChecked(i == index); // a click on the selected tab keeps it selected
    // Emitted after the checked states are set, so receivers see the bar already switched.
    // Clicking the current tab emits nothing.
    if (changed && notify)
        emit currentChanged(index);
}

bool KeyedTabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Forward means towards the end of the row: Right in a left-to-right layout, and Left
            // in a right-to-left one, where both comparisons are false and therefore equal.
            const bool forward = (key == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
            // Steps from the selected tab, which need not be the focused one, as Tab can move the
            // focus without selecting.
            const int next = m_current + (forward ? 1 : -1);
            if (next >= 0 && next < m_tabs.size()) {
                _select(next, true);
                m_tabs.at(next)->setFocus(Qt::TabFocusReason);
            }
            // The key is consumed even at either end, where nothing moves; otherwise the button's
            // own arrow key handling could shift the focus without changing the selection.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
