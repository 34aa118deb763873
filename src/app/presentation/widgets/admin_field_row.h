#pragma once
// A row of form fields of the administration's platform panels. While the window is narrow (less
// than 700 wide) the fields stand in a column, each at full width, 10 apart; otherwise they share
// the row's width in equal parts, 12 apart, aligned at their tops. The window's width is read
// again on every resize of the window, so the row follows it both ways. No fields: an empty row.
//
//   auto *row = new AdminFieldRow({nameInput, emailInput}, this);
//
// A page with a width rule of its own sets the column itself (from then on the window's width is
// not read): row->setNarrow(pageIsCompact);

#include <QList>
#include <QWidget>

#include <optional>

class QBoxLayout;
class WindowWidthWatch;

class AdminFieldRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 700;

    explicit AdminFieldRow(const QList<QWidget *> &fields = {}, QWidget *parent = nullptr);

    void addField(QWidget *field);
    // The fields in a column (true) or side by side, whatever the window's width from now on.
    void setNarrow(bool narrow);
    const QList<QWidget *> &fields() const { return m_fields; }
    bool isNarrow() const { return m_narrow; }

    // The narrow rule: a window less than 700 wide.
    static bool isNarrowWidth(int windowWidth) { return windowWidth < narrowBelow; }

private:
    void _applyWidth();

    QBoxLayout *m_layout = nullptr;
    QList<QWidget *> m_fields;
    WindowWidthWatch *m_watch = nullptr;
    bool m_narrow = false;
    std::optional<bool> m_setNarrow; // set by the caller; else the window's width decides
};
