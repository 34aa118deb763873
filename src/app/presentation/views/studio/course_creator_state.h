#pragma once
// CourseCreatorState: everything the course creator shows and edits, shared by its four steps, the
// edit-mode prefill and the publication. The dialog owns it; the drafts in it are owned by it and
// go with it.
//
// Steps: 0 basics and pricing, 1 curriculum and resources, 2 certificate and exam, 3 preview and
// launch. The texts below are what the dialog's text fields show (the fields write every change
// back here).

#include "data/models/category_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/views/studio/exam_question_draft.h"
#include "presentation/views/studio/module_draft.h"
#include "presentation/views/studio/project_asset_draft.h"
#include "presentation/views/studio/scan_summary.h"
#include "presentation/views/studio/stored_media_text.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct CourseCreatorState {
    static constexpr int stepCount = 4;
    static constexpr qint64 defaultMinExamQuestions = 20;
    // The value of the custom-category entry of the category choice.
    static inline const QString customCategoryValue = QStringLiteral("__custom__");

    int currentStep = 0;
    bool isSubmitting = false;     // the publication runs (disables close, Cancel/Back, primary, pickers)
    bool policiesAccepted = false; // the instructor-policy checkbox of step 3
    bool isScanningFolder = false;
    std::optional<QString> titleError;
    std::optional<QString> priceError;
    std::optional<QString> customCategoryError;
    std::optional<QString> inlineError;   // the banner; none hides it
    QMap<qint64, QString> questionErrors; // 0-based question index -> error
    bool highlightPolicyConsent = false;
    QString uploadStatus;
    double uploadProgress = 0.0;
    std::optional<ScanSummary> lastScanSummary;

    std::vector<CategoryModel> liveCategories; // empty: the fixed list is offered
    std::optional<QString> selectedCategoryId;
    QString selectedCategory = QStringLiteral("Development & Programming");
    bool useCustomCategory = false;
    QString level = QStringLiteral("intermediate");
    QString programType = QStringLiteral("course");

    std::vector<std::unique_ptr<ModuleDraft>> modules;
    std::vector<std::unique_ptr<ProjectAssetDraft>> projectAssets;
    bool hasCertificate = false;
    qint64 minExamQuestions = defaultMinExamQuestions;
    qint64 passingPercentage = 80;
    qint64 timeLimitMinutes = 30;
    std::vector<std::unique_ptr<ExamQuestionDraft>> examQuestions;

    qint64 promoVideoSizeBytes = 0;
    QString promoVideoSizeFormatted;
    QString thumbnailStatus;
    bool defaultsLocalized = false;

    // The eight texts.
    QString title;
    QString price;
    QString description;
    QString thumbnail;
    QString promoVideo;
    QString folderPath;
    QString customCategory;
    QString examTitle;
    // The stored course's cover and promotional video addresses (edit mode).
    StoredMediaText storedThumbnail;
    StoredMediaText storedPromoVideo;

    // The two live loads of the opening.
    ActionState categoriesLoad;
    ActionState certificationLoad;
    // The two pickers of the basics step.
    ActionState thumbnailPick;
    ActionState promoVideoPick;

    // Lessons over all modules.
    qint64 lessonCount() const;
    // The points of every question.
    qint64 totalExamPoints() const;
    // Whether a field of step 0 shows an error.
    bool hasFieldError() const { return titleError || priceError || customCategoryError; }
};
