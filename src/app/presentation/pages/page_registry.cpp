/*
 * Maps each page kind to a factory and an optional updater. make() and update() look the kind up
 * and do nothing for an unknown one; openPage() builds through make(), then hands the widget to
 * the context's callback.
 */
#include "presentation/pages/page_registry.h"

#include <QWidget>

void PageRegistry::add(PageKind kind, PageFactory make, Update update)
{
    PlacedFactory placed;
    // An empty factory stays empty rather than wrapped, so make() can detect it and return null.
    if (make) {
        placed = [make = std::move(make)](const PageContext &context, QWidget *parent) {
            QWidget *page = make(context);
            // A PageFactory takes no parent, so the page is placed only after it is built.
            if (page && parent)
                page->setParent(parent);
            return page;
        };
    }
    m_entries[kind] = Entry{std::move(placed), std::move(update)};
}

QWidget *PageRegistry::make(PageKind kind, const PageContext &context, QWidget *parent) const
{
    const auto found = m_entries.find(kind);
    if (found == m_entries.end() || !found->second.make)
        return nullptr;
    return found->second.make(context, parent);
}

void PageRegistry::update(PageKind kind, QWidget *page, const PageContext &context) const
{
    const auto found = m_entries.find(kind);
    if (page && found != m_entries.end() && found->second.update)
        found->second.update(page, context);
}

bool PageRegistry::followsContext(PageKind kind) const
{
    const auto found = m_entries.find(kind);
    return found != m_entries.end() && bool(found->second.update);
}

bool openPage(const PageContext &context, PageKind kind)
{
    if (!context.pages || !context.openPage)
        return false;
    QWidget *page = context.pages->make(kind, context);
    if (!page)
        return false;
    // Made without a parent, the page depends on this callback to take it over.
    context.openPage(page);
    return true;
}
