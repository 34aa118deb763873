#pragma once
// CourseCard: the one card that shows a course in a grid (the catalogue, My Courses and the home
// page's sections).
//
//   auto *card = new CourseCard(course, [this, course] { _open(course); },
//                               u"course_card_inkwell_"_s + course.id(), /*compact=*/columns >= 3);
//   grid->add(card);
//
// The whole card is one button (mouse, Space, Enter, Return): it runs `onTap`, emits clicked(),
// and carries `key` as its objectName. It shows the thumbnail (CourseThumbnailImage of bannerUrl)
// with the program tier badge at its start corner and, at its end corner, the enrolled badge
// (enrolled course) or the rating badge; the category, the title (two lines), the instructor; the
// description (not in compact form, and only when it says more than the title); the facts (level,
// students, lessons, duration, certificate); for an enrolled course the syllabus completion with
// its bar; and the footer with the price block and the action label.
//
// It holds nothing but its course: a page builds new cards for a new list. Texts follow the
// interface language by themselves (QEvent::LanguageChange). Its height follows its width.
//
// The rules it shows are public for the pages and tests that need them: the price block, the
// card's duration format, the progress percentage, the action label and the tier badge.

#include "data/models/course_model.h"

#include <QAbstractButton>
#include <QString>

#include <functional>

class BadgeChip;
class LineClampLabel;
class CourseThumbnailImage;
class QFrame;
class QProgressBar;
class QVBoxLayout;
class QWidget;

class CourseCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int thumbnailHeight = 156;
    static constexpr int compactThumbnailHeight = 136;
    static constexpr qreal cornerRadius = 16;
    static constexpr int badgeInset = 10;

    CourseCard(CourseModel course, std::function<void()> onTap, const QString &key, bool compact = false,
        QWidget *parent = nullptr);
    ~CourseCard() override;

    const CourseModel &course() const { return m_course; }
    bool isCompact() const { return m_compact; }

    // --- The card's rules ------------------------------------------------------------------------
    // What the footer's price block shows.
    struct PriceBlock {
        enum class Kind { Enrolled, Price, Free };
        Kind kind = Kind::Free;
        QString price;       // "$50" (Kind::Price)
        QString struckPrice; // "$80" when a discount below the full price applies, else empty
    };
    // Enrolled: "Enrolled". Otherwise the effective price is the discounted price when it is above 0,
    // else the price; above 0 it shows in whole dollars (halves away from zero) with the full price
    // struck through when 0 < discounted price < price; else "Free". A price that is not a finite
    // number counts as absent.
    static PriceBlock priceBlockOf(const CourseModel &course);
    // "$" and the amount rounded to whole dollars, halves away from zero (49.5 → "$50").
    static QString wholeDollars(double amount);
    // "90 min" → "1h 30m" ("1س 30د" in Arabic), "45 MINUTES" → "45m", "120m" → "2h"; any text that
    // is not a plain minute count comes back trimmed and unchanged.
    static QString formatCardDuration(const QString &text, bool isAr);
    // progress × 100 rounded, clamped to 0..100 (0 for a value that is not a number).
    static int progressPercent(double progress);
    // The text-table key of the action label: view_syllabus, resume_masterclass or watch_now.
    static QString actionLabelKey(const CourseModel &course);
    // The text-table key of the program tier badge.
    static QString tierBadgeKey(const CourseModel &course);
    // The lesson count shown: lessonsCount when above 0, else the number of lessons in the list.
    static qint64 shownLessonCount(const CourseModel &course);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void _build();
    void _applyTexts();
    void _placeBadges();

    CourseModel m_course;
    std::function<void()> m_onTap;
    bool m_compact = false;

    QWidget *m_outline = nullptr; // border and focus ring, over the content
    QWidget *m_thumbnailArea = nullptr;
    CourseThumbnailImage *m_thumbnail = nullptr;
    QWidget *m_shade = nullptr;
    BadgeChip *m_tierBadge = nullptr;
    BadgeChip *m_cornerBadge = nullptr;
    LineClampLabel *m_category = nullptr;
    LineClampLabel *m_title = nullptr;
    BadgeChip *m_instructorIcon = nullptr;
    LineClampLabel *m_instructor = nullptr;
    QWidget *m_descriptionBox = nullptr;
    LineClampLabel *m_description = nullptr;
    BadgeChip *m_level = nullptr;
    BadgeChip *m_students = nullptr;
    BadgeChip *m_lessons = nullptr;
    BadgeChip *m_duration = nullptr;
    BadgeChip *m_certificate = nullptr;
    QWidget *m_progressRow = nullptr;
    LineClampLabel *m_progressLabel = nullptr;
    LineClampLabel *m_progressValue = nullptr;
    QProgressBar *m_progressBar = nullptr;
    LineClampLabel *m_price = nullptr;
    LineClampLabel *m_struckPrice = nullptr;
    BadgeChip *m_action = nullptr;
};
