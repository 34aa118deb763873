#pragma once
// The home page's hero card: a dark diagonal gradient with a faint border and a soft shadow,
// holding the workstation chip, the headline, the academy's offer in one paragraph (at most 820
// wide), the actions and, under a thin divider, two metrics.
//
// Actions: "Launch Course Catalog" (filled red, key home_launch_catalog_btn) always; then for a
// guest "Sign In / Register" (outlined, key home_sign_in_btn), for a signed-in user "Start
// Masterclass" (outlined in green, key home_start_watching_btn).

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class TextLabel;

class HomeHeroCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openCatalog;
        std::function<void()> signIn;
        std::function<void()> startWatching;
    };

    explicit HomeHeroCard(Actions actions, QWidget *parent = nullptr);

    void setSignedIn(bool signedIn);
    void setNarrow(bool narrow);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *_buildHeroMetric(const QString &icon, const QColor &color, TextLabel **text);
    void _applyTexts();

    Actions m_actions;
    bool m_narrow = false;
    QLabel *m_chipText = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_description = nullptr;
    QPushButton *m_launchCatalog = nullptr;
    QPushButton *m_signIn = nullptr;
    QPushButton *m_startWatching = nullptr;
    TextLabel *m_tracks = nullptr;
    TextLabel *m_quality = nullptr;
};
