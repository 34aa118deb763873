/*
 * Puts together the root widget: the state that knows the language, the menu bar, and a frame that
 * holds the navigation gate. A language chosen in the menu goes to the state, whose localeChanged
 * signal leads back to _applyLocale(), which updates translator, theme, texts and menu labels in
 * place. State and menu bar must exist before the first _applyLocale(), as it uses both.
 */
#include "main/app_root.h"

#include "core/localization/app_localizations.h"
#include "core/services/system_menu_service.h"
#include "core/theme/app_theme.h"
#include "main/app_menu_bar.h"
#include "main/app_root_state.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AppRoot::AppRoot(Services services, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"app_root"_s);
    setWindowTitle(u"Orvana"_s);
    m_state = new AppRootState(services.preferences, services.secrets, this);
    m_menuBar = new AppMenuBar(this, [this](const QString &code) { m_state->setLocale(code); });
    connect(m_state, &AppRootState::localeChanged, this, [this] { _applyLocale(); });

    // The state starts before the first build: a saved language is in force when the gate is made.
    _applyLocale(LocaleApplication::Start);
    m_state->start();
    _build(services.gateFactory ? services.gateFactory : RootGateFactory(&createRootNavigationGate));
}

// Left to the base class, the children would be deleted in the order they were made, the state
// before the frame.
AppRoot::~AppRoot()
{
    // The gate and its pages go before the state whose session holder they may still read.
    delete m_frame;
    m_frame = nullptr;
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
}

QList<QMenu *> AppRoot::menus() const
{
    return m_menuBar->menus();
}

void AppRoot::_build(const RootGateFactory &gateFactory)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_frame = new QWidget(this);
    m_frame->setObjectName(u"app_frame"_s);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    layout->addWidget(m_frame);
    // Attached before the gate is made, so code that runs while the gate is built already finds a
    // context.
    SystemMenuService::navigatorKey.attach(m_frame);

    RootGateContext context;
    // The callbacks hold the state's pointer, so the gate must not outlive the state; the
    // destructor's order ensures that.
    AppRootState *state = m_state;
    context.sessionHolder = [state]() -> AuthViewModel & { return state->sessionHolder(); };
    context.onToggleLocale = [state] { state->toggleLocale(); };
    // A factory may return null; the frame then stays empty and gate() returns null.
    m_gate = gateFactory(std::move(context), m_frame);
    if (m_gate)
        frameLayout->addWidget(m_gate);
}

void AppRoot::_applyLocale(LocaleApplication application)
{
    const QString code = m_state->locale();
    const bool arabic = AppLocalizations(QStringView(code)).isAr();
    // The engine's own texts (standard buttons of message boxes and dialogs) in the same language.
    if (m_qtTranslator) {
        // Removed before it is destroyed and before another is installed, so translators do not
        // pile up over repeated language changes.
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    // Only Arabic needs a translator, as Qt's built-in texts are English. If the file cannot be
    // loaded, nothing is installed and those texts stay English. Going from "ar" to "en" removes
    // the old translator and leaves m_qtTranslator null.
    if (arabic && translator->load(u"qtbase_ar"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        m_qtTranslator = std::move(translator);
    }
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppTheme::forLanguage(arabic ? u"ar"_s : u"en"_s).applyTo(*application);
    if (application == LocaleApplication::Start)
        AppLocalizations::startInLanguage(code);
    else
        AppLocalizations::setCurrentLanguage(code);
    m_menuBar->retranslate(code);
}
