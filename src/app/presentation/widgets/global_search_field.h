#pragma once

#include <QFrame>
#include <QString>

class QToolButton;
class TextField;

// The global search field of the scaffold: a single-line field in a rounded box, with a search
// glyph before the text and a close button after it. The desktop command bar's field shows the
// button only while there is text (Look::Desktop); the narrow app bar's always (Look::Narrow).
//
// It reports what the user does — edits (with the new text), Enter, the close button — and shows
// the text it is given with setText(), which leaves the field alone when the text is the same
// (the caret and the selection stay).
class GlobalSearchField : public QFrame {
    Q_OBJECT
public:
    enum class Look { Desktop, Narrow };

    // `fieldKey` names the text input, `closeKey` the close button.
    GlobalSearchField(Look look, const QString &fieldKey, const QString &closeKey, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    // The hint and the close button's tooltip.
    void setTexts(const QString &hint, const QString &closeTooltip);

    TextField *edit() const { return m_edit; }
    QToolButton *closeButton() const { return m_close; }
    void focusField();

signals:
    void edited(const QString &text);
    void submitted();
    void closePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _applyCloseVisibility();
    void _applyFrame(bool focused);

    Look m_look;
    TextField *m_edit = nullptr;
    QToolButton *m_close = nullptr;
};
