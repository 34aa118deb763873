#pragma once
// One section of the curriculum in the course inspector: "Section n: title", then a row per lesson
// (its line and "Inspect Video"). Keys: "auditor_inspector_section_<n>" and, per lesson,
// "auditor_inspect_lesson_<lesson id>".

#include "data/models/curriculum_section.h"

#include <QFrame>

class CurriculumSectionCard : public QFrame {
    Q_OBJECT
public:
    // `number` counts from 1.
    CurriculumSectionCard(int number, const CurriculumSection &section, bool isAr, QWidget *parent = nullptr);

signals:
    void previewRequested(qint64 lessonId);
};
