// The course creator's rules over its state: the opening, the one-time language pass, the two live
// loads, every check of moving on with its texts, moving back, clearing errors while typing, the
// frame's texts, the basics step's category and programme choices, the cover preview's source and
// address, and the records of the two live loads.

#include "data/models/category_model.h"
#include "data/models/certification_config_model.h"
#include "data/models/instructor_course_detail.h"
#include "data/models/json_read.h"
#include "presentation/views/studio/course_creator_basics.h"
#include "presentation/views/studio/course_creator_flow.h"
#include "presentation/views/studio/default_exam_questions.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// These declarations let Qt Test carry the types through QVariant, as the addColumn and QFETCH
// calls below need.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::vector<CategoryModel>)

namespace {

using creatorflow::StepMove;

// A null pointer stands for a field that is absent and becomes nullopt, while "" becomes a text
// that is present but empty. The category tests rely on that difference.
std::vector<CategoryModel> categories(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    std::vector<CategoryModel> list;
    for (const auto &[id, name] : entries)
        list.emplace_back(id ? std::optional<QString>(QString::fromUtf8(id)) : std::nullopt,
            name ? std::optional<QString>(QString::fromUtf8(name)) : std::nullopt);
    return list;
}

// A state after the create-mode opening (20 English questions, one module with one lesson).
CourseCreatorState opened(bool isAdmin = false, bool isEditMode = false)
{
    CourseCreatorState state;
    // The live loads and the language pass are not part of this call, so each test applies them
    // itself and in the order it wants.
    creatorflow::open(state, {.isAdmin = isAdmin, .isEditMode = isEditMode});
    return state;
}

// A state on `step` with a certificate and `count` generated questions.
CourseCreatorState onStep(int step)
{
    // Just the step index is moved; no check of the earlier steps runs and the 20 opening
    // questions stay. A test that needs a certificate or another number of questions sets that
    // itself.
    CourseCreatorState state = opened();
    state.currentStep = step;
    return state;
}

QString questionText(const CourseCreatorState &state, size_t index)
{
    // at() throws for an index past the end, so a list that is too short ends in a failure and not
    // in an invalid read.
    return state.examQuestions.at(index)->question;
}

} // namespace

// The functions under test change a plain CourseCreatorState and need no widget, so each test
// builds its own state and no init() is required.
class TestCourseCreatorFlow : public QObject {
    Q_OBJECT

private slots:
    void opening_data();
    void opening();
    void languagePassRunsOnceAndOnlyInCreateMode();
    void liveCategories_data();
    void liveCategories();
    void liveMinimum_data();
    void liveMinimum();
    void basicsChecks_data();
    void basicsChecks();
    void typingClearsItsErrorAndTheBannerLast();
    void curriculumChecks();
    void examChecks();
    void lastStep_data();
    void lastStep();
    void aPassingStepClearsEveryErrorAndBackOnlyTheBanner();
    void frameTexts_data();
    void frameTexts();
    void primaryAction_data();
    void primaryAction();
    void categoryChoice_data();
    void categoryChoice();
    void programTypes();
    void previewSource_data();
    void previewSource();
    void thumbnailAddress_data();
    void thumbnailAddress();
    void liveRecords_data();
    void liveRecords();
};

void TestCourseCreatorFlow::opening_data()
{
    QTest::addColumn<bool>("isAdmin");
    QTest::addColumn<bool>("isEditMode");
    QTest::addColumn<QByteArray>("detail"); // the detail's JSON; empty: none
    QTest::addColumn<QString>("programType");
    QTest::addColumn<qint64>("minimum");
    QTest::newRow("instructor") << false << false << QByteArray() << "course" << qint64(20);
    QTest::newRow("administrator") << true << false << QByteArray() << "masterclass" << qint64(20);
    // A minimum below 1 is raised to 1, so even a detail with 0 or -5 opens with one question.
    QTest::newRow("top-level minimum 0 gives 1") << false << true << QByteArray(R"({"min_exam_questions": 0})")
                                                 << "course" << qint64(1);
    QTest::newRow("-5 gives 1") << false << true << QByteArray(R"({"min_exam_questions": -5})") << "course"
                                << qint64(1);
    // The fraction is cut off, not rounded: 2.7 gives 2.
    QTest::newRow("2.7 gives 2") << false << true << QByteArray(R"({"min_exam_questions": 2.7})") << "course"
                                 << qint64(2);
    // A number written as text does not count as a number, and the default of 20 stays.
    QTest::newRow("a text is ignored") << false << true << QByteArray(R"({"min_exam_questions": "7"})") << "course"
                                       << qint64(20);
    QTest::newRow("the one inside data is not the detail's")
        << false << true << QByteArray(R"({"data": {"min_exam_questions": 7}})") << "course" << qint64(20);
    // 1e300 fits no 64-bit integer. It is held at maximumExamQuestions, which also limits how many
    // questions the opening generates.
    QTest::newRow("a huge minimum is held") << true << true << QByteArray(R"({"min_exam_questions": 1e300})")
                                            << "masterclass" << creatorflow::maximumExamQuestions;
}

// Create mode, and an edit without a prefill, start with one empty module holding one empty
// lesson, no resources and the minimum number of generated English questions.
void TestCourseCreatorFlow::opening()
{
    QFETCH(bool, isAdmin);
    QFETCH(bool, isEditMode);
    QFETCH(QByteArray, detail);
    QFETCH(QString, programType);
    QFETCH(qint64, minimum);
    creatorflow::Opening opening{.isAdmin = isAdmin, .isEditMode = isEditMode};
    // The minimum is read through InstructorCourseDetail and not written into the row, so the rows
    // cover the reading of the JSON as well as the limits applied by open(). An empty detail
    // leaves the field unset.
    if (!detail.isEmpty())
        opening.detailMinimum = InstructorCourseDetail::fromJson(Json::parse(detail.toStdString())).minExamQuestions();
    CourseCreatorState state;
    creatorflow::open(state, opening);
    QCOMPARE(state.programType, programType);
    QCOMPARE(state.minExamQuestions, minimum);
    QCOMPARE(state.modules.size(), size_t(1));
    QCOMPARE(state.modules[0]->title, QString());
    QCOMPARE(state.modules[0]->lessons.size(), size_t(1));
    QCOMPARE(state.modules[0]->lessons[0]->title, QString());
    QCOMPARE(state.modules[0]->lessons[0]->isPreview, false);
    QVERIFY(state.projectAssets.empty());
    // The number of questions follows the minimum in every row, from a single one up to the held
    // maximum.
    QCOMPARE(qint64(state.examQuestions.size()), minimum);
    // The title is still empty at the opening, and "Course Curriculum" stands in its place.
    QCOMPARE(questionText(state, 0),
        u"Question 1: In Course Curriculum, what is the primary standard workflow for Module Topic 1?"_s);
    QCOMPARE(state.currentStep, 0);
    QCOMPARE(state.selectedCategory, u"Development & Programming"_s);
    QCOMPARE(state.level, u"intermediate"_s);
}

void TestCourseCreatorFlow::languagePassRunsOnceAndOnlyInCreateMode()
{
    CourseCreatorState state = opened();
    // The title is set after the opening, so its presence in the Arabic text below shows that the
    // pass writes the questions anew from the present title and does not merely swap the language.
    state.title = u"Color Grading"_s;
    // The second argument asks for Arabic and the third says whether the course is being edited.
    creatorflow::localizeDefaults(state, true, false);
    QCOMPARE(state.examQuestions.size(), size_t(20));
    // Index 2 is question 3, and its module topic carries the same number.
    QCOMPARE(questionText(state, 2), u"السؤال 3: في Color Grading، ما هو سير العمل القياسي الأساسي لموضوع الوحدة 3؟"_s);
    // Never again: a later language change does not translate the questions back.
    creatorflow::localizeDefaults(state, false, false);
    QVERIFY(questionText(state, 0).startsWith(u"السؤال 1"_s));

    CourseCreatorState edited = opened(false, true);
    // In edit mode the questions stay as they are even when Arabic is asked for, yet the pass
    // still counts as done and sets defaultsLocalized.
    creatorflow::localizeDefaults(edited, true, true);
    QVERIFY(questionText(edited, 0).startsWith(u"Question 1: In Course Curriculum"_s));
    QVERIFY(edited.defaultsLocalized);

    CourseCreatorState english = opened();
    creatorflow::localizeDefaults(english, false, false);
    QVERIFY(questionText(english, 0).startsWith(u"Question 1"_s));
}

void TestCourseCreatorFlow::liveCategories_data()
{
    QTest::addColumn<bool>("isEditMode");
    QTest::addColumn<std::optional<QString>>("idBefore");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<std::vector<CategoryModel>>("list");
    QTest::addColumn<std::optional<QString>>("id");
    QTest::addColumn<QString>("name");
    const auto three = categories({{"1", "AI & Agents"}, {"3", "Robotics"}, {"8", "General & Other"}});
    const std::optional<QString> none;
    QTest::newRow("create: the first is chosen") << false << none << false << three << std::optional(u"1"_s)
                                                 << "AI & Agents";
    // In create mode the first live entry wins even over an id that the list contains; here 3
    // gives way to 1.
    QTest::newRow("create replaces an id chosen before")
        << false << std::optional(u"3"_s) << false << three << std::optional(u"1"_s) << "AI & Agents";
    QTest::newRow("edit with a known id takes its name")
        << true << std::optional(u"3"_s) << false << three << std::optional(u"3"_s) << "Robotics";
    // Id 9 is not in the list, so an edited course falls back to the first entry as a new one
    // does.
    QTest::newRow("edit with an unknown id: the first")
        << true << std::optional(u"9"_s) << false << three << std::optional(u"1"_s) << "AI & Agents";
    QTest::newRow("edit without an id: the first") << true << none << false << three << std::optional(u"1"_s)
                                                   << "AI & Agents";
    // With nothing to choose from, the fixed default name stays and no id is set.
    QTest::newRow("an empty list changes nothing") << false << none << false << std::vector<CategoryModel>() << none
                                                   << "Development & Programming";
    // The flag for the custom category survives, but id and name are still taken from the first
    // entry, ready for when the user leaves the custom choice.
    QTest::newRow("the custom choice is kept") << false << none << true << three << std::optional(u"1"_s)
                                               << "AI & Agents";
    // The first entry is taken even when it is bare: its missing id clears the one chosen before,
    // while its missing name leaves the old name in place.
    QTest::newRow("a first entry without id or name")
        << false << std::optional(u"3"_s) << false << categories({{nullptr, nullptr}, {"3", "Robotics"}}) << none
        << "Development & Programming";
}

void TestCourseCreatorFlow::liveCategories()
{
    QFETCH(bool, isEditMode);
    QFETCH(std::optional<QString>, idBefore);
    QFETCH(bool, custom);
    QFETCH(std::vector<CategoryModel>, list);
    QFETCH(std::optional<QString>, id);
    QFETCH(QString, name);
    CourseCreatorState state = opened(false, isEditMode);
    // Set after the opening to stand for a choice made before the answer of the live load arrives.
    state.selectedCategoryId = idBefore;
    state.useCustomCategory = custom;
    creatorflow::applyLiveCategories(state, list, isEditMode);
    QCOMPARE(state.liveCategories, list);
    // An empty list must leave the id exactly as it was, so that case is compared with the value
    // before the call.
    QCOMPARE(state.selectedCategoryId, list.empty() ? idBefore : id);
    QCOMPARE(state.selectedCategory, name);
    QCOMPARE(state.useCustomCategory, custom);
}

void TestCourseCreatorFlow::liveMinimum_data()
{
    QTest::addColumn<bool>("isEditMode");
    QTest::addColumn<qint64>("live");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<int>("questions");
    // The 20 opening questions stay, and numbers 21 to 25 are appended.
    QTest::newRow("25 appends 21 to 25") << false << qint64(25) << qint64(25) << 25;
    QTest::newRow("10 removes nothing") << false << qint64(10) << qint64(10) << 20;
    // An edited course takes over the new minimum but keeps its own questions, even if there are
    // now too few of them.
    QTest::newRow("edit mode only replaces the minimum") << true << qint64(25) << qint64(25) << 20;
    // Unlike the detail's minimum, which is raised to 1, a live minimum of 0 or less is ignored
    // and the 20 stays.
    QTest::newRow("0 changes nothing") << false << qint64(0) << qint64(20) << 20;
    QTest::newRow("-3 changes nothing") << false << qint64(-3) << qint64(20) << 20;
    // The largest 64-bit value would ask for an impossible list; the minimum and the list both
    // stop at maximumExamQuestions.
    QTest::newRow("a huge minimum is held") << false << std::numeric_limits<qint64>::max()
                                            << creatorflow::maximumExamQuestions
                                            << int(creatorflow::maximumExamQuestions);
}

void TestCourseCreatorFlow::liveMinimum()
{
    QFETCH(bool, isEditMode);
    QFETCH(qint64, live);
    QFETCH(qint64, minimum);
    QFETCH(int, questions);
    CourseCreatorState state = opened(false, isEditMode);
    // The opening questions were written without a title. Setting one now makes the old and the
    // appended questions distinguishable by their subject.
    state.title = u"Color Grading"_s;
    state.examQuestions[0]->question = u"Edited by hand"_s;
    // Text and key of the first question are both kept, which shows that the list is extended in
    // place and not built anew.
    const quint64 firstKey = state.examQuestions[0]->key();
    creatorflow::applyLiveMinimum(state, live, isEditMode, false);
    QCOMPARE(state.minExamQuestions, minimum);
    QCOMPARE(int(state.examQuestions.size()), questions);
    QCOMPARE(state.examQuestions[0]->key(), firstKey);
    QCOMPARE(questionText(state, 0), u"Edited by hand"_s);
    QVERIFY(questionText(state, 19).startsWith(u"Question 20: In Course Curriculum"_s));
    // Index 20 exists just in the rows that append, so the check is limited to them. Its text uses
    // the title as it is at the time of appending.
    if (questions > 20)
        QCOMPARE(questionText(state, 20),
            u"Question 21: In Color Grading, what is the primary standard workflow for Module Topic 21?"_s);
}

void TestCourseCreatorFlow::basicsChecks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("customName");
    QTest::addColumn<bool>("titleError");
    QTest::addColumn<bool>("priceError");
    QTest::addColumn<bool>("customError");
    QTest::newRow("empty title and a price of letters") << "" << "abc" << false << "" << true << true << false;
    QTest::newRow("blank title") << "   " << "10" << false << "" << true << false << false;
    QTest::newRow("price 0 passes") << "Course" << "0" << false << "" << false << false << false;
    // Blanks around the price are ignored, so " 49.50 " is read as 49.50.
    QTest::newRow("price with blanks and decimals") << "Course" << " 49.50 " << false << "" << false << false << false;
    // Zero is allowed for a free course price, but anything below it is refused.
    QTest::newRow("price -1") << "Course" << "-1" << false << "" << false << true << false;
    QTest::newRow("empty price") << "Course" << "" << false << "" << false << true << false;
    // NaN, Infinity and 1e999 are refused: the price has to be a finite number, and 1e999 is
    // beyond the range of a double.
    QTest::newRow("NaN") << "Course" << "NaN" << false << "" << false << true << false;
    QTest::newRow("Infinity") << "Course" << "Infinity" << false << "" << false << true << false;
    QTest::newRow("1e999") << "Course" << "1e999" << false << "" << false << true << false;
    // The name is trimmed before it is measured: " A " has three characters but one letter, and
    // two are required.
    QTest::newRow("custom name of one letter") << "Course" << "5" << true << " A " << false << false << true;
    QTest::newRow("custom name of two letters") << "Course" << "5" << true << "AB" << false << false << false;
    QTest::newRow("a custom name not chosen is not checked") << "Course" << "5" << false << "" << false << false
                                                             << false;
    // The checks do not stop at the first failure; all three errors are set in a single call.
    QTest::newRow("all three") << "" << "x" << true << "" << true << true << true;
}

void TestCourseCreatorFlow::basicsChecks()
{
    QFETCH(QString, title);
    QFETCH(QString, price);
    QFETCH(bool, custom);
    QFETCH(QString, customName);
    QFETCH(bool, titleError);
    QFETCH(bool, priceError);
    QFETCH(bool, customError);
    CourseCreatorState state = opened();
    state.title = title;
    state.price = price;
    state.useCustomCategory = custom;
    state.customCategory = customName;
    const bool passes = !titleError && !priceError && !customError;
    // The second argument of nextStep says whether a course is being edited, the third asks for
    // Arabic texts.
    QCOMPARE(creatorflow::nextStep(state, false, false), passes ? StepMove::advanced : StepMove::stayed);
    QCOMPARE(state.currentStep, passes ? 1 : 0);
    // The whole optional is compared, so a field that passes must have no error at all, not merely
    // an empty text.
    QCOMPARE(state.titleError, titleError ? std::optional(u"Please enter a course title."_s) : std::nullopt);
    QCOMPARE(state.priceError, priceError ? std::optional(u"Please enter a valid price (USD)."_s) : std::nullopt);
    QCOMPARE(state.customCategoryError,
        customError ? std::optional(u"Enter a custom category name (at least 2 characters)."_s) : std::nullopt);
    QCOMPARE(state.inlineError,
        passes ? std::nullopt : std::optional(u"Please fix the highlighted fields above before continuing."_s));

    // The same checks in Arabic.
    CourseCreatorState arabic = opened();
    arabic.title = title;
    arabic.price = price;
    arabic.useCustomCategory = custom;
    arabic.customCategory = customName;
    creatorflow::nextStep(arabic, false, true);
    if (titleError)
        QCOMPARE(arabic.titleError, std::optional(u"يرجى إدخال عنوان الدورة."_s));
    if (priceError)
        QCOMPARE(arabic.priceError, std::optional(u"يرجى إدخال سعر صحيح (USD)."_s));
    if (customError)
        QCOMPARE(arabic.customCategoryError, std::optional(u"يرجى إدخال اسم تصنيف مخصص (حرفين على الأقل)."_s));
    if (!passes)
        QCOMPARE(arabic.inlineError, std::optional(u"يرجى تصحيح الحقول المحددة باللون الأحمر أعلاه قبل المتابعة."_s));
}

// Empty title and a price of letters: typing in the title clears its error, the banner stays until
// the price error is cleared too.
void TestCourseCreatorFlow::typingClearsItsErrorAndTheBannerLast()
{
    CourseCreatorState state = opened();
    state.price = u"abc"_s;
    // The custom name is still empty, so together with the empty title and the price of letters
    // all three errors arise.
    state.useCustomCategory = true;
    QCOMPARE(creatorflow::nextStep(state, false, false), StepMove::stayed);
    QVERIFY(state.titleError && state.priceError && state.customCategoryError && state.inlineError);
    // The function takes just the state and clears the title's error without looking at the new
    // text; the check runs again at the next attempt to move on.
    creatorflow::titleEdited(state);
    QVERIFY(!state.titleError);
    QVERIFY(state.inlineError);
    creatorflow::customCategoryEdited(state);
    QVERIFY(!state.customCategoryError);
    QVERIFY(state.inlineError);
    // The last of the three errors goes here, and the banner goes with it.
    creatorflow::priceEdited(state);
    QVERIFY(!state.priceError);
    QVERIFY(!state.inlineError);

    // Typing in a field without an error while another has one leaves the banner.
    state.titleError = u"x"_s;
    state.inlineError = u"banner"_s;
    // The price has no error to clear, and the title's error is still set, so the banner has to
    // stay.
    creatorflow::priceEdited(state);
    QCOMPARE(state.inlineError, std::optional(u"banner"_s));
}

void TestCourseCreatorFlow::curriculumChecks()
{
    CourseCreatorState none = onStep(1);
    none.modules.clear();
    QCOMPARE(creatorflow::nextStep(none, false, false), StepMove::stayed);
    QCOMPARE(none.inlineError, std::optional(u"Please create at least one curriculum module."_s));
    // The refused call left the state on step 1, so the same state can be checked again, now in
    // Arabic.
    creatorflow::nextStep(none, false, true);
    QCOMPARE(none.inlineError, std::optional(u"يرجى إنشاء وحدة منهجية واحدة على الأقل."_s));

    CourseCreatorState secondEmpty = onStep(1);
    // A plain ModuleDraft has no lessons. Behind the opening's module, which has one, modules 2
    // and 3 are both empty, and the message names the first of them.
    secondEmpty.modules.push_back(std::make_unique<ModuleDraft>());
    secondEmpty.modules.push_back(std::make_unique<ModuleDraft>());
    QCOMPARE(creatorflow::nextStep(secondEmpty, false, false), StepMove::stayed);
    QCOMPARE(secondEmpty.inlineError, std::optional(u"Module 2 must have at least one lesson."_s));
    creatorflow::nextStep(secondEmpty, false, true);
    QCOMPARE(secondEmpty.inlineError, std::optional(u"يجب أن تحتوي الوحدة 2 على درس واحد على الأقل."_s));
    QCOMPARE(secondEmpty.currentStep, 1);

    // Lesson titles, durations and videos are not checked.
    CourseCreatorState blankLessons = onStep(1);
    // The opening's lesson has an empty title and still lets the step pass; having a lesson is
    // enough.
    QCOMPARE(creatorflow::nextStep(blankLessons, false, false), StepMove::advanced);
    QCOMPARE(blankLessons.currentStep, 2);
}

void TestCourseCreatorFlow::examChecks()
{
    // Without a certificate any number of questions passes.
    CourseCreatorState standard = onStep(2);
    // Three questions are far below the minimum of 20, which shows that the count matters for
    // certified courses only.
    standard.examQuestions.resize(3);
    QCOMPARE(creatorflow::nextStep(standard, false, false), StepMove::advanced);

    CourseCreatorState short19 = onStep(2);
    short19.hasCertificate = true;
    // One question fewer leaves 19, the nearest count that the minimum of 20 refuses.
    short19.examQuestions.pop_back();
    QCOMPARE(creatorflow::nextStep(short19, false, false), StepMove::stayed);
    QCOMPARE(short19.inlineError,
        std::optional(
            u"Admin Platform Policy requires at least 20 exam questions for certified courses. You currently have 19."_s));
    creatorflow::nextStep(short19, false, true);
    QCOMPARE(short19.inlineError,
        std::optional(u"تتطلب سياسة المنصة وجود 20 سؤالاً على الأقل للدورات المعتمدة بشهادة. لديك حالياً 19."_s));
    // A count that is too low is reported in the banner alone and marks no single question.
    QVERIFY(short19.questionErrors.isEmpty());

    CourseCreatorState fifthBlank = onStep(2);
    fifthBlank.hasCertificate = true;
    // A question made of blanks counts as empty.
    fifthBlank.examQuestions[4]->question = u"   "_s;
    fifthBlank.examQuestions[7]->options = {u""_s, u""_s, u""_s, u""_s}; // options are not checked
    // An entry left from an earlier attempt, for a question that is now in order. It has to
    // disappear, since each check builds the entries anew.
    fifthBlank.questionErrors.insert(11, u"an old entry"_s);
    QCOMPARE(creatorflow::nextStep(fifthBlank, false, false), StepMove::stayed);
    // The map is keyed by the index from 0 while the message counts from 1: key 4 goes with
    // "Question 5".
    QCOMPARE(fifthBlank.questionErrors, (QMap<qint64, QString>{{4, u"Question 5 text cannot be empty."_s}}));
    QCOMPARE(fifthBlank.inlineError, std::optional(u"Please fill in the highlighted exam question(s) above."_s));
    creatorflow::nextStep(fifthBlank, false, true);
    QCOMPARE(fifthBlank.questionErrors, (QMap<qint64, QString>{{4, u"لا يمكن أن يكون نص السؤال 5 فارغاً."_s}}));
    QCOMPARE(fifthBlank.inlineError, std::optional(u"يرجى تعبئة أسئلة الاختبار المحددة باللون الأحمر أعلاه."_s));

    // Typing in a question clears its entry, and the banner once none is left.
    fifthBlank.examQuestions[2]->question.clear();
    creatorflow::nextStep(fifthBlank, false, false);
    // A QMap returns its keys in ascending order, so 2 comes before 4 whatever the order of
    // insertion.
    QCOMPARE(fifthBlank.questionErrors.keys(), (QList<qint64>{2, 4}));
    // The argument is the index from 0. The entry for index 2 remains, and therefore so does the
    // banner.
    creatorflow::questionEdited(fifthBlank, 4);
    QVERIFY(fifthBlank.inlineError);
    creatorflow::questionEdited(fifthBlank, 2);
    QVERIFY(fifthBlank.questionErrors.isEmpty());
    QVERIFY(!fifthBlank.inlineError);
}

void TestCourseCreatorFlow::lastStep_data()
{
    QTest::addColumn<bool>("isEditMode");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("submits");
    QTest::newRow("create without consent") << false << false << false;
    QTest::newRow("create with consent") << false << true << true;
    // The consent is asked for when a course is created; saving an edited one goes through without
    // it.
    QTest::newRow("edit without consent") << true << false << true;
}

void TestCourseCreatorFlow::lastStep()
{
    QFETCH(bool, isEditMode);
    QFETCH(bool, accepted);
    QFETCH(bool, submits);
    CourseCreatorState state = onStep(3);
    state.policiesAccepted = accepted;
    // The highlight and an old banner are set beforehand, so the rows that submit show that both
    // are cleared and the refused row shows that the banner's text is replaced.
    state.highlightPolicyConsent = true;
    state.inlineError = u"old"_s;
    // Submitting is reported by the return value alone. The step index stays at 3, and starting
    // the publication is left to the caller.
    QCOMPARE(creatorflow::nextStep(state, isEditMode, false), submits ? StepMove::submit : StepMove::stayed);
    QCOMPARE(state.currentStep, 3);
    QCOMPARE(state.highlightPolicyConsent, !submits);
    QCOMPARE(state.inlineError,
        submits ? std::nullopt
                : std::optional(u"You must agree to the Instructor Policies and acknowledge the no-delete rule before "
                                u"uploading."_s));
    // Nothing moves while the publication runs.
    state.isSubmitting = true;
    // Holds in every row, also in those that were ready to submit, so a second press cannot start
    // a second publication.
    QCOMPARE(creatorflow::nextStep(state, isEditMode, false), StepMove::stayed);
}

void TestCourseCreatorFlow::aPassingStepClearsEveryErrorAndBackOnlyTheBanner()
{
    CourseCreatorState state = opened();
    state.title = u"Course"_s;
    state.price = u"5"_s;
    // No custom category is chosen, so this error belongs to a field that the check passes over. A
    // step that passes still has to clear it.
    state.customCategoryError = u"stale"_s;
    state.questionErrors.insert(1, u"stale"_s);
    state.highlightPolicyConsent = true;
    state.inlineError = u"stale"_s;
    QCOMPARE(creatorflow::nextStep(state, false, false), StepMove::advanced);
    QVERIFY(!state.titleError && !state.priceError && !state.customCategoryError && !state.inlineError);
    QVERIFY(state.questionErrors.isEmpty());
    QVERIFY(!state.highlightPolicyConsent);
    QCOMPARE(state.currentStep, 1);

    // Set on step 1 to see what going back leaves alone: the errors of the fields stay, and just
    // the banner is cleared.
    state.titleError = u"kept"_s;
    state.questionErrors.insert(3, u"kept"_s);
    state.inlineError = u"cleared"_s;
    creatorflow::prevStep(state);
    QCOMPARE(state.currentStep, 0);
    QVERIFY(!state.inlineError);
    QCOMPARE(state.titleError, std::optional(u"kept"_s));
    QCOMPARE(state.questionErrors.size(), 1);
    // Already on the first step: the index stays at 0 and does not become negative.
    creatorflow::prevStep(state);
    QCOMPARE(state.currentStep, 0);

    state.currentStep = 2;
    // Going back is blocked during a publication just as moving on is.
    state.isSubmitting = true;
    creatorflow::prevStep(state);
    QCOMPARE(state.currentStep, 2);
}

void TestCourseCreatorFlow::frameTexts_data()
{
    QTest::addColumn<bool>("ar");
    QTest::addColumn<bool>("certificate");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("English, certificate")
        << false << true
        << "Step 2 of 4 • Promotional trailer, curriculum & video editor, and 25-question certification exam"
        << QStringList{"1. Basics & Pricing", "2. Curriculum & Resources (3 Lessons • 2 Files)",
               "3. Certificate & Exam (21 Qs)", "4. Preview & Launch"};
    QTest::newRow("English, standard")
        << false << false << "Step 2 of 4 • Promotional trailer, curriculum & video editor, and optional certification"
        << QStringList{"1. Basics & Pricing", "2. Curriculum & Resources (3 Lessons • 2 Files)",
               "3. Certificate & Exam (Standard)", "4. Preview & Launch"};
    QTest::newRow("Arabic, certificate")
        << true << true << "الخطوة 2 من 4 • الفيديو الترويجي، وتعديل المنهج والفيديوهات، واختبار شهادة من 25 سؤالاً"
        << QStringList{"1. الأساسيات والتسعير", "2. المنهج والمصادر (3 درساً • 2 ملفات)",
               "3. الشهادة والاختبار (21 سؤالاً)", "4. المعاينة والنشر"};
    QTest::newRow("Arabic, standard")
        << true << false << "الخطوة 2 من 4 • الفيديو الترويجي، وتعديل المنهج والفيديوهات، وخيار الشهادة الاختياري"
        << QStringList{"1. الأساسيات والتسعير", "2. المنهج والمصادر (3 درساً • 2 ملفات)",
               "3. الشهادة والاختبار (قياسي)", "4. المعاينة والنشر"};
}

void TestCourseCreatorFlow::frameTexts()
{
    QFETCH(bool, ar);
    QFETCH(bool, certificate);
    QFETCH(QString, subtitle);
    QFETCH(QStringList, labels);
    CourseCreatorState state = onStep(1);
    state.hasCertificate = certificate;
    // The minimum of 25 differs from the 21 questions on purpose: the subtitle names the minimum
    // and the label of step 3 names the actual count.
    state.minExamQuestions = 25;
    state.examQuestions.push_back(generateDefaultQuestion(QString(), 21, false));
    // The first module now has two lessons and the one added below brings a third, so the label
    // counts lessons over all modules.
    state.modules[0]->lessons.push_back(std::make_unique<LessonDraft>());
    state.modules.push_back(ModuleDraft::withEmptyLesson());
    state.projectAssets.push_back(std::make_unique<ProjectAssetDraft>());
    state.projectAssets.push_back(std::make_unique<ProjectAssetDraft>());
    QCOMPARE(creatorflow::subtitle(state, ar), subtitle);
    // The labels are collected in step order and compared as a list, so a swapped pair fails as
    // well as a wrong text.
    QStringList shown;
    for (int i = 0; i < CourseCreatorState::stepCount; ++i)
        shown << creatorflow::stepLabel(state, i, ar);
    QCOMPARE(shown, labels);
    QCOMPARE(creatorflow::dialogTitle(false, ar),
        ar ? u"استوديو الماستركلاس: إنشاء ورفع دورة"_s : u"Masterclass Studio: Create & Upload Course"_s);
    QCOMPARE(creatorflow::dialogTitle(true, ar),
        ar ? u"استوديو الماستركلاس: تعديل الدورة والفيديوهات"_s : u"Masterclass Studio: Edit Course & Videos"_s);
}

void TestCourseCreatorFlow::primaryAction_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("isEditMode");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("submitting");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<bool>("enabled");
    // The first three steps share one text and are enabled without consent, which matters on the
    // last step alone.
    for (int step = 0; step < 3; ++step)
        QTest::addRow("step %d", step) << step << false << false << false << "Continue" << "متابعة" << true;
    // The button is already disabled before the consent is given, in addition to the refusal by
    // nextStep.
    QTest::newRow("launch before consent") << 3 << false << false << false << "Launch & Publish Live"
                                           << "إطلاق ونشر الدورة مباشرة" << false;
    QTest::newRow("launch with consent") << 3 << false << true << false << "Launch & Publish Live"
                                         << "إطلاق ونشر الدورة مباشرة" << true;
    QTest::newRow("save in edit mode") << 3 << true << false << false << "Save Course Changes"
                                       << "حفظ تعديلات الدورة" << true;
    // A running publication disables the button although the consent is there, and it changes the
    // text too.
    QTest::newRow("publishing") << 3 << false << true << true << "Publishing to VE Darovudo..."
                                << "جارٍ النشر على منصة VQ..." << false;
    QTest::newRow("saving") << 3 << true << false << true << "Saving Course Updates..."
                            << "جارٍ حفظ تعديلات الدورة..." << false;
}

void TestCourseCreatorFlow::primaryAction()
{
    QFETCH(int, step);
    QFETCH(bool, isEditMode);
    QFETCH(bool, accepted);
    QFETCH(bool, submitting);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QFETCH(bool, enabled);
    CourseCreatorState state = onStep(step);
    state.policiesAccepted = accepted;
    state.isSubmitting = submitting;
    QCOMPARE(creatorflow::primaryActionText(state, isEditMode, false), english);
    QCOMPARE(creatorflow::primaryActionText(state, isEditMode, true), arabic);
    QCOMPARE(creatorflow::primaryActionEnabled(state, isEditMode), enabled);
}

void TestCourseCreatorFlow::categoryChoice_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<std::optional<QString>>("choice"); // none: only the shown value
    QTest::addColumn<QString>("shown");
    QTest::addColumn<std::optional<QString>>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("custom");
    const std::optional<QString> none;
    QTest::newRow("fixed: the chosen name shows") << false << none << "Development & Programming"
                                                  << std::optional(u"4"_s) << "Development & Programming" << false;
    // Without a live list the entries are plain names, so the id that the state already had, 4, is
    // left as it is.
    QTest::newRow("fixed: a choice changes only the name")
        << false << std::optional(u"Game Development"_s) << "Game Development" << std::optional(u"4"_s)
        << "Game Development" << false;
    QTest::newRow("live: the chosen id shows") << true << none << "1" << std::optional(u"1"_s) << "AI & Agents"
                                               << false;
    QTest::newRow("live: a choice takes id and name") << true << std::optional(u"3"_s) << "3" << std::optional(u"3"_s)
                                                      << "Robotics" << false;
    // The entry has an empty id and no name. The id is taken over as it is, while "AI & Agents"
    // remains as the name.
    QTest::newRow("live: an entry without a name keeps the name")
        << true << std::optional(u""_s) << "" << std::optional(u""_s) << "AI & Agents" << false;
    // The custom entry sets the flag and leaves id and name alone, so the earlier choice is still
    // in the state.
    QTest::newRow("custom") << true << std::optional(u"__custom__"_s) << "__custom__" << std::optional(u"1"_s)
                            << "AI & Agents" << true;
}

void TestCourseCreatorFlow::categoryChoice()
{
    QFETCH(bool, live);
    QFETCH(std::optional<QString>, choice);
    QFETCH(QString, shown);
    QFETCH(std::optional<QString>, id);
    QFETCH(QString, name);
    QFETCH(bool, custom);
    CourseCreatorState state = opened();
    // Applying the live list in create mode chooses its first entry, which is why the live rows
    // start from id 1 and "AI & Agents".
    if (live)
        creatorflow::applyLiveCategories(
            state, categories({{"1", "AI & Agents"}, {"3", "Robotics"}, {"", nullptr}}), false);
    else
        state.selectedCategoryId = u"4"_s; // a fixed choice does not touch it
    if (choice)
        creatorbasics::chooseCategory(state, *choice);
    // The shown value depends on the mode: the name for the fixed list, the id for a live one, and
    // the marker "__custom__" for the custom choice.
    QCOMPARE(creatorbasics::shownCategoryValue(state), shown);
    QCOMPARE(state.selectedCategoryId, id);
    QCOMPARE(state.selectedCategory, name);
    QCOMPARE(state.useCustomCategory, custom);

    // The entries: the custom one first, then the live ones by id or the eighteen fixed names.
    const auto entries = creatorbasics::categoryEntries(state, true);
    QCOMPARE(entries.front().value, u"__custom__"_s);
    QCOMPARE(entries.front().label, u"+ تصنيف مخصص..."_s);
    // The custom entry comes on top of the list: 1 + 3 live categories make 4, and 1 + 18 fixed
    // names make 19.
    QCOMPARE(int(entries.size()), live ? 4 : 19);
    if (live) {
        QCOMPARE(entries[3].label, u"عام"_s); // no name: "General", localised
    } else {
        // The value stays English and only the label is translated, so the stored category does
        // not depend on the language.
        QCOMPARE(entries[10].value, u"Game Development"_s);
        QCOMPARE(entries[10].label, u"تطوير الألعاب"_s);
        QCOMPARE(entries[18].value, u"General & Other"_s);
    }
    // After the custom entry another one hides the custom field again; the typed name stays.
    state.customCategory = u"Aviation"_s;
    // Entry 1 is the first one behind the custom entry, in a live list as well as in the fixed
    // one.
    creatorbasics::chooseCategory(state, entries[1].value);
    QVERIFY(!state.useCustomCategory);
    QCOMPARE(state.customCategory, u"Aviation"_s);
}

void TestCourseCreatorFlow::programTypes()
{
    // The first argument says whether the user is an administrator, the second asks for Arabic.
    const auto instructor = creatorbasics::programTypeEntries(false, false);
    QCOMPARE(instructor.size(), size_t(3));
    QCOMPARE(instructor[2].value, u"masterclass"_s);
    QCOMPARE(instructor[2].label, u"Masterclass (Admin Only)"_s);
    // An instructor still sees the masterclass entry but cannot choose it; its label names the
    // reason.
    QVERIFY(!instructor[2].enabled);
    QVERIFY(instructor[0].enabled && instructor[1].enabled);
    const auto admin = creatorbasics::programTypeEntries(true, true);
    QCOMPARE(admin[2].label, u"ماستركلاس (إنتاج رسمي)"_s);
    QVERIFY(admin[2].enabled);
    QCOMPARE(admin[0].label, u"دورة تدريبية (مسار المدربين العام)"_s);
    QCOMPARE(creatorbasics::levelEntries(false)[2].label, u"Advanced Masterclass"_s);
}

void TestCourseCreatorFlow::previewSource_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    // The enum is stored as an int, which Qt Test can carry and print without a further
    // declaration.
    QTest::addColumn<int>("source");
    using S = creatorbasics::PreviewSource;
    QTest::newRow("empty") << "" << false << int(S::placeholder);
    // Blanks count as no path, even if the file check would have said yes.
    QTest::newRow("blank") << "   " << true << int(S::placeholder);
    QTest::newRow("packaged picture") << "assets/images/logo.png" << true << int(S::asset);
    // Server paths and web addresses go to the server although the row says that such a file
    // exists; the file check decides only for other paths.
    QTest::newRow("server path") << "storage/covers/a.png" << true << int(S::server);
    QTest::newRow("server path with a slash") << "/storage/covers/a.png" << false << int(S::server);
    QTest::newRow("https address") << "https://cdn.example/a.png" << true << int(S::server);
    QTest::newRow("courses path is never local") << "courses/a.png" << true << int(S::server);
    QTest::newRow("an existing Windows path") << "C:\\Users\\me\\cover.png" << true << int(S::localFile);
    QTest::newRow("an existing local path") << "/home/me/cover.png" << true << int(S::localFile);
    // A path that looks local but has no file behind it is not an error: it is treated as a server
    // path.
    QTest::newRow("a missing file is tried on the server") << "/home/me/gone.png" << false << int(S::server);
}

void TestCourseCreatorFlow::previewSource()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QFETCH(int, source);
    QStringList asked;
    // Stands in for the disk: it gives the row's answer and notes each path it is asked about, so
    // the result does not depend on the machine.
    const auto fileExists = [&](const QString &candidate) {
        asked << candidate;
        return exists;
    };
    QCOMPARE(int(creatorbasics::previewSource(path, fileExists)), source);
    // One question to the disk at most for each decision; which paths are asked about is not
    // checked.
    QVERIFY(asked.size() <= 1);
}

void TestCourseCreatorFlow::thumbnailAddress_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("address");
    QTest::newRow("server path") << "storage/covers/a.png" << "http://academy.test:8000"
                                 << "http://academy.test:8000/storage/covers/a.png";
    QTest::newRow("one leading slash") << "/storage/covers/a.png" << "http://academy.test:8000/"
                                       << "http://academy.test:8000/storage/covers/a.png";
    // All slashes at the end of the base are dropped and a single one is put between the two
    // parts.
    QTest::newRow("base with several slashes") << "a.png" << "http://academy.test//" << "http://academy.test/a.png";
    // One slash goes from "//a.png", leaving "/a.png"; with the joining slash the address has two
    // again.
    QTest::newRow("only one leading slash goes") << "//a.png" << "http://academy.test" << "http://academy.test//a.png";
    // A full address ignores the base and loses nothing but the blanks around it.
    QTest::newRow("https unchanged") << " https://cdn.example/a.png " << "http://academy.test"
                                     << "https://cdn.example/a.png";
    QTest::newRow("http unchanged") << "http://cdn.example/a.png" << "http://academy.test" << "http://cdn.example/a.png";
}

void TestCourseCreatorFlow::thumbnailAddress()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    QFETCH(QString, address);
    QCOMPARE(creatorbasics::resolveThumbnailPreviewUrl(path, base), address);
}

void TestCourseCreatorFlow::liveRecords_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<qint64>>("minimum");
    QTest::addColumn<qint64>("used");
    QTest::newRow("a number") << QByteArray(R"({"min_exam_questions": 25})") << std::optional<qint64>(25) << qint64(25);
    // Cut, not rounded: 7.9 gives 7.
    QTest::newRow("a real") << QByteArray(R"({"min_exam_questions": 7.9})") << std::optional<qint64>(7) << qint64(7);
    QTest::newRow("a text") << QByteArray(R"({"min_exam_questions": "25"})") << std::optional<qint64>() << qint64(20);
    QTest::newRow("missing") << QByteArray(R"({"success": true})") << std::optional<qint64>() << qint64(20);
    // Numbers too large for a signed 64-bit integer count as missing here, so the fallback of 20
    // applies. The detail's minimum in opening_data() is held at the maximum instead.
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"min_exam_questions": 1e30})") << std::optional<qint64>()
                                    << qint64(20);
    // This is the largest unsigned 64-bit value. Read as a signed one it would turn into -1, so it
    // has to be refused.
    QTest::newRow("beyond a signed count") << QByteArray(R"({"min_exam_questions": 18446744073709551615})")
                                           << std::optional<qint64>() << qint64(20);
    QTest::newRow("not an object") << QByteArray("[1]") << std::optional<qint64>() << qint64(20);
}

void TestCourseCreatorFlow::liveRecords()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<qint64>, minimum);
    QFETCH(qint64, used);
    const CertificationConfigModel config = CertificationConfigModel::fromJson(Json::parse(json.toStdString()));
    // The record keeps apart what the server sent and what is used: minExamQuestions() is empty
    // for an unusable value, and minimumOrFallback() turns that into 20.
    QCOMPARE(config.minExamQuestions(), minimum);
    QCOMPARE(config.minimumOrFallback(), used);

    // The id arrives as a number and is kept as text, so 3 becomes "3".
    const CategoryModel category = CategoryModel::fromJson(Json::parse(R"({"id": 3, "name": "Robotics"})"));
    QCOMPARE(category.id(), std::optional(u"3"_s));
    QCOMPARE(category.name(), std::optional(u"Robotics"_s));
    // An id of null and a name that is missing altogether both read as absent, not as empty texts.
    const CategoryModel bare = CategoryModel::fromJson(Json::parse(R"({"id": null})"));
    QCOMPARE(bare.id(), std::optional<QString>());
    QCOMPARE(bare.name(), std::optional<QString>());
}

// As in any test class defined in a source file, the .moc has to follow the class, because it
// holds the meta-object code for the slots that Qt Test calls.
ORVANA_GUILESS_TEST(TestCourseCreatorFlow)
#include "tst_course_creator_flow.moc"
