#pragma once
// A grid of course cards (the catalogue, the home page's sections): with G the width it is given, 4 columns above
// 1580, 3 above 1120, 2 above 650, else 1 (courseGridColumns). A card is G wide in one column, else
// (G − spacing × (columns − 1)) / columns clamped to 220..680; cards flow in wrapping rows from the
// leading edge, `spacing` apart across and between rows, each row as tall as its tallest card.
// Cards are compact with 3 or more columns; when a resize crosses that line the grid makes its
// cards again. The page makes each card (CardFactory), so the grid holds no page's rules.

#include "data/models/course_model.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

class CourseCardGrid : public QWidget {
    Q_OBJECT
public:
    // Makes the card of a course (the grid owns it).
    using CardFactory = std::function<QWidget *(const CourseModel &course, bool compact, QWidget *parent)>;

    CourseCardGrid(int spacing, CardFactory factory, QWidget *parent = nullptr);

    int spacing() const { return m_spacing; }
    qreal cardWidthFor(qreal width) const { return cardWidthFor(width, m_spacing); }
    static qreal cardWidthFor(qreal width, int spacing);
    static bool isCompactFor(qreal width);

    // Shows cards for these courses (made now when the grid is shown with a width, else when it
    // gets one).
    void setCourses(std::vector<CourseModel> courses);
    const std::vector<CourseModel> &courses() const { return m_courses; }
    const QList<QWidget *> &cards() const { return m_cards; }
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
    int _cardsPerRow(int width) const;

    int m_spacing;
    CardFactory m_factory;
    std::vector<CourseModel> m_courses;
    QList<QWidget *> m_cards;
    bool m_compact = false;
    bool m_cardsPending = false;
};
