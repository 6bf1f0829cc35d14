#include "tools/migrate/result_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "importer/core/mardo_schema.h"
#include "tools/migrate/migrate_options.h"
#include "tools/migrate/platform_io.h"
#include "tools/migrate/stop_signals.h"
#include "transfer/file_names.h"
#include "transfer/native_file.h"

namespace kit::migrate {

namespace {

namespace fs = std::filesystem;

// Whether two names lead to the same file, links followed; false when
// either leads nowhere.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Where path leads with its links followed to the end, a link that leads
// to nothing yet included, with ".." resolved; nothing for a loop of links.
std::optional<fs::path> WhereLinksLead(fs::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 40; ++hops) {
    if (!fs::is_symlink(fs::symlink_status(path, ec))) {
      const fs::path resolved = fs::weakly_canonical(path, ec);
      return ec ? fs::absolute(path, ec).lexically_normal() : resolved;
    }
    const fs::path leads_to = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = leads_to.is_absolute() ? leads_to : FolderOf(path) / leads_to;
  }
  return std::nullopt;
}

// What SQLite keeps beside Mardo.db while it writes.
constexpr std::array<const char*, 3> kJournalSuffixes = {"-journal", "-wal", "-shm"};

struct NamedFile {
  fs::path path;
  std::string what;
};

// Why a result may not go to file (links resolved): it is one of the run's
// files, or will be. Empty when it may.
std::string Clash(const fs::path& file, const RunFiles& files) {
  std::vector<NamedFile> folders = {{FolderPath(files.kolvander_folder), "the Kolvander folder"}};
  if (!files.transfer_folder.empty())
    folders.push_back({FolderPath(files.transfer_folder), "the transfer folder"});
  // Mardo.db under the name the run reaches it by, and under the name of
  // the file a link leads to: SQLite names its journal after the latter.
  const fs::path mardo_folder = FolderPath(files.mardo_folder);
  std::vector<fs::path> databases = {mardo_folder / kMardoFileName};
  if (const std::optional<fs::path> real = WhereLinksLead(databases[0]);
      real && *real != databases[0])
    databases.push_back(*real);

  std::vector<NamedFile> named = {{mardo_folder, "the Mardo folder"}};
  named.insert(named.end(), folders.begin(), folders.end());
  for (const fs::path& database : databases) {
    named.push_back({database, "Mardo.db"});
    for (const char* suffix : kJournalSuffixes)
      named.push_back({fs::path(database) += suffix, "the journal of Mardo.db"});
  }
  for (const NamedFile& run_file : named)
    if (SameFile(file, run_file.path)) return run_file.what;
  for (const NamedFile& folder : folders) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path, ec))
      if (SameFile(file, entry.path()))
        return FileNameText(entry.path().filename()) + " in " + folder.what;
  }
  // A name that is not there yet: a transfer file, or a journal SQLite will
  // make.
  const fs::path folder = FolderOf(file);
  for (const NamedFile& run_folder : folders)
    if (SameFile(folder, run_folder.path)) return "in " + run_folder.what;
  for (const fs::path& database : databases) {
    if (!SameFile(folder, FolderOf(database))) continue;
    const fs::path name = file.filename();
    if (name == database.filename()) return "Mardo.db";
    for (const char* suffix : kJournalSuffixes)
      if (name == (fs::path(database.filename()) += suffix)) return "the journal of Mardo.db";
  }
  return "";
}

std::string Failure(std::string_view what, const std::string& path, int error) {
  return "cannot write " + std::string(what) + " to " + path + ": " + std::strerror(error);
}

// A name for the new file beside file, unique to this process.
std::string NewFileName(const fs::path& file, int attempt) {
  std::string name = ".";
  name.append(FileNameText(file.filename()))
      .append(".")
      .append(std::to_string(platform::ProcessId()))
      .append("-")
      .append(std::to_string(attempt))
      .append(".part");
  return FileNameText(FolderOf(file) / FileSystemPath(name));
}

}  // namespace

int WriteWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = WriteNative(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR && !StopRequested()) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::optional<ResultTarget> FindTarget(const std::string& path, const RunFiles* files,
                                       std::string_view what, std::string* problem) {
  const std::string refused = std::string(what) + " cannot go to " + path + ": it is ";
  ResultTarget target{path, path};
  const fs::path named = FileSystemPath(path);
  const std::optional<fs::path> file = WhereLinksLead(named);
  if (!file) {
    *problem = refused + "a loop of links";
    return std::nullopt;
  }
  if (files) {
    if (const std::string clash = Clash(*file, *files); !clash.empty()) {
      *problem = refused + clash;
      return std::nullopt;
    }
  }
  std::error_code ec;
  const fs::file_status status = fs::status(named, ec);
  if (platform::IsDeviceName(path)) {
    // Windows' own devices open at once, or never (CON without a console).
    target.device = true;
    const int fd = platform::OpenDeviceForWriting(path, true);
    if (fd < 0) {
      *problem = Failure(what, path, errno);
      return std::nullopt;
    }
    ::close(fd);
    return target;
  }
  // A FIFO is opened only when the result is written: its open waits for a
  // reader.
  if (status.type() == fs::file_type::fifo || status.type() == fs::file_type::character) {
    target.device = true;
    return target;
  }
  if (status.type() == fs::file_type::directory) {
    *problem = "cannot write " + std::string(what) + " to " + path + ": it is a folder";
    return std::nullopt;
  }
  if (status.type() != fs::file_type::regular && status.type() != fs::file_type::not_found) {
    *problem = refused + "not a file, a FIFO or a character device";
    return std::nullopt;
  }
  target.file = FileNameText(*file);
  target.exists = status.type() == fs::file_type::regular;
  // Whether a file can be made there, tried beside it.
  StagedResult probe;
  *problem = probe.Stage(target, "", what);
  if (!problem->empty()) return std::nullopt;
  return target;
}

bool SameTarget(const ResultTarget& a, const ResultTarget& b) {
  // A device takes one result after the other.
  if (a.device && b.device) return false;
  return a.file == b.file || SameFile(FileSystemPath(a.file), FileSystemPath(b.file));
}

StagedResult::~StagedResult() { Discard(); }

int StagedResult::CreateNewFile(std::string_view what, std::string* problem) {
  const fs::path file = FileSystemPath(target_.file);
  for (int attempt = 0;; ++attempt) {
    new_file_ = NewFileName(file, attempt);
    // Only this user may read it until it is whole; never through a link,
    // never over anything there.
    const int fd = OpenNativeFileNotALink(new_file_, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) return fd;
    const int error = errno;
    new_file_.clear();
    if (error != EEXIST || attempt == 99) {
      *problem = Failure(what, target_.named, error);
      return -1;
    }
  }
}

int StagedResult::Finish(int fd, const std::optional<std::string>& mode_like) {
  platform::TakeModeOf(fd, mode_like        ? mode_like
                           : target_.exists ? std::optional(target_.file)
                                            : std::nullopt);
  return platform::SyncAndClose(fd);
}

std::string StagedResult::Stage(const ResultTarget& target, std::string_view text,
                                std::string_view what) {
  Discard();
  target_ = target;
  if (target.device) {
    // Opening a FIFO waits for its reader, unless a stop came: a stopped
    // run writes only to a reader that is there.
    while ((device_ = platform::OpenDeviceForWriting(target.file, !StopRequested())) < 0 &&
           errno == EINTR && !StopRequested()) {
    }
    if (device_ < 0) return Failure(what, target.named, errno);
    staged_ = true;
    std::string problem = Append(text, what);
    if (!problem.empty()) Discard();
    return problem;
  }
  std::string problem;
  const int fd = CreateNewFile(what, &problem);
  if (fd < 0) return problem;
  int error = WriteWhole(fd, text);
  if (const int finished = Finish(fd, std::nullopt); error == 0) error = finished;
  if (error != 0) {
    Discard();
    return Failure(what, target.named, error);
  }
  staged_ = true;
  return "";
}

std::string StagedResult::StageFilled(
    const ResultTarget& target, const std::function<std::string(const std::string& path)>& fill,
    const std::optional<std::string>& mode_like, std::string_view what) {
  Discard();
  target_ = target;
  std::string problem;
  const int fd = CreateNewFile(what, &problem);
  if (fd < 0) return problem;
  problem = fill(new_file_);
  const int finished = Finish(fd, mode_like);
  if (problem.empty() && finished != 0) problem = Failure(what, target.named, finished);
  if (!problem.empty()) {
    Discard();
    return problem;
  }
  staged_ = true;
  return "";
}

std::string StagedResult::Append(std::string_view text, std::string_view what) {
  int error = WriteWhole(device_, text);
  if (error == 0) error = platform::SyncIfAFile(device_);
  return error == 0 ? "" : Failure(what, target_.named, error);
}

std::string StagedResult::Deliver() {
  if (!staged_) return "";
  if (target_.device) {
    Discard();
    return "";
  }
  const int error = platform::ReplaceWith(new_file_, target_.file);
  const std::string kept = new_file_;
  new_file_.clear();
  staged_ = false;
  if (error == 0) return "";
  return "cannot put " + kept + " in place of " + target_.named + ": " + std::strerror(error) +
         " (it stays as " + kept + ")";
}

int StagedResult::DeliverAsNew(const std::string& name) {
  const int error = platform::RenameNoReplace(new_file_, name);
  if (error == 0) new_file_.clear();
  return error;
}

void StagedResult::Discard() {
  if (device_ >= 0) ::close(device_);
  device_ = -1;
  if (!new_file_.empty()) platform::RemoveFile(new_file_);
  new_file_.clear();
  staged_ = false;
}

}  // namespace kit::migrate
