/*
 * Builds a table row from child widgets made once in the constructor, then refilled for each
 * record shown. Data comes in through setContent(), which stores it and lets _applyContent() push
 * it into the icon, title, values and button. Fonts and the button's text depend on the language,
 * so they are set apart from the data, in _applyLanguage(), at construction and on each language
 * change. The edit button exists only with an action column, so the code tests its pointer before
 * use.
 */
#include "presentation/widgets/table_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/eliding_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

constexpr QColor tableCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor tableGreen = AppColors::argb(0xFF10B981);
constexpr QColor tableGrey = AppColors::argb(0xFF8292A8);

} // namespace

// The weight becomes an integer stretch factor in hundredths: 2.8 gives 280 and 1.1 gives 110. The
// floor of 1 keeps a tiny weight from rounding to a stretch of 0, which would leave the cell no
// share beside its stretching neighbours.
void TableRow::addCell(QBoxLayout *row, QWidget *cell, qreal weight)
{
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored); // the width comes from the weight alone
    cell->setSizePolicy(policy);
    row->addWidget(cell, std::max(1, int(std::lround(weight * 100))));
}

TableRow::TableRow(const std::vector<qreal> &weights, Actions actions, QWidget *parent) : LongListRow(parent)
{
    setFixedHeight(rowHeight);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of one pixel keeps the cells off the line that paintEvent() draws there.
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(cellSpacing);

    auto *first = new QWidget(this);
    auto *firstLayout = new QHBoxLayout(first);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    firstLayout->setSpacing(10);
    m_icon = new QLabel(first);
    accessibility::hideFromScreenReaders(m_icon);
    m_title = new ElidingLabel(first);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::white)));
    firstLayout->addWidget(m_icon);
    firstLayout->addWidget(m_title, 1);
    addCell(row, first, weights.empty() ? 1.0 : weights[0]);

    // In the order of the values: the colour at index i belongs to the value at index i.
    const QColor colors[4] = {AppColors::withOpacity(AppColors::white, 0.7), tableGreen, tableCyan, AppColors::white};
    for (int i = 0; i < 4; ++i) {
        auto *value = new ElidingLabel(this);
        value->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(colors[i])));
        m_values.push_back(value);
        // Weight 0 belongs to the title cell, so value i takes weight i + 1; a list that is too
        // short falls back to 1.0.
        addCell(row, value, std::size_t(i + 1) < weights.size() ? weights[std::size_t(i + 1)] : 1.0);
    }

    if (actions == Actions::editColumn) {
        auto *cell = new QWidget(this);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        m_edit = new QPushButton(cell);
        // In a dialog, an auto-default button could be pressed by the Return key.
        m_edit->setAutoDefault(false);
        m_edit->setCursor(Qt::PointingHandCursor);
        AppTheme::setVariant(m_edit, QStringLiteral("text"));
        m_edit->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 6px 8px; }").arg(AppColors::css(tableCyan)));
        m_edit->setIcon(MaterialIcons::icon(u"edit", tableCyan));
        m_edit->setIconSize(QSize(14, 14));
        cellLayout->addWidget(m_edit, 0, Qt::AlignLeading | Qt::AlignVCenter);
        cellLayout->addStretch(1);
        addCell(row, cell, weights.size() > 5 ? weights[5] : 1.0);
        connect(m_edit, &QPushButton::clicked, this, &TableRow::editClicked);
    }
    // Both need the widgets made above. _applyContent() is called directly because setContent()
    // would return early for content equal to the default, leaving the icon unset and the edit
    // button showing.
    _applyLanguage();
    _applyContent();
}

void TableRow::setKey(const QString &key)
{
    LongListRow::setKey(this, key);
    LongListRow::setKey(m_title, key + QStringLiteral("_title"));
    for (std::size_t i = 0; i < m_values.size(); ++i)
        LongListRow::setKey(m_values[i], key + QStringLiteral("_value_") + QString::number(i + 1));
    if (m_edit)
        LongListRow::setKey(m_edit, key + QStringLiteral("_edit"));
}

void TableRow::setContent(const Content &content)
{
    if (content == m_content)
        return;
    m_content = content;
    _applyContent();
}

void TableRow::_applyContent()
{
    MaterialIcons::setOn(m_icon, m_content.certified ? u"verified" : u"description", 18,
        m_content.certified ? tableCyan : tableGrey);
    m_title->setText(m_content.title);
    // A missing value blanks its label, so a reused row keeps no text of its previous record;
    // texts beyond the labels are ignored.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(qsizetype(i) < m_content.values.size() ? m_content.values[qsizetype(i)] : QString());
    // Hiding the button leaves its cell in the layout, so the columns stay lined up.
    if (m_edit)
        m_edit->setVisible(m_content.editable);
}

void TableRow::_applyLanguage()
{
    const AppTheme &theme = AppTheme::current();
    m_title->setFont(theme.bodyFont(13.5, 600));
    // Index 3 is the last value, the bold one.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setFont(theme.labelFont(12.5, i == 3 ? 700 : 500));
    if (m_edit) {
        m_edit->setText(buttonText(lang::pick(QStringLiteral("Edit"), QStringLiteral("تعديل"))));
    }
}

void TableRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyLanguage();
    LongListRow::changeEvent(event);
}

void TableRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), AppColors::withOpacity(AppColors::white, 0.12));
}
