#pragma once
// A horizontally scrolling row of selectable course chips, one per course of a list, in list
// order. The chip of the selected course is shown selected; choosing another chip emits chosen()
// with its course's id, choosing the selected chip does nothing (unless the row is told to
// report it: setReportsSelectedChip). Each chip's key is the row's key prefix followed by the
// course id ("mentor_course_chip_12").
//
//   auto *chips = new CourseChipRow(u"mentor_course_chip_"_s, this);
//   connect(chips, &CourseChipRow::chosen, this, [this](const QString &id) { ... });
//   chips->setCourses(courses, selectedId);   // from _applyState; labels follow the language
//   chips->setChips({{id, label}, ...}, selectedId);   // courses of another record, labelled by the page

#include "data/models/course_model.h"

#include <QScrollArea>
#include <QString>

#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

class CourseChipRow : public QScrollArea {
    Q_OBJECT
public:
    struct Chip {
        QString id;
        QString label;
        bool operator==(const Chip &) const = default;
    };

    CourseChipRow(QString keyPrefix, QWidget *parent = nullptr);

    // Shows a chip per course (rebuilt only for another list of ids or labels) and selects the
    // chip of `selectedId`.
    void setCourses(const std::vector<CourseModel> &courses, const QString &selectedId);
    // The same with the labels given.
    void setChips(const std::vector<Chip> &chips, const QString &selectedId);
    // Choosing the selected chip emits chosen() too (the owner reloads what it shows).
    void setReportsSelectedChip(bool reports) { m_reportsSelected = reports; }
    QPushButton *chip(const QString &courseId) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void chosen(const QString &courseId);

private:
    void _fitChipsNow();

    QString m_keyPrefix;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_row = nullptr;
    std::vector<Chip> m_shown;
    bool m_shownArabic = false;
    bool m_reportsSelected = false;
};
