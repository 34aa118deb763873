#pragma once
// A labelled text input of the administration's platform panels: dense, never masked, the label
// grey at 12 above the text, white at 13. One line is a line edit with the ordinary keyboard;
// more lines (maxLines) are a multi-line editor `maxLines` lines high.
//
//   auto *name = new AdminInput(u"admin_setting_site_name"_s, 1, this);   // the editor's key
//   name->setLabel(lang::pick(u"Site name"_s, u"اسم الموقع"_s));
//   name->text();

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class TextLabel;

class AdminInput : public QWidget {
    Q_OBJECT
public:
    // `key`: the editor's objectName; the label is key + "_label".
    explicit AdminInput(const QString &key, int maxLines = 1, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString text() const;
    void setText(const QString &text);

    int maxLines() const { return m_maxLines; }
    // The editor: a line edit for one line, else the multi-line editor (the other is null).
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_lines; }
    TextLabel *label() const { return m_label; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyFaces();

    int m_maxLines = 1;
    TextLabel *m_label = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_lines = nullptr;
};
