#pragma once

#include <QDialog>

class QFrame;
class QVBoxLayout;
class TextLabel;

// A modal dialog drawn as a dark rounded panel (dialogSurface) with a hairline light border.
// Escape closes it (reject). Subclasses add a title row, their content and an action row to
// column().
class DialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit DialogFrame(QWidget *parent = nullptr);

protected:
    QVBoxLayout *column() const { return m_column; }
    QFrame *panel() const { return m_panel; }
    // A title row: the `iconName` glyph in cyan and the title label (returned; a heading).
    TextLabel *addTitleRow(const QString &iconName);

private:
    QFrame *m_panel = nullptr;
    QVBoxLayout *m_column = nullptr;
};
