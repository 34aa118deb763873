#pragma once

#include <QWidget>

class TextLabel;

// One row of facts in a dialog: the label at the start and the value at the end (right-aligned in
// left-to-right text). The value may be shown in the monospaced green face of settings values.
class MetaRow : public QWidget {
    Q_OBJECT
public:
    enum class ValueFace { Plain, MonospaceGreen };

    explicit MetaRow(ValueFace face = ValueFace::Plain, QWidget *parent = nullptr);

    void setTexts(const QString &label, const QString &value);
    TextLabel *valueLabel() const { return m_value; }

private:
    ValueFace m_face;
    TextLabel *m_label = nullptr;
    TextLabel *m_value = nullptr;
};
