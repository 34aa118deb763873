#pragma once
// The stand-in for the root navigation gate: the app's title and a language switch.

#include "main/root_gate_factory.h"

#include <QWidget>

class QLabel;
class QPushButton;

class RootGatePlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit RootGatePlaceholder(RootGateContext context, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();

    RootGateContext m_context;
    QLabel *m_title = nullptr;
    QPushButton *m_languageButton = nullptr;
};
