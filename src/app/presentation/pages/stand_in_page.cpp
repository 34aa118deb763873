/*
 * Lays out a plain page body (title, subtitle, action buttons, failure banner, loading skeleton,
 * list) and fills it from a StandInRows value. A subclass gathers its rows and hands them to
 * showRows(), which rebuilds the list and a parallel vector of openers; activating an item looks
 * up its opener by row number. Titles and button labels are kept as a key or as language pairs, so
 * a language change can write them again through _applyTexts() before the subclass renews its
 * state in _applyState().
 */
#include "presentation/pages/stand_in_page.h"

#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QStringList StandInRows::jsonLines(const Json &value)
{
    QStringList lines;
    // Strings are taken as they are, because a dump would put them in quotes; other values, nested
    // ones included, are dumped as JSON text. So {"a": 1, "b": "x"} gives the lines "a: 1" and "b:
    // x".
    const auto text = [](const Json &item) {
        return item.is_string() ? QString::fromStdString(item.get<std::string>())
                                : QString::fromUtf8(jsonread::dump(item));
    };
    if (value.is_object()) {
        for (const auto &[key, item] : value.items())
            lines.append(QString::fromStdString(key) + QStringLiteral(": ") + text(item));
    } else if (value.is_array()) {
        for (const Json &item : value)
            lines.append(text(item));
    } else if (!value.is_null()) {
        // A lone string, number or boolean makes one line; null makes none.
        lines.append(text(value));
    }
    return lines;
}

QString StandInRows::pick(const QString &en, const QString &ar)
{
    return lang::isArabic() && !ar.isEmpty() ? ar : en;
}

StandInPage::StandInPage(const QString &name, QString titleKey, QWidget *parent)
    : QWidget(parent), m_titleKey(std::move(titleKey))
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(12);

    m_title = new TextLabel(TextRole::DisplayMedium, this);
    m_title->setObjectName(QStringLiteral("stand_in_title"));
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    column->addWidget(m_title);

    m_subtitle = new TextLabel(TextRole::BodyMedium, this);
    m_subtitle->setObjectName(QStringLiteral("stand_in_subtitle"));
    m_subtitle->hide();
    column->addWidget(m_subtitle);

    m_actionRow = new QHBoxLayout;
    m_actionRow->setSpacing(8);
    // The stretch stays the last item of the row and keeps the buttons at its leading edge;
    // addAction() counts on it being there.
    m_actionRow->addStretch(1);
    column->addLayout(m_actionRow);

    m_banner = new InlineBanner(this);
    column->addWidget(m_banner);

    m_skeleton = new LedgerSkeletonList(3, this);
    m_skeleton->hide();
    column->addWidget(m_skeleton);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("stand_in_rows"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWordWrap(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row >= 0 && std::size_t(row) < m_openers.size() && m_openers[std::size_t(row)]) {
            // Called through a copy: the callback may lead to showRows(), which clears m_openers
            // and would destroy the function while it runs.
            const auto open = m_openers[std::size_t(row)];
            open();
        }
    });
    column->addWidget(m_list, 1);
    _applyTexts();
}

QString StandInPage::title() const
{
    return m_titleKey.isEmpty() ? lang::pick(m_titleEn, m_titleAr) : AppLocalizations::text(m_titleKey);
}

void StandInPage::setTitle(QString titleEn, QString titleAr)
{
    // title() prefers the key, so it must be empty for the language pair to show.
    m_titleKey.clear();
    m_titleEn = std::move(titleEn);
    m_titleAr = std::move(titleAr);
    _applyTexts();
}

void StandInPage::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

void StandInPage::setTabLine(int tab, const QString &sectionKey)
{
    // The number is filled in before the section title is joined on, so a percent sign in that
    // title is never read as a placeholder.
    setSubtitle(lang::pick(QStringLiteral("Tab %1"), QStringLiteral("التبويب %1")).arg(tab) + QStringLiteral(" · ") +
        AppLocalizations::text(sectionKey));
}

QPushButton *StandInPage::addAction(const QString &key, QString labelEn, QString labelAr, std::function<void()> action)
{
    auto *button = new QPushButton(this);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    // Inserts just before the closing stretch: the first button goes to index 0 (count 1), the
    // second to index 1 (count 2), so they stand in the order added.
    m_actionRow->insertWidget(m_actionRow->count() - 1, button);
    m_actions.push_back({button, std::move(labelEn), std::move(labelAr)});
    _applyTexts();
    return button;
}

void StandInPage::setRetry(std::function<void()> retry)
{
    m_banner->setRetry(std::move(retry));
}

void StandInPage::showRows(const StandInRows &rows)
{
    m_skeleton->setVisible(rows.loading);
    m_banner->setMessage(rows.failure, InlineBanner::Tone::Error);
    m_list->clear();
    // Cleared and refilled together with the list, since item n must match opener n; plain lines
    // store an empty function to keep the count.
    m_openers.clear();
    for (const StandInRows::Row &row : rows.rows) {
        m_list->addItem(row.text);
        m_openers.push_back(row.open);
    }
}

void StandInPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        _applyTexts();
        // Rows and subtitle hold finished text, so only the subclass can write them in the new
        // language.
        _applyState();
    }
}

void StandInPage::_applyTexts()
{
    m_title->setText(title());
    for (const Action &action : m_actions)
        action.button->setText(buttonText(lang::pick(action.en, action.ar)));
}
