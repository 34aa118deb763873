#pragma once
// StudioPoliciesSection: the studio's policies (key "instructor_policies_section"): the red notice
// that uploaded courses cannot be deleted by their instructor, then one card per rule of the
// instructor policy table, in the page's language. It does not depend on the loaded figures.

#include <QWidget>

#include <vector>

class QLabel;
class StudioNoticeBox;
class TextLabel;

class StudioPoliciesSection : public QWidget {
    Q_OBJECT
public:
    explicit StudioPoliciesSection(QWidget *parent = nullptr);

    void applyLanguage();

private:
    StudioNoticeBox *m_notice = nullptr;
    std::vector<TextLabel *> m_titles;
    std::vector<TextLabel *> m_bodies;
};
