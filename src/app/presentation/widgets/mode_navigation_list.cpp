/*
 * Fills a column with headed groups of navigation buttons and keeps one of them marked as
 * selected. setList() compares its arguments with the stored ones and either builds the whole
 * column again, only moves the mark, or does nothing. A click is just reported through
 * destinationChosen(); the mark moves when setList() is called with the new index.
 */
#include "presentation/widgets/mode_navigation_list.h"

#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/discard.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The category header: small bold monospace text in 8292A8, indented 8 at the start, 6 below.
QLabel *categoryHeader(const QString &text, QWidget *parent)
{
    auto *header = new QLabel(text, parent);
    header->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::current().labelFont(10, 700);
    if (!AppTheme::current().isArabic())
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8); // spacing would break the joins of Arabic script
    header->setFont(font);
    header->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(hexColor::hex8292A8)));
    header->setContentsMargins(8, 0, 0, 6);
    accessibility::markAsHeading(header);
    return header;
}

} // namespace

ModeNavigationList::ModeNavigationList(NavItemButton::Look look, QString keyPrefix, QWidget *parent)
    : QWidget(parent), m_look(look), m_keyPrefix(std::move(keyPrefix))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void ModeNavigationList::setList(const QList<NavigationGroup> &groups, const QString &languageCode, int selectedIndex)
{
    // The build count forces the first build even when the arguments equal the members' initial
    // values, such as an empty group list.
    const bool rebuild = m_buildCount == 0 || groups != m_groups || languageCode != m_languageCode;
    // New buttons have not been marked yet, so a rebuild marks them even when the index is
    // unchanged. With the same groups and language, going from index 2 to 3 skips the rebuild and
    // only marks.
    const bool reselect = rebuild || selectedIndex != m_selectedIndex;
    m_groups = groups;
    m_languageCode = languageCode;
    m_selectedIndex = selectedIndex;
    if (rebuild)
        _rebuild();
    if (reselect)
        _markSelection();
}

QList<NavItemButton *> ModeNavigationList::items() const
{
    QList<NavItemButton *> out;
    for (const auto &item : m_items) {
        if (item)
            out << item;
    }
    return out;
}

void ModeNavigationList::_rebuild()
{
    // The old entries go at once from the screen but are deleted later: one of them may be the
    // button whose press led here.
    while (QLayoutItem *entry = m_column->takeAt(0)) {
        // Deleting a layout entry does not delete its widget, so the two are disposed of
        // separately. Entries made by addSpacing() have no widget.
        discardWidget(entry->widget());
        delete entry;
    }
    // Emptied at once, so items() and _markSelection() do not touch old buttons that still await
    // deletion.
    m_items.clear();
    ++m_buildCount;

    const AppLocalizations texts = AppLocalizations::current();
    bool first = true;
    for (const NavigationGroup &group : std::as_const(m_groups)) {
        if (!first)
            m_column->addSpacing(modeRules::navigationGroupGap);
        first = false;
        m_column->addWidget(categoryHeader(texts.translate(group.headerKey), this));
        for (const NavigationItem &item : group.items) {
            auto *button = new NavItemButton(m_look, item, this);
            button->setObjectName(m_keyPrefix + QString::number(item.navigationIndex));
            button->setLabel(texts.translate(item.labelKey));
            // The lambda keeps its own copy of the number, because the item reference does not
            // outlive the loop pass.
            const int index = item.navigationIndex;
            connect(button, &QAbstractButton::clicked, this, [this, index] { emit destinationChosen(index); });
            m_column->addWidget(button);
            if (m_look == NavItemButton::Look::Sidebar)
                m_column->addSpacing(4);
            m_items << button;
        }
    }
}

void ModeNavigationList::_markSelection()
{
    for (const auto &item : std::as_const(m_items)) {
        // Items are matched by navigation index, not by their place in the list; an index that no
        // item has, such as the initial -1, leaves them all unmarked.
        if (item)
            item->setSelected(item->item().navigationIndex == m_selectedIndex);
    }
}
