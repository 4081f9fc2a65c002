#pragma once
// The sample data installed with the program (share/farlo: the sample
// station lists and the world picture of the map), offered to a program
// folder that has no station list yet. A listener's own file is never
// replaced: a file of the same name, there before or arriving meanwhile,
// stays as it is.

#include <filesystem>
#include <string>
#include <vector>

#include "common/ProgramFolder.h"

namespace farlo {

struct SampleFile {
  std::filesystem::path from;  // in the sample data
  std::filesystem::path to;    // in the program folder
};

struct SampleCopyPlan {
  std::vector<SampleFile> copies;  // not in the program folder yet
  std::vector<SampleFile> kept;    // already there: left alone
};

// What copying the sample data of `dataFolder` (sample/ListFiles/*.lst.txt
// and Maps/World.bmp) into the program folder's "ListFiles" and "Maps"
// would do, in name order. Both lists are empty when `dataFolder` holds no
// sample list.
SampleCopyPlan PlanSampleCopy(const std::filesystem::path& dataFolder, const CProgramFolder& folder);

struct SampleCopyResult {
  std::vector<std::filesystem::path> copied;  // the new files
  std::vector<std::filesystem::path> kept;    // there by the time of copying
  std::vector<std::string> problems;          // one line per file not copied
};

// Copies the planned files, creating the folders. Each file is written to a
// temporary name beside its target and then linked to the target name, which
// fails instead of replacing a file that exists by then; a copy that fails
// halfway leaves no file behind.
SampleCopyResult CopySampleData(const SampleCopyPlan& plan);

}  // namespace farlo
