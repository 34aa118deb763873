#include "presentation/views/catalog/catalog_pagination_bar.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "presentation/views/catalog/catalog_pager_button.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/line_clamp_label.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QTimer>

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
    m_page = page;
    m_courseCount = courseCount;
    m_previous->setEnabled(page.shown > 1);
    m_next->setEnabled(page.shown < page.count);
    _applyTexts();
    if (page.count <= 1) {
        setVisible(false);
        return;
    }
    if (m_pages.size() != page.count) {
        // A button shown into the shown bar lays the whole row (and the page around it) out again,
        // so buttons made one by one there cost the square of their number. The bar is hidden
        // while its row is made and shown once, laid out once, when every button is there.
        setVisible(false);
        if (!_buildPageButtons())
            return; // goes on from the event loop, and shows the bar then
    }
    _showPage();
}

void CatalogPaginationBar::_showPage()
{
    if (m_highlighted != m_page.shown) {
        if (m_highlighted >= 1 && m_highlighted <= m_pages.size())
            m_pages[m_highlighted - 1]->setSelected(false);
        m_highlighted = m_page.shown;
        m_pages[m_highlighted - 1]->setSelected(true);
    }
    setVisible(true);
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

bool CatalogPaginationBar::_buildPageButtons()
{
    // The buttons of pages 1 to n are the same whatever n is: those that stay are kept, only the
    // surplus goes (last first) or the missing ones are made, with the next arrow after them.
    const int wanted = m_page.count;
    if (m_pages.size() > wanted) {
        // From the end of the row, where the surplus sits right before the next arrow: each is
        // taken off in constant time (a search by widget would walk the whole row every time).
        m_flow->removeWidget(m_next);
        while (m_pages.size() > wanted) {
            CatalogPagerButton *button = m_pages.takeLast();
            QLayoutItem *item = m_flow->takeAt(m_flow->count() - 1); // that button's place
            Q_ASSERT(item && item->widget() == button);
            delete item;
            delete button;
        }
        m_flow->addWidget(m_next);
    }
    if (m_highlighted > m_pages.size())
        m_highlighted = 0;
    if (m_pages.size() == wanted)
        return true;

    // Thousands of buttons take longer than a frame to make and style: they are made in slices
    // of a few milliseconds (a first batch at once, so that a short row is complete at once),
    // and the event loop runs between slices.
    QElapsedTimer slice;
    slice.start();
    m_flow->removeWidget(m_next);
    m_pages.reserve(wanted);
    for (int made = 0; m_pages.size() < wanted && (made < firstBatch || slice.elapsed() < sliceMs); ++made) {
        const int number = int(m_pages.size()) + 1;
        auto *button = new CatalogPagerButton(this);
        button->setObjectName(u"catalog_page_btn_"_s + QString::number(number));
        button->setLabel(QString::number(number));
        connect(button, &QAbstractButton::clicked, this, [this, number] {
            if (number != m_page.shown)
                emit pageRequested(number);
        });
        m_flow->addWidget(button);
        button->ensurePolished(); // styled now, in this slice, rather than all at once when shown
        m_pages << button;
    }
    m_flow->addWidget(m_next);
    if (m_pages.size() == wanted)
        return true;
    if (!m_buildScheduled) {
        m_buildScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_buildScheduled = false;
            // The page may have changed meanwhile: the row is made for the page shown now.
            if (m_page.count > 1 && m_pages.size() != m_page.count && _buildPageButtons())
                _showPage();
        });
    }
    return false;
}
