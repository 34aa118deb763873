/*
 * Builds the creator's form for title, programme type, category, level, price, description, cover
 * and promotional video, and keeps it in step with m_state. Data runs in a circle: a user's edit
 * is written to m_state and announced through _changed, and applyState writes the state back into
 * the widgets. To keep that circle from feeding itself, the handlers listen to signals of user
 * edits where Qt has them, and applyState touches a widget's content only where it differs. The
 * two file picks run asynchronously through trackAction and change the state when their answer
 * arrives.
 */
#include "presentation/views/studio/course_creator_basics_step.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/studio/course_creator_flow.h"
#include "presentation/views/studio/file_picker_helper.h"
#include "presentation/views/studio/thumbnail_preview_box.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// Shared by the notices of both file picks.
constexpr auto pickedNoticeDuration = std::chrono::seconds(3);

// The filter is a list of pairs separated by "|": a text to show, then its patterns separated by
// ";". Here the first pair is for images and the second for any file.
const QString thumbnailFilter =
    u"Image Files (*.jpg, *.jpeg, *.png, *.webp)|*.jpg;*.jpeg;*.png;*.webp|All Files (*.*)|*.*"_s;
const QString promoVideoFilter =
    u"Video Files (*.mp4, *.mov, *.mkv, *.webm)|*.mp4;*.mov;*.mkv;*.webm|All Files (*.*)|*.*"_s;

// The size of a picked file in bytes; 0 when it cannot be read.
qint64 pickedFileSize(const QString &path)
{
    const QFileInfo info(path);
    // A missing file and a negative size both become 0, which pickedSizeText turns into an empty
    // text, so no size is shown for them.
    return info.exists() ? qMax<qint64>(0, info.size()) : 0;
}

// The label gets its text later from _applyTexts; the caller makes it the buddy of its control.
TextLabel *fieldLabel(QWidget *parent)
{
    auto *label = new TextLabel(parent);
    label->setRole(u"fieldLabel"_s);
    return label;
}

// The "$ " before the price, drawn as the field's leading icon.
QIcon dollarIcon()
{
    // The sign is drawn into a transparent picture, so it never becomes part of the field's text
    // and m_state.price holds just what was typed.
    QPixmap pixmap(QSize(32, 32));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(AppColors::textMuted);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, u"$"_s);
    return QIcon(pixmap);
}

QFrame *section(const QString &key, const QColor &accent, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(key);
    // The selector names this one frame by its object name. A plain QFrame selector would also
    // reach the labels inside, since QLabel derives from QFrame, and give each its own border. The
    // key therefore has to be a valid style sheet id.
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"_s.arg(key,
        AppColors::css(AppColors::withOpacity(accent, 0.05)), AppColors::css(AppColors::withOpacity(accent, 0.35))));
    return frame;
}

QToolButton *clearButton(const QString &key, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(MaterialIcons::icon(u"close", AppColors::textMuted));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Refills a choice when its entries changed, then shows `value` chosen (none when no entry has it).
void fillChoice(QComboBox *choice, std::vector<creatorbasics::Entry> &shown,
    const std::vector<creatorbasics::Entry> &entries, const QString &value, const QColor &firstColor = QColor())
{
    // Clearing, filling and selecting below would otherwise emit change signals from the combo box
    // as if the choice had changed.
    const QSignalBlocker blocker(choice);
    // Entries compare by value, label and enabled flag, so a language switch refills the list
    // because its labels differ. With equal entries the rows stay untouched. `shown` must always
    // mirror the rows, because the handlers in _build use a row number as an index into it.
    if (shown != entries) {
        shown = entries;
        choice->clear();
        for (const creatorbasics::Entry &entry : entries)
            choice->addItem(entry.label, entry.value);
        // A combo box has a QStandardItemModel by default; the cast gives null for another model,
        // and the colouring and disabling are then skipped.
        auto *model = qobject_cast<QStandardItemModel *>(choice->model());
        for (int i = 0; model && i < int(entries.size()); ++i) {
            // A disabled row cannot be picked by the user but can still be made current from code,
            // so a course that is already a masterclass shows its type to an instructor.
            if (!entries[size_t(i)].enabled) {
                model->item(i)->setEnabled(false);
                model->item(i)->setForeground(AppColors::outline);
            }
        }
        if (firstColor.isValid() && model && model->rowCount() > 0)
            model->item(0)->setForeground(firstColor);
    }
    // findData gives -1 for an unknown value, and index -1 shows no entry. The step is also needed
    // after a refill, because the first item added to an empty combo box becomes current by
    // itself.
    const int index = choice->findData(value);
    if (choice->currentIndex() != index)
        choice->setCurrentIndex(index);
}

void syncText(QLineEdit *edit, const QString &text)
{
    // setText moves the cursor to the end and drops the undo history, so an unconditional call
    // would disturb someone typing in the middle of the text. It does not emit textEdited, so the
    // handlers in _build do not run again.
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

CourseCreatorBasicsStep::CourseCreatorBasicsStep(
    CourseCreatorState &state, bool isAdmin, std::function<void()> changed, QWidget *parent)
    : QWidget(parent), m_state(state), m_isAdmin(isAdmin), m_changed(std::move(changed))
{
    setObjectName(u"course_creator_basics_step"_s);
    _build();
    // The widgets come out of _build without their translated captions and without entries, so the
    // first applyState has to follow it.
    applyState();
}

// Creates the widgets from top to bottom and connects them. The handlers write to m_state and call
// _changed; they do not update other widgets themselves, since that is the work of applyState.
void CourseCreatorBasicsStep::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_heading = new TextLabel(TextRole::TitleLarge, this);
    m_line = new TextLabel(TextRole::BodyMedium, this);
    m_line->setWordWrap(true);
    column->addWidget(m_heading);
    column->addWidget(m_line);

    m_title = new FormField(u"course_title_field"_s, this);
    column->addWidget(m_title);
    // textEdited is emitted for the user's edits and not for setText. The new title is stored
    // before titleEdited runs, so that function sees the current text.
    connect(m_title->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.title = text;
        creatorflow::titleEdited(m_state);
        _changed();
    });

    m_programLabel = fieldLabel(this);
    m_programNote = new TextLabel(TextRole::BodyMedium, this);
    m_programNote->setWordWrap(true);
    m_program = new QComboBox(this);
    m_program->setObjectName(u"course_program_type_dropdown"_s);
    m_programLabel->setBuddy(m_program);
    column->addWidget(m_programLabel);
    column->addWidget(m_programNote);
    column->addWidget(m_program);
    // activated reports a pick by the user, not a setCurrentIndex from fillChoice. The index is
    // checked against the entries last filled in, and a disabled entry changes nothing.
    connect(m_program, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(m_programEntries.size()) || !m_programEntries[size_t(index)].enabled)
            return;
        m_state.programType = m_programEntries[size_t(index)].value;
        _changed();
    });

    // Category, difficulty and price in one row.
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *categoryColumn = new QVBoxLayout;
    categoryColumn->setSpacing(6);
    m_categoryLabel = fieldLabel(this);
    m_category = new QComboBox(this);
    m_category->setObjectName(u"course_category_dropdown"_s);
    // Together with the size policy this bases the width on 16 characters instead of the longest
    // entry, so a long category name does not widen the whole row.
    m_category->setMinimumContentsLength(16);
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_categoryLabel->setBuddy(m_category);
    categoryColumn->addWidget(m_categoryLabel);
    categoryColumn->addWidget(m_category);
    // The stretch keeps label and choice at the top when the price field beside them grows taller,
    // for example with an error message.
    categoryColumn->addStretch(1);
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(m_categoryEntries.size()))
            return;
        // The entry's value is an id or a name depending on the list in use; chooseCategory tells
        // them apart and sets or clears the custom flag.
        creatorbasics::chooseCategory(m_state, m_categoryEntries[size_t(index)].value);
        _changed();
    });

    auto *levelColumn = new QVBoxLayout;
    levelColumn->setSpacing(6);
    m_levelLabel = fieldLabel(this);
    m_level = new QComboBox(this);
    m_level->setObjectName(u"course_level_dropdown"_s);
    m_levelLabel->setBuddy(m_level);
    levelColumn->addWidget(m_levelLabel);
    levelColumn->addWidget(m_level);
    levelColumn->addStretch(1);
    connect(m_level, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(m_levelEntries.size()))
            return;
        m_state.level = m_levelEntries[size_t(index)].value;
        _changed();
    });

    m_price = new FormField(u"course_price_field"_s, this);
    m_price->edit()->addAction(dollarIcon(), QLineEdit::LeadingPosition);
    // A hint for on-screen keyboards only; it does not restrict what can be typed.
    m_price->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->setHint(u"0.00"_s);
    connect(m_price->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.price = text;
        creatorflow::priceEdited(m_state);
        _changed();
    });
    // The stretches 2, 1 and 1 give the category about half of the row: of 400 free pixels roughly
    // 200, 100 and 100, as far as the minimum widths allow.
    row->addLayout(categoryColumn, 2);
    row->addLayout(levelColumn, 1);
    row->addWidget(m_price, 1, Qt::AlignTop);
    column->addLayout(row);

    // Stands below the row and is visible only while the custom category is chosen; applyState
    // switches it.
    m_customCategory = new FormField(u"course_custom_category_field"_s, this);
    column->addWidget(m_customCategory);
    connect(m_customCategory->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.customCategory = text;
        creatorflow::customCategoryEdited(m_state);
        _changed();
    });

    m_descriptionLabel = fieldLabel(this);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(u"course_description_field"_s);
    // Tab leaves the description for the next control instead of inserting a tab character, which
    // the tab order set below relies on.
    m_description->setTabChangesFocus(true);
    const int lineHeight = m_description->fontMetrics().lineSpacing();
    // Room for three lines plus 22 pixels for frame and margins: with a line spacing of 18 the
    // height is 76. Longer texts scroll.
    m_description->setFixedHeight(lineHeight * 3 + 22);
    m_descriptionLabel->setBuddy(m_description);
    column->addWidget(m_descriptionLabel);
    column->addWidget(m_description);
    // QPlainTextEdit has no signal for user edits alone, so this one also fires when applyState
    // calls setPlainText. The text then equals the state and the handler returns, which stops an
    // endless exchange between the two.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_description->toPlainText();
        if (text == m_state.description)
            return;
        m_state.description = text;
        _changed();
    });

    // The cover.
    m_thumbnailSection = section(u"course_thumbnail_section"_s, AppColors::success, this);
    auto *cover = new QVBoxLayout(m_thumbnailSection);
    cover->setContentsMargins(16, 14, 16, 14);
    cover->setSpacing(10);
    auto *coverHead = new QHBoxLayout;
    coverHead->setSpacing(8);
    m_thumbnailHeading = new TextLabel(TextRole::TitleMedium, m_thumbnailSection);
    m_thumbnailBadge = new TagLabel(m_thumbnailSection);
    // Set once here and not in _applyTexts because the format names are the same in both
    // languages.
    m_thumbnailBadge->setTag(u"JPG • PNG • WEBP"_s, {.color = AppColors::success});
    coverHead->addWidget(m_thumbnailHeading);
    coverHead->addWidget(m_thumbnailBadge);
    coverHead->addStretch(1);
    cover->addLayout(coverHead);
    m_thumbnailNote = new TextLabel(TextRole::BodyMedium, m_thumbnailSection);
    m_thumbnailNote->setWordWrap(true);
    cover->addWidget(m_thumbnailNote);
    auto *coverRow = new QHBoxLayout;
    coverRow->setSpacing(14);
    m_preview = new ThumbnailPreviewBox(m_thumbnailSection);
    coverRow->addWidget(m_preview, 0, Qt::AlignTop);
    auto *coverColumn = new QVBoxLayout;
    coverColumn->setSpacing(8);
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    m_thumbnail = new FormField(u"course_thumbnail_field"_s, m_thumbnailSection);
    m_thumbnailClear = clearButton(u"course_thumbnail_clear_btn"_s, m_thumbnailSection);
    pathRow->addWidget(m_thumbnail, 1);
    // The bottom alignment lines the button up with the input line rather than with the caption
    // above it.
    pathRow->addWidget(m_thumbnailClear, 0, Qt::AlignBottom);
    coverColumn->addLayout(pathRow);
    auto *uploadRow = new QHBoxLayout;
    uploadRow->setSpacing(10);
    m_uploadThumbnail = new QPushButton(m_thumbnailSection);
    m_uploadThumbnail->setObjectName(u"course_upload_thumbnail_btn"_s);
    m_uploadThumbnail->setAutoDefault(false);
    m_uploadThumbnail->setIcon(MaterialIcons::icon(u"upload", AppColors::success));
    m_thumbnailStatus = new TextLabel(TextRole::LabelSmall, m_thumbnailSection);
    m_thumbnailStatus->setObjectName(u"course_thumbnail_status"_s);
    uploadRow->addWidget(m_uploadThumbnail);
    uploadRow->addWidget(m_thumbnailStatus);
    uploadRow->addStretch(1);
    coverColumn->addLayout(uploadRow);
    coverRow->addLayout(coverColumn, 1);
    cover->addLayout(coverRow);
    column->addWidget(m_thumbnailSection);
    connect(m_thumbnail->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.thumbnail = text;
        _changed();
    });
    // Clears the state and not the field; the field, the preview and the button's own visibility
    // follow when applyState runs. The size text goes too, since it described the removed file.
    connect(m_thumbnailClear, &QToolButton::clicked, this, [this] {
        m_state.thumbnail.clear();
        m_state.thumbnailStatus.clear();
        _changed();
    });
    connect(m_uploadThumbnail, &QPushButton::clicked, this, &CourseCreatorBasicsStep::_pickThumbnailImage);

    // The promotional video.
    m_promoSection = section(u"course_promo_video_section"_s, AppColors::highlight, this);
    auto *promo = new QVBoxLayout(m_promoSection);
    promo->setContentsMargins(16, 14, 16, 14);
    promo->setSpacing(10);
    auto *promoHead = new QHBoxLayout;
    promoHead->setSpacing(8);
    m_promoHeading = new TextLabel(TextRole::TitleMedium, m_promoSection);
    m_promoBadge = new TagLabel(m_promoSection);
    promoHead->addWidget(m_promoHeading);
    promoHead->addWidget(m_promoBadge);
    promoHead->addStretch(1);
    promo->addLayout(promoHead);
    m_promoNote = new TextLabel(TextRole::BodyMedium, m_promoSection);
    m_promoNote->setWordWrap(true);
    promo->addWidget(m_promoNote);
    auto *promoRow = new QHBoxLayout;
    promoRow->setSpacing(8);
    m_promo = new FormField(u"course_promo_video_field"_s, m_promoSection);
    m_promoBrowse = new QPushButton(m_promoSection);
    m_promoBrowse->setObjectName(u"course_promo_video_browse_btn"_s);
    m_promoBrowse->setAutoDefault(false);
    m_promoBrowse->setIcon(MaterialIcons::icon(u"movie", AppColors::highlight));
    m_promoClear = clearButton(u"course_promo_video_clear_btn"_s, m_promoSection);
    // Replaces the cross that clearButton sets, so removing the video looks different from
    // clearing the cover path.
    m_promoClear->setIcon(MaterialIcons::icon(u"delete", AppColors::danger));
    promoRow->addWidget(m_promo, 1);
    promoRow->addWidget(m_promoBrowse, 0, Qt::AlignBottom);
    promoRow->addWidget(m_promoClear, 0, Qt::AlignBottom);
    promo->addLayout(promoRow);
    m_promoSizeChip = new TagLabel(m_promoSection);
    m_promoSizeChip->setObjectName(u"course_promo_video_size_chip"_s);
    promo->addWidget(m_promoSizeChip, 0, Qt::AlignLeading);
    column->addWidget(m_promoSection);
    connect(m_promo->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.promoVideo = text;
        _changed();
    });
    // Path, byte count and size text belong together. If the size text stayed, applyState would
    // keep showing the size chip for a video that is gone.
    connect(m_promoClear, &QToolButton::clicked, this, [this] {
        m_state.promoVideo.clear();
        m_state.promoVideoSizeBytes = 0;
        m_state.promoVideoSizeFormatted.clear();
        _changed();
    });
    connect(m_promoBrowse, &QPushButton::clicked, this, &CourseCreatorBasicsStep::_pickPromoVideo);
    column->addStretch(1);

    // Each call puts the second widget directly behind the first, so the calls must run in this
    // order to form one chain. Tab passes over hidden widgets, such as the custom category field
    // while it is not in use.
    setTabOrder(m_title->edit(), m_program);
    setTabOrder(m_program, m_category);
    setTabOrder(m_category, m_level);
    setTabOrder(m_level, m_price->edit());
    setTabOrder(m_price->edit(), m_customCategory->edit());
    setTabOrder(m_customCategory->edit(), m_description);
    setTabOrder(m_description, m_thumbnail->edit());
    setTabOrder(m_thumbnail->edit(), m_thumbnailClear);
    setTabOrder(m_thumbnailClear, m_uploadThumbnail);
    setTabOrder(m_uploadThumbnail, m_promo->edit());
    setTabOrder(m_promo->edit(), m_promoBrowse);
    setTabOrder(m_promoBrowse, m_promoClear);
}

// The start of the tab chain set in _build; both must change together if another control becomes
// the first.
QWidget *CourseCreatorBasicsStep::firstControl() const
{
    return m_title->edit();
}

// The end of the same chain, returned whether or not the button is visible at the moment.
QWidget *CourseCreatorBasicsStep::lastControl() const
{
    return m_promoClear;
}

// Writes the texts that depend on the language and the user's role alone. Texts that also depend
// on the state, such as the caption of the video button and the entries of the choices, are set in
// applyState.
void CourseCreatorBasicsStep::_applyTexts(bool ar)
{
    m_heading->setText(lang::pick(ar, u"Course Identity & Commercial Tier"_s, u"هوية الدورة والفئة التجارية"_s));
    m_line->setText(lang::pick(ar, u"Set masterclass title, specialization discipline, and global pricing."_s,
        u"حدد عنوان الدورة، ومجال التخصص، والتسعير العالمي."_s));
    m_title->setLabelText(lang::pick(ar, u"Masterclass Title *"_s, u"عنوان الدورة *"_s));
    m_title->setHint(lang::pick(ar, u"e.g. Full-Stack Web Development, Financial Modeling, or 3D Visualization"_s,
        u"مثال: تطوير الويب الشامل، أو النمذجة المالية، أو الإظهار المعماري"_s));
    m_programLabel->setText(lang::pick(ar, u"Curriculum Program Type *"_s, u"نوع البرنامج التدريبي *"_s));
    m_programNote->setText(m_isAdmin
            ? lang::pick(ar, u"Admin: Full authority to classify as Masterclass, Course, or Bootcamp."_s,
                  u"الإدارة: صلاحية كاملة للتصنيف كماستركلاس أو دورة أو معسكر تدريبي."_s)
            : lang::pick(ar,
                  u"Instructor Track: Course or Bootcamp. (Masterclasses are reserved for official studio productions)."_s,
                  u"مسار المدرب: دورة أو معسكر تدريبي. (الماستركلاس مخصص لإنتاجات الاستوديو الرسمية)."_s));
    m_categoryLabel->setText(lang::pick(ar, u"Category"_s, u"التصنيف"_s));
    m_levelLabel->setText(lang::pick(ar, u"Difficulty Tier"_s, u"مستوى الصعوبة"_s));
    m_price->setLabelText(lang::pick(ar, u"Price ($ USD) *"_s, u"السعر ($ USD) *"_s));
    m_customCategory->setLabelText(lang::pick(ar, u"Custom Category Name *"_s, u"اسم التصنيف المخصص *"_s));
    m_customCategory->setHint(lang::pick(ar, u"e.g. Interior Design, Arabic Calligraphy, Aviation, Medical Prep..."_s,
        u"مثال: التصميم الداخلي، الخط العربي، الطيران، التحضير الطبي..."_s));
    m_descriptionLabel->setText(lang::pick(ar, u"Course Description & Overview"_s, u"وصف الدورة ونظرة عامة"_s));
    m_description->setPlaceholderText(lang::pick(ar,
        u"Explain what students will learn, project files included, and industry production workflows..."_s,
        u"اشرح ما سيتعلمه الطلاب، وملفات المشاريع المرفقة، وسير العمل الإنتاجي..."_s));

    m_thumbnailHeading->setText(lang::pick(ar, u"Course Thumbnail (Cover Image)"_s, u"صورة غلاف الدورة"_s));
    m_thumbnailNote->setText(lang::pick(ar,
        u"Upload a custom cover image for your course card and detail page (recommended 1280×720, 16:9). Leave "
        u"blank to use a default cover."_s,
        u"ارفع صورة غلاف مخصصة لبطاقة الدورة وصفحة التفاصيل (المقاس الموصى به 1280×720 بنسبة 16:9). اتركه فارغاً "
        u"لاستخدام غلاف افتراضي."_s));
    m_thumbnail->setLabelText(
        lang::pick(ar, u"Thumbnail Image Path or URL (Optional)"_s, u"مسار أو رابط صورة الغلاف (اختياري)"_s));
    m_thumbnail->setHint(lang::pick(
        ar, u"Click Upload Thumbnail or paste image URL"_s, u"انقر رفع صورة الغلاف أو الصق رابط الصورة"_s));
    m_thumbnailClear->setToolTip(lang::pick(ar, u"Clear Thumbnail"_s, u"إزالة صورة الغلاف"_s));
    m_uploadThumbnail->setText(buttonText(lang::pick(ar, u"Upload Thumbnail"_s, u"رفع صورة الغلاف"_s)));

    m_promoHeading->setText(lang::pick(ar, u"Promotional Video (Course Trailer)"_s, u"الفيديو الترويجي للدورة"_s));
    // Unlike the badge of the cover, this one has a translated text and is therefore set again
    // with each language change.
    m_promoBadge->setTag(lang::pick(ar, u"PUBLIC PREVIEW"_s, u"معاينة عامة"_s), {.color = AppColors::highlight});
    m_promoNote->setText(lang::pick(ar,
        u"Upload a short promotional video trailer. Anyone visiting your course page can click the hero banner to "
        u"watch it before enrolling."_s,
        u"ارفع فيديو ترويجياً قصيراً للدورة. يمكن لأي زائر لصفحة الدورة النقر على الغلاف لمشاهدته قبل التسجيل."_s));
    m_promo->setLabelText(lang::pick(
        ar, u"Promotional Video File or URL (Optional)"_s, u"ملف أو رابط الفيديو الترويجي (اختياري)"_s));
    m_promo->setHint(lang::pick(ar, u"Select an MP4/MOV/WEBM trailer from your computer..."_s,
        u"اختر فيديو ترويجياً بصيغة MP4/MOV/WEBM من جهازك..."_s));
    m_promoClear->setToolTip(lang::pick(ar, u"Remove promotional video"_s, u"إزالة الفيديو الترويجي"_s));
}

// Brings the widgets in line with m_state. It can run after each keystroke, because unchanged
// texts, lists and selections are left alone, so cursor and open edits survive.
void CourseCreatorBasicsStep::applyState()
{
    const bool ar = lang::isArabic();
    // m_textsLanguage remembers the language last applied, 1 for Arabic and 0 otherwise, so the
    // long list of captions is rewritten only when it changes.
    if (m_textsLanguage != int(ar)) {
        m_textsLanguage = int(ar);
        _applyTexts(ar);
    }
    const bool busy = m_state.isSubmitting;

    syncText(m_title->edit(), m_state.title);
    // An error that is not set becomes an empty text, which removes an earlier message from the
    // field.
    m_title->setError(m_state.titleError.value_or(QString()));

    fillChoice(m_program, m_programEntries, creatorbasics::programTypeEntries(m_isAdmin, ar), m_state.programType);
    // The entries are worked out anew each time, so live categories that arrive later replace the
    // fixed names here. The colour marks the first row, which is the custom entry.
    fillChoice(m_category, m_categoryEntries, creatorbasics::categoryEntries(m_state, ar),
        creatorbasics::shownCategoryValue(m_state), AppColors::highlight);
    fillChoice(m_level, m_levelEntries, creatorbasics::levelEntries(ar), m_state.level);

    syncText(m_price->edit(), m_state.price);
    m_price->setError(m_state.priceError.value_or(QString()));

    // Hiding the field does not touch m_state.customCategory, so the typed name is back when the
    // custom entry is chosen again.
    m_customCategory->setVisible(m_state.useCustomCategory);
    syncText(m_customCategory->edit(), m_state.customCategory);
    m_customCategory->setError(m_state.customCategoryError.value_or(QString()));

    // setPlainText resets cursor and undo history, so it runs only for a text that came from
    // somewhere other than this editor.
    if (m_description->toPlainText() != m_state.description)
        m_description->setPlainText(m_state.description);

    syncText(m_thumbnail->edit(), m_state.thumbnail);
    m_preview->setPath(m_state.thumbnail);
    // A path of blanks alone counts as empty here.
    m_thumbnailClear->setVisible(!m_state.thumbnail.trimmed().isEmpty());
    m_uploadThumbnail->setEnabled(!busy);
    m_thumbnailStatus->setText(m_state.thumbnailStatus);
    m_thumbnailStatus->setVisible(!m_state.thumbnailStatus.isEmpty());

    syncText(m_promo->edit(), m_state.promoVideo);
    // With a video set the caption offers a replacement; blanks alone still count as no video.
    m_promoBrowse->setText(buttonText(m_state.promoVideo.trimmed().isEmpty()
            ? lang::pick(ar, u"Upload Promo Video"_s, u"رفع فيديو ترويجي"_s)
            : lang::pick(ar, u"Replace Video"_s, u"استبدال الفيديو"_s)));
    // No new file may be picked while the course is being submitted; _pickPromoVideo checks the
    // same flag again.
    m_promoBrowse->setEnabled(!busy);
    m_promoClear->setVisible(!m_state.promoVideo.isEmpty());
    m_promoClear->setEnabled(!busy);
    const QString &size = m_state.promoVideoSizeFormatted;
    // Both an empty size text and "0 B" mean that no useful size is known, so the chip is hidden.
    // Its old text may stay in place then, as it is set again before the chip is next shown.
    const bool chip = !size.isEmpty() && size != u"0 B"_s;
    if (chip)
        m_promoSizeChip->setTag(lang::pick(ar, u"Promotional Video Size: "_s, u"حجم الفيديو الترويجي: "_s) + size,
            {.color = AppColors::highlight, .fillOpacity = 0.12});
    m_promoSizeChip->setVisible(chip);
}

// Goes through the fields in the order they appear on the form, so the topmost error wins: with
// errors in title and price the title's editor is returned. Null means that none of these fields
// has an error.
QWidget *CourseCreatorBasicsStep::firstFieldInError() const
{
    if (m_state.titleError)
        return m_title->edit();
    if (m_state.priceError)
        return m_price->edit();
    // An old error of the custom category does not count while its field is hidden, since a hidden
    // field cannot take the focus.
    if (m_state.useCustomCategory && m_state.customCategoryError)
        return m_customCategory->edit();
    return nullptr;
}

void CourseCreatorBasicsStep::_changed()
{
    // The callback is optional; without one an edit still reaches m_state.
    if (m_changed)
        m_changed();
}

void CourseCreatorBasicsStep::_pickThumbnailImage()
{
    // Prevents a second file dialog while one is open, and a change of the cover during a submit.
    if (m_state.isSubmitting || m_state.thumbnailPick.isRunning())
        return;
    const bool ar = lang::isArabic();
    // The running pick is recorded in m_state.thumbnailPick, which the guard above reads. The
    // first lambda stores the result, and the second announces the change through _changed, so the
    // first does not need to.
    trackAction(this, m_state.thumbnailPick,
        FilePickerHelper::pickFile(thumbnailFilter,
            lang::pick(ar, u"Select Course Thumbnail Image (16:9 JPG/PNG/WebP)"_s,
                u"اختر صورة غلاف الدورة (JPG/PNG/WebP)"_s)),
        [this](const Result<std::optional<QString>> &picked) {
            // A successful answer without a path means that nothing was picked. In that case, and
            // after a failure, the earlier cover stays and no notice appears.
            if (!picked.ok() || !picked.value())
                return;
            const QString path = *picked.value();
            m_state.thumbnail = path;
            // The status is the size text alone. It is empty for a file of 0 bytes, so the status
            // label is hidden and the notice shows just the name.
            m_state.thumbnailStatus = creatorbasics::pickedSizeText(pickedFileSize(path));
            // Asked again instead of captured, because the language may have changed while the
            // dialog was open.
            const bool ar = lang::isArabic();
            NoticeHost::show(this,
                Notice(creatorbasics::pickedNotice(
                           lang::pick(ar, u"Course thumbnail selected: "_s, u"تم اختيار صورة غلاف الدورة: "_s), path,
                           m_state.thumbnailStatus),
                    AppColors::success)
                    .withDuration(pickedNoticeDuration)
                    .withKey(u"course_thumbnail_selected_notice"_s));
        },
        [this] { _changed(); });
}

void CourseCreatorBasicsStep::_pickPromoVideo()
{
    // The same guard as for the cover, but with a pick state of its own, so an open cover dialog
    // does not block this one.
    if (m_state.isSubmitting || m_state.promoVideoPick.isRunning())
        return;
    const bool ar = lang::isArabic();
    trackAction(this, m_state.promoVideoPick,
        FilePickerHelper::pickFile(promoVideoFilter,
            lang::pick(ar, u"Select Promotional Video (Course Trailer)"_s, u"اختر الفيديو الترويجي للدورة"_s)),
        [this](const Result<std::optional<QString>> &picked) {
            if (!picked.ok() || !picked.value())
                return;
            const QString path = *picked.value();
            // Read once, so that the byte count and the formatted text stored below describe the
            // same moment.
            const qint64 size = pickedFileSize(path);
            // The three values are replaced together, so the size chip never shows the size of the
            // video picked before.
            m_state.promoVideo = path;
            m_state.promoVideoSizeBytes = size;
            m_state.promoVideoSizeFormatted = creatorbasics::pickedSizeText(size);
            const bool ar = lang::isArabic();
            NoticeHost::show(this,
                Notice(creatorbasics::pickedNotice(
                           lang::pick(ar, u"Promotional video selected: "_s, u"تم اختيار الفيديو الترويجي: "_s), path,
                           m_state.promoVideoSizeFormatted),
                    AppColors::success)
                    .withDuration(pickedNoticeDuration)
                    .withKey(u"course_promo_video_selected_notice"_s));
        },
        [this] { _changed(); });
}
