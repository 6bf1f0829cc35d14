#include "report_output.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "file_names.h"
#include "mardo_schema.h"
#include "native_file.h"
#include "platform_io.h"
#include "record_file.h"

namespace kit::migrate {

namespace {

namespace fs = std::filesystem;

// Whether two names lead to the same file, links followed; false when
// either leads nowhere.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(FileSystemPath(a), FileSystemPath(b), ec) && !ec;
}

std::string FolderOf(const std::string& path) {
  const fs::path folder = FileSystemPath(path).parent_path();
  return folder.empty() ? std::string(".") : FileNameText(folder);
}

std::string NameOf(const std::string& path) {
  return FileNameText(FileSystemPath(path).filename());
}

// What SQLite keeps beside Mardo.db while it writes.
constexpr std::array<const char*, 3> kJournalSuffixes = {"-journal", "-wal", "-shm"};

// The run's files that exist, and what each is to the user.
struct NamedFile {
  std::string path;
  std::string what;
};

std::string MardoDbIn(const RunFiles& files) {
  return FileNameText(FileSystemPath(files.mardo_folder) / kMardoFileName);
}

// A folder text as the conversion names its files: followed by a separator.
std::string FolderOfText(const std::string& folder_text) { return NativePath(folder_text + "\\"); }

std::string Failure(std::string_view what, const std::string& path, int error) {
  return "cannot write " + std::string(what) + " to " + path + ": " + std::strerror(error);
}

// Creates a new file beside path, never through a link and never over a file
// that is there: the descriptor, or -1 with errno set. temp is its name.
int CreateBeside(const std::string& path, std::string& temp) {
  const std::string stem =
      FileNameText(FileSystemPath(FolderOf(path)) / FileSystemPath("." + NameOf(path) + ".new-")) +
      std::to_string(platform::ProcessId()) + "-";
  for (int attempt = 0;; ++attempt) {
    temp = stem + std::to_string(attempt);
    const int fd = OpenNativeFileNotALink(temp, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST || attempt == 99) return fd;
  }
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = WriteNative(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

bool g_standard_output_was_closed = false;

}  // namespace

std::string ReportClash(const std::string& path, const RunFiles& files, std::string_view what) {
  const std::string mardo_db = MardoDbIn(files);
  // The folders whose files the run reads or writes, each by its name.
  std::vector<NamedFile> folders = {{FolderOfText(files.kolvander_folder), "the Kolvander folder"}};
  if (!files.transfer_folder.empty())
    folders.push_back({FolderOfText(files.transfer_folder), "the transfer folder"});
  std::vector<NamedFile> named = {{mardo_db, "Mardo.db"}, {files.mardo_folder, "the Mardo folder"}};
  named.insert(named.end(), folders.begin(), folders.end());
  for (const char* suffix : kJournalSuffixes)
    named.push_back({mardo_db + suffix, "the journal of Mardo.db"});

  const std::string clash = std::string(what) + " cannot go to " + path + ": it is ";
  for (const NamedFile& file : named)
    if (SameFile(path, file.path)) return clash + file.what;
  for (const NamedFile& folder : folders) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(FileSystemPath(folder.path), ec))
      if (SameFile(path, FileNameText(entry.path())))
        return clash + FileNameText(entry.path().filename()) + " in " + folder.what;
  }
  // A name that is not there yet: a transfer file, or the journal SQLite
  // will make.
  const std::string folder = FolderOf(path);
  for (const NamedFile& run_folder : folders)
    if (SameFile(folder, run_folder.path)) return clash + "in " + run_folder.what;
  if (SameFile(folder, files.mardo_folder)) {
    const std::string name = NameOf(path);
    if (name == kMardoFileName) return clash + "Mardo.db";
    for (const char* suffix : kJournalSuffixes)
      if (name == kMardoFileName + std::string(suffix)) return clash + "the journal of Mardo.db";
  }
  return "";
}

std::string ReportFileProblem(const std::string& path, std::string_view what) {
  std::error_code ec;
  if (fs::is_directory(FileSystemPath(path), ec))
    return "cannot write " + std::string(what) + " to " + path + ": it is a folder";
  std::string temp;
  const int fd = CreateBeside(path, temp);
  if (fd < 0) return Failure(what, path, errno);
  platform::SyncAndClose(fd);
  platform::RemoveFile(temp);
  return "";
}

std::string DeliverReportFile(const std::string& path, std::string_view text,
                              std::string_view what) {
  std::string temp;
  const int fd = CreateBeside(path, temp);
  if (fd < 0) return Failure(what, path, errno);
  int error = WriteAll(fd, text);
  if (const int closed = platform::SyncAndClose(fd); error == 0) error = closed;
  if (error == 0) error = platform::ReplaceWith(temp, path);
  if (error == 0) return "";
  platform::RemoveFile(temp);
  return Failure(what, path, error);
}

void GuardStandardOutput() { g_standard_output_was_closed = platform::GuardStandardStreams(); }

std::string StandardOutputProblem() {
  return g_standard_output_was_closed
             ? "the report cannot go to standard output: it is closed (start the command "
               "without >&-, or give --report FILE)"
             : "";
}

std::string DeliverToStandardOutput(std::string_view text) {
  std::fflush(stdout);
  int error = WriteAll(1, text);
  if (error == 0) error = platform::SyncIfAFile(1);
  if (error == 0) return "";
  return std::string("the report could not be written to standard output: ") + std::strerror(error);
}

}  // namespace kit::migrate
