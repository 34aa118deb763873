/*
 * Shows the app's title centred above a language button. A click only calls the context's
 * onToggleLocale; the widget renews its own texts when a LanguageChange event reaches it.
 */
#include "main/root_gate_placeholder.h"

#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The context is kept whole, but its sessionHolder is not called here, so this page by itself does
// not cause a session holder to be created.
RootGatePlaceholder::RootGatePlaceholder(RootGateContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context))
{
    setObjectName(u"root_gate_placeholder"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    AppTheme::setTextRole(m_title, TextRole::DisplayLarge);
    layout->addWidget(m_title);
    m_languageButton = new QPushButton(this);
    m_languageButton->setObjectName(u"root_placeholder_lang_btn"_s);
    AppTheme::setVariant(m_languageButton, u"outlined"_s);
    layout->addWidget(m_languageButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(m_languageButton, &QPushButton::clicked, this, [this] {
        if (m_context.onToggleLocale)
            m_context.onToggleLocale();
    });
    // Last, because it writes into the title and the button made above.
    _applyTexts();
}

void RootGatePlaceholder::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
    QWidget::changeEvent(event);
}

void RootGatePlaceholder::_applyTexts()
{
    m_title->setText(AppLocalizations::text(u"app_title"));
    // The button names the language it switches to.
    m_languageButton->setText(AppLocalizations::currentIsAr() ? u"English"_s : u"العربية"_s);
}
