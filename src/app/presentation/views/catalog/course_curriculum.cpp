/*
 * Turns a course record into what the course page displays: lessons grouped in sections, prices,
 * learning outcomes, labels and a clock text. The functions keep no changing state, so they can be
 * called in any order. Several step down from the course's own value to a fallback when that value
 * is blank or unusable. shownSectionTitle expects sections made by groupedSections, because it
 * recognises the fallback section by its exact title.
 */
#include "presentation/views/catalog/course_curriculum.h"

#include "core/utils/money_text.h"

#include <QRegularExpression>

#include <algorithm>

#include <cmath>

using namespace Qt::StringLiterals;

// groupedSections stores this English form whatever the language; shownSectionTitle finds it by
// comparison and swaps in the Arabic form.
const QString CourseCurriculum::fallbackSectionTitle = u"Section 1: Core Curriculum"_s;
const QString CourseCurriculum::fallbackSectionTitleAr = u"الوحدة 1: المنهج الأساسي"_s;

namespace {

constexpr int maximumOutcomes = 6;

QStringList firstOutcomes(const QStringList &pieces)
{
    // A list with fewer pieces comes back whole.
    return pieces.mid(0, maximumOutcomes);
}

} // namespace

std::vector<CourseCurriculum::Section> CourseCurriculum::groupedSections(const CourseModel &course)
{
    std::vector<Section> sections;
    for (const LessonModel &lesson : course.lessons()) {
        QString title = lesson.moduleEn().trimmed();
        if (title.isEmpty())
            title = lesson.moduleAr().trimmed();
        if (title.isEmpty())
            title = fallbackSectionTitle;
        // Lessons of one module need not be adjacent: modules A, B, A give section A with the
        // first and third lesson, then B with the second. Searching the vector keeps the order of
        // first appearance.
        auto found = std::find_if(
            sections.begin(), sections.end(), [&title](const Section &section) { return section.title == title; });
        if (found == sections.end()) {
            sections.push_back(Section{title, {}});
            // push_back may move the elements and invalidate `found`, so the position is taken
            // anew.
            found = std::prev(sections.end());
        }
        found->lessons.push_back(lesson);
    }
    return sections;
}

QString CourseCurriculum::shownSectionTitle(const Section &section, bool isAr)
{
    if (!isAr)
        return section.title;
    if (!section.lessons.empty()) {
        const QString arabic = section.lessons.front().moduleAr().trimmed();
        if (!arabic.isEmpty())
            return arabic;
    }
    return section.title == fallbackSectionTitle ? fallbackSectionTitleAr : section.title;
}

qint64 CourseCurriculum::lessonCount(const CourseModel &course)
{
    // A record with lessonsCount 12 and three lessons gives 12; with lessonsCount 0 it gives 3.
    return course.lessonsCount() >= 1 ? course.lessonsCount() : qint64(course.lessons().size());
}

double CourseCurriculum::effectivePrice(const CourseModel &course)
{
    const std::optional<double> &discounted = course.discountedPrice();
    // A discount of 0 counts as no discount: a price of 50 stays 50 and does not become free.
    return discounted && *discounted > 0 ? *discounted : course.price();
}

bool CourseCurriculum::showsStruckPrice(const CourseModel &course)
{
    const std::optional<double> &discounted = course.discountedPrice();
    return discounted && *discounted > 0 && *discounted < course.price();
}

QString CourseCurriculum::priceText(double amount, bool isAr)
{
    // NaN fails `amount > 0` and infinity fails isfinite, so both read as free, like 0 and
    // negative amounts.
    if (!(amount > 0) || !std::isfinite(amount))
        return isAr ? u"مجاني"_s : u"FREE"_s;
    return moneyText(amount) + u" USD"_s;
}

QStringList CourseCurriculum::learningOutcomes(const CourseModel &course, bool isAr)
{
    const QString text = course.localizedWhatYouWillLearn(isAr).trimmed();
    if (!text.isEmpty()) {
        // The `+` makes a run of separators count as one break.
        static const QRegularExpression lineBreaks(u"[\n•;|]+"_s);
        static const QRegularExpression bullet(u"^[-*]\\s*"_s);
        QStringList pieces;
        for (const QString &raw : text.split(lineBreaks)) {
            QString piece = raw.trimmed();
            piece.remove(bullet);
            // Drops empty pieces and scraps: "• SQL • Build a REST API • Test your code" leaves
            // the last two.
            if (piece.size() >= 6)
                pieces << piece;
        }
        // A single piece means the text is not really a list, so the whole text is tried again as
        // sentences.
        if (pieces.size() >= 2)
            return firstOutcomes(pieces);

        // The lookbehind leaves the punctuation on its piece and needs a blank after it: "Learn
        // C++20, then build tools." splits after the comma, while "1.5" stays whole.
        static const QRegularExpression sentenceBreaks(u"(?<=[.،,])\\s+"_s);
        QStringList sentences;
        for (const QString &raw : text.split(sentenceBreaks)) {
            const QString piece = raw.trimmed();
            if (piece.size() >= 10)
                sentences << piece;
        }
        // One sentence is enough here. If every piece is under ten characters, the text is
        // returned unsplit.
        if (!sentences.isEmpty())
            return firstOutcomes(sentences);
        return {text};
    }

    const QString category = course.localizedCategory(isAr);
    const QString lessons = QString::number(lessonCount(course));
    QStringList generated;
    if (isAr) {
        const QString instructor = course.instructorAr().isEmpty() ? course.instructorEn() : course.instructorAr();
        generated << u"إتقان المنهج العملي الكامل في مسار "_s + category + u" عبر "_s + lessons + u" درساً منظماً"_s
                  << u"تطبيق عملي موجه بإشراف "_s + instructor;
        // The certificate line is added only for a course that has one, so the generated list
        // holds two or three entries.
        if (course.hasCertificate())
            generated << u"الاستعداد للامتحان النهائي المعتمد وإصدار شهادة رقمية موثقة SHA-256"_s;
    } else {
        generated << u"Master the complete applied workflow in "_s + category + u" across "_s + lessons +
                u" structured lessons"_s
                  << u"Hands-on implementation guided by "_s + course.instructorEn();
        if (course.hasCertificate())
            generated << u"Prepare for the proctored final exam and earn a SHA-256 verified certificate"_s;
    }
    return generated;
}

QString CourseCurriculum::levelLabel(const QString &level, bool isAr)
{
    const QString trimmed = level.trimmed();
    if (trimmed.isEmpty())
        return isAr ? u"احترافي"_s : u"Professional"_s;
    // Only the first letter changes: "all levels" becomes "All levels".
    if (!isAr)
        return trimmed.left(1).toUpper() + trimmed.mid(1);
    // Lower-cased for comparing only; an unknown level is returned in its own spelling.
    const QString lower = trimmed.toLower();
    if (lower == u"beginner")
        return u"مبتدئ"_s;
    if (lower == u"intermediate")
        return u"متوسط"_s;
    if (lower == u"advanced")
        return u"متقدم"_s;
    if (lower == u"all levels" || lower == u"all")
        return u"جميع المستويات"_s;
    if (lower == u"professional" || lower == u"expert")
        return u"احترافي"_s;
    return trimmed;
}

QString CourseCurriculum::programLabelKey(const QString &programType)
{
    if (programType == u"masterclass")
        return u"badge_studio_masterclass"_s;
    if (programType == u"bootcamp")
        return u"badge_bootcamp"_s;
    // An empty or unknown program type ends up here too.
    return u"badge_community_course"_s;
}

QString CourseCurriculum::clockText(std::chrono::milliseconds position)
{
    // Part seconds are dropped and negative positions become 0. 3,725,000 ms is 3725 s, shown as
    // "02:05" because the full hour falls away.
    const qint64 totalSeconds = std::max<qint64>(0, position.count() / 1000);
    return twoDigits((totalSeconds / 60) % 60) + u':' + twoDigits(totalSeconds % 60);
}

QString CourseCurriculum::twoDigits(qint64 number)
{
    // Pads but does not cut: 125 stays "125".
    return QString::number(number).rightJustified(2, u'0');
}
