/*
 * Shows the video profile held in m_view and turns the administrator's input into signals. m_view
 * changes in setView() alone, so a choice takes hold when the owner passes back a changed view.
 * _build() must run first, because _applyFaces() (styles and translated texts) and _apply()
 * (values) write to the widgets it makes. Slider, preset chips and the Page keys all report
 * through bitrateChosen, and _apply() lines up readout, slider, chips and estimates with the view.
 * While the slider's handle is held, _placeThumbLabel() keeps a small value label above it.
 */
#include "presentation/views/admin/video_profile_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/video_profile_rules.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/admin_filled_button.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/plain_tool_tip.h"
#include "presentation/widgets/text_label.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The accents carry meaning across the card: green for the frame, Save and the hourly size, cyan
// for the bitrate in force (readout, slider fill, selected chip) and the total, amber for
// capacity, grey for captions.
const QColor profileGreen = AppColors::argb(0xFF10B981);
const QColor profileCyan = AppColors::argb(0xFF00D2FF);
const QColor profileAmber = AppColors::argb(0xFFFFC107);
const QColor profileGrey = AppColors::argb(0xFF8292A8);
constexpr int dropdownMaxWidth = 256;

// Replaces the label's whole style sheet, so colour and font have to be given together on each
// call.
void styleLabel(QLabel *label, const QColor &color, const QFont &font)
{
    label->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(color), cssFont(font)));
}

} // namespace

VideoProfileCard::VideoProfileCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"admin_video_profile_section"_s);
    _build();
    _applyFaces();
    _apply();
}

void VideoProfileCard::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(16);

    auto *head = new QHBoxLayout;
    head->setSpacing(14);
    m_iconTile = new QLabel(this);
    accessibility::hideFromScreenReaders(m_iconTile);
    head->addWidget(m_iconTile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(this);
    m_title->setObjectName(u"admin_video_profile_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_explanation = new TextLabel(this);
    m_explanation->setObjectName(u"admin_video_profile_explanation"_s);
    m_explanation->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_explanation);
    head->addLayout(texts, 1);
    column->addLayout(head);

    auto *controls = new QWidget(this);
    controls->setObjectName(u"admin_video_profile_controls"_s);
    auto *flow = new FlowLayout(controls, 16, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    // The builder returns a box without a parent, which the layout takes over, and hands back the
    // combo and label through its pointer arguments. Both combos must exist before _applyChoices()
    // and the connections below.
    flow->addWidget(_buildProfileDropdown(u"admin_video_resolution_dropdown"_s, &m_resolution, &m_resolutionLabel));
    flow->addWidget(_buildProfileDropdown(u"admin_audio_bitrate_dropdown"_s, &m_audio, &m_audioLabel));
    m_save = adminFilledButton(u"admin_save_hls_profile_btn"_s, profileGreen, Qt::white, u"save"_s, controls);
    flow->addWidget(m_save);
    column->addWidget(controls);
    _applyChoices();
    // activated fires when the user picks an entry and not on setCurrentIndex(), so _apply() can
    // select an entry without it coming back as a choice. Picking the current entry again does
    // emit again.
    connect(m_resolution, &QComboBox::activated, this,
        [this](int index) { emit resolutionChosen(m_resolution->itemData(index).toString()); });
    connect(m_audio, &QComboBox::activated, this,
        [this](int index) { emit audioChosen(m_audio->itemData(index).toInt()); });
    connect(m_save, &QPushButton::clicked, this, &VideoProfileCard::saveRequested);

    column->addWidget(_buildTargetBitrateControlPanel());
}

// A labelled drop-down: the label in small grey monospace above a box at most 256 wide.
QWidget *VideoProfileCard::_buildProfileDropdown(const QString &key, QComboBox **combo, TextLabel **label)
{
    auto *box = new QWidget;
    // Together with the minimum below, this keeps the box between 220 and 256 wide wherever the
    // flow layout puts it.
    box->setMaximumWidth(dropdownMaxWidth);
    box->setMinimumWidth(220);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    *label = new TextLabel(box);
    (*label)->setObjectName(key + u"_label"_s);
    *combo = new QComboBox(box);
    (*combo)->setObjectName(key);
    column->addWidget(*label);
    column->addWidget(*combo);
    return box;
}

QWidget *VideoProfileCard::_buildTargetBitrateControlPanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(u"admin_video_bitrate_panel"_s);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    m_caption = new TextLabel(m_panel);
    m_caption->setObjectName(u"admin_video_bitrate_caption"_s);
    m_caption->setWordWrap(true);
    m_readout = new QLabel(m_panel);
    m_readout->setObjectName(u"admin_video_bitrate_readout"_s);
    m_readout->setTextFormat(Qt::PlainText);
    top->addWidget(m_caption, 1);
    top->addWidget(m_readout, 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_slider = new QSlider(Qt::Horizontal, m_panel);
    m_slider->setObjectName(u"admin_video_bitrate_slider"_s);
    // Set before valueChanged is connected, so moving the initial value into the range is not
    // reported as a chosen bitrate.
    m_slider->setRange(videoprofile::minBitrate, videoprofile::maxBitrate);
    m_slider->setSingleStep(videoprofile::bitrateStep);
    // Applies to paging with the mouse in the groove. The Page Up and Page Down keys never reach
    // the slider, because eventFilter() takes them for the presets.
    m_slider->setPageStep(videoprofile::bitrateStep);
    m_slider->setTickInterval(videoprofile::bitrateStep);
    m_slider->installEventFilter(this);
    column->addWidget(m_slider);
    // The slider can stop between steps, so its value is snapped before it is reported. Comparing
    // with the stored bitrate keeps quiet while a drag passes over values that snap to what the
    // view already holds. The label is moved first, so it follows the handle even when nothing is
    // emitted.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        const qint64 snapped = videoprofile::snapToStep(value);
        _placeThumbLabel();
        if (snapped != m_view.profile.videoBitrate)
            emit bitrateChosen(snapped);
    });
    // A child of the card rather than of the panel, so it is not clipped at the panel's edge;
    // _placeThumbLabel() maps its position into the card for the same reason.
    m_thumbLabel = new QLabel(this);
    m_thumbLabel->setObjectName(u"admin_video_bitrate_thumb_label"_s);
    m_thumbLabel->setTextFormat(Qt::PlainText);
    m_thumbLabel->hide();
    // show() has to come first, since _placeThumbLabel() returns at once for a hidden label.
    // raise() lifts it above the panel it overlaps.
    connect(m_slider, &QSlider::sliderPressed, this, [this] {
        m_thumbLabel->show();
        m_thumbLabel->raise();
        _placeThumbLabel();
    });
    connect(m_slider, &QSlider::sliderReleased, m_thumbLabel, &QWidget::hide);

    auto *chips = new QWidget(m_panel);
    chips->setObjectName(u"admin_bitrate_presets"_s);
    auto *chipFlow = new FlowLayout(chips, 8, 8);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const videoprofile::Preset &preset : videoprofile::presets()) {
        auto *chip = new QPushButton(chips);
        chip->setObjectName(u"admin_bitrate_preset_%1"_s.arg(preset.kbps));
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        // Copied out so that the handler holds a plain number and no reference to the loop's
        // preset.
        const int kbps = preset.kbps;
        // A checkable button has already toggled itself when clicked arrives, so _apply() sets the
        // check marks from m_view again. If the owner answered the signal with setView() straight
        // away, that marks the new preset; if not, the previous state comes back.
        connect(chip, &QPushButton::clicked, this, [this, kbps] {
            emit bitrateChosen(kbps);
            _apply(); // a chip pressed again stays selected
        });
        chipFlow->addWidget(chip);
        // The position in m_chips is the only link between a chip and its preset: _apply() pairs
        // them by index, so both must keep the same order and length.
        m_chips.push_back(chip);
    }
    column->addWidget(chips);

    m_estimates = new QFrame(m_panel);
    m_estimates->setObjectName(u"admin_video_estimates"_s);
    auto *estimateFlow = new FlowLayout(m_estimates, 24, 12);
    estimateFlow->setContentsMargins(14, 12, 14, 12);
    estimateFlow->addWidget(_buildEstimate(u"admin_estimated_size_per_hour"_s, &m_perHourCaption, &m_perHour));
    estimateFlow->addWidget(_buildEstimate(u"admin_estimated_size_per_10min"_s, &m_perTenCaption, &m_perTen));
    estimateFlow->addWidget(_buildEstimate(u"admin_estimated_total_bitrate"_s, &m_totalCaption, &m_total));
    estimateFlow->addWidget(_buildEstimate(u"admin_estimated_capacity"_s, &m_capacityCaption, &m_capacity));
    column->addWidget(m_estimates);
    return m_panel;
}

// Makes the empty frame of one estimate and returns its two labels through the pointers.
// _applyFaces() later writes the caption and styles both, while _apply() writes the figure.
QWidget *VideoProfileCard::_buildEstimate(const QString &key, TextLabel **caption, QLabel **figure)
{
    auto *box = new QWidget;
    box->setMinimumWidth(180);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    *caption = new TextLabel(box);
    (*caption)->setObjectName(key + u"_caption"_s);
    *figure = new QLabel(box);
    (*figure)->setObjectName(key);
    (*figure)->setTextFormat(Qt::PlainText);
    column->addWidget(*caption);
    column->addWidget(*figure);
    return box;
}

void VideoProfileCard::setView(const VideoProfileView &view)
{
    // An equal view skips the refresh. A change of language therefore cannot rely on setView() and
    // goes through changeEvent().
    if (view == m_view)
        return;
    m_view = view;
    _apply();
}

void VideoProfileCard::_apply()
{
    const ApiService::VideoSettings &p = m_view.profile;
    // The bitrate to display, derived from the stored one without altering it. Readout, slider,
    // chips and estimates below all use this value, so they agree with one another.
    const qint64 shown = videoprofile::shownBitrate(p.videoBitrate);

    // The drop-downs show a stored value that is not a choice as their first choice (resolution)
    // or as 128 (audio); the stored value itself stays.
    const int resolutionIndex = m_resolution->findData(videoprofile::shownResolution(p.videoWidth, p.videoHeight));
    m_resolution->setCurrentIndex(resolutionIndex);
    m_audio->setCurrentIndex(m_audio->findData(videoprofile::shownAudio(p.audioBitrate)));

    m_save->setLabel(m_view.saving ? lang::pick(u"Saving..."_s, u"جارٍ الحفظ..."_s)
                                   : lang::pick(u"Save HLS Profile"_s, u"حفظ ملف HLS"_s));
    m_save->setBusy(m_view.saving);
    // While a save runs, the enabled state is left to setBusy(). Otherwise the button works once
    // the profile has been loaded, and until then its tooltip gives the reason.
    if (!m_view.saving)
        m_save->setEnabled(m_view.loaded);
    setPlainToolTip(m_save, m_view.loaded ? QString()
                                          : lang::pick(u"The current profile has not been read from the server yet."_s,
                                                u"لم تتم قراءة الملف الحالي من الخادم بعد."_s));

    m_readout->setText(videoprofile::readoutText(shown));
    // During a drag the slider is left alone, so a view arriving meanwhile does not pull the
    // handle from under the pointer.
    if (m_slider->value() != int(shown) && !m_slider->isSliderDown()) {
        // Without the blocker, setValue() would run the valueChanged handler, which could emit
        // bitrateChosen for a change nobody made.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(int(shown));
    }
    m_thumbLabel->setText(videoprofile::thumbText(shown));
    // Does nothing unless the handle is held; then it replaces the text just set with one for the
    // slider's own position.
    _placeThumbLabel();
    const AppTheme &theme = AppTheme::current();
    // A chip is marked on an exact match, so a bitrate between two presets leaves all chips
    // unselected.
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const videoprofile::Preset &preset = videoprofile::presets()[i];
        QPushButton *chip = m_chips[i];
        const bool selected = preset.kbps == shown;
        chip->setChecked(selected);
        chip->setText(buttonText(videoprofile::presetText(preset)));
        chip->setStyleSheet(
            selected ? u"QPushButton { background: %1; color: black; border: 1px solid %1; border-radius: 14px;"
                       u" padding: 5px 12px; %2 } QPushButton:focus { border: 2px solid white; }"_s.arg(
                           AppColors::css(profileCyan), cssFont(theme.bodyFont(12, 700)))
                     : u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 14px;"
                       u" padding: 5px 12px; %4 } QPushButton:focus { border: 1px solid %5; }"_s.arg(
                           AppColors::css(AppColors::argb(0xFF0F131A)),
                           AppColors::css(AppColors::withOpacity(Qt::white, 0.70)),
                           AppColors::css(AppColors::withOpacity(Qt::white, 0.12)), cssFont(theme.bodyFont(12)),
                           AppColors::css(profileCyan)));
    }

    // Adds the displayed video rate to the audio rate as stored. If the stored audio rate is not
    // among the choices, the figures follow it and not the 128 shown in the drop-down. The hourly
    // size then also feeds the ten-minute and capacity texts.
    const double megabytes = videoprofile::megabytesPerHour(shown + p.audioBitrate);
    m_perHour->setText(videoprofile::formatStorageRatePerHour(megabytes));
    m_perTen->setText(videoprofile::tenMinuteText(megabytes));
    m_total->setText(videoprofile::totalBitrateText(shown, p.audioBitrate));
    m_capacity->setText(videoprofile::capacityText(megabytes));
}

void VideoProfileCard::_applyChoices()
{
    // Refilling loses the selection: clear() drops it, and the first addItem() makes entry 0
    // current. A caller must run _apply() afterwards, as the constructor and changeEvent() do.
    const QSignalBlocker quietResolution(m_resolution);
    const QSignalBlocker quietAudio(m_audio);
    m_resolution->clear();
    for (const videoprofile::Choice &choice : videoprofile::resolutionChoices())
        m_resolution->addItem(lang::pick(choice.en, choice.ar), choice.value);
    m_audio->clear();
    // Stored as an int so that the activated handler can read it back with toInt() and _apply()
    // can find it by number.
    for (const videoprofile::Choice &choice : videoprofile::audioChoices())
        m_audio->addItem(lang::pick(choice.en, choice.ar), choice.value.toInt());
}

void VideoProfileCard::_applyFaces()
{
    const AppTheme &theme = AppTheme::current();
    // Selected by object name, because the card is itself a QFrame and a general rule would also
    // draw this border around the panel, the estimates and the labels.
    setStyleSheet(u"QFrame#admin_video_profile_section { background: %1; border: 1px solid %2; border-radius: 12px; }"_s
                      .arg(AppColors::css(AppColors::argb(0xFF0F131A)),
                          AppColors::css(AppColors::withOpacity(profileGreen, 0.35))));
    setIconTile(m_iconTile, u"high_quality", 22, 44, profileGreen, AppColors::withOpacity(profileGreen, 0.14), 12);
    styleLabel(m_title, AppColors::white, theme.headingFont(15, 700));
    m_title->setText(lang::pick(u"HLS Video Transcoding Profile"_s, u"ملف ترميز فيديو HLS"_s));
    styleLabel(m_explanation, profileGrey, theme.bodyFont(12));
    m_explanation->setText(lang::pick(
        u"The resolution and bitrates with which the server's queued video workers encode uploaded lessons."_s,
        u"الدقة ومعدلات البت التي يرمّز بها عمّال الفيديو في طابور الخادم الدروس المرفوعة."_s));
    for (TextLabel *label : {m_resolutionLabel, m_audioLabel})
        styleLabel(label, profileGrey, theme.labelFont(10.5, 600));
    m_resolutionLabel->setText(lang::pick(u"Resolution"_s, u"الدقة"_s));
    m_audioLabel->setText(lang::pick(u"Audio Bitrate (AAC)"_s, u"معدل بت الصوت (AAC)"_s));
    for (QComboBox *combo : {m_resolution, m_audio})
        combo->setStyleSheet(u"QComboBox { background: %1; color: white; border: 1px solid %2; border-radius: 8px;"
                             u" padding: 7px 10px; %3 } QComboBox:focus { border: 1px solid %4; }"_s.arg(
                                 AppColors::css(AppColors::argb(0xFF090B10)),
                                 AppColors::css(AppColors::withOpacity(Qt::white, 0.12)), cssFont(theme.bodyFont(13)),
                                 AppColors::css(profileGreen)));
    // The estimates frame lies inside the panel, so the panel's sheet can style both, each under
    // its own name.
    m_panel->setStyleSheet(u"QFrame#admin_video_bitrate_panel { background: %1; border: 1px solid %2; border-radius: 10px; }"
                           u"QFrame#admin_video_estimates { background: %3; border: 1px solid %4; border-radius: 10px; }"_s
                               .arg(AppColors::css(AppColors::argb(0xFF050608)),
                                   AppColors::css(AppColors::withOpacity(Qt::white, 0.08)),
                                   AppColors::css(AppColors::argb(0xFF0F131A)),
                                   AppColors::css(AppColors::withOpacity(profileGreen, 0.35))));
    styleLabel(m_caption, AppColors::white, theme.labelFont(11, 700));
    m_caption->setText(lang::pick(u"TARGET VIDEO BITRATE (Mbps · H.264)"_s, u"معدل بت الفيديو المستهدف (ميجابت/ث · H.264)"_s));
    styleLabel(m_readout, profileCyan, theme.labelFont(13, 700));
    // The part before the thumb is filled; right to left that is the part the style calls the add-page.
    const QString filledPage = isRightToLeft() ? u"add-page"_s : u"sub-page"_s;
    // The direction is read when this method runs, so on a language change the new layout
    // direction must already be in force for the fill to lie on the correct side.
    const QString emptyPage = isRightToLeft() ? u"sub-page"_s : u"add-page"_s;
    // The page names are joined in first and the colours filled in afterwards: %1 is the faint
    // groove and empty part, %2 the cyan fill and handle. The handle's negative margin of 6px
    // above and below lets it stand out from the 6px groove, 18px high in all.
    const QString sliderSheet = u"QSlider::groove:horizontal { height: 6px; background: %1; border-radius: 3px; }"
                                u"QSlider::"_s + filledPage + u":horizontal { background: %2; border-radius: 3px; }"
                                u"QSlider::"_s + emptyPage + u":horizontal { background: %1; border-radius: 3px; }"
                                u"QSlider::handle:horizontal { background: %2; width: 18px; margin: -6px 0; border-radius: 9px; }"
                                u"QSlider { border: none; }"_s;
    m_slider->setStyleSheet(
        sliderSheet.arg(AppColors::css(AppColors::withOpacity(Qt::white, 0.12)), AppColors::css(profileCyan)));
    m_thumbLabel->setStyleSheet(u"QLabel { background: %1; color: black; border-radius: 6px; padding: 3px 8px; %2 }"_s.arg(
        AppColors::css(profileCyan), cssFont(theme.labelFont(11, 700))));
    m_slider->setAccessibleName(lang::pick(u"Target video bitrate"_s, u"معدل بت الفيديو المستهدف"_s));

    // Pairs each caption with its text so that the loop below gives all of them the same style.
    const std::pair<TextLabel *, QString> captions[] = {
        {m_perHourCaption, lang::pick(u"ESTIMATED FILE SIZE (VIDEO + AUDIO)"_s, u"حجم الملف التقديري (فيديو + صوت)"_s)},
        {m_perTenCaption, lang::pick(u"10-MIN LESSON ESTIMATE"_s, u"تقدير درس 10 دقائق"_s)},
        {m_totalCaption, lang::pick(u"TOTAL STREAM BITRATE"_s, u"إجمالي معدل بث التدفق"_s)},
        {m_capacityCaption, lang::pick(u"EST. CAPACITY PER 100 GB"_s, u"السعة التقديرية لكل 100 جيجابايت"_s)},
    };
    for (const auto &[label, text] : captions) {
        styleLabel(label, profileGrey, theme.labelFont(10, 600));
        label->setText(text);
    }
    styleLabel(m_perHour, profileGreen, theme.headingFont(20, 800));
    styleLabel(m_perTen, AppColors::white, theme.headingFont(16, 700));
    styleLabel(m_total, profileCyan, theme.headingFont(16, 700));
    styleLabel(m_capacity, profileAmber, theme.headingFont(16, 700));
}

// Centres the value label above the slider's handle. It is called from the press, from value
// changes and from _apply(), and relies on the label being visible already.
void VideoProfileCard::_placeThumbLabel()
{
    if (!m_thumbLabel->isVisible())
        return;
    // Uses the slider's position instead of m_view, which may lag behind during a drag, and snaps
    // it as the valueChanged handler does, so the label names the bitrate that would be reported.
    m_thumbLabel->setText(videoprofile::thumbText(videoprofile::shownBitrate(videoprofile::snapToStep(m_slider->value()))));
    // The new text can change the width, which the centring below needs.
    m_thumbLabel->adjustSize();
    // Describes the slider to the style by hand, because the style alone knows where it draws the
    // handle. Range, position and direction must match the real slider, or the label drifts away
    // from it.
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.orientation = Qt::Horizontal;
    option.minimum = m_slider->minimum();
    option.maximum = m_slider->maximum();
    option.sliderPosition = m_slider->sliderPosition();
    option.sliderValue = m_slider->value();
    // A horizontal slider runs backwards in a right-to-left layout. This holds as long as the
    // slider's inverted appearance stays off, as it is here.
    option.upsideDown = m_slider->isRightToLeft();
    const QRect handle = m_slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_slider);
    const QPoint centre = m_slider->mapTo(this, handle.center());
    // Leaves a gap of 6 pixels above the handle. With the handle's centre at (200, 100), an 18px
    // handle and a 60 by 24 label, the label goes to x = 200 - 30 = 170 and y = 100 - 9 - 24 - 6 =
    // 61.
    m_thumbLabel->move(centre.x() - m_thumbLabel->width() / 2, centre.y() - handle.height() / 2 - m_thumbLabel->height() - 6);
}

// Page Up and Page Down move to the next preset above or below the shown bitrate.
void VideoProfileCard::_stepToPreset(int direction)
{
    const qint64 shown = videoprofile::shownBitrate(m_view.profile.videoBitrate);
    // Both searches take the first match, so the presets must be in ascending order. If they were
    // 1000, 2500 and 5000 and 3000 was shown, up would give 5000 and down 2500.
    const std::vector<videoprofile::Preset> &all = videoprofile::presets();
    if (direction > 0) {
        // Above the highest preset no match is found and nothing is emitted, so Page Up stops
        // there.
        for (const videoprofile::Preset &preset : all) {
            if (preset.kbps > shown) {
                emit bitrateChosen(preset.kbps);
                return;
            }
        }
    } else {
        // Walks from the top down, so the first preset below the shown bitrate is also the
        // nearest.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->kbps < shown) {
                emit bitrateChosen(it->kbps);
                return;
            }
        }
        // With no lower preset left, Page Down goes to the bottom of the slider's range, and once
        // there it emits nothing.
        if (shown > videoprofile::minBitrate)
            emit bitrateChosen(videoprofile::minBitrate);
    }
}

bool VideoProfileCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            _stepToPreset(key == Qt::Key_PageUp ? 1 : -1);
            // Consumed even when _stepToPreset() found nowhere to go; otherwise the slider would
            // also move by its own page step.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void VideoProfileCard::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Reacting to this type alone matters, because _applyFaces() sets the card's own style sheet,
    // which sends a StyleChange event back into this method. _apply() comes last, to restore the
    // selections that _applyChoices() cleared.
    if (event->type() == QEvent::LanguageChange) {
        _applyChoices();
        _applyFaces();
        _apply();
    }
}
