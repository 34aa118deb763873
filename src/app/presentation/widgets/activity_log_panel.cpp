/*
 * Builds a log view with action chips, a search row and a list from a Config, then refreshes it
 * from each Shown passed to present(). The constructor makes all widgets once but leaves chip
 * labels, hint, button text and empty text blank, so present() must run before the panel is
 * readable. The panel neither loads nor filters: chips, Enter and the filter button only emit
 * signals, and the owner answers with another present(). Entries go into m_rows, and the list's
 * delegate turns them into ActivityLogRow widgets with the help of m_config.look.
 */
#include "presentation/widgets/activity_log_panel.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/localization/language.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vector_list_model.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStackedWidget>

ActivityLogPanel::ActivityLogPanel(Config config, QWidget *parent) : QWidget(parent), m_config(std::move(config))
{
    const QString &prefix = m_config.keyPrefix;
    setObjectName(m_config.key);
    // A QWidget subclass does not paint a style sheet background or border by itself; this
    // attribute makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border off the child widgets. The key is used as that id, so it
    // has to be valid as a style sheet name.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                      .arg(m_config.key, AppColors::css(AppColors::sunkenSurface),
                          AppColors::css(AppColors::withOpacity(m_config.accent, 0.35))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto *chips = new FlowLayout(nullptr, 8, 8);
    for (const QString &key : m_config.chipKeys) {
        auto *chip = new QPushButton(this);
        chip->setObjectName(prefix + QStringLiteral("_chip_") + key);
        chip->setCheckable(true);
        // In a dialog Qt makes push buttons auto-default, and Enter in the search field could then
        // press a chip; the filter button turns this off for the same reason.
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        // A click also flips the chip's own checked state at once. present() sets it again from
        // Shown.action, so the chips match the chosen action only after the owner has presented
        // it.
        connect(chip, &QPushButton::clicked, this, [this, key] { emit actionChosen(key); });
        chips->addWidget(chip);
        // Kept in the order of chipKeys, because present() pairs the two lists by index.
        m_chips.push_back(chip);
    }
    column->addLayout(chips);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(10);
    m_search = new TextField(this);
    m_search->setObjectName(prefix + QStringLiteral("_search_field"));
    m_search->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::returnPressed, this, &ActivityLogPanel::searchSubmitted);
    // textChanged, unlike textEdited, also reports text set by code, so a programmatic change
    // reaches searchEdited too.
    connect(m_search, &QLineEdit::textChanged, this, &ActivityLogPanel::searchEdited);
    m_filter = new QPushButton(this);
    m_filter->setObjectName(prefix + QStringLiteral("_filter_btn"));
    m_filter->setAutoDefault(false);
    m_filter->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_filter, QStringLiteral("outlined"));
    // Same signal as Enter in the field. It carries no text; the owner reads searchText().
    connect(m_filter, &QPushButton::clicked, this, &ActivityLogPanel::searchSubmitted);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_filter);
    column->addLayout(searchRow);

    m_body = new QStackedWidget(this);
    auto *progress = new QWidget(m_body);
    progress->setObjectName(prefix + QStringLiteral("_loading"));
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->setContentsMargins(0, 30, 0, 30);
    progressColumn->addWidget(new ProgressRing(34, m_config.accent, progress), 0, Qt::AlignHCenter | Qt::AlignTop);
    // Must stay the first page: present() selects the progress by index 0 and the other two pages
    // by pointer.
    m_body->addWidget(progress);
    m_empty = new TextLabel(TextRole::BodyMedium, m_body);
    m_empty->setObjectName(prefix + QStringLiteral("_empty"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("QLabel { color: %1; padding: 24px; }").arg(AppColors::css(AppColors::textMuted)));
    m_body->addWidget(m_empty);
    m_list = new RowListView(m_body);
    m_list->setObjectName(prefix + QStringLiteral("_rows"));
    m_list->setSpacing(10);
    m_rows = new VectorListModel<ActivityLogEntry>(this);
    m_list->setModel(m_rows);
    // The first function makes a blank row, the second fills it for an index. The prefix is copied
    // into the first one, while the second reaches the model and the config through the panel. The
    // language is read at the moment of binding, not taken from the last present().
    m_list->setRowDelegate([prefix](QWidget *parent) -> QWidget * { return new ActivityLogRow(prefix, parent); },
        [this](QWidget *row, const QModelIndex &index) {
            const ActivityLogEntry &entry = m_rows->row(index.row());
            const bool ar = lang::isArabic();
            static_cast<ActivityLogRow *>(row)->bind(entry, m_config.look(entry, ar), ar);
        });
    m_body->addWidget(m_list);
    column->addWidget(m_body);
}

// Reapplies texts, chip styles and the page on each call, so it serves for a new language as well
// as for new data. The style sheets are built again because they carry the current theme's fonts.
void ActivityLogPanel::present(const Shown &shown, bool isAr)
{
    const QColor &accent = m_config.accent;
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        QPushButton *chip = m_chips[i];
        const bool selected = shown.action == m_config.chipKeys[i];
        chip->setText(buttonText(m_config.chipLabel(int(i), isAr)));
        chip->setChecked(selected);
        // In both styles the focus border grows from 1 to 2 while the padding shrinks by 1: 6 + 1
        // = 5 + 2 vertically and 13 + 1 = 12 + 2 horizontally. The chip keeps its size and the
        // flow of chips does not jump when the focus moves.
        chip->setStyleSheet(
            selected ? QStringLiteral("QPushButton { %1 background: %2; color: #000000; border: 1px solid %2;"
                                      " border-radius: 16px; padding: 6px 13px; }"
                                      "QPushButton:focus { border: 2px solid %3; padding: 5px 12px; }")
                           .arg(cssFont(AppTheme::current().bodyFont(m_config.chipSize, 800)), AppColors::css(accent),
                               AppColors::css(AppColors::white))
                     : QStringLiteral("QPushButton { %1 background: %2; color: %3; border: 1px solid %4;"
                                      " border-radius: 16px; padding: 6px 13px; }"
                                      "QPushButton:hover { border-color: %5; }"
                                      "QPushButton:focus { border: 2px solid %5; padding: 5px 12px; }")
                           .arg(cssFont(AppTheme::current().bodyFont(m_config.chipSize, 600)),
                               AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::textSecondary),
                               AppColors::css(AppColors::hairline), AppColors::css(accent)));
    }
    m_search->setPlaceholderText(m_config.hint(isAr));
    m_filter->setText(buttonText(lang::pick(isAr, QStringLiteral("Filter"), QStringLiteral("تصفية"))));
    m_empty->setText(m_config.emptyText(isAr));
    // Lets the reference below bind to something when Shown has no entries; a null pointer then
    // counts as an empty log.
    static const std::vector<ActivityLogEntry> none;
    const std::vector<ActivityLogEntry> &entries = shown.entries ? *shown.entries : none;
    // An unchanged list is not handed to the model again, so a call that differs only in the chip
    // or the loading flag leaves the rows alone.
    if (entries != m_rows->rows())
        m_rows->setRows(entries);
    // Loading wins over the content: with 20 old entries and loading set, the progress is shown.
    // The empty text appears only when loading is off and there are no entries.
    if (shown.loading)
        m_body->setCurrentIndex(0);
    else if (entries.empty())
        m_body->setCurrentWidget(m_empty);
    else
        m_body->setCurrentWidget(m_list);
}

QString ActivityLogPanel::searchText() const
{
    return m_search->text();
}

void ActivityLogPanel::invalidateRows()
{
    // Needed because present() skips equal entries: after a change of language alone, the rows
    // would otherwise keep their old texts.
    m_list->invalidateRows();
}
