#pragma once

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class TextLabel;

// A tinted message box inside a page: an icon, the message as plain text and, for a failed load,
// a retry button. The failure view of every page (Tone::Error, with retry), and the message box of
// forms and dialogs (error or success). Hidden while it has no message; a new message is announced
// to screen readers.
//
//   banner->setMessage(state.items.error(), InlineBanner::Tone::Error);   // none hides it
//   banner->setRetry([this] { _load(); });                                 // empty: no button
class InlineBanner : public QFrame {
    Q_OBJECT
public:
    enum class Tone { Error, Success };

    // `textSize`: the message's size in pixels.
    explicit InlineBanner(QWidget *parent = nullptr, qreal textSize = 13);

    void setMessage(const std::optional<QString> &message, Tone tone = Tone::Error);
    std::optional<QString> message() const { return m_message; }
    Tone tone() const { return m_tone; }

    // A retry button at the banner's end ("Retry" in the current language) that calls `retry`.
    void setRetry(std::function<void()> retry);

    TextLabel *textLabel() const { return m_text; }
    QPushButton *retryButton() const { return m_retryButton; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTone();

    QLabel *m_icon = nullptr;
    TextLabel *m_text = nullptr;
    QPushButton *m_retryButton = nullptr;
    std::function<void()> m_retry;
    std::optional<QString> m_message;
    Tone m_tone = Tone::Error;
    qreal m_textSize = 13;
};
