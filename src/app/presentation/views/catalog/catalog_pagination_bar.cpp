#include "presentation/views/catalog/catalog_pagination_bar.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "presentation/views/catalog/catalog_pager_button.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/line_clamp_label.h"

#include <QEvent>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

CatalogPaginationBar::CatalogPaginationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"catalog_pagination_bar"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_flow = new FlowLayout(this, 8, 10);

    // The summary sits in a box as tall as the buttons, centred in it.
    auto *summaryBox = new QWidget(this);
    summaryBox->setFixedHeight(CatalogPagerButton::side);
    auto *summaryLine = new QHBoxLayout(summaryBox);
    summaryLine->setContentsMargins(0, 0, 12, 0);
    m_summary = new LineClampLabel(1, summaryBox);
    m_summary->setObjectName(u"catalog_page_summary"_s);
    m_summary->setColor(AppColors::textMuted);
    summaryLine->addWidget(m_summary, 0, Qt::AlignVCenter);
    m_flow->addWidget(summaryBox);

    m_previous = new CatalogPagerButton(this);
    m_previous->setSelectable(false);
    m_previous->setObjectName(u"catalog_page_btn_prev"_s);
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_page.shown > 1)
            emit pageRequested(m_page.shown - 1);
    });
    m_flow->addWidget(m_previous);

    m_next = new CatalogPagerButton(this);
    m_next->setSelectable(false);
    m_next->setObjectName(u"catalog_page_btn_next"_s);
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_page.shown < m_page.count)
            emit pageRequested(m_page.shown + 1);
    });
    m_flow->addWidget(m_next);
    _applyTexts();
}

void CatalogPaginationBar::setPage(const catalog::Page &page, int courseCount)
{
    const bool countChanged = page.count != m_page.count || m_pages.size() != page.count;
    m_page = page;
    m_courseCount = courseCount;
    setVisible(page.count > 1);
    if (page.count <= 1)
        return;
    if (countChanged)
        _rebuildPageButtons();
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setSelected(i + 1 == page.shown);
    m_previous->setEnabled(page.shown > 1);
    m_next->setEnabled(page.shown < page.count);
    _applyTexts();
}

QString CatalogPaginationBar::summaryText() const
{
    return m_summary->text();
}

int CatalogPaginationBar::heightForWidth(int width) const
{
    return m_flow->heightForWidth(width);
}

void CatalogPaginationBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        _applyTexts();
}

void CatalogPaginationBar::_applyTexts()
{
    const AppLocalizations table = AppLocalizations::current();
    m_summary->setFont(AppTheme::current().bodyFont(13, 500));
    m_summary->setText(catalog::pageSummary(m_page, m_courseCount, table));
    // Each arrow points in the reading direction of its action.
    const bool rtl = isRightToLeft();
    m_previous->setGlyph(rtl ? u"chevron_right"_s : u"chevron_left"_s);
    m_next->setGlyph(rtl ? u"chevron_left"_s : u"chevron_right"_s);
    m_previous->setToolTip(table.translate(u"pagination_prev"));
    m_previous->setAccessibleName(table.translate(u"pagination_prev"));
    m_next->setToolTip(table.translate(u"pagination_next"));
    m_next->setAccessibleName(table.translate(u"pagination_next"));
}

void CatalogPaginationBar::_rebuildPageButtons()
{
    for (CatalogPagerButton *button : std::as_const(m_pages)) {
        m_flow->removeWidget(button);
        delete button;
    }
    m_pages.clear();
    // The next arrow goes after the page buttons.
    m_flow->removeWidget(m_next);
    m_pages.reserve(m_page.count);
    for (int number = 1; number <= m_page.count; ++number) {
        auto *button = new CatalogPagerButton(this);
        button->setObjectName(u"catalog_page_btn_"_s + QString::number(number));
        button->setLabel(QString::number(number));
        connect(button, &QAbstractButton::clicked, this, [this, number] {
            if (number != m_page.shown)
                emit pageRequested(number);
        });
        m_flow->addWidget(button);
        button->show();
        m_pages << button;
    }
    m_flow->addWidget(m_next);
}
