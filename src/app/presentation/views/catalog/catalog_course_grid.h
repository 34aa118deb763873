#pragma once
// The catalogue's grid of course cards: with W the width it is given, 4 columns above 1580, 3
// above 1120, 2 above 650, else 1. A card is W wide in one column, else (W − 18 × (columns − 1)) /
// columns clamped to 220..680; cards flow in wrapping rows from the leading edge, 18 apart across
// and between rows, each row as tall as its tallest card. Cards are compact with 3 or more columns;
// when a resize crosses that line the grid makes its cards again.

#include "data/models/course_model.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

class CatalogCourseGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 18;
    // Makes the card of a course (the grid owns it).
    using CardFactory = std::function<QWidget *(const CourseModel &course, bool compact, QWidget *parent)>;

    explicit CatalogCourseGrid(CardFactory factory, QWidget *parent = nullptr);

    static int columnsFor(qreal width);
    static qreal cardWidthFor(qreal width);
    static bool isCompactFor(qreal width) { return columnsFor(width) >= 3; }

    // Shows cards for these courses (made now when the grid has its width, else when it gets one).
    void setCourses(std::vector<CourseModel> courses);
    const std::vector<CourseModel> &courses() const { return m_courses; }
    const QList<QWidget *> &cards() const { return m_cards; }
    // Whether the cards were made compact.
    bool cardsAreCompact() const { return m_compact; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _makeCards(bool compact);
    void _layoutCards();

    CardFactory m_factory;
    std::vector<CourseModel> m_courses;
    QList<QWidget *> m_cards;
    bool m_compact = false;
    bool m_cardsPending = false;
};
