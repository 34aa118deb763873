#pragma once
// The plain listing that a console section shows until its own panel is built: its heading, a
// placeholder while its data loads, and what the console loaded for it as lines (a long listing
// builds only its visible rows). An optional action button stands under the heading. Failures are
// not shown here: the console shows only the overview's.

#include <QStringList>
#include <QWidget>

#include <functional>

class LedgerSkeletonList;
class QListWidget;
class QPushButton;
class TextLabel;

class AdminStandInSection : public QWidget {
    Q_OBJECT
public:
    // `key`: the section's objectName; its list is key + "_rows".
    explicit AdminStandInSection(const QString &key, QWidget *parent = nullptr);

    void setHeading(const QString &heading);
    // The lines shown (replaced only when they differ) and whether the data is loading.
    void setLines(const QStringList &lines, bool loading);
    QStringList lines() const { return m_lines; }
    // A button under the heading whose objectName is `key` (the caller sets its label).
    QPushButton *addAction(const QString &key, std::function<void()> action);

private:
    TextLabel *m_heading = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    QListWidget *m_list = nullptr;
    QStringList m_lines;
};
