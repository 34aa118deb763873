/*
 * Shows one lesson draft as an editable card and reports what the user does to it. Data comes in
 * through setLesson, which writes only what differs from what is on screen; edits and clicks go
 * out through the shared Actions, tagged with the card's key. The card never changes the draft
 * itself. A caller can ask shows() whether the position, flags and language are already on screen
 * before it calls setLesson again.
 */
#include "presentation/views/studio/lesson_editor_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/studio/course_creator_curriculum.h"
#include "presentation/views/studio/lesson_draft.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Writing equal text would still move the cursor to the end and drop the undo history, which would
// disturb someone typing when the card is refreshed from the draft they are editing.
void showLessonText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// The actions pointer must not be null, because the handlers dereference it unchecked; the single
// functions inside it may be empty. The key is what callbacks identify the lesson by, as its
// number can change.
LessonEditorCard::LessonEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent)
    : QFrame(parent), m_key(key), m_actions(std::move(actions))
{
    AppTheme::setVariant(this, u"panel"_s);
    _build();
}

void LessonEditorCard::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    m_title = new FormField(QString(), this);
    m_duration = new FormField(QString(), this);
    m_duration->setMaximumWidth(150);
    m_preview = new QPushButton(this);
    m_preview->setCheckable(true);
    // Inside a dialog, a push button is auto-default, so Enter in a text field could press it;
    // this turns that off.
    m_preview->setAutoDefault(false);
    m_preview->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_preview, u"filterChip"_s);
    m_remove = new QToolButton(this);
    m_remove->setIcon(MaterialIcons::icon(u"remove_circle_outline", AppColors::danger));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    head->addWidget(m_title, 3);
    head->addWidget(m_duration, 1);
    head->addWidget(m_preview, 0, Qt::AlignVCenter);
    head->addWidget(m_remove, 0, Qt::AlignVCenter);
    column->addLayout(head);

    auto *source = new QHBoxLayout;
    source->setSpacing(8);
    m_video = new FormField(QString(), this);
    m_browse = new QPushButton(this);
    m_browse->setAutoDefault(false);
    m_browse->setIcon(MaterialIcons::icon(u"video_library", creatorcurriculum::cyan));
    m_clear = new QToolButton(this);
    m_clear->setIcon(MaterialIcons::icon(u"close", AppColors::textMuted));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    source->addWidget(m_video, 1);
    source->addWidget(m_browse, 0, Qt::AlignVCenter);
    source->addWidget(m_clear, 0, Qt::AlignVCenter);
    column->addLayout(source);

    m_badge = new TagLabel(this);
    m_badge->hide();
    column->addWidget(m_badge, 0, Qt::AlignLeading);

    // textEdited fires for user input only, not for setText, so setLesson can fill the fields
    // without reporting the change back as an edit. The other two fields rely on the same rule.
    connect(m_title->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_actions->titleEdited)
            m_actions->titleEdited(m_key, text);
    });
    connect(m_duration->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_actions->durationEdited)
            m_actions->durationEdited(m_key, text);
    });
    connect(m_video->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_actions->videoEdited)
            m_actions->videoEdited(m_key, text);
    });
    // clicked is used and not toggled, because setChecked in setLesson would emit toggled and echo
    // the draft's own value.
    connect(m_preview, &QPushButton::clicked, this, [this](bool checked) {
        if (m_actions->previewToggled)
            m_actions->previewToggled(m_key, checked);
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_actions->removeRequested)
            m_actions->removeRequested(m_key);
    });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        if (m_actions->browseRequested)
            m_actions->browseRequested(m_key);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_actions->clearRequested)
            m_actions->clearRequested(m_key);
    });
}

// Runs in layout order, top row first and then the video row. Hidden buttons are included, so a
// caller that needs visible ones has to check.
QList<QWidget *> LessonEditorCard::controls() const
{
    return {m_title->edit(), m_duration->edit(), m_preview, m_remove, m_video->edit(), m_browse, m_clear};
}

void LessonEditorCard::_applyTexts(bool ar)
{
    m_duration->setLabelText(lang::pick(ar, u"Duration"_s, u"المدة"_s));
    m_duration->setHint(lang::pick(ar, u"Auto-calc"_s, u"تلقائي"_s));
    m_preview->setText(lang::pick(ar, u"Free Preview"_s, u"معاينة مجانية"_s));
    m_remove->setToolTip(lang::pick(ar, u"Remove Lesson"_s, u"حذف الدرس"_s));
    m_video->setLabelText(
        lang::pick(ar, u"Video Source (Local File / HLS Stream URL)"_s, u"مصدر الفيديو (ملف محلي / رابط بث HLS)"_s));
    m_video->setHint(lang::pick(ar, u"Browse from computer or enter URL..."_s, u"استعرض من الجهاز أو أدخل الرابط..."_s));
    m_clear->setToolTip(lang::pick(ar, u"Clear video"_s, u"إزالة الفيديو"_s));
}

// Names follow the lesson's position, not its key, so they are rewritten when the card moves.
// Module 2, lesson 3 gives the title field "course_creator_curriculum_lesson_title_2_3".
void LessonEditorCard::_applyKeys(int moduleNumber, int lessonNumber)
{
    const QString suffix = u"_%1_%2"_s.arg(moduleNumber).arg(lessonNumber);
    const QString prefix = u"course_creator_curriculum_lesson_"_s;
    setObjectName(prefix + u"card"_s + suffix);
    m_title->edit()->setObjectName(prefix + u"title"_s + suffix);
    m_duration->edit()->setObjectName(prefix + u"duration"_s + suffix);
    m_preview->setObjectName(prefix + u"preview"_s + suffix);
    m_remove->setObjectName(prefix + u"remove"_s + suffix);
    m_video->edit()->setObjectName(prefix + u"video"_s + suffix);
    m_browse->setObjectName(prefix + u"browse"_s + suffix);
    m_clear->setObjectName(prefix + u"clear"_s + suffix);
    m_badge->setObjectName(prefix + u"badge"_s + suffix);
}

// Compares only what the last setLesson was given beside the lesson. True says nothing about the
// draft's title, video or badge, so a change in those still needs setLesson.
bool LessonEditorCard::shows(int moduleNumber, int lessonNumber, bool canRemove, bool busy, bool ar) const
{
    return m_shownModule == moduleNumber && m_shownLesson == lessonNumber && m_shownCanRemove == int(canRemove) &&
        m_shownBusy == int(busy) && m_textsLanguage == int(ar);
}

void LessonEditorCard::setLesson(
    const LessonDraft &lesson, int moduleNumber, int lessonNumber, bool canRemove, bool busy, bool ar)
{
    m_shownCanRemove = int(canRemove);
    m_shownBusy = int(busy);
    // Read before the stored language is overwritten, since the numbered title label and hint
    // below depend on it too.
    const bool languageChanged = m_textsLanguage != int(ar);
    if (languageChanged) {
        m_textsLanguage = int(ar);
        _applyTexts(ar);
    }
    // Lesson 3 in English gives the label "Lesson 3 Title" and a hint starting "e.g. 03."; here m
    // is the lesson number as text.
    if (languageChanged || m_shownModule != moduleNumber || m_shownLesson != lessonNumber) {
        m_shownModule = moduleNumber;
        m_shownLesson = lessonNumber;
        const QString m = QString::number(lessonNumber);
        m_title->setLabelText(lang::pick(ar, u"Lesson "_s + m + u" Title"_s, u"عنوان الدرس "_s + m));
        m_title->setHint(lang::pick(ar, u"e.g. 0"_s + m + u". Getting Started & Architecture"_s,
            u"مثال: 0"_s + m + u". البداية والبنية الأساسية"_s));
        _applyKeys(moduleNumber, lessonNumber);
    }
    showLessonText(m_title->edit(), lesson.title);
    showLessonText(m_duration->edit(), lesson.duration);
    showLessonText(m_video->edit(), lesson.videoSource);
    if (m_preview->isChecked() != lesson.isPreview)
        m_preview->setChecked(lesson.isPreview);
    // isVisibleTo(this) tells whether the button would show once the card does. isVisible() would
    // be false for every child while the card itself is hidden.
    if (m_remove->isVisibleTo(this) != canRemove)
        m_remove->setVisible(canRemove);
    // A source of spaces alone counts as no video: the button then offers to browse, not to
    // replace, and the clear button is hidden.
    const bool hasVideo = !lesson.videoSource.trimmed().isEmpty();
    const QString browse = buttonText(hasVideo ? lang::pick(ar, u"Replace Video"_s, u"استبدال الفيديو"_s)
                                               : lang::pick(ar, u"Browse Video"_s, u"استعراض فيديو"_s));
    if (m_browse->text() != browse)
        m_browse->setText(browse);
    // Busy blocks only the choice of a file; the text fields and the other buttons stay usable.
    m_browse->setEnabled(!busy);
    if (m_clear->isVisibleTo(this) != hasVideo)
        m_clear->setVisible(hasVideo);

    const std::optional<creatorcurriculum::Badge> badge = creatorcurriculum::lessonBadge(lesson, ar);
    const QString shown = badge ? badge->text : QString();
    // The badge text is the test for a change, and no badge counts as empty text. The tag is
    // therefore restyled only when its text differs, and it hides when a badge gives way to none.
    if (shown != m_shownBadge) {
        m_shownBadge = shown;
        if (badge)
            m_badge->setTag(badge->text, {.color = badge->color, .fillOpacity = 0.12, .borderOpacity = 0.4},
                badge->icon);
        m_badge->setVisible(badge.has_value());
    }
}
