#pragma once
// The infrastructure health panel of the console's system section: the overall word in a pill
// ("STATUS: " and its label) in its colour (READY green, CRITICAL red, else amber), the title and
// the explanation line, then one 320-wide tile per check in the server's order, in rows that wrap,
// or the unavailable hint while there are no checks. It only shows what it is given.

#include "data/models/system_health.h"

#include <QFrame>

#include <vector>

class FlowLayout;
class QLabel;
class TagLabel;
class TextLabel;

class SystemHealthPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int tileWidth = 320;

    explicit SystemHealthPanel(QWidget *parent = nullptr);

    void setHealth(const SystemHealth &health);
    const SystemHealth &health() const { return m_health; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _apply();
    QFrame *_buildCheckTile(const HealthCheck &check);

    SystemHealth m_health;
    QLabel *m_iconTile = nullptr;
    TextLabel *m_title = nullptr;
    TagLabel *m_pill = nullptr;
    TextLabel *m_explanation = nullptr;
    TextLabel *m_unavailable = nullptr;
    QWidget *m_tiles = nullptr;
    FlowLayout *m_tileFlow = nullptr;
};
