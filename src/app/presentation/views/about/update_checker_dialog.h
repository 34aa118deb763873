#pragma once
// The update check of the menu commands: asks the server for the current client version once,
// when the dialog opens, and reports whether it differs from the installed one. It only informs:
// nothing is downloaded or installed.
//
// A page of the page pattern: the state below is all it shows, the request runs through track().
// The comparison is one of text equality: any server version other than the installed one, an
// older one too, is reported as an update. A failed check never claims the app is up to date: it
// says that the check could not be made, with the installed version "verified locally" and the
// channel marked " (Local)".

#include "presentation/pages/loadable.h"
#include "presentation/widgets/dialog_frame.h"

#include <QString>

#include <memory>

class ApiService;
class ProgressRing;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TextLabel;

// What the server says about the current release.
struct ReleaseInfo {
    QString latestVersion = QStringLiteral("1.0.0");
    QString releaseChannel = QStringLiteral("Production Stable");
};

struct UpdateCheckViewState {
    Loadable<ReleaseInfo> release;

    bool isChecking() const { return release.isIdle() || release.isLoading(); }
    bool checkFailed() const { return release.isFailed(); }
    // The server's version is not empty and differs from the installed one (as text).
    bool updateAvailable() const;
    // The server's answer, or the defaults while checking and after a failure.
    ReleaseInfo shown() const;
};

class UpdateCheckerDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit UpdateCheckerDialog(QWidget *parent = nullptr, std::shared_ptr<ApiService> api = {});
    ~UpdateCheckerDialog() override;

    // Opens a new dialog above `context` (modal, closed by a click outside), which starts its one
    // request; returns at once.
    static UpdateCheckerDialog *openAbove(QWidget *context);

    const UpdateCheckViewState &state() const { return m_state; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _applyState();
    void _checkLatestRelease();

    std::shared_ptr<ApiService> m_api;
    UpdateCheckViewState m_state;

    QWidget *m_checking = nullptr;
    ProgressRing *m_ring = nullptr;
    TextLabel *m_checkingTitle = nullptr;
    TextLabel *m_checkingText = nullptr;
    QWidget *m_result = nullptr;
    QLabel *m_badge = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_message = nullptr;
    TextLabel *m_channelLabel = nullptr;
    TextLabel *m_channelValue = nullptr;
    QPushButton *m_ok = nullptr;
};
