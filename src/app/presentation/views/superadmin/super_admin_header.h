#pragma once
// The super-administrator console's header: a shield in a red-tinted tile, the title (a heading,
// 18 when compact, else 22) and the refresh button ("Refresh Security Telemetry", always enabled),
// on a diagonal red-to-dark gradient with a red border; below them, while the overview's last load
// failed, the red banner "Live security overview unavailable: <text>", announced to screen readers
// when it appears.
//
// Keys: "sa_header", "sa_header_title", "sa_refresh_btn", "sa_overview_banner" and
// "sa_overview_banner_text".

#include <QFrame>
#include <QString>

#include <optional>

class QToolButton;
class TextLabel;

class SuperAdminHeader : public QFrame {
    Q_OBJECT
public:
    explicit SuperAdminHeader(QWidget *parent = nullptr);

    // The banner's error text, none to hide it; the texts follow the language.
    void setError(const std::optional<QString> &error);
    void setCompact(bool compact);
    void retranslate();

    QToolButton *refreshButton() const { return m_refresh; }

signals:
    void refreshRequested();

private:
    void _applyTitleFace();
    void _applyBannerText();

    TextLabel *m_title = nullptr;
    QToolButton *m_refresh = nullptr;
    QFrame *m_banner = nullptr;
    TextLabel *m_bannerText = nullptr;
    std::optional<QString> m_error;
    bool m_compact = false;
};
