#pragma once
// The server-address dialog of the sign-in view: shows the academy server's base address, tests a
// typed address against the server, stores it as the runtime override ("Save & Connect") or
// returns to the built-in default ("Reset Default"). Both closing buttons accept the dialog; it
// reloads nothing itself — every request issued afterwards reads the new address.
//
// A page of the page pattern (presentation/pages/page_task.h): the state below is all it shows,
// _applyState() writes it into the widgets, and the requests run through trackAction().

#include "presentation/pages/loadable.h"
#include "presentation/widgets/dialog_frame.h"

#include <QString>

#include <optional>

class BusyButton;
class FormField;
class InlineBanner;
class QPushButton;
class TextLabel;

struct ServerConfigViewState {
    enum class Status { None, EmptyAddress, Passed, Failed };

    ActionState test;    // a connection test runs
    ActionState closing; // a save or reset is being written; the dialog closes after it
    bool lastTestOk = false;
    Status status = Status::None;
    QString testedAddress; // the normalised address of the last test
};

class ServerConfigDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit ServerConfigDialog(bool isAr, QWidget *parent = nullptr);
    ~ServerConfigDialog() override;

    const ServerConfigViewState &state() const { return m_state; }
    bool isTesting() const { return m_state.test.isRunning(); }
    bool lastTestOk() const { return m_state.lastTestOk; }
    // The text of the status box, or none while it is hidden.
    std::optional<QString> statusMessage() const;

    // Escape and the window's close do nothing while a save or reset is being written.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _applyState();
    std::optional<QString> _statusText() const;

    void _testConnection();
    void _saveAndConnect();
    void _resetDefault();

    bool m_isAr = false;
    ServerConfigViewState m_state;

    TextLabel *m_title = nullptr;
    TextLabel *m_explanation = nullptr;
    FormField *m_url = nullptr;
    TextLabel *m_defaultLine = nullptr;
    InlineBanner *m_statusBox = nullptr;
    QPushButton *m_resetButton = nullptr;
    BusyButton *m_testButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};
