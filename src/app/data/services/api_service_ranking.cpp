// Learner operations of the catalogue area: the home page's interest ranking of the catalogue and
// its trending and recommended lists.

#include "data/services/api_request.h"
#include "data/services/api_service_catalogue.h"

#include "data/models/course_list.h"
#include "data/models/course_model.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// The three base scores are 20 apart, as much as one rating point is worth. A neighbour course
// rated 5.0 (35 + 10 = 45) therefore ties with an enrolled-category course rated 4.0 (55 - 10 =
// 45).
constexpr double kBaseEnrolledCategory = 55.0;
constexpr double kBaseNeighbourCategory = 35.0;
constexpr double kBaseOtherCategory = 15.0;
// Gives (4.8 - 4.5) * 20 = 6 points, so a course without a readable rating ranks slightly above
// one rated at the pivot.
constexpr double kUnreadableRating = 4.8;
constexpr double kRatingPivot = 4.5;
constexpr double kRatingWeight = 20.0;
constexpr double kTrendingBonus = 10.0;
constexpr double kRecommendedBonus = 10.0;
// Takes a finished course of an enrolled category from 55 down to 15, the base of an unrelated
// course.
constexpr double kCompletedPenalty = 40.0;
// Limits bestByInterest only; rankCoursesForInterests returns the whole catalogue.
constexpr std::size_t kInterestResultSize = 4;

// The categories that complement an enrolled category (compared exactly, case included).
const QHash<QString, QStringList> &neighbourCategories()
{
    // Built once, on the first call. The relation is read from the enrolled category to its
    // neighbours and need not hold in reverse: "DIY Hardware & Robotics" lists "Virtual Production
    // & Cinema VFX", but not the other way round.
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("Artificial Intelligence & Agents"),
            {QStringLiteral("Financial Markets & Trading"), QStringLiteral("DIY Hardware & Robotics")}},
        {QStringLiteral("Financial Markets & Trading"),
            {QStringLiteral("Artificial Intelligence & Agents"), QStringLiteral("Career & Executive Leadership")}},
        {QStringLiteral("Career & Executive Leadership"),
            {QStringLiteral("Financial Markets & Trading"), QStringLiteral("Artificial Intelligence & Agents")}},
        {QStringLiteral("DIY Hardware & Robotics"),
            {QStringLiteral("Artificial Intelligence & Agents"), QStringLiteral("Virtual Production & Cinema VFX")}},
        {QStringLiteral("Virtual Production & Cinema VFX"),
            {QStringLiteral("Visual Effects & Dynamic Simulation"), QStringLiteral("3D Production & Cinema VFX")}},
        {QStringLiteral("Visual Effects & Dynamic Simulation"),
            {QStringLiteral("Virtual Production & Cinema VFX"), QStringLiteral("3D Production & Cinema VFX")}},
    };
    return table;
}

// The course's rating as a number; 4.8 when the text is not a finite decimal number.
double ratingOf(const CourseModel &course)
{
    return jsonread::parseRealText(course.rating().trimmed()).value_or(kUnreadableRating);
}

// A course's place in the interest ranking, by its index in the catalogue.
struct RankedCourse {
    // Valid only for the very catalogue that was ranked, and only while that is unchanged.
    std::size_t index = 0;
    // Has no lower bound: an unrelated course rated 0 gets 15 - 90 = -75.
    double score = 0.0;
    QString reason;
};

// Every course of the catalogue scored and sorted, best first; equal scores keep catalogue order.
// Nothing is copied: a catalogue holds thousands of courses.
std::vector<RankedCourse> rankByInterest(const std::vector<CourseModel> &catalogue)
{
    // Collected in a pass of its own, because an enrolled course may stand after the courses it
    // influences. The list keeps the order of first appearance, which later decides the reason
    // shown.
    QStringList enrolledCategories;
    for (const CourseModel &course : catalogue) {
        if (course.isEnrolled() && !enrolledCategories.contains(course.categoryEn()))
            enrolledCategories.append(course.categoryEn());
    }

    std::vector<RankedCourse> ranked;
    ranked.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const CourseModel &course = catalogue[i];
        double score = kBaseOtherCategory;
        QString reason = QStringLiteral("High rated in VA Vedoruz curriculum");
        // Tested before the neighbours, so a category that is both enrolled and a neighbour gets
        // 55. This holds for each course of that category, enrolled or not.
        if (enrolledCategories.contains(course.categoryEn())) {
            score = kBaseEnrolledCategory;
            reason = QStringLiteral("Based on your enrolled track in ") + course.categoryEn();
        } else {
            for (const QString &enrolled : std::as_const(enrolledCategories)) {
                // An enrolled category without an entry in the table gives an empty list, hence no
                // match.
                if (neighbourCategories().value(enrolled).contains(course.categoryEn())) {
                    score = kBaseNeighbourCategory;
                    reason = QStringLiteral("Complements your study in ") + enrolled;
                    // The first enrolled category that matches supplies the reason; without the
                    // break a later match would replace it, at the same score.
                    break;
                }
            }
        }
        // A rating of 4.9 adds 8 points and 4.0 takes away 10. An enrolled-category course rated
        // 4.9 that is trending reaches 55 + 8 + 10 = 73, or 33 once it is finished.
        score += (ratingOf(course) - kRatingPivot) * kRatingWeight;
        if (course.isTrending())
            score += kTrendingBonus;
        if (course.isRecommended())
            score += kRecommendedBonus;
        if (course.progress() >= 1.0)
            score -= kCompletedPenalty;
        ranked.push_back({i, score, std::move(reason)});
    }
    // The comparison has to stay a strict "greater than": with ">=" it would not be a valid sort
    // order, and ties would no longer be left in place.
    std::stable_sort(
        ranked.begin(), ranked.end(), [](const RankedCourse &a, const RankedCourse &b) { return a.score > b.score; });
    return ranked;
}

} // namespace

std::vector<ApiService::InterestMatch> ApiService::rankCoursesForInterests(const std::vector<CourseModel> &catalogue)
{
    std::vector<InterestMatch> matches;
    // Taken by non-const reference so that each reason can be moved out; the loop keeps the
    // temporary ranking alive until it ends.
    for (RankedCourse &ranked : rankByInterest(catalogue))
        matches.push_back({catalogue[ranked.index].copyWith({.matchReason = std::move(ranked.reason)}), ranked.score});
    return matches;
}

namespace {

std::vector<CourseModel> bestByInterest(const CourseList &catalogue)
{
    std::vector<CourseModel> best;
    for (RankedCourse &ranked : rankByInterest(catalogue)) {
        // The whole catalogue is ranked first, but at most four courses are copied. A smaller
        // catalogue gives fewer, an empty one none.
        if (best.size() == kInterestResultSize)
            break;
        best.push_back(catalogue[ranked.index].copyWith({.matchReason = std::move(ranked.reason)}));
    }
    return best;
}

// The courses for which the given member function returns true, in catalogue order and without a
// limit on their number.
std::vector<CourseModel> flagged(const CourseList &catalogue, bool (CourseModel::*flag)() const)
{
    std::vector<CourseModel> courses;
    std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(courses),
        [flag](const CourseModel &course) { return (course.*flag)(); });
    return courses;
}

} // namespace

QCoro::Task<std::vector<CourseModel>> ApiService::getCoursesForUserInterests()
{
    auto loading = _loadCatalogue(m_instance);
    // This shared pointer keeps the list alive while it is ranked, even if the cached catalogue is
    // cleared meanwhile.
    const std::shared_ptr<const CourseList> catalogue = co_await std::move(loading);
    co_return bestByInterest(*catalogue);
}

QCoro::Task<std::vector<CourseModel>> ApiService::getTrendingCourses()
{
    auto loading = _loadCatalogue(m_instance);
    const std::shared_ptr<const CourseList> catalogue = co_await std::move(loading);
    co_return flagged(*catalogue, &CourseModel::isTrending);
}

// Builds its lists from one load, so they all describe the same state of the catalogue. A course
// may appear in several of them.
QCoro::Task<ApiService::FeaturedLists> ApiService::getFeaturedLists(bool withInterests)
{
    auto loading = _loadCatalogue(m_instance);
    const std::shared_ptr<const CourseList> catalogue = co_await std::move(loading);
    FeaturedLists lists;
    lists.recommended = flagged(*catalogue, &CourseModel::isRecommended);
    lists.trending = flagged(*catalogue, &CourseModel::isTrending);
    // Otherwise the list stays empty and the cost of scoring and sorting is saved.
    if (withInterests)
        lists.interests = bestByInterest(*catalogue);
    co_return lists;
}

QCoro::Task<std::vector<CourseModel>> ApiService::getRecommendedCourses()
{
    auto loading = _loadCatalogue(m_instance);
    const std::shared_ptr<const CourseList> catalogue = co_await std::move(loading);
    co_return flagged(*catalogue, &CourseModel::isRecommended);
}
