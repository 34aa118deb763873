#pragma once

#include <QFrame>

class QLabel;
class ElidingButton;
class QPushButton;
class TagLabel;

// The guest card of the sidebar: "guest explorer" with the guest tag, its description and the
// sign-in button.
class GuestCard : public QFrame {
    Q_OBJECT
public:
    explicit GuestCard(QWidget *parent = nullptr);

    // Looks the texts up again (after a language change).
    void applyTexts();
    QPushButton *signInButton() const;

signals:
    void signIn();

private:
    QLabel *m_title = nullptr;
    TagLabel *m_tag = nullptr;
    QLabel *m_description = nullptr;
    ElidingButton *m_signIn = nullptr;
};
