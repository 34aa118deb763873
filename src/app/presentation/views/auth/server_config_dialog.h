#pragma once
// The server-address dialog of the sign-in view: shows the academy server's base address, tests a
// typed address against the server, stores it as the runtime override ("Save & Connect") or
// returns to the built-in default ("Reset Default"). Both closing buttons accept the dialog; it
// reloads nothing itself — every request issued afterwards reads the new address.

#include "presentation/views/auth/auth_widgets.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class ServerConfigDialog : public authui::AuthDialogFrame {
    Q_OBJECT
public:
    explicit ServerConfigDialog(bool isAr, QWidget *parent = nullptr);
    ~ServerConfigDialog() override;

    bool isTesting() const { return m_isTesting; }
    bool lastTestOk() const { return m_lastTestOk; }
    // The text of the status box, or none while it is hidden.
    std::optional<QString> statusMessage() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    enum class Status { None, EmptyAddress, Passed, Failed };

    QCoro::Task<void> _testConnection();
    QCoro::Task<void> _saveAndConnect();
    QCoro::Task<void> _resetDefault();
    void _applyTexts();
    void _applyState();

    bool m_isAr = false;
    bool m_isTesting = false;
    bool m_isClosing = false; // a save or reset is being written
    bool m_lastTestOk = false;
    Status m_status = Status::None;
    QString m_testedAddress;

    QLabel *m_title = nullptr;
    QLabel *m_explanation = nullptr;
    authui::FormField m_url;
    QLabel *m_defaultLine = nullptr;
    MessageBox m_statusBox;
    QPushButton *m_resetButton = nullptr;
    authui::BusyButton *m_testButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};
