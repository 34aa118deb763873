#pragma once
// LearningPlayerViewModel: the state and logic of one open lesson player. The player page makes
// exactly one, hands it to everything inside it and deletes it (or calls dispose) when it closes.
//
//   auto model = std::make_unique<LearningPlayerViewModel>(course, lesson, user);  // starts loading
//   connect(model.get(), &LearningPlayerViewModel::changed, this, [this] { _applyState(); });
//   surface->setComponent(model->controller());        // null while loading or after a failure
//   model->togglePlayPause(); model->seekTo(90s); model->selectNextLesson();
//
// One lesson plays at a time. Its media source comes from the lesson's video address: a file on
// this computer, a packaged asset, an HLS playlist handed straight to the video component (the
// viewer's token in its query), or a progressive file played through a VideoStreamBufferProxy
// (the viewer's bearer token in the proxy's upstream requests). The token only ever goes to the
// academy server's own origin (scheme, host and port of the current base address).
//
// While a lesson is loaded the viewing position goes to the server every 15 s, when the lesson
// changes, on pause and stop, once as completed when playback reaches the end, and on close.
//
// Every state change is followed by `changed`. Operations never throw. Results that arrive after a
// newer loadLesson (a superseded load) or after dispose are dropped; what such a load was preparing
// (proxy, video component) is disposed at once. dispose() is final: it stops the progress timer,
// sends the last report, then disposes the proxy, the video component and the watermark, in that
// order, and nothing is emitted afterwards. Deleting the view model disposes it.
//
// Failure texts (errorMessage) and the diagnostic log ("[Player Error] ", "[Player Notice] ")
// never carry an address query, so never a token.

#include "core/platform/video_component.h"
#include "data/models/chat_message_model.h"
#include "data/models/course_model.h"
#include "data/models/lecture_note_model.h"
#include "data/models/lesson_model.h"
#include "data/models/qa_model.h"
#include "data/models/user_model.h"
#include "data/services/api_service_lecture.h"
#include "data/services/api_timeouts.h"
#include "data/services/video_stream_buffer_proxy.h"
#include "presentation/viewmodels/media_handles.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class WatermarkController;

class LearningPlayerViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds progressReportInterval{15000};
    static constexpr std::chrono::milliseconds workspaceLoadDelay{400};
    static constexpr std::chrono::milliseconds seekStep{10000};

    // What tests and tools may choose instead of the program's defaults.
    struct Options {
        // Makes the video component of a source; empty: the Qt Multimedia component.
        VideoComponentFactory videoFactory;
        // How long a video may take to its first picture; none: ApiTimeouts::videoInitialisation
        // (scaled like every limit of the table).
        std::optional<std::chrono::milliseconds> initialisationLimit;
        std::chrono::milliseconds progressInterval = progressReportInterval;
        std::chrono::milliseconds workspaceDelay = workspaceLoadDelay;
    };

    // Where a lesson's video comes from (the first rule that matches wins):
    //   an existing local file, or a "file://" address   LocalFile (location: as given)
    //   "assets/..."                                      Asset (location: the asset name)
    //   "http://" or "https://", a playlist               Playlist over resolveMediaUrl, no query
    //   "http://" or "https://", anything else            Progressive over resolveMediaUrl, no query
    //   anything else, a playlist                         Playlist: base + "/api/video/hls/<id>/playlist.m3u8" + query
    //   anything else                                     Progressive: base + "/api/video/stream/<id>" + query
    // A playlist is an address whose lower-cased text ends in ".m3u8" or holds ".m3u8?". The query
    // is mediaQuery(token). An empty lesson id, "." or ".." throws ApiException (nothing is fetched).
    struct LessonMedia {
        enum class Kind { LocalFile, Asset, Playlist, Progressive };
        Kind kind = Kind::Progressive;
        QString location;
        // Progressive: what the proxy adds to its upstream requests ("Authorization" = "Bearer "
        // + token, only for a non-empty token and an address on the server's own origin).
        VideoStreamBufferProxy::RequestHeaders headers;
    };

    // Starts the first load at once: `initialLesson`, else the course's first lesson, else the
    // course is fetched first. A null user counts as a viewer without a token.
    LearningPlayerViewModel(CourseModel course, std::optional<LessonModel> initialLesson,
        std::shared_ptr<const UserModel> user, QObject *parent = nullptr);
    LearningPlayerViewModel(CourseModel course, std::optional<LessonModel> initialLesson,
        std::shared_ptr<const UserModel> user, Options options, QObject *parent = nullptr);
    ~LearningPlayerViewModel() override; // disposes

    // ===== State =================================================================================
    const CourseModel &course() const { return m_course; }
    const UserModel &user() const { return *m_user; }
    const std::optional<LessonModel> &currentLesson() const { return m_currentLesson; }
    // The video of the current lesson, present (and initialised) only after a successful load.
    VideoComponent *controller() const { return m_controller.get(); }
    // The moving watermark's data and place; lives as long as the view model.
    WatermarkController *watermarkController() const { return m_watermarkController; }
    bool isLoading() const { return m_isLoading; }
    bool isPlaying() const { return m_isPlaying; }
    // Playback reached the end of the lesson (the page shows the lesson-completed card).
    bool isEnded() const { return m_isEnded; }
    bool isMuted() const { return m_isMuted; }
    // 0..1, kept while muted.
    double volume() const { return m_volume; }
    // Part of the lesson file held: from the proxy; 1 for local files and assets; 0 for HLS.
    double bufferProgress() const { return m_bufferProgress; }
    // Why the last load failed (shown as it is); none while fine.
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    double playbackSpeed() const { return m_playbackSpeed; }
    bool isDisposed() const { return _isDisposed; }

    // Index of the current lesson in course().lessons(); -1 when there is none or it is not there.
    int activeLessonIndex() const;
    std::optional<LessonModel> nextLesson() const;
    std::optional<LessonModel> previousLesson() const;
    bool hasNextLesson() const { return nextLesson().has_value(); }
    bool hasPreviousLesson() const { return previousLesson().has_value(); }
    // False once ended; else whether the video waits for data, else whether a load runs.
    bool isBuffering() const;

    // The side panels' data, loaded once shortly after the player opens (copies).
    std::vector<ChatMessageModel> creatorChatMessages() const;
    std::vector<LectureNoteModel> notes() const { return _notes; }
    std::vector<QaDiscussionModel> discussions() const { return _discussions; }
    // The question list is being fetched.
    bool isWorkspaceLoading() const { return m_isWorkspaceLoading; }

    // Where a note or chat message made in this player stands with the server. Everything the
    // server sent is Delivered; a note made here is Pending until the server answers with its copy
    // (which replaces it); a failed save or send is Failed until a retry gets through.
    enum class Delivery { Delivered, Pending, Failed };
    struct CreatorChatEntry {
        ChatMessageModel message;
        Delivery delivery = Delivery::Delivered;
        // A message sent from here that did not reach the server: its number for the retry; else 0.
        quint64 localId = 0;
        bool operator==(const CreatorChatEntry &) const = default;
    };
    // The chat with its delivery marks, oldest first.
    const std::vector<CreatorChatEntry> &creatorChatEntries() const { return _creatorChatMessages; }
    // Delivered for every note but those made here and not saved yet.
    Delivery noteDelivery(const QString &noteId) const;

    // ===== Side-panel operations (never throw) ======================================================
    // A note at the video's position (whole seconds; 0 without a video), shown first at once with
    // the id "note_<ms since the epoch>" and replaced by the server's copy when the save answers.
    // A blank text does nothing. A failed save leaves the note, marked Failed.
    void addNoteAtCurrentPosition(QString text);
    // Saves a Failed note again (nothing for any other note).
    void retryNoteSave(QString noteId);
    // Posts a question on the course (with the current lesson): true when the server took it (it is
    // then put first in discussions()); false for a blank title or body or a failure.
    QCoro::Task<bool> postLectureQuestion(QString title, QString body);
    // Upvotes a question; its count becomes the server's. A failure changes nothing.
    void upvoteDiscussion(QString discussionId);
    // Sends a message to the course's instructor, with the video position when a video is
    // initialised. The server's copies (the message, the instructor's reply) are appended; when the
    // server takes it without sending copies, a local copy "Just now" is; when the send fails, the
    // local copy is appended marked Failed. A blank text does nothing.
    void sendQuestionToCreator(QString text);
    // Sends a Failed chat message again; when it gets through, the server's copies take its place.
    void retryCreatorMessage(quint64 localId);

    // The time text of a position in whole seconds ("01:15", "1:02:05"; negative counts as 0).
    static QString formatTimecode(qint64 seconds);

    // ===== Playback operations (never throw; a Task may be awaited or left to run) ================
    QCoro::Task<void> loadLesson(LessonModel lesson);
    // Loads the current lesson again, or fetches the course when there is none.
    QCoro::Task<void> retryCurrentLesson();
    // Pause (with a progress report) / play; from the end: replay.
    void togglePlayPause();
    // From the start, playing.
    void replayCurrentLesson();
    // Progress report, pause and back to the start.
    void stop();
    void seekTo(std::chrono::milliseconds position);
    void seekToSeconds(qint64 seconds);
    void seekForward();
    void seekBackward();
    void toggleMute();
    // Clamped to 0..1; 0 mutes.
    void setVolume(double volume);
    // Applies to this and every later lesson; values not above 0 (or not finite) are ignored.
    void setPlaybackSpeed(double speed);
    void selectNextLesson();
    void selectPreviousLesson();

    // Final; see the top of this file.
    void dispose();
    // Progress reports sent (also by disposed view models) whose answer has not arrived yet.
    static int reportsUnderWay();

    // ===== The rules, for tests ====================================================================
    static LessonMedia mediaForLesson(const LessonModel &lesson, const QString &token);
    static bool isPlaylistAddress(const QString &videoUrl);
    // "?token=<token>&workspace_mode=<mode>" (each part only when not empty, both encoded as URI
    // components), or empty.
    static QString mediaQuery(const QString &token);
    // Same scheme, host and port as the current base address.
    static bool isServerOrigin(const QUrl &address);
    // The 90 % rule: duration above 0 and seconds at least 0.9 x duration, rounded half away from
    // zero (95 s: completed from 86 s).
    static bool reachesCompletion(qint64 seconds, qint64 durationSeconds);
    // 'Could not load "<titleEn>". <reason>'
    static QString loadFailureMessage(const LessonModel &lesson, const QString &reason);

signals:
    void changed();

private:
    using ComponentHandle = MediaHandles::Component;
    using ProxyHandle = MediaHandles::Proxy;

    QCoro::Task<void> _hydrateCourseLessonsAndPlay();
    void _onControllerUpdate();
    void _markEnded();
    void _syncPlaybackProgress(bool forceCompleted = false);
    QCoro::Task<void> _refreshForensicWatermark(LessonModel lesson);
    QCoro::Task<void> _loadLiveWorkspaceData();
    QCoro::Task<void> _saveNote(QString localId, ApiService::NoteDraft draft);
    QCoro::Task<void> _sendCreatorMessage(quint64 localId, ApiService::CreatorChatMessage message);
    QCoro::Task<void> _upvote(QString discussionId);
    std::optional<qint64> _positionSeconds() const;
    QString _uniqueNoteId() const;
    void _onBufferProgress(quint64 loadId, double fraction);
    void _releaseCurrentMedia();
    void _disposePendingMedia();
    void _applyVolumeToController();
    bool _isCurrentLoad(quint64 loadId) const { return !_isDisposed && _loadRequestId == loadId; }
    bool _hasListeners() const;
    void _safeNotify();

    CourseModel m_course;
    std::shared_ptr<const UserModel> m_user;
    ApiService _api;
    Options m_options;
    std::optional<LessonModel> m_currentLesson;
    ComponentHandle m_controller{nullptr, &MediaHandles::releaseComponent};
    ProxyHandle _streamProxy{nullptr, &MediaHandles::releaseProxy};
    WatermarkController *m_watermarkController = nullptr; // child
    QTimer _progressTimer;
    QTimer m_workspaceTimer; // the one-shot start of the side panels' load
    bool _isDisposed = false;
    quint64 _loadRequestId = 0;
    bool m_isLoading = false;
    bool m_isPlaying = false;
    bool m_isEnded = false;
    bool _completionReported = false;
    bool m_isMuted = false;
    double m_volume = 1.0;
    double m_bufferProgress = 0.0;
    std::optional<QString> m_errorMessage;
    double m_playbackSpeed = 1.0;
    std::vector<CreatorChatEntry> _creatorChatMessages;
    std::vector<LectureNoteModel> _notes;
    std::vector<QaDiscussionModel> _discussions;
    bool m_isWorkspaceLoading = false;
    // Notes made here that the server has not confirmed yet: what their save sends, and how it went.
    struct UnsavedNote {
        ApiService::NoteDraft draft;
        Delivery delivery = Delivery::Pending;
    };
    QHash<QString, UnsavedNote> m_unsavedNotes;
    // Ids of the notes made here (local ids, then the server's), kept when the server's list arrives.
    QSet<QString> m_notesMadeHere;
    // Chat messages that did not reach the server: what their retry sends.
    QHash<quint64, ApiService::CreatorChatMessage> m_unsentMessages;
    quint64 m_lastLocalMessageId = 0;

    // What loads under way are preparing (owned by those loads); disposed by a newer load and by
    // dispose, so that nothing of a superseded or closed load keeps running.
    QList<QPointer<VideoStreamBufferProxy>> m_pendingProxies;
    QList<QPointer<VideoComponent>> m_pendingComponents;
};
