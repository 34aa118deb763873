/*
 * Builds a bar of fixed widgets once and refills their texts, lists and visibility from the
 * current ScaffoldInput. Data comes in through setInput, which stores the input and calls
 * _applyInput; a language change runs _applyInput again on the stored input. User actions go the
 * other way: each widget calls a callback of m_input, and the owner answers with a new setInput.
 */
#include "main/placeholder_scaffold.h"

#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/navigation/app_destination.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/search_controller.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// A null body is allowed and leaves the bar alone. Otherwise the body is added with stretch 1 and
// takes the height the bar does not need.
PlaceholderScaffold::PlaceholderScaffold(QWidget *body, QWidget *parent) : QWidget(parent), m_body(body)
{
    setObjectName(QStringLiteral("placeholder_scaffold"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("placeholder_bar"));
    AppTheme::setVariant(bar, QStringLiteral("appBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);

    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("placeholder_title"));
    m_title->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_title, TextRole::TitleMedium);
    row->addWidget(m_title);

    m_mode = new QLabel(bar);
    m_mode->setObjectName(QStringLiteral("placeholder_mode"));
    m_mode->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_mode, TextRole::LabelSmall);
    row->addWidget(m_mode);

    m_destinations = new QComboBox(bar);
    m_destinations->setObjectName(QStringLiteral("placeholder_destination_box"));
    // activated comes only from a choice by the user, so refilling the list in _applyInput cannot
    // send a navigation request.
    connect(m_destinations, &QComboBox::activated, this, [this](int row) {
        const QVariant index = m_destinations->itemData(row);
        if (index.isValid() && m_input.onDestinationSelected)
            m_input.onDestinationSelected(index.toInt());
    });
    row->addWidget(m_destinations);
    row->addStretch(1);

    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("placeholder_search_field"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(200);
    // textEdited is not sent for setText, so text that arrives from the controller is not reported
    // back as typing. The controller is updated first, so the callback already finds the new text
    // in it.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_input.searchController)
            m_input.searchController->setText(text);
        if (m_input.onSearchChanged)
            m_input.onSearchChanged(text);
    });
    row->addWidget(m_search);

    m_modes = new QComboBox(bar);
    m_modes->setObjectName(QStringLiteral("placeholder_mode_box"));
    connect(m_modes, &QComboBox::activated, this, [this](int row) {
        // The heading in row 0 carries no data, so picking it gives an empty mode and calls
        // nothing.
        const QString mode = m_modes->itemData(row).toString();
        if (!mode.isEmpty() && m_input.onSwitchRole)
            m_input.onSwitchRole(mode);
    });
    row->addWidget(m_modes);

    // A button of the bar that calls one of the input's callbacks.
    const auto button = [this, bar, row](const QString &name, std::function<void()> ScaffoldInput::*callback) {
        auto *b = new QPushButton(bar);
        b->setObjectName(name);
        // The member pointer is looked up in m_input at the click, so a new input needs no new
        // connection, and an unset callback makes the click do nothing.
        connect(b, &QPushButton::clicked, this, [this, callback] {
            if (m_input.*callback)
                (m_input.*callback)();
        });
        row->addWidget(b);
        return b;
    };
    m_signIn = button(QStringLiteral("placeholder_sign_in_btn"), &ScaffoldInput::onSignInClick);
    AppTheme::setVariant(m_signIn, QStringLiteral("primary"));
    m_signOut = button(QStringLiteral("placeholder_sign_out_btn"), &ScaffoldInput::onSignOut);
    m_language = button(QStringLiteral("placeholder_lang_toggle_btn"), &ScaffoldInput::onToggleLocale);

    column->addWidget(bar);
    if (body)
        column->addWidget(body, 1);
}

void PlaceholderScaffold::setInput(ScaffoldInput input)
{
    // The signal is rewired only when the controller itself changes; repeated inputs with the same
    // one would otherwise stack up connections.
    if (m_input.searchController != input.searchController) {
        if (m_input.searchController)
            disconnect(m_input.searchController, nullptr, this, nullptr);
        if (input.searchController) {
            connect(input.searchController, &SearchController::textChanged, this, [this](const QString &text) {
                // After typing here the texts already match, and skipping setText keeps the cursor
                // where the user left it.
                if (m_search->text() != text)
                    m_search->setText(text);
            });
        }
    }
    // Stored only after the comparison above, which needs the old controller, and before
    // _applyInput, which reads m_input.
    m_input = std::move(input);
    _applyInput();
}

void PlaceholderScaffold::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyInput();
}

void PlaceholderScaffold::_applyInput()
{
    const UserModel *user = m_input.user.get();
    // The lists and labels below follow this mode, not the raw workspaceMode of the input.
    const QString mode = modeRules::effectiveMode(user, m_input.workspaceMode);
    const AppLocalizations texts = AppLocalizations::current();

    const AppDestination destination = AppDestination::fromIndex(m_input.selectedIndex);
    m_title->setText(texts.translate(destination.titleKey()));
    m_mode->setText(modeRules::modeBadgeLabel(mode, texts));

    {
        // Keeps the box from signalling the passing selections while it is emptied and refilled.
        const QSignalBlocker blocker(m_destinations);
        m_destinations->clear();
        int current = -1;
        for (const NavigationGroup &group : modeRules::navigationGroupsForMode(mode)) {
            for (const NavigationItem &item : group.items) {
                // The count before addItem is the row the item is about to get: with three items
                // in the list, a match becomes row 3.
                if (item.navigationIndex == m_input.selectedIndex)
                    current = m_destinations->count();
                m_destinations->addItem(texts.translate(item.labelKey), item.navigationIndex);
            }
        }
        // Without a match this is -1 and clears the selection; a box being filled would otherwise
        // stay on its first item.
        m_destinations->setCurrentIndex(current);
    }

    m_search->setVisible(modeRules::showsCatalogSearch(mode));
    m_search->setPlaceholderText(lang::pick(QStringLiteral("Search courses"), QStringLiteral("ابحث في الدورات")));
    if (m_input.searchController && m_search->text() != m_input.searchController->text())
        m_search->setText(m_input.searchController->text());

    {
        const QSignalBlocker blocker(m_modes);
        m_modes->clear();
        const QStringList targets = modeRules::userMenuSwitchTargets(user, mode);
        m_modes->addItem(lang::pick(QStringLiteral("Switch mode"), QStringLiteral("تبديل الوضع")));
        for (const QString &target : targets)
            m_modes->addItem(modeRules::switchTargetLabel(target, texts), target);
        // With two targets the box has three rows, the heading and the two modes. Going back to
        // row 0 after each refill makes it work like a menu, not a display of the mode.
        m_modes->setVisible(!targets.isEmpty());
        m_modes->setCurrentIndex(0);
    }

    m_signIn->setText(lang::pick(QStringLiteral("Sign In"), QStringLiteral("تسجيل الدخول")));
    m_signOut->setText(lang::pick(QStringLiteral("Sign Out"), QStringLiteral("تسجيل الخروج")));
    m_signIn->setVisible(!user);
    m_signOut->setVisible(user != nullptr);
    // The button names the language it switches to, not the current one.
    m_language->setText(texts.isAr() ? QStringLiteral("English") : QStringLiteral("العربية"));
}
