#pragma once
// The catalogue's pagination bar, in one row that wraps on narrow widths: the summary
// ("Showing 7–12 of 17 programs"), the previous-page arrow ("catalog_page_btn_prev"), one square
// button per page, every page and no ellipsis ("catalog_page_btn_<n>"), and the next-page arrow
// ("catalog_page_btn_next"). The shown page's button is highlighted and does nothing; a disabled
// arrow is dimmed. In Arabic the arrows point the other way, each in its reading direction.
// Hidden while there is only one page. The page buttons are made while the bar is hidden (in slices
// of a few milliseconds when there are many) and shown with it in one pass; they are kept when
// only the shown page changes, and the buttons of the pages that remain are kept when the page
// count changes.

#include "presentation/views/catalog/catalog_rules.h"

#include <QList>
#include <QWidget>

class CatalogPagerButton;
class LineClampLabel;
class FlowLayout;

class CatalogPaginationBar : public QWidget {
    Q_OBJECT
public:
    explicit CatalogPaginationBar(QWidget *parent = nullptr);

    // Shows `page` of `courseCount` filtered courses.
    void setPage(const catalog::Page &page, int courseCount);
    const catalog::Page &page() const { return m_page; }
    QString summaryText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // A page button or an arrow asks for another page.
    void pageRequested(int page);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();
    // Makes the missing page buttons (or drops the surplus); false when the row is not complete
    // yet and goes on from the event loop.
    bool _buildPageButtons();
    // Highlights the shown page's button and shows the bar.
    void _showPage();

    static constexpr int firstBatch = 64; // buttons made at once, whatever the time
    static constexpr int sliceMs = 6;     // then at most this long per event

    catalog::Page m_page;
    int m_courseCount = 0;
    FlowLayout *m_flow = nullptr;
    LineClampLabel *m_summary = nullptr;
    CatalogPagerButton *m_previous = nullptr;
    CatalogPagerButton *m_next = nullptr;
    QList<CatalogPagerButton *> m_pages;
    int m_highlighted = 0; // page number of the highlighted button, 0 for none
    bool m_buildScheduled = false;
};
