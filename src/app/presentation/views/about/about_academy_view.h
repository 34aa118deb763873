#pragma once
// AboutAcademyView: the about page, a constant page without fields (the gate builds it once and
// never hands it new values); it makes no request. One scrolling column: the caption and the
// title, the group's three divisions, the production philosophy (two pillars) and the
// accreditation banner (texts of the deployment: core/constants/academy_deployment.h). Every text
// follows the interface language, and the layout runs right to left in Arabic. Below 750 wide the
// page is narrow: smaller outer padding, title 22 instead of 32, section titles 18 instead of 22.
//
// Keys: about_scroll, about_badge, about_title, about_divisions_title, about_division_<01|02|03>
// (with _tag, _title, _role, _text), about_philosophy_title, about_pillar_<1|2> (with _title,
// _text), about_accreditation (with _caption, _statement).

#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AppTheme;
class QLabel;
class QVBoxLayout;
class TextLabel;

class AboutAcademyView : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 750;

    explicit AboutAcademyView(PageContext context = {}, QWidget *parent = nullptr);
    ~AboutAcademyView() override;

    bool isNarrow() const { return width() < narrowBelow; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildEcosystemCards();
    QWidget *_buildPhilosophySection();
    QWidget *_buildPillarRow(const QColor &color, int number, const QString &icon);
    QWidget *_buildAccreditationBanner();
    TextLabel *_text(QWidget *parent, const QString &key, std::function<QString(bool arabic)> text);
    // A label's style sheet for the current theme and width, applied with the texts.
    void _style(QLabel *label, std::function<QString(const AppTheme &theme, bool narrow)> sheet);
    void _applyState();

    // Every label with the text it shows, by language.
    struct Text {
        QLabel *label;
        std::function<QString(bool arabic)> text;
    };
    std::vector<Text> m_texts;
    QVBoxLayout *m_column = nullptr;
    TextLabel *m_title = nullptr;
    struct Style {
        QLabel *label;
        std::function<QString(const AppTheme &theme, bool narrow)> sheet;
    };
    std::vector<Style> m_styles;
    std::optional<bool> m_shownNarrow;
};
