#include "common/SampleData.h"

#include <algorithm>
#include <system_error>

#include "common/FolderListing.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kListSuffix = ".lst.txt";
constexpr std::string_view kWorldPicture = "World.bmp";

bool IsListFileName(const std::string& name) { return name.size() > kListSuffix.size() && name.ends_with(kListSuffix); }

void Place(SampleCopyPlan& plan, const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // A link to nowhere is a name taken all the same.
  const bool taken = fs::exists(fs::symlink_status(to, ec));
  (taken ? plan.kept : plan.copies).push_back({from, to});
}

std::string Reason(const std::error_code& ec) { return ec.message(); }

// The target name is taken only by a complete copy: first a temporary file
// beside it, then a hard link, which never replaces a file. Where the file
// system has no hard links, a rename after a last look.
bool CopyWithoutReplacing(const SampleFile& file, SampleCopyResult& result) {
  std::error_code ec;
  fs::create_directories(file.to.parent_path(), ec);
  if (ec) {
    result.problems.push_back("cannot create " + file.to.parent_path().string() + ": " + Reason(ec));
    return false;
  }
  fs::path temporary = file.to;
  temporary += ".copying";
  // copy_options::none never replaces a file either: a file of the
  // temporary's name is reported and left as it is.
  if (!fs::copy_file(file.from, temporary, fs::copy_options::none, ec)) {
    result.problems.push_back("cannot copy " + file.from.string() + " to " + temporary.string() + ": " + Reason(ec));
    if (ec != std::errc::file_exists) fs::remove(temporary, ec);
    return false;
  }
  std::error_code linkError;
  fs::create_hard_link(temporary, file.to, linkError);
  if (linkError && !fs::exists(fs::symlink_status(file.to, ec))) {
    linkError.clear();
    fs::rename(temporary, file.to, linkError);
  }
  const bool taken = linkError && fs::exists(fs::symlink_status(file.to, ec));
  fs::remove(temporary, ec);
  if (taken) {
    result.kept.push_back(file.to);
    return false;
  }
  if (linkError) {
    result.problems.push_back("cannot create " + file.to.string() + ": " + Reason(linkError));
    return false;
  }
  result.copied.push_back(file.to);
  return true;
}

}  // namespace

SampleCopyPlan PlanSampleCopy(const fs::path& dataFolder, const CProgramFolder& folder) {
  SampleCopyPlan plan;
  if (dataFolder.empty()) return plan;
  std::vector<fs::path> lists;
  std::error_code ec;
  ForEachFolderEntry(
      dataFolder / "sample" / kListFilesFolder,
      [&lists](const FolderEntry& entry) {
        std::string name;
        if (entry.regularFile && AsciiFileName(entry.path, name) && IsListFileName(name)) lists.push_back(entry.path);
        return true;
      },
      ec);
  if (lists.empty()) return plan;
  std::sort(lists.begin(), lists.end());
  const fs::path listFolder = folder.Root() / kListFilesFolder;
  for (const fs::path& list : lists) Place(plan, list, listFolder / list.filename());
  const fs::path picture = dataFolder / kMapsFolder / kWorldPicture;
  if (fs::is_regular_file(picture, ec)) Place(plan, picture, folder.Root() / kMapsFolder / kWorldPicture);
  return plan;
}

SampleCopyResult CopySampleData(const SampleCopyPlan& plan) {
  SampleCopyResult result;
  for (const SampleFile& file : plan.copies) CopyWithoutReplacing(file, result);
  return result;
}

}  // namespace farlo
