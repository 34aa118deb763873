#pragma once
// The Preferences dialog of the menu commands and of the account menu: the interface language, as
// one chip per language, and a fact about the platform integration. It keeps no state: the current
// language comes from the text table, and a tap on another language's chip changes the whole
// app's language through the language hook it was given (the app root's). The dialog stays open
// and follows the change.

#include "presentation/widgets/dialog_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class FlowLayout;
class MetaRow;
class QAbstractButton;
class QPushButton;
class TextLabel;

class SettingsPreferencesDialog : public DialogFrame {
    Q_OBJECT
public:
    // Takes a language code; changes the app's language.
    using LanguageHook = std::function<void(const QString &code)>;

    explicit SettingsPreferencesDialog(LanguageHook onLanguageSelected, QWidget *parent = nullptr);

    // Opens a new dialog above `context` (modal, closed by a click outside) and returns at once.
    static SettingsPreferencesDialog *openAbove(QWidget *context, LanguageHook onLanguageSelected);

    // The chip of a language ("en", "ar"), or null.
    QAbstractButton *chip(const QString &code) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _applyState();
    void _choose(const QString &code);

    LanguageHook m_onLanguageSelected;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    TextLabel *m_sectionTitle = nullptr;
    TextLabel *m_hint = nullptr;
    QList<QPointer<QAbstractButton>> m_chips;
    TextLabel *m_securityTitle = nullptr;
    MetaRow *m_platform = nullptr;
    QPushButton *m_close = nullptr;
};
