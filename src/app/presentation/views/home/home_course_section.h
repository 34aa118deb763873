#pragma once
// One course section of the home page: a header (the section's icon in its accent colour, the
// title and the subtitle, each on one line, and "View All") over a body that is a placeholder
// grid of three cards while the page loads, a bordered box with the empty text when the list is
// empty, and otherwise the grid of at most six course cards.
//
// Keys: "home_section_<key>" (the section), "<...>_title", "<...>_loading", "<...>_empty",
// "<...>_grid", and "home_view_all_<key>" (the View All button).

#include "data/models/course_model.h"
#include "presentation/widgets/course_card_grid.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class CourseCardSkeletonGrid;
class ElidingLabel;
class QLabel;
class QPushButton;
class TextLabel;

class HomeCourseSection : public QWidget {
    Q_OBJECT
public:
    // At most this many cards are shown.
    static constexpr std::size_t maxCards = 6;

    struct Look {
        QString key; // "interest", "recommended", "trending"
        QColor accent;
        QString icon;     // icon-font glyph name
        QString titleKey; // text-table keys
        QString subtitleKey;
    };

    HomeCourseSection(
        Look look, CourseCardGrid::CardFactory cards, std::function<void()> onViewAll, QWidget *parent = nullptr);

    // While loading, the placeholders; else the first six courses of the list, or the empty text.
    void present(bool loading, const std::vector<CourseModel> &courses);
    void setNarrow(bool narrow);

    const QString &key() const { return m_look.key; }
    // The courses whose cards are shown.
    const std::vector<CourseModel> &shownCourses() const;
    CourseCardGrid *grid() const { return m_grid; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();

    Look m_look;
    bool m_narrow = false;
    std::optional<std::vector<CourseModel>> m_shown;
    QLabel *m_icon = nullptr;
    ElidingLabel *m_title = nullptr;
    ElidingLabel *m_subtitle = nullptr;
    QPushButton *m_viewAll = nullptr;
    CourseCardSkeletonGrid *m_skeleton = nullptr;
    QWidget *m_empty = nullptr;
    TextLabel *m_emptyText = nullptr;
    CourseCardGrid *m_grid = nullptr;
};
