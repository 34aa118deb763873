#pragma once
// ModalDialog: a DialogFrame over the whole window of its parent (the dimming barrier) around a
// content that draws its own background, at most `maximumWidth` wide.
//
//   auto *dialog = new ModalDialog(new LoginView(session), {.maximumWidth = 480, .fillHeight = true}, this);
//   dialog->setAttribute(Qt::WA_DeleteOnClose);
//   dialog->open();                       // window-modal; finished(int) when it closes
//
// A dismissible dialog closes on a click on the barrier and on Escape (rejected). One that is not
// dismissible (a progress the user must wait for) ignores both, and any other close, and stays
// until its owner calls accept() or done().

#include "presentation/widgets/dialog_frame.h"

#include <QPointer>

class ModalDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Options {
        int maximumWidth = 560;
        bool dismissible = true;
        // The content takes the window's height but for a margin (a page with its own scrolling),
        // else its own height.
        bool fillHeight = false;
        int cornerRadius = 0; // rounds the content's corners (a content with a background of its own)
    };
    static constexpr int fillMargin = 24; // above and below a content that takes the height

    ModalDialog(QWidget *content, Options options, QWidget *parent);

    QWidget *content() const { return m_content; }
    const Options &options() const { return m_options; }
    // The content's place inside the dialog.
    QRect contentGeometry() const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_content;
    Options m_options;
};
