#pragma once
// PlaceholderScaffold: a plain frame for the gate's page stack until the adaptive scaffold takes
// its place. Same shape as the scaffold (a body, then setInput on every change): a bar with the
// section title, the workspace mode, a destination list of the mode, the search field, the mode
// switch, sign-in or sign-out and the language button, and the body under it.

#include "presentation/widgets/scaffold_input.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PlaceholderScaffold : public QWidget {
    Q_OBJECT
public:
    PlaceholderScaffold(QWidget *body, QWidget *parent = nullptr);

    void setInput(ScaffoldInput input);
    const ScaffoldInput &input() const { return m_input; }
    QWidget *body() const { return m_body; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyInput();

    ScaffoldInput m_input;
    QWidget *m_body = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_mode = nullptr;
    QComboBox *m_destinations = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_modes = nullptr;
    QPushButton *m_signIn = nullptr;
    QPushButton *m_signOut = nullptr;
    QPushButton *m_language = nullptr;
};
