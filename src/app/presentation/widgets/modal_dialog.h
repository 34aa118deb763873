#pragma once
// ModalDialog: a modal dialog over the whole window of its parent. The window is dimmed behind it
// (the barrier) and the content is centred on it, at most `maximumWidth` wide; the content draws
// its own background (a card, a DialogFrame-like panel).
//
//   auto *dialog = new ModalDialog(new LoginView(session), {.maximumWidth = 480, .fillHeight = true}, this);
//   dialog->setAttribute(Qt::WA_DeleteOnClose);
//   dialog->open();                       // window-modal; finished(int) when it closes
//
// A dismissible dialog closes on a click on the barrier and on Escape (rejected). One that is not
// dismissible (a progress the user must wait for) ignores both and stays until its owner calls
// accept() or done().

#include <QColor>
#include <QDialog>
#include <QPointer>

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        int maximumWidth = 560;
        bool dismissible = true;
        int margin = 24; // the least space between the content and the window's edges
        // The content takes the whole height (a page with its own scrolling), else its own.
        bool fillHeight = false;
        int cornerRadius = 0; // rounds the content's corners (a content with a background of its own)
        QColor barrier = QColor(0, 0, 0, 138);
    };

    ModalDialog(QWidget *content, Options options, QWidget *parent);

    QWidget *content() const { return m_content; }
    const Options &options() const { return m_options; }
    // The content's place inside the dialog.
    QRect contentGeometry() const;

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _coverWindow();
    void _placeContent();

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_window;
    Options m_options;
};
