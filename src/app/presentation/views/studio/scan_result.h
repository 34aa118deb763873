#pragma once
// ScanResult: a course folder turned into a curriculum by CourseDirectoryScanner: modules with
// their lessons, resources, the summary and the title the folder suggests.

#include "presentation/views/studio/module_draft.h"
#include "presentation/views/studio/project_asset_draft.h"
#include "presentation/views/studio/scan_summary.h"

#include <memory>
#include <vector>

struct ScanResult {
    std::vector<std::unique_ptr<ModuleDraft>> modules;
    std::vector<std::unique_ptr<ProjectAssetDraft>> resources;
    ScanSummary summary;
    QString suggestedTitle; // the root folder's name, cleaned
};
