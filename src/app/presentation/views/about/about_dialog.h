#pragma once
// The About dialog of the menu commands: the product's logo, name and tagline, its version and
// architecture, a short description, and a Close button. No state; its texts follow the language.

#include "presentation/widgets/dialog_frame.h"

class ElidingLabel;
class MetaRow;
class QLabel;
class QPushButton;
class TextLabel;

class AboutDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // Opens a new dialog above `context` (modal, closed by a click outside) and returns at once.
    static AboutDialog *openAbove(QWidget *context);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _applyState();

    QLabel *m_logo = nullptr;
    ElidingLabel *m_tagline = nullptr;
    MetaRow *m_version = nullptr;
    MetaRow *m_architecture = nullptr;
    TextLabel *m_description = nullptr;
    QPushButton *m_close = nullptr;
};
