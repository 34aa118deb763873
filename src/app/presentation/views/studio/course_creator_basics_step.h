#pragma once
// CourseCreatorBasicsStep: the first step of the course creator, the course's identity and
// commercial data: title, programme type, category (live, fixed or a custom name), difficulty,
// price, description, the cover picture with its preview and the promotional video.
//
// It edits the creator's state and nothing else: every change is written into the state at once,
// then `changed` runs (the dialog applies the whole state again). applyState() writes the state
// into the widgets without recreating any, so typing keeps the caret, the selection and the focus.
// The two pickers run through the FilePicker seam; a pick that ends after the step has gone
// changes nothing.
//
// Keys: course_title_field, course_program_type_dropdown, course_category_dropdown,
// course_level_dropdown, course_price_field, course_custom_category_field,
// course_description_field, course_thumbnail_section (course_thumbnail_field,
// course_thumbnail_clear_btn, course_upload_thumbnail_btn, course_thumbnail_status,
// course_thumbnail_preview), course_promo_video_section (course_promo_video_field,
// course_promo_video_browse_btn, course_promo_video_clear_btn, course_promo_video_size_chip).

#include "presentation/views/studio/course_creator_basics.h"

#include <QWidget>

#include <functional>
#include <vector>

class FormField;
class QComboBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TagLabel;
class TextLabel;
class ThumbnailPreviewBox;

class CourseCreatorBasicsStep : public QWidget {
    Q_OBJECT
public:
    CourseCreatorBasicsStep(CourseCreatorState &state, bool isAdmin, std::function<void()> changed,
        QWidget *parent = nullptr);

    void applyState();
    // The first field marked in red, in reading order (title, price, custom category); null: none.
    QWidget *firstFieldInError() const;
    // The first and last controls of the step, for the dialog's Tab order.
    QWidget *firstControl() const;
    QWidget *lastControl() const;

private:
    void _build();
    void _applyTexts(bool ar);
    void _pickThumbnailImage();
    void _pickPromoVideo();
    void _changed();

    CourseCreatorState &m_state;
    const bool m_isAdmin;
    std::function<void()> m_changed;
    int m_textsLanguage = -1; // the language the texts were last written in (1 Arabic, 0 English)

    TextLabel *m_heading = nullptr;
    TextLabel *m_line = nullptr;
    FormField *m_title = nullptr;
    TextLabel *m_programLabel = nullptr;
    TextLabel *m_programNote = nullptr;
    QComboBox *m_program = nullptr;
    TextLabel *m_categoryLabel = nullptr;
    QComboBox *m_category = nullptr;
    TextLabel *m_levelLabel = nullptr;
    QComboBox *m_level = nullptr;
    FormField *m_price = nullptr;
    FormField *m_customCategory = nullptr;
    TextLabel *m_descriptionLabel = nullptr;
    QPlainTextEdit *m_description = nullptr;

    QFrame *m_thumbnailSection = nullptr;
    TextLabel *m_thumbnailHeading = nullptr;
    TagLabel *m_thumbnailBadge = nullptr;
    TextLabel *m_thumbnailNote = nullptr;
    ThumbnailPreviewBox *m_preview = nullptr;
    FormField *m_thumbnail = nullptr;
    QToolButton *m_thumbnailClear = nullptr;
    QPushButton *m_uploadThumbnail = nullptr;
    TextLabel *m_thumbnailStatus = nullptr;

    QFrame *m_promoSection = nullptr;
    TextLabel *m_promoHeading = nullptr;
    TagLabel *m_promoBadge = nullptr;
    TextLabel *m_promoNote = nullptr;
    FormField *m_promo = nullptr;
    QPushButton *m_promoBrowse = nullptr;
    QToolButton *m_promoClear = nullptr;
    TagLabel *m_promoSizeChip = nullptr;

    // What the three choices offer now (refilled only when it changes).
    std::vector<creatorbasics::Entry> m_programEntries;
    std::vector<creatorbasics::Entry> m_categoryEntries;
    std::vector<creatorbasics::Entry> m_levelEntries;
};
