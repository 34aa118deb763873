#pragma once
// AppRoot: the app root. It holds the root state (language, shared session holder), declares
// the app's menu bar and builds the application frame: the frame that SystemMenuService's
// navigator key points at, the theme and texts of the current language, and the root navigation
// gate as its home page. A language change rebuilds the frame in place: the theme, the layout
// direction and every text follow; the gate and its pages keep their state.

#include "main/root_gate_factory.h"

#include <QList>
#include <QWidget>

#include <memory>

class AppMenuBar;
class PreferenceStore;
class QMenu;
class QTranslator;
class SecretStore;
class AppRootState;

class AppRoot : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<PreferenceStore> preferences; // null: the program's own (QSettings)
        std::shared_ptr<SecretStore> secrets;         // null: the system secret store
        RootGateFactory gateFactory;                  // null: createRootNavigationGate
    };

    explicit AppRoot(Services services = {}, QWidget *parent = nullptr);
    ~AppRoot() override;

    AppRootState &state() const { return *m_state; }
    QWidget *frame() const { return m_frame; }
    QWidget *gate() const { return m_gate; }
    // The app's menu bar, declared to the engine.
    QList<QMenu *> menus() const;

private:
    void _build(const RootGateFactory &gateFactory);
    // The rebuild: theme, texts, direction, menu labels. At the start, before anything is built,
    // the widgets made afterwards need no telling.
    enum class LocaleApplication { Start, Rebuild };
    void _applyLocale(LocaleApplication application = LocaleApplication::Rebuild);

    AppRootState *m_state = nullptr;
    AppMenuBar *m_menuBar = nullptr;
    QWidget *m_frame = nullptr;
    QWidget *m_gate = nullptr;
    std::unique_ptr<QTranslator> m_qtTranslator;
};
