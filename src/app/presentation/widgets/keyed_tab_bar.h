#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QAbstractButton;
class QHBoxLayout;

// A row of tabs in which every tab is a button with a key of its own (its objectName), so that
// automation finds each tab. One tab is selected at a time (the accent underline); a click, Space
// on the focused tab, or Left / Right (mirrored in right-to-left layouts) select another one.
//
//   auto *tabs = new KeyedTabBar(this);
//   tabs->setObjectName(u"certifications_tab_bar"_s);
//   tabs->addTab(u"certs_tab_registry"_s, u"public"_s);   // key, icon glyph name (optional)
//   connect(tabs, &KeyedTabBar::currentChanged, this, [this](int index) { ... });
//
// IconBeside tabs keep their natural width from the start edge; IconAbove tabs (the icon over the
// text) share the bar's width equally, for narrow bars such as the player's course panel.
class KeyedTabBar : public QFrame {
    Q_OBJECT
public:
    enum class Shape { IconBeside, IconAbove };

    explicit KeyedTabBar(QWidget *parent = nullptr);
    explicit KeyedTabBar(Shape shape, QWidget *parent = nullptr);

    // Appends a tab and returns its index; the first tab added is selected.
    int addTab(const QString &key, const QString &iconName = {});
    void setTabText(int index, const QString &text);
    QAbstractButton *tab(int index) const;
    int count() const { return int(m_tabs.size()); }

    int currentIndex() const { return m_current; }
    // Selects a tab without emitting currentChanged (the owner's state already says so).
    void setCurrentIndex(int index);

signals:
    // The user selected another tab.
    void currentChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _select(int index, bool notify);

    Shape m_shape = Shape::IconBeside;
    QHBoxLayout *m_row = nullptr;
    QList<QAbstractButton *> m_tabs;
    int m_current = -1;
};
