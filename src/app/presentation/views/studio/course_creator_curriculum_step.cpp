/*
 * Shows and edits the course creator's curriculum step: folder import panel, module and lesson
 * cards, resource cards. Card callbacks, file picks, folder scans and drops write into the shared
 * CourseCreatorState through the creatorcurriculum functions, then refresh one lesson card or
 * report through the owner's changed function. applyState carries the state back into the widgets,
 * matching cards to records by key so that existing cards are kept. Dialogs, scans and
 * measurements are coroutines, so a result that belongs to one record looks that record up again
 * before writing. A long curriculum gets its cards over several passes driven by a zero-interval
 * timer.
 */
#include "presentation/views/studio/course_creator_curriculum_step.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/studio/course_creator_curriculum.h"
#include "presentation/views/studio/course_creator_state.h"
#include "presentation/views/studio/course_directory_scanner.h"
#include "presentation/views/studio/creator_paths.h"
#include "presentation/views/studio/file_picker_helper.h"
#include "presentation/views/studio/media_metadata_helper.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// The one key that _notice puts on whatever this step shows, whether it reports a refusal, an
// import or an attached file.
const QString curriculumNoticeKey = u"course_creator_curriculum_notice"_s;

// A file's length in bytes; none when it cannot be read.
std::optional<qint64> curriculumFileSize(const QString &path)
{
    const QFileInfo info(path);
    // A folder or a missing path gives none, which stays distinct from an existing empty file with
    // 0 bytes. Resource picks pass that difference on; the video and drop paths flatten it to 0.
    if (!info.isFile())
        return std::nullopt;
    return qMax<qint64>(0, info.size());
}

// A folder scan as a value that can be handed on (the scan's records cannot be copied); null when
// the folder does not exist.
QCoro::Task<std::shared_ptr<ScanResult>> scanCourseFolder(QString path, bool isAr)
{
    auto scanning = CourseDirectoryScanner::scan(std::move(path), isAr);
    std::optional<ScanResult> result = co_await std::move(scanning);
    if (!result)
        co_return std::shared_ptr<ScanResult>();
    // The callback in importFolder receives its result as const. Through the pointer it can still
    // move the ScanResult out into takeScan, which a plain const value would not allow.
    co_return std::make_shared<ScanResult>(std::move(*result));
}

// The lesson video dialog, then the chosen file measured; none when nothing was chosen.
QCoro::Task<std::optional<creatorcurriculum::PickedVideo>> pickLessonVideo(bool isAr)
{
    auto picking = FilePickerHelper::pickFile(creatorcurriculum::lessonVideoFilter(), creatorcurriculum::lessonVideoTitle(isAr));
    const std::optional<QString> path = co_await std::move(picking);
    // A cancelled dialog ends here, before the file is measured, and the caller then leaves the
    // lesson as it was.
    if (!path)
        co_return std::nullopt;
    auto measuring = MediaMetadataHelper::detectVideoDurationSeconds(*path);
    const std::optional<qint64> length = co_await std::move(measuring);
    // Length and size fall back to 0 separately, which PickedVideo defines as not measured and not
    // read. A clip whose length is unknown but which has 5000 bytes gives {path, 0, 5000} and is
    // still attached.
    co_return creatorcurriculum::PickedVideo{*path, length.value_or(0), curriculumFileSize(*path).value_or(0)};
}

// The resource file dialog, then the size of the chosen file. Unlike a lesson video, an unreadable
// size stays empty, so that takePickedFile can tell it from a file of 0 bytes.
QCoro::Task<std::optional<creatorcurriculum::PickedFile>> pickResourceFile(bool isAr)
{
    auto picking = FilePickerHelper::pickFile(creatorcurriculum::resourceFilter(), creatorcurriculum::resourceTitle(isAr));
    const std::optional<QString> path = co_await std::move(picking);
    if (!path)
        co_return std::nullopt;
    co_return creatorcurriculum::PickedFile{*path, curriculumFileSize(*path)};
}

// The course folder dialog as a coroutine of its own, so that trackAction can run it; the chosen
// path is handed on unchanged to importFolder.
QCoro::Task<std::optional<QString>> pickCourseFolder(bool isAr)
{
    auto picking = FilePickerHelper::pickFolder(creatorcurriculum::folderDescription(isAr));
    co_return co_await std::move(picking);
}

// Enter in the folder path field imports the typed path (and does not reach the dialog's default
// button).
class EnterImports : public QObject {
public:
    // The parent owns the filter; whoever makes it still has to install it on the field. The
    // import function decides for itself what a blank path means.
    EnterImports(std::function<void()> import, QObject *parent) : QObject(parent), m_import(std::move(import)) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Qt reports the main Enter key as Key_Return and the one on the number pad as
            // Key_Enter, so both are tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_import();
                // Returning true ends the key press here, even when the import function did
                // nothing because the path was blank.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_import;
};

// A card whose record went: hidden and without its keys at once (a card now numbered as it was
// is the one found), deleted later, as it may be the sender of the removal.
void retireCard(QWidget *card)
{
    card->hide();
    card->setObjectName(QString());
    // findChildren searches recursively, so the controls of lesson cards nested in a module card
    // lose their names as well. Callers still have to take the card out of their own maps.
    for (QObject *part : card->findChildren<QObject *>())
        part->setObjectName(QString());
    card->deleteLater();
}

TextLabel *curriculumHeading(QWidget *parent)
{
    auto *label = new TextLabel(TextRole::TitleMedium, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds one set of actions for each kind of card and shares it among all cards of that kind. The
// actions receive a record's key and look the record up at the time of the call, so no card holds
// a pointer into the state. The state is kept by reference and must outlive the step.
CourseCreatorCurriculumStep::CourseCreatorCurriculumStep(
    CourseCreatorState &state, std::function<void()> changed, QWidget *parent)
    : QWidget(parent), m_state(state), m_changed(std::move(changed))
{
    setObjectName(u"course_creator_curriculum_step"_s);

    auto modules = std::make_shared<ModuleEditorCard::Actions>();
    // Writes the record without asking for a refresh, as the new text comes from the card itself.
    // A key that matches no module changes nothing.
    modules->titleEdited = [this](quint64 key, const QString &text) {
        for (const auto &module : m_state.modules) {
            if (module->key() == key)
                module->title = text;
        }
    };
    modules->deleteRequested = [this](quint64 key) {
        // A refusal leaves the state as it was, so the user gets a notice and _changed is not
        // called.
        if (!creatorcurriculum::removeModule(m_state, key)) {
            _notice(creatorcurriculum::lastModuleNotice(lang::isArabic()), creatorcurriculum::red);
            return;
        }
        // The card itself is not touched here. It goes when applyState next finds no module with
        // its key.
        _changed();
    };
    modules->addLessonRequested = [this](quint64 key) {
        creatorcurriculum::addLesson(m_state, key);
        _changed();
    };
    m_moduleActions = std::move(modules);

    auto lessons = std::make_shared<LessonEditorCard::Actions>();
    lessons->titleEdited = [this](quint64 key, const QString &text) {
        if (LessonDraft *lesson = creatorcurriculum::findLesson(m_state, key))
            lesson->title = text;
    };
    lessons->durationEdited = [this](quint64 key, const QString &text) {
        if (LessonDraft *lesson = creatorcurriculum::findLesson(m_state, key))
            lesson->duration = text;
    };
    lessons->videoEdited = [this](quint64 key, const QString &text) {
        if (LessonDraft *lesson = creatorcurriculum::findLesson(m_state, key)) {
            lesson->videoSource = text;
            // applyState rewrites an existing lesson card only if its place or mode changed or the
            // step came back into view. A change to the record's content therefore has to be
            // pushed to the card here.
            _refreshLesson(key);
        }
    };
    lessons->previewToggled = [this](quint64 key, bool preview) {
        if (LessonDraft *lesson = creatorcurriculum::findLesson(m_state, key)) {
            lesson->isPreview = preview;
            _refreshLesson(key);
        }
    };
    lessons->removeRequested = [this](quint64 key) {
        if (!creatorcurriculum::removeLesson(m_state, key)) {
            _notice(creatorcurriculum::lastLessonNotice(lang::isArabic()), creatorcurriculum::red);
            return;
        }
        _changed();
    };
    lessons->browseRequested = [this](quint64 key) { _pickVideoForLesson(key); };
    lessons->clearRequested = [this](quint64 key) {
        if (LessonDraft *lesson = creatorcurriculum::findLesson(m_state, key)) {
            creatorcurriculum::clearLessonVideo(*lesson);
            // Clearing changes several fields of the record at once, and a later applyState pass
            // could skip this card, so it is rewritten now.
            _refreshLesson(key);
        }
    };
    m_lessonActions = std::move(lessons);

    auto resources = std::make_shared<ResourceEditorCard::Actions>();
    resources->titleEdited = [this](quint64 key, const QString &text) {
        if (ProjectAssetDraft *resource = creatorcurriculum::findResource(m_state, key))
            resource->title = text;
    };
    resources->typeChosen = [this](quint64 key, const QString &type) {
        if (ProjectAssetDraft *resource = creatorcurriculum::findResource(m_state, key)) {
            resource->fileType = type;
            // Resources need no refresh of their own: _applyResources writes each resource card on
            // each pass, so reporting the change is enough.
            _changed();
        }
    };
    resources->pathEdited = [this](quint64 key, const QString &text) {
        if (ProjectAssetDraft *resource = creatorcurriculum::findResource(m_state, key))
            resource->filePath = text;
    };
    resources->removeRequested = [this](quint64 key) {
        creatorcurriculum::removeResource(m_state, key);
        _changed();
    };
    resources->browseRequested = [this](quint64 key) { _pickFileForResource(key); };
    // All three action sets must be in place before applyState runs below, because each card is
    // handed its set when it is made.
    m_resourceActions = std::move(resources);

    // With an interval of 0 the timer fires once the event loop has dealt with what is waiting, so
    // input and painting get a turn between two slices of cards. It is single shot because
    // _applyModules starts it again while cards are missing.
    m_moreCards.setSingleShot(true);
    m_moreCards.setInterval(0);
    // The next slice of cards: this step alone (nothing else of the dialog changes with it).
    connect(&m_moreCards, &QTimer::timeout, this, &CourseCreatorCurriculumStep::applyState);
    // The widgets come first, since applyState writes into them without checking that they exist.
    // It also sets the first texts, as _build leaves headings and buttons blank.
    _build();
    applyState();
}

CourseCreatorCurriculumStep::~CourseCreatorCurriculumStep() = default;

// ----- Building ------------------------------------------------------------------------------

void CourseCreatorCurriculumStep::_build()
{
    // Lays out the fixed frame of the step from top to bottom: import panel, scan summary,
    // curriculum heading, module column, resources heading, resource column, empty note. Both card
    // columns start empty and are filled by _applyModules and _applyResources.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(_buildImportPanel());

    m_summaryCard = new QFrame(this);
    m_summaryCard->setObjectName(u"course_creator_curriculum_summary_card"_s);
    // The selector names this one frame, so the background and border do not spread to the icon
    // and text inside it.
    m_summaryCard->setStyleSheet(
        u"QFrame#course_creator_curriculum_summary_card { background: %1; border: 1px solid %2; border-radius: 12px; }"_s
            .arg(AppColors::css(AppColors::withOpacity(creatorcurriculum::green, 0.10)),
                AppColors::css(AppColors::withOpacity(creatorcurriculum::green, 0.55))));
    auto *summaryRow = new QHBoxLayout(m_summaryCard);
    summaryRow->setContentsMargins(14, 12, 14, 12);
    summaryRow->setSpacing(10);
    auto *check = new QLabel(m_summaryCard);
    MaterialIcons::setOn(check, u"check_circle", 22, creatorcurriculum::green);
    m_summaryText = new TextLabel(TextRole::BodyMedium, m_summaryCard);
    m_summaryText->setObjectName(u"course_creator_curriculum_summary_text"_s);
    m_summaryText->setWordWrap(true);
    summaryRow->addWidget(check, 0, Qt::AlignTop);
    summaryRow->addWidget(m_summaryText, 1);
    // Hidden until applyState finds a scan summary in the state.
    m_summaryCard->hide();
    column->addWidget(m_summaryCard);

    auto *curriculumHead = new QHBoxLayout;
    curriculumHead->setSpacing(10);
    auto *curriculumTexts = new QVBoxLayout;
    curriculumTexts->setSpacing(2);
    m_curriculumHeading = curriculumHeading(this);
    m_curriculumLine = new TextLabel(TextRole::BodyMedium, this);
    m_curriculumLine->setWordWrap(true);
    curriculumTexts->addWidget(m_curriculumHeading);
    curriculumTexts->addWidget(m_curriculumLine);
    m_addModule = new QPushButton(this);
    m_addModule->setObjectName(u"course_creator_curriculum_add_module_btn"_s);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one while the user is typing in a field.
    m_addModule->setAutoDefault(false);
    m_addModule->setIcon(MaterialIcons::icon(u"library_add", creatorcurriculum::cyan));
    curriculumHead->addLayout(curriculumTexts, 1);
    curriculumHead->addWidget(m_addModule, 0, Qt::AlignVCenter);
    column->addLayout(curriculumHead);
    connect(m_addModule, &QPushButton::clicked, this, [this] {
        creatorcurriculum::addModule(m_state);
        _changed();
    });

    // Holds module cards alone, so a card's index in this layout equals its module's index in the
    // state. _applyModules relies on that when it compares positions.
    m_moduleColumn = new QVBoxLayout;
    m_moduleColumn->setSpacing(14);
    column->addLayout(m_moduleColumn);

    auto *resourcesHead = new QHBoxLayout;
    resourcesHead->setSpacing(10);
    auto *resourcesTexts = new QVBoxLayout;
    resourcesTexts->setSpacing(2);
    m_resourcesHeading = curriculumHeading(this);
    m_resourcesLine = new TextLabel(TextRole::BodyMedium, this);
    m_resourcesLine->setWordWrap(true);
    resourcesTexts->addWidget(m_resourcesHeading);
    resourcesTexts->addWidget(m_resourcesLine);
    m_addResource = new QPushButton(this);
    m_addResource->setObjectName(u"course_creator_curriculum_add_resource_btn"_s);
    m_addResource->setAutoDefault(false);
    m_addResource->setIcon(MaterialIcons::icon(u"attach_file", creatorcurriculum::amber));
    resourcesHead->addLayout(resourcesTexts, 1);
    resourcesHead->addWidget(m_addResource, 0, Qt::AlignVCenter);
    column->addSpacing(6);
    column->addLayout(resourcesHead);
    connect(m_addResource, &QPushButton::clicked, this, [this] {
        creatorcurriculum::addResource(m_state);
        _changed();
    });

    // Like the module column, it holds nothing but cards. The empty note sits below it in the
    // outer column, so it does not shift their indexes.
    m_resourceColumn = new QVBoxLayout;
    m_resourceColumn->setSpacing(10);
    column->addLayout(m_resourceColumn);
    m_resourcesEmpty = new TextLabel(TextRole::BodyMedium, this);
    m_resourcesEmpty->setObjectName(u"course_creator_curriculum_resources_empty_note"_s);
    m_resourcesEmpty->setWordWrap(true);
    column->addWidget(m_resourcesEmpty);
    // Takes up the spare height, so that a short curriculum stays at the top instead of being
    // spread over the step.
    column->addStretch(1);
}

// Builds the panel with the two ways to name a course folder by hand, a dialog or a typed path.
// Both end in importFolder, as does a dropped folder.
QWidget *CourseCreatorCurriculumStep::_buildImportPanel()
{
    m_importPanel = new QFrame(this);
    m_importPanel->setObjectName(u"course_creator_curriculum_import_panel"_s);
    m_importPanel->setStyleSheet(
        u"QFrame#course_creator_curriculum_import_panel { background: %1; border: 1px dashed %2; border-radius: 14px; }"_s
            .arg(AppColors::css(AppColors::withOpacity(creatorcurriculum::cyan, 0.06)),
                AppColors::css(AppColors::withOpacity(creatorcurriculum::cyan, 0.45))));
    auto *column = new QVBoxLayout(m_importPanel);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *icon = new QLabel(m_importPanel);
    MaterialIcons::setOn(icon, u"drive_folder_upload", 34, creatorcurriculum::cyan);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_importHeading = new TextLabel(TextRole::TitleMedium, m_importPanel);
    m_importHeading->setWordWrap(true);
    m_importText = new TextLabel(TextRole::BodyMedium, m_importPanel);
    m_importText->setWordWrap(true);
    texts->addWidget(m_importHeading);
    texts->addWidget(m_importText);
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addLayout(texts, 1);
    column->addLayout(head);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_browseFolder = new BusyButton(BusyButton::RingPlace::Icon, creatorcurriculum::cyan, m_importPanel);
    m_browseFolder->setObjectName(u"course_creator_curriculum_browse_folder_btn"_s);
    m_browseFolder->setAutoDefault(false);
    m_browseFolder->setIdleIcon(MaterialIcons::icon(u"folder_open", creatorcurriculum::cyan));
    m_folderPath = new FormField(u"course_creator_curriculum_folder_path_field"_s, m_importPanel);
    m_import = new QPushButton(m_importPanel);
    m_import->setObjectName(u"course_creator_curriculum_import_btn"_s);
    m_import->setAutoDefault(false);
    m_import->setIcon(MaterialIcons::icon(u"download", creatorcurriculum::cyan));
    row->addWidget(m_browseFolder, 0, Qt::AlignBottom);
    row->addWidget(m_folderPath, 1);
    row->addWidget(m_import, 0, Qt::AlignBottom);
    column->addLayout(row);

    connect(m_browseFolder, &QPushButton::clicked, this, &CourseCreatorCurriculumStep::_importFromFolderDialog);
    connect(m_import, &QPushButton::clicked, this, &CourseCreatorCurriculumStep::_importTypedPath);
    // textEdited fires for the user's edits but not for setText, so when applyState writes the
    // path into the field it does not come back here as an edit.
    connect(m_folderPath->edit(), &QLineEdit::textEdited, this, [this](const QString &text) { m_state.folderPath = text; });
    // The filter reads the path from the state, which textEdited has already updated by the time
    // Enter is pressed. The step owns the filter.
    m_folderPath->edit()->installEventFilter(new EnterImports([this] {
        if (!m_state.folderPath.trimmed().isEmpty())
            _importTypedPath();
    }, this));
    return m_importPanel;
}

// Sets the texts that depend on the language alone, so applyState can skip them while the language
// stays the same. The browse button's label also depends on a running scan and is set in
// applyState.
void CourseCreatorCurriculumStep::_applyTexts(bool ar)
{
    m_importHeading->setText(
        lang::pick(ar, u"Drag & Drop Course Folder Import"_s, u"استيراد مجلد الدورة بالسحب والإفلات"_s));
    m_importText->setText(lang::pick(ar,
        u"Drag and drop your course root folder directly from Windows Explorer onto this window, or browse your HDD "
        u"below. Subfolders become modules, video durations are calculated automatically, and study/project files "
        u"attach as downloadable course resources."_s,
        u"اسحب مجلد الدورة الرئيسي مباشرة من مستكشف ويندوز وأفلته على هذه النافذة، أو استعرض القرص أدناه. تصبح "
        u"المجلدات الفرعية وحدات، وتُحتسب مدد الفيديو تلقائياً، وتُرفق ملفات الدراسة والمشاريع كمصادر قابلة للتنزيل."_s));
    m_folderPath->setLabelText(lang::pick(ar, u"Or Paste Folder Path"_s, u"أو الصق مسار المجلد"_s));
    m_folderPath->setHint(
        lang::pick(ar, u"e.g. D:\\Courses\\3dsMax_Masterclass"_s, u"مثال: D:\\Courses\\3dsMax_Masterclass"_s));
    m_import->setText(buttonText(lang::pick(ar, u"Import"_s, u"استيراد"_s)));
    m_curriculumHeading->setText(
        lang::pick(ar, u"1. Curriculum Modules & Video Lessons"_s, u"1. وحدات المنهج ودروس الفيديو"_s));
    m_curriculumLine->setText(lang::pick(ar,
        u"Structure your course into modules and lessons. Durations are calculated automatically."_s,
        u"نظّم دورتك في وحدات ودروس. يتم احتساب مدد الفيديو تلقائياً."_s));
    m_addModule->setText(buttonText(lang::pick(ar, u"Add Section / Module"_s, u"إضافة قسم / وحدة"_s)));
    m_resourcesHeading->setText(lang::pick(ar,
        u"2. Course Resources & Project Files (.pdf, .zip, .docx, .pptx, .xlsx, .max, .blend)"_s,
        u"2. مصادر الدورة وملفات المشاريع (.pdf, .zip, .docx, .pptx, .xlsx, .max, .blend)"_s));
    m_resourcesLine->setText(lang::pick(ar,
        u"Downloadable workbooks, slides, source code, templates, and project files for enrolled students."_s,
        u"كتيبات وشرائح وأكواد برمجية وقوالب وملفات مشاريع قابلة للتنزيل للطلاب المسجلين."_s));
    m_addResource->setText(buttonText(lang::pick(ar, u"Attach Resource / File"_s, u"إرفاق ملف / مصدر"_s)));
    m_resourcesEmpty->setText(lang::pick(ar,
        u"No course resources attached yet. Importing a course folder automatically detects PDFs, documents, "
        u"archives, and project files."_s,
        u"لم يتم إرفاق أي مصادر للدورة بعد. استيراد مجلد الدورة يكتشف تلقائياً ملفات PDF والمستندات والأرشيفات "
        u"وملفات المشاريع."_s));
}

// ----- Applying the state ----------------------------------------------------------------------

void CourseCreatorCurriculumStep::applyState()
{
    const bool ar = lang::isArabic();
    // Holds the language of the texts now shown as 0 or 1, so the fixed texts are written again
    // only after a switch.
    if (m_textsLanguage != int(ar)) {
        m_textsLanguage = int(ar);
        _applyTexts(ar);
            }
    const bool scanning = m_state.isScanningFolder;
    m_browseFolder->setLabel(buttonText(scanning ? lang::pick(ar, u"Scanning Directory..."_s, u"جارٍ فحص المجلد..."_s)
                                                 : lang::pick(ar, u"Browse Course Folder (HDD)"_s, u"استعراض مجلد الدورة"_s)));
    m_browseFolder->setBusy(scanning);
    // The folder controls are off during a scan and during a submission, so their buttons cannot
    // start an import that would replace the records meanwhile.
    m_browseFolder->setEnabled(!scanning && !m_state.isSubmitting);
    m_import->setEnabled(!scanning && !m_state.isSubmitting);
    // setText moves the cursor to the end and clears selection and undo history, even for an equal
    // text. Without this test, a pass made while the user types in the middle of the path would
    // throw the cursor to its end.
    if (m_folderPath->edit()->text() != m_state.folderPath)
        m_folderPath->edit()->setText(m_state.folderPath);

    m_summaryCard->setVisible(m_state.lastScanSummary.has_value());
    if (m_state.lastScanSummary)
        m_summaryText->setText(creatorcurriculum::summaryText(*m_state.lastScanSummary, ar));

    // The cards follow the state only while the step shows: they are made the first time it does,
    // and written anew whenever it comes back (the publication may have written addresses into the
    // records meanwhile).
    if (m_state.currentStep != 1) {
        // Remembered for the next pass with the step in view, where it makes _applyModules rewrite
        // the lesson cards it reaches even if their place and mode are unchanged.
        m_showAgain = true;
        return;
    }
    _applyModules(ar);
    // Cleared after _applyModules, which is its one reader here; _applyResources writes its cards
    // on each pass in any case.
    m_showAgain = false;
    _applyResources(ar);
}

// Brings the module and lesson cards in line with the state in three stages: retire cards whose
// record is gone, make and fill the missing ones within the time allowed, then put them into the
// layouts. Cards are found by key, so a module that changes place keeps its card and is merely
// renumbered.
void CourseCreatorCurriculumStep::_applyModules(bool ar)
{
    const bool busy = m_state.isSubmitting;
    QSet<quint64> moduleKeys;
    QSet<quint64> lessonKeys;
    // Counts modules and lessons together. One new module with 12 lessons, none of which has a
    // card yet, adds 13.
    qint64 missing = 0;
    for (const auto &module : m_state.modules) {
        moduleKeys.insert(module->key());
        missing += m_moduleCards.contains(module->key()) ? 0 : 1;
        for (const auto &lesson : module->lessons) {
            lessonKeys.insert(lesson->key());
            missing += m_lessonCards.contains(lesson->key()) ? 0 : 1;
        }
    }
    // Cards of records that went: gone too (later, as one may be the sender of the removal).
    for (auto it = m_moduleCards.begin(); it != m_moduleCards.end();) {
        if (moduleKeys.contains(it.key())) {
            ++it;
            continue;
        }
        ModuleEditorCard *module = it.value();
        // Lesson cards are children of their module card and are destroyed with it. Their entries
        // must leave the map now, or the loop below and later lookups would meet deleted widgets.
        // The test relies on each lesson card keeping the module card it was made with as its
        // parent.
        m_lessonCards.removeIf([module](const auto &lesson) { return lesson.value()->parent() == module; });
        m_moduleColumn->removeWidget(module);
        retireCard(module);
        it = m_moduleCards.erase(it);
            }
    // What is left here are lessons removed on their own, from modules that still exist.
    for (auto it = m_lessonCards.begin(); it != m_lessonCards.end();) {
        if (lessonKeys.contains(it.key())) {
            ++it;
            continue;
        }
        retireCard(it.value());
        it = m_lessonCards.erase(it);
            }

    // Many missing cards are made in slices of time, in reading order. The first slice of a batch
    // is placed at once, so the first ones show; the others wait, hidden and out of the layouts,
    // and are placed together with the batch's last slice: the column is laid out once for them
    // all, not once per slice.
    const bool inSlices = missing > cardsMadeAtOnce;
    // m_cardsPending is what the previous pass left behind. If it is false, no cards were waiting
    // and this pass opens a new batch, which gets the first slice's time and places its cards at
    // once.
    const bool batchStarts = !m_cardsPending;
    QElapsedTimer clock;
    clock.start();
    const qint64 slice = batchStarts ? firstCardSliceMs : laterCardSliceMs;
    // The clock counts only while more than cardsMadeAtOnce cards are missing. Once a batch
    // shrinks to that number or fewer, the rest is made in one go, however long it takes.
    const auto sliceSpent = [&] { return inSlices && clock.elapsed() >= slice; };

    // A module card with the lesson cards that belong in it, in order. They are collected first
    // and placed after the loop, so that a middle slice can stop without touching a layout.
    struct Placement {
        ModuleEditorCard *card;
        std::vector<LessonEditorCard *> lessons;
    };
    std::vector<Placement> placements;
    placements.reserve(m_state.modules.size());
    bool pending = false;
    // Matches the rule in removeModule that the last module stays. Going from two modules to one
    // turns this to false, and the remaining card learns of it through setModule below.
    const bool canDelete = m_state.modules.size() > 1;
    for (size_t i = 0; i < m_state.modules.size() && !pending; ++i) {
        const ModuleDraft &module = *m_state.modules[i];
        ModuleEditorCard *card = m_moduleCards.value(module.key());
        if (!card) {
            // The time is checked just before a card is made, so existing cards are still updated
            // after the slice is spent, up to the first one missing. The modules from there on
            // wait for a later pass.
            if (sliceSpent()) {
                pending = true;
                break;
            }
            // Made as a child of the step but in no layout, so it stays hidden until the placing
            // loop inserts it and makes it visible.
            card = new ModuleEditorCard(module.key(), m_moduleActions, this);
            m_moduleCards.insert(module.key(), card);
        }
        // Runs for each module reached, as adding or removing a module changes the numbers of
        // those after it. Index 0 is shown as 1.
        card->setModule(module, int(i) + 1, canDelete, busy, ar);
        Placement placement{card, {}};
        placement.lessons.reserve(module.lessons.size());
        const bool canRemove = module.lessons.size() > 1;
        for (size_t j = 0; j < module.lessons.size(); ++j) {
            const LessonDraft &lesson = *module.lessons[j];
            LessonEditorCard *lessonCard = m_lessonCards.value(lesson.key());
            if (!lessonCard) {
                // This break leaves the lesson loop alone: the module is still recorded with the
                // lesson cards it has so far, and the outer loop then stops on pending. If time
                // runs out at the fifth of ten lessons, a first slice shows the module with four.
                if (sliceSpent()) {
                    pending = true;
                    break;
                }
                lessonCard = new LessonEditorCard(lesson.key(), m_lessonActions, card);
                m_lessonCards.insert(lesson.key(), lessonCard);
            }
            placement.lessons.push_back(lessonCard);
            // A lesson changes only through its own card (which writes it at once) and the step's
            // actions, which refresh its card: here only what the place and the mode decide.
            if (m_showAgain || !lessonCard->shows(int(i) + 1, int(j) + 1, canRemove, busy, ar))
                lessonCard->setLesson(lesson, int(i) + 1, int(j) + 1, canRemove, busy, ar);
        }
        placements.push_back(std::move(placement));
    }
    m_cardsPending = pending;
    // A pass for another reason, such as an edit in the middle of a batch, may find the timer
    // already running, and it is then left to fire as planned.
    if (pending && !m_moreCards.isActive())
        m_moreCards.start();
    // A middle slice ends here. Its new cards stay in the maps, where the next pass finds them
    // instead of making them again. The last slice has pending false and goes on to place the
    // whole batch.
    if (pending && !batchStarts)
        return;

    std::vector<ModuleEditorCard *> wanted;
    wanted.reserve(placements.size());
    for (Placement &placement : placements) {
        wanted.push_back(placement.card);
        // Done for each placement even when the order of modules is unchanged, because lessons may
        // have been added or removed inside a module.
        placement.card->placeLessons(std::move(placement.lessons));
    }
    // If the same cards are in the same order as last time, the column is left alone.
    if (wanted != m_shownModules) {
        for (int i = 0; i < int(wanted.size()); ++i) {
            ModuleEditorCard *card = wanted[size_t(i)];
            // Cards already in place are skipped. When one module is appended to three, indexes 0
            // to 2 match and only the new card is inserted, at 3.
            if (m_moduleColumn->indexOf(card) == i)
                continue;
            m_moduleColumn->removeWidget(card);
            m_moduleColumn->insertWidget(i, card);
            card->setVisible(true);
        }
        // Updated together with the layout, because _readingOrder walks this list. Module cards
        // still waiting for their place are thus left out of the Tab order.
        m_shownModules = std::move(wanted);
    }
}

// Follows the same steps as _applyModules for the resource cards, but makes all missing ones in a
// single pass. Each card is written again every time, which is why resource changes need nothing
// beyond _changed.
void CourseCreatorCurriculumStep::_applyResources(bool ar)
{
    const bool busy = m_state.isSubmitting;
    QSet<quint64> keys;
    for (const auto &resource : m_state.projectAssets)
        keys.insert(resource->key());
    for (auto it = m_resourceCards.begin(); it != m_resourceCards.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        // Taken out of the column at once rather than when the card is deleted, so that the
        // remaining cards have their final indexes before the comparison below.
        m_resourceColumn->removeWidget(it.value());
        retireCard(it.value());
        it = m_resourceCards.erase(it);
            }
    std::vector<ResourceEditorCard *> wanted;
    wanted.reserve(m_state.projectAssets.size());
    for (size_t i = 0; i < m_state.projectAssets.size(); ++i) {
        const ProjectAssetDraft &resource = *m_state.projectAssets[i];
        ResourceEditorCard *card = m_resourceCards.value(resource.key());
        if (!card) {
            card = new ResourceEditorCard(resource.key(), m_resourceActions, this);
            m_resourceCards.insert(resource.key(), card);
                    }
        wanted.push_back(card);
        card->setResource(resource, int(i) + 1, busy, ar);
    }
    // As with the modules, the layout is touched only when the row of cards differs from the one
    // last shown, and then only for cards that are out of place.
    if (wanted != m_shownResources) {
        for (int i = 0; i < int(wanted.size()); ++i) {
            ResourceEditorCard *card = wanted[size_t(i)];
            if (m_resourceColumn->indexOf(card) == i)
                continue;
            m_resourceColumn->removeWidget(card);
            m_resourceColumn->insertWidget(i, card);
            card->setVisible(true);
        }
        m_shownResources = std::move(wanted);
    }
    m_resourcesEmpty->setVisible(m_state.projectAssets.empty());
}

// The list has at least five entries, as the import row and both add buttons are included whatever
// the state holds. focusNextPrevChild depends on that when it takes the first or last entry.
QList<QWidget *> CourseCreatorCurriculumStep::_readingOrder() const
{
    // The import row, the curriculum (each module's own controls, its lessons, its add button),
    // then the resources. Layouts mirror in Arabic, so this order reads right to left there.
    QList<QWidget *> order{m_browseFolder, m_folderPath->edit(), m_import, m_addModule};
    for (ModuleEditorCard *module : m_shownModules) {
        order << module->leadingControls();
        for (LessonEditorCard *lesson : module->lessonCards())
            order << lesson->controls();
        order << module->addLessonButton();
    }
    order << m_addResource;
    for (ResourceEditorCard *resource : m_shownResources)
        order << resource->controls();
    return order;
}

bool CourseCreatorCurriculumStep::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab move through the step in reading order, whatever order its cards were
    // made in (a lesson added to the first module later, say); out of its ends, on to the dialog.
    // The order is read when the key comes, not kept: hundreds of lessons cost nothing until then.
    QWidget *focused = QApplication::focusWidget();
    // With the focus outside the step, or nowhere, the reading order has no starting point, so
    // Qt's own order decides.
    if (!focused || !isAncestorOf(focused))
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget *> order = _readingOrder();
    qsizetype at = order.indexOf(focused);
    // A widget inside the step that is not listed as a control also falls back to Qt's order.
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    // Moves one place at a time until a control can take the focus or the list ends. From index 3
    // with Shift+Tab it tries 2, 1 and 0, then stops at -1.
    for (at += next ? 1 : -1; at >= 0 && at < order.size(); at += next ? 1 : -1) {
        QWidget *candidate = order[at];
        // isVisibleTo(window()) also rejects a control whose card or step is hidden. Disabled
        // controls, such as the import button during a scan, and those that take focus by click
        // alone are passed over too.
        if (candidate->isVisibleTo(window()) && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // No further control in this direction. Focus goes to the step's outermost one first, because
    // Qt continues from the focused widget; from one in the middle it could land on another card
    // of this step.
    QWidget *edge = next ? order.constLast() : order.constFirst();
    if (edge != focused)
        edge->setFocus(Qt::OtherFocusReason); // from the step's edge, the dialog's own order
    return QWidget::focusNextPrevChild(next);
}

// The first entry of _readingOrder, for joining the step to the focus order around it. Both must
// change together.
QWidget *CourseCreatorCurriculumStep::firstControl() const
{
    return m_browseFolder;
}

// The last entry of _readingOrder: the last control of the last resource card shown, or the add
// button when there is none. It relies on a resource card having at least one control.
QWidget *CourseCreatorCurriculumStep::lastControl() const
{
    if (!m_shownResources.empty())
        return m_shownResources.back()->controls().constLast();
    return m_addResource;
}

// Rewrites one lesson card from its record, without a pass over the other cards. If the card has
// not been made yet there is nothing to do, since the record already holds the change.
void CourseCreatorCurriculumStep::_refreshLesson(quint64 key)
{
    LessonEditorCard *card = m_lessonCards.value(key);
    if (!card)
        return;
    // The card needs its numbers as well as its record, so the search runs by position. The third
    // lesson of the second module is found at i = 1, j = 2 and shown as 2 and 3.
    for (size_t i = 0; i < m_state.modules.size(); ++i) {
        const auto &lessons = m_state.modules[i]->lessons;
        for (size_t j = 0; j < lessons.size(); ++j) {
            if (lessons[j]->key() == key) {
                card->setLesson(*lessons[j], int(i) + 1, int(j) + 1, lessons.size() > 1, m_state.isSubmitting,
                    lang::isArabic());
                return;
            }
        }
    }
}

void CourseCreatorCurriculumStep::_changed()
{
    // Calling an empty std::function throws, so a step made without a callback skips the report.
    if (m_changed)
        m_changed();
}

void CourseCreatorCurriculumStep::_notice(const QString &text, const QColor &color, int seconds)
{
    Notice notice = Notice(text, color).withKey(curriculumNoticeKey);
    // With 0 or less the notice keeps its own default duration.
    if (seconds > 0)
        notice = std::move(notice).withDuration(std::chrono::seconds(seconds));
    NoticeHost::show(this, std::move(notice));
}

// ----- Folder import ---------------------------------------------------------------------------

void CourseCreatorCurriculumStep::_importFromFolderDialog()
{
    // Besides a scan or a submission, a folder dialog that is still open also blocks a second one.
    if (m_state.isScanningFolder || m_state.isSubmitting || m_state.folderPick.isRunning())
        return;
    trackAction(this, m_state.folderPick, pickCourseFolder(lang::isArabic()),
        [this](const Result<std::optional<QString>> &picked) {
            // A failed or cancelled pick ends silently, and the state stays as it is.
            if (picked.ok() && picked.value())
                importFolder(*picked.value());
        });
}

void CourseCreatorCurriculumStep::_importTypedPath()
{
    // Spaces around a pasted path are dropped for the import, while the field keeps them until a
    // successful scan sets it. A blank path does nothing.
    const QString path = m_state.folderPath.trimmed();
    if (!path.isEmpty())
        importFolder(path);
}

void CourseCreatorCurriculumStep::importFolder(const QString &path)
{
    if (m_state.isScanningFolder)
        return; // one at a time
    // Set before the scan starts, so that a drop or an Enter arriving while it runs is turned away
    // above. applyState also reads it for the busy look of the browse button.
    m_state.isScanningFolder = true;
    // The scan and takeScan share the language in use at the start, so the texts they put into the
    // records agree. The notices read the language again when the scan ends, as the user may have
    // switched meanwhile.
    const bool ar = lang::isArabic();
    trackAction(this, m_state.folderImport, scanCourseFolder(path, ar),
        [this, path, ar](const Result<std::shared_ptr<ScanResult>> &scan) {
            // Cleared before any of the returns below. Left set after a failed scan, it would
            // block all further imports and keep the folder buttons off.
            m_state.isScanningFolder = false;
            const bool shownAr = lang::isArabic();
            if (!scan.ok()) {
                _notice(creatorcurriculum::importErrorNotice(scan.error(), shownAr), creatorcurriculum::red);
                return;
            }
            const std::shared_ptr<ScanResult> &found = scan.value();
            // A null pointer means that the folder does not exist, and it must be tested before
            // being dereferenced. The user gets the same notice as for a folder without modules.
            if (!found || !creatorcurriculum::takeScan(m_state, std::move(*found), path, ar)) {
                _notice(creatorcurriculum::nothingFoundNotice(shownAr), creatorcurriculum::red);
                return;
            }
            // takeScan has just stored the summary, so it can be dereferenced here without a test.
            _notice(creatorcurriculum::importedNotice(*m_state.lastScanSummary, shownAr), creatorcurriculum::green, 5);
        },
        [this] { _changed(); });
}

// ----- Picks -----------------------------------------------------------------------------------

void CourseCreatorCurriculumStep::_pickVideoForLesson(quint64 lessonKey)
{
    // One video dialog at a time for the whole step: while it is open for one lesson, Browse on
    // another does nothing.
    if (m_state.isSubmitting || m_state.lessonVideoPick.isRunning())
        return;
    // The callback captures the key rather than a pointer, because the lesson may be removed or
    // replaced by a folder import before the dialog and the measuring are done.
    trackAction(this, m_state.lessonVideoPick, pickLessonVideo(lang::isArabic()),
        [this, lessonKey](const Result<std::optional<creatorcurriculum::PickedVideo>> &picked) {
            if (!picked.ok() || !picked.value())
                return;
            LessonDraft *lesson = creatorcurriculum::findLesson(m_state, lessonKey);
            if (!lesson)
                return; // removed meanwhile
            const creatorcurriculum::PickedVideo &video = *picked.value();
            // The record is written before the card is refreshed, as _refreshLesson reads from it.
            // The returned duration text goes into the notice.
            const QString duration = creatorcurriculum::takePickedVideo(*lesson, video);
            _refreshLesson(lessonKey);
            _notice(creatorcurriculum::attachedVideoNotice(creatorpaths::fileName(video.path), duration, lang::isArabic()),
                creatorcurriculum::green, 3);
        },
        [this] { _changed(); });
}

void CourseCreatorCurriculumStep::_pickFileForResource(quint64 resourceKey)
{
    // Resource picks have their own running task, so an open lesson video dialog does not block
    // them.
    if (m_state.isSubmitting || m_state.resourcePick.isRunning())
        return;
    trackAction(this, m_state.resourcePick, pickResourceFile(lang::isArabic()),
        [this, resourceKey](const Result<std::optional<creatorcurriculum::PickedFile>> &picked) {
            if (!picked.ok() || !picked.value())
                return;
            ProjectAssetDraft *resource = creatorcurriculum::findResource(m_state, resourceKey);
            if (!resource)
                return; // removed meanwhile
            const creatorcurriculum::PickedFile &file = *picked.value();
            // No card is refreshed here, unlike for a lesson: the next applyState pass rewrites
            // the resource cards anyway.
            const QString size = creatorcurriculum::takePickedFile(*resource, file);
            _notice(creatorcurriculum::attachedFileNotice(creatorpaths::fileName(file.path), size, lang::isArabic()),
                creatorcurriculum::green, 2);
        },
        [this] { _changed(); });
}

// ----- Drops -----------------------------------------------------------------------------------

void CourseCreatorCurriculumStep::handleDrop(const QStringList &paths)
{
    // The plan is settled before anything changes, so a drop that leads to nothing neither
    // switches the step nor clears an error.
    const creatorcurriculum::DropPlan plan = creatorcurriculum::planDrop(paths);
    if (plan.kind == creatorcurriculum::DropPlan::Kind::nothing)
        return;
    // The step comes to the front before the action runs, as applyState makes no cards while
    // another step is current. An inline error still shown is cleared with the move.
    if (plan.moveToStep && m_state.currentStep != 1) {
        m_state.currentStep = 1;
        m_state.inlineError.reset();
        _changed();
    }
    switch (plan.kind) {
    case creatorcurriculum::DropPlan::Kind::importFolder:
        importFolder(plan.path);
        break;
    case creatorcurriculum::DropPlan::Kind::addVideo: {
        // A QCoro task starts when it is called, and letting go of the Task object does not cancel
        // it. handleDrop therefore returns while the video is still being measured.
        auto adding = _addDroppedVideo(plan.path);
        Q_UNUSED(adding); // runs on by itself
        break;
    }
    case creatorcurriculum::DropPlan::Kind::addFile:
        _addDroppedFile(plan.path);
        break;
    // Already returned above; listed so that the switch covers each kind.
    case creatorcurriculum::DropPlan::Kind::nothing:
        break;
    }
}

// Takes the path by value because the coroutine outlives handleDrop and its local plan. A
// reference would dangle after the first suspension.
QCoro::Task<void> CourseCreatorCurriculumStep::_addDroppedVideo(QString path)
{
    auto measuring = resultWhileAlive(this, MediaMetadataHelper::detectVideoDurationSeconds(path));
    const std::optional<Result<std::optional<qint64>>> length = co_await std::move(measuring);
    // An empty outer optional means that the step itself is gone. It has to be tested first, since
    // m_state is reached through this and may not be touched then.
    if (!length || m_state.isClosed)
        co_return; // the creator has closed
    const qint64 seconds = length->ok() ? length->value().value_or(0) : 0;
    const bool ar = lang::isArabic();
    // Runs after the wait, so the lesson goes into whichever module is last by now, not the one
    // that was last at the time of the drop.
    const QString duration = creatorcurriculum::addDroppedVideo(m_state, path, seconds, ar);
    _changed();
    _notice(creatorcurriculum::droppedVideoNotice(creatorpaths::fileName(path), duration, ar), creatorcurriculum::green);
}

void CourseCreatorCurriculumStep::_addDroppedFile(const QString &path)
{
    // Reading the size does not suspend, so the resource is added before handleDrop returns. A
    // file whose size cannot be read is added with 0 bytes rather than refused.
    const QString size = creatorcurriculum::addDroppedFile(m_state, path, curriculumFileSize(path).value_or(0));
    _changed();
    _notice(creatorcurriculum::droppedFileNotice(creatorpaths::fileName(path), size, lang::isArabic()),
        creatorcurriculum::green);
}
