#pragma once
// The console's video profile card (key "admin_video_profile_section"), the third card of the
// system section: its header; the resolution and audio drop-downs and "Save HLS Profile" in a row
// that wraps; then the bitrate panel: the readout of the shown bitrate, the slider (500..20000 in
// steps of 500, its thumb labelled while dragged), the nine preset chips (the one equal to the
// shown bitrate selected) and the four storage estimates.
//
// Keyboard: the slider moves one step with the arrow keys and to the next preset with Page Up and
// Page Down. The save button is disabled until the profile was read once, with a tooltip saying
// so: a save before that would write the defaults over a profile the administrator never saw.
//
// The card shows what it is given (setView) and reports the changes; the console keeps the values.

#include "data/services/api_service_admin.h"

#include <QFrame>
#include <QString>

#include <vector>

class BusyButton;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TextLabel;

struct VideoProfileView {
    ApiService::VideoSettings profile{};
    bool saving = false;
    bool loaded = false; // the profile was read from the server at least once
    bool operator==(const VideoProfileView &) const = default;
};

class VideoProfileCard : public QFrame {
    Q_OBJECT
public:
    explicit VideoProfileCard(QWidget *parent = nullptr);

    void setView(const VideoProfileView &view);
    const VideoProfileView &view() const { return m_view; }

    QSlider *slider() const { return m_slider; }
    // The thumb's label, shown while the slider is dragged.
    QLabel *thumbLabel() const { return m_thumbLabel; }

signals:
    void resolutionChosen(const QString &value);
    void audioChosen(int kbps);
    void bitrateChosen(qint64 kbps);
    void saveRequested();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _build();
    QWidget *_buildProfileDropdown(const QString &key, QComboBox **combo, TextLabel **label);
    QWidget *_buildTargetBitrateControlPanel();
    QWidget *_buildEstimate(const QString &key, TextLabel **caption, QLabel **figure);
    void _apply();
    void _applyFaces();
    void _applyChoices();
    void _placeThumbLabel();
    void _stepToPreset(int direction);

    VideoProfileView m_view;
    QLabel *m_iconTile = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_explanation = nullptr;
    TextLabel *m_resolutionLabel = nullptr;
    QComboBox *m_resolution = nullptr;
    TextLabel *m_audioLabel = nullptr;
    QComboBox *m_audio = nullptr;
    BusyButton *m_save = nullptr;

    QFrame *m_panel = nullptr;
    TextLabel *m_caption = nullptr;
    QLabel *m_readout = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_thumbLabel = nullptr;
    std::vector<QPushButton *> m_chips;
    QFrame *m_estimates = nullptr;
    TextLabel *m_perHourCaption = nullptr;
    QLabel *m_perHour = nullptr;
    TextLabel *m_perTenCaption = nullptr;
    QLabel *m_perTen = nullptr;
    TextLabel *m_totalCaption = nullptr;
    QLabel *m_total = nullptr;
    TextLabel *m_capacityCaption = nullptr;
    QLabel *m_capacity = nullptr;
};
