#pragma once
// The console's front-page curation section (key "admin_curation_section"): one card with the
// amber dashboard icon, the title, the explanation and the cyan "HOME SHOWCASE LIVE SYNC" tag
// (under the texts when narrow); below it three placeholder rows while the list loads, "No
// published courses found." for an empty list, else one CurationCourseRow per course, in the
// list's order, built only while in view. Under 900 wide the rows put their controls under the
// texts.
//
// The section shows what it is given (setView) and reports what the administrator asks for; the
// console runs the requests.

#include "data/models/course_model.h"

#include <QFrame>
#include <QSet>
#include <QString>

#include <vector>

class LedgerSkeletonList;
class QLabel;
class RowListView;
class TagLabel;
class TextLabel;
template <typename T>
class VectorListModel;

struct CurationView {
    std::vector<CourseModel> courses{};
    bool loading = true;
    QSet<QString> deleting{}; // ids of the courses being deleted
    bool operator==(const CurationView &) const = default;
};

class CurationSection : public QFrame {
    Q_OBJECT
public:
    // Rows stack their controls under the texts below this width.
    static constexpr int stackRowsBelow = 900;

    explicit CurationSection(QWidget *parent = nullptr);

    void setView(const CurationView &view);
    const CurationView &view() const { return m_view; }
    RowListView *list() const { return m_list; }

signals:
    void recommendedFlipRequested(const CourseModel &course, bool on);
    void trendingFlipRequested(const CourseModel &course, bool on);
    void programTypeChosen(const CourseModel &course, const QString &value);
    void deleteRequested(const CourseModel &course);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    void _apply();
    void _applyFaces();
    void _applyWidth();

    CurationView m_view;
    bool m_stacked = false;
    QLabel *m_iconTile = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_explanation = nullptr;
    TagLabel *m_tag = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    TextLabel *m_empty = nullptr;
    RowListView *m_list = nullptr;
    VectorListModel<CourseModel> *m_rows = nullptr;
};
