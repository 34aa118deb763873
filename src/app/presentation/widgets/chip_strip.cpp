#include "presentation/widgets/chip_strip.h"

#include "core/constants/app_colors.h"
#include "core/theme/material_icons.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int arrowSize = 30;
constexpr int scrollBarRoom = 14; // under the chips

QToolButton *stripArrow(QWidget *parent, const QString &key)
{
    auto *arrow = new QToolButton(parent);
    arrow->setObjectName(key);
    arrow->setFixedSize(arrowSize, arrowSize);
    arrow->setCursor(Qt::PointingHandCursor);
    arrow->setFocusPolicy(Qt::NoFocus); // the chips themselves take the keyboard
    arrow->setIconSize(QSize(20, 20));
    arrow->setStyleSheet(u"QToolButton { background: %1; border: 1px solid %2; border-radius: %3px; }"
                         "QToolButton:hover { background: %4; }"_s.arg(AppColors::css(AppColors::surface),
                             AppColors::css(AppColors::outline), QString::number(arrowSize / 2),
                             AppColors::css(AppColors::hoverSurface)));
    arrow->hide();
    return arrow;
}

} // namespace

ChipStrip::ChipStrip(const QString &key, int chipHeight, QWidget *parent) : QScrollArea(parent), m_chipHeight(chipHeight)
{
    setObjectName(key);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A thin bar in the theme's colours, only when the chips overflow.
    setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                  "QScrollBar:horizontal { height: 4px; background: transparent; border: none; }"
                  "QScrollBar::handle:horizontal { background: %1; border-radius: 2px; min-width: 24px; }"
                  "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                  "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"_s.arg(
                      AppColors::css(AppColors::textSubtle)));
    auto *content = new QWidget(this);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    m_row->addStretch(1);
    setWidget(content);
    content->installEventFilter(this);
    setFixedHeight(chipHeight + scrollBarRoom);

    m_back = stripArrow(this, key + u"_scroll_back"_s);
    m_forward = stripArrow(this, key + u"_scroll_forward"_s);
    connect(m_back, &QToolButton::clicked, this, [this] { _scrollBy(-1); });
    connect(m_forward, &QToolButton::clicked, this, [this] { _scrollBy(1); });
    QScrollBar *bar = horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ChipStrip::_placeArrows);
    connect(bar, &QScrollBar::rangeChanged, this, [this](int minimum, int maximum) {
        if (maximum <= minimum)
            m_keepStart = true; // everything shows: the next overflow begins at the start again
        _placeArrows();
    });
}

void ChipStrip::_scrollBy(int direction)
{
    _moveForward(direction * std::max(40, viewport()->width() * 3 / 4));
}

bool ChipStrip::_moveForward(int pixels)
{
    // Forward brings the chips beyond the end edge into view: the row moves towards the start
    // edge (left, or right in a right-to-left layout).
    return _moveRow(isRightToLeft() ? pixels : -pixels);
}

bool ChipStrip::_moveRow(int dx)
{
    // Which way the scroll bar's value runs for a move differs between the directions, so the
    // row's own move decides.
    QScrollBar *bar = horizontalScrollBar();
    const int value = bar->value();
    const int x = widget()->x();
    const bool keepStart = std::exchange(m_keepStart, false);
    bar->setValue(value + std::abs(dx));
    if ((widget()->x() - x) * dx <= 0) // the wrong way, or none at an end of the bar
        bar->setValue(value - std::abs(dx));
    if ((widget()->x() - x) * dx < 0) // already at the end it was to move to
        bar->setValue(value);
    const bool moved = bar->value() != value;
    m_keepStart = keepStart && !moved;
    return moved;
}

void ChipStrip::_bringIntoView(QWidget *chip)
{
    // (QScrollArea::ensureWidgetVisible scrolls the wrong way in a right-to-left layout.)
    const int room = arrowSize + 8; // clear of the arrows
    const QRect at(chip->mapTo(viewport(), QPoint(0, 0)), chip->size());
    if (at.left() < room)
        _moveRow(room - at.left());
    else if (at.right() > viewport()->width() - 1 - room)
        _moveRow(viewport()->width() - 1 - room - at.right());
}

void ChipStrip::_placeArrows()
{
    QScrollBar *bar = horizontalScrollBar();
    // Until the user scrolls, the row shows its start (a right-to-left scroll area would show its
    // end, the left edge, and keep it there as the row grows).
    if (m_keepStart && bar->value() != bar->minimum()) {
        bar->setValue(bar->minimum()); // places the arrows again
        return;
    }
    const bool rtl = isRightToLeft();
    const int y = (m_chipHeight - arrowSize) / 2;
    // The back arrow sits at the start edge: the left one, the right one in a right-to-left layout.
    const int startX = rtl ? width() - arrowSize : 0;
    const int endX = rtl ? 0 : width() - arrowSize;
    m_back->setIcon(MaterialIcons::icon(rtl ? u"chevron_right" : u"chevron_left", AppColors::textPrimary));
    m_forward->setIcon(MaterialIcons::icon(rtl ? u"chevron_left" : u"chevron_right", AppColors::textPrimary));
    m_back->move(startX, y);
    m_forward->move(endX, y);
    // Chips hidden beyond the left and the right edge of the view.
    const QRect row = widget() ? widget()->geometry() : QRect();
    const bool hiddenLeft = row.left() < 0;
    const bool hiddenRight = row.right() > viewport()->width() - 1;
    m_back->setVisible(rtl ? hiddenRight : hiddenLeft);
    m_forward->setVisible(rtl ? hiddenLeft : hiddenRight);
    m_back->raise();
    m_forward->raise();
}

bool ChipStrip::eventFilter(QObject *watched, QEvent *event)
{
    // Every chip put into the row tells when it takes the keyboard focus.
    if (watched == widget() && event->type() == QEvent::ChildPolished) {
        if (auto *chip = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            chip->installEventFilter(this);
    } else if (event->type() == QEvent::FocusIn && watched != widget()) {
        if (auto *chip = qobject_cast<QWidget *>(watched); chip && chip->parentWidget() == widget())
            _bringIntoView(chip);
    }
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize || event->type() == QEvent::Move))
        _placeArrows();
    return QScrollArea::eventFilter(watched, event);
}

void ChipStrip::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    _placeArrows();
}

void ChipStrip::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        m_keepStart = true;
        _placeArrows();
    }
}

void ChipStrip::wheelEvent(QWheelEvent *event)
{
    // A vertical wheel scrolls the row sideways (down: forward); a sideways one as it is. At an
    // end, or with nothing to scroll, the page scrolls on.
    const QPoint delta = event->angleDelta();
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    const int pixels = sideways ? (isRightToLeft() ? delta.x() : -delta.x()) / 2 : -delta.y() / 2;
    if (pixels != 0 && _moveForward(pixels))
        event->accept();
    else
        event->ignore();
}
