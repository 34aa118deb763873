/*
 * Shows a row of painted buttons built from a BottomNavigation and reports clicks by navigation
 * index. setBar is the way in: it rebuilds the buttons only when the bar or language differs from
 * the stored one, and marks the selection after a rebuild or when the position changes. Two
 * numberings meet here: the position in the row, used for marking, and the entry's
 * navigationIndex, used in object names and in the signal.
 */
#include "presentation/widgets/bottom_nav_bar.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/painted_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// One entry: the indicator with the glyph, and the label below it.
class BottomNavButton : public PaintedButton {
public:
    BottomNavButton(const BottomNavigationEntry &entry, const QColor &indicator, QWidget *parent)
        : PaintedButton(parent), m_entry(entry), m_indicator(indicator)
    {
        setSelectable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override { return {72, 72}; }
    QSize minimumSizeHint() const override { return {48, 64}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        // Centred across the button and 10 from its top: in a button 100 wide it runs from 18 to
        // 82. The corner radius of 16 is half the height, so the ends are round.
        const QRectF pill(width() / 2.0 - 32, 10, 64, 32);
        QPainterPath shape;
        shape.addRoundedRect(pill, 16, 16);
        // Selection comes before hover, so pointing at the selected entry does not change its
        // indicator.
        if (selected)
            painter.fillPath(shape, AppColors::withOpacity(m_indicator, 0.25));
        else if (underMouse())
            painter.fillPath(shape, AppColors::withOpacity(AppColors::hoverSurface, 0.8));
        if (hasFocus()) {
            painter.setPen(QPen(AppColors::highlight, 2));
            painter.drawPath(shape);
        }
        const MaterialGlyph &glyph = selected ? m_entry.selectedGlyph : m_entry.idleGlyph;
        painter.setFont(
            MaterialIcons::font(24, glyph.outlined ? MaterialIcons::Style::Outlined : MaterialIcons::Style::Filled));
        painter.setPen(selected ? m_entry.selectedColor : AppColors::textSecondary);
        painter.drawText(pill, Qt::AlignCenter, MaterialIcons::glyph(glyph.name));

        const QFont face = AppTheme::current().bodyFont(11.5, selected ? 700 : 500);
        painter.setFont(face);
        painter.setPen(selected ? AppColors::textPrimary : AppColors::textSecondary);
        // Starts 4 below the indicator, which ends at 42, and leaves 2 free at the bottom: a
        // button 72 high gives the label 24.
        const QRect labelBox(2, 46, width() - 4, height() - 48);
        painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetrics(face).elidedText(label(), Qt::ElideRight, labelBox.width()));
    }

private:
private:
    BottomNavigationEntry m_entry;
    QColor m_indicator;
};

} // namespace

BottomNavBar::BottomNavBar(QWidget *parent) : QFrame(parent)
{
    // The style sheet below selects by this name, which keeps the background and border off the
    // child widgets.
    setObjectName(u"mobile_bottom_nav"_s);
    setFixedHeight(76);
    setStyleSheet(u"QFrame#mobile_bottom_nav { background: %1; border-top: 1px solid %2; }"_s.arg(
        AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 2, 6, 2);
    m_row->setSpacing(2);
}

QList<QAbstractButton *> BottomNavBar::entries() const
{
    QList<QAbstractButton *> out;
    for (const auto &entry : m_entries) {
        // The list holds QPointers, which turn null when a button is destroyed; such entries are
        // left out of the result.
        if (entry)
            out << entry;
    }
    return out;
}

void BottomNavBar::setBar(const BottomNavigation &bar, const QString &languageCode, bool isAr, int selectedIndex)
{
    // m_built forces the first build even when the arguments equal the default members. isAr is
    // not compared and matters only during a rebuild, so it has to change together with
    // languageCode.
    const bool rebuild = !m_built || bar != m_bar || languageCode != m_languageCode;
    m_built = true;
    m_bar = bar;
    m_languageCode = languageCode;
    const int position = bar.selectedPosition(selectedIndex);
    if (rebuild)
        _rebuild(isAr);
    // Fresh buttons have not been marked yet, so a rebuild needs marking even when the position is
    // the same as before.
    if (rebuild || position != m_position) {
        m_position = position;
        _markSelection();
    }
}

void BottomNavBar::_rebuild(bool isAr)
{
    // takeAt hands over the layout item but leaves the widget to its parent, so the two are
    // disposed of separately.
    while (QLayoutItem *item = m_row->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
    m_entries.clear();
    const AppLocalizations texts = AppLocalizations::current();
    const auto translate = [&texts](const QString &key) { return texts.translate(key); };
    for (const BottomNavigationEntry &entry : std::as_const(m_bar.entries)) {
        auto *button = new BottomNavButton(entry, m_bar.indicator, this);
        button->setObjectName(u"mobile_bottom_nav_"_s + QString::number(entry.navigationIndex));
        button->setLabel(entry.label(translate, isAr));
        // A copy, so that the connection does not hold a reference into m_bar, which setBar
        // overwrites.
        const int index = entry.navigationIndex;
        connect(button, &QAbstractButton::clicked, this, [this, index] { emit destinationChosen(index); });
        m_row->addWidget(button);
        m_entries << button;
    }
}

void BottomNavBar::_markSelection()
{
    // m_entries was filled in the order of the bar's entries, so i can be compared with the
    // selected position directly.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i))
            m_entries.at(i)->setChecked(i == m_position);
    }
}
