#include "presentation/pages/page_registry.h"

#include <QWidget>

void PageRegistry::add(PageKind kind, PageFactory make, Update update)
{
    m_entries[kind] = Entry{std::move(make), std::move(update)};
}

QWidget *PageRegistry::make(PageKind kind, const PageContext &context) const
{
    const auto found = m_entries.find(kind);
    if (found == m_entries.end() || !found->second.make)
        return nullptr;
    return found->second.make(context);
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
    context.openPage(page);
    return true;
}
