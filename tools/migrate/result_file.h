// Every file mardo-migrate writes as a result of its run goes through here:
// the report (text or PDF), the JSON summary and the backup of Mardo.db.
//
// The target is looked at before anything is opened (FindTarget):
// - a name that is one of the run's own files (RunFiles), or leads to one,
//   is refused: files are compared by identity (device and inode, links and
//   ".." resolved), names that are not there yet by folder and name;
// - a FIFO or a character device (/dev/stdout, /dev/null, NUL, CON) is
//   written to directly, with nothing made beside it;
// - a link is kept in its place: the file it leads to receives the content,
//   after the same check on that file;
// - a regular file, or a name with nothing there, is written to a new file
//   beside it (made with O_EXCL, never through a link, private until it is
//   whole), flushed to disk, and renamed over it only when delivered; the
//   new file takes the permission bits (and owner and group, where the
//   process may set them) of the file it replaces;
// - anything else (a folder, a socket, a block device) is refused.
// A refused target is never opened.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kit::migrate {

// The files of one run that a result must never replace. Folder texts as
// given: DOS separators allowed, as the conversion reads them.
struct RunFiles {
  std::string kolvander_folder;
  std::string mardo_folder;
  std::string transfer_folder;  // empty: the Kolvander folder holds the transfer files
};

// Where a result goes.
struct ResultTarget {
  std::string named;    // as the user named it, for messages
  std::string file;     // what receives the content: named, or where its links lead
  bool device = false;  // a FIFO or character device, written to directly
  bool exists = false;  // a regular file is there now
};

// The target that path names, or nothing with *problem set to why the
// result (what: "the report", "the summary") may not go there. files null:
// the run's files are not known (a wrong command line); only the kinds of
// file are checked then. Changes nothing.
[[nodiscard]] std::optional<ResultTarget> FindTarget(const std::string& path, const RunFiles* files,
                                                     std::string_view what, std::string* problem);

// Writes text whole to fd, going on after a signal unless it stops the
// run: 0, or the errno of the write that failed (EINTR: a stop).
[[nodiscard]] int WriteWhole(int fd, std::string_view text);

// Whether one result would replace the other (two devices never do).
bool SameTarget(const ResultTarget& a, const ResultTarget& b);

// A result on its way to its target. A file is staged into its new file and
// delivered by renaming it; whatever is not delivered is removed when the
// object goes (a run that fails or is stopped leaves nothing of it behind).
// A device is written to when staged and kept open until delivered or
// discarded, so that a FIFO's reader sees its end only then, after any
// closing line.
class StagedResult {
 public:
  StagedResult() = default;
  ~StagedResult();
  StagedResult(const StagedResult&) = delete;
  StagedResult& operator=(const StagedResult&) = delete;

  // Writes text whole: to a new file beside target.file, flushed to disk,
  // or to the device. Empty, or why not; then nothing of it is left.
  [[nodiscard]] std::string Stage(const ResultTarget& target, std::string_view text,
                                  std::string_view what);

  // The same for a file that another writer fills: makes the new file
  // (empty, private) beside target.file and calls fill with its path, which
  // returns empty or why it failed; then gives the file the permission bits
  // and owner of mode_like (or of the file it replaces) and flushes it.
  // REQUIRES target not a device.
  [[nodiscard]] std::string StageFilled(
      const ResultTarget& target, const std::function<std::string(const std::string& path)>& fill,
      const std::optional<std::string>& mode_like, std::string_view what);

  // More for a device staged: empty, or why it could not be written.
  [[nodiscard]] std::string Append(std::string_view text, std::string_view what);

  // Renames the staged file over target.file, or closes the device. Empty,
  // or why not; then the
  // staged file is left where it is, as the only copy, and named in the
  // message.
  [[nodiscard]] std::string Deliver();
  // Renames the staged file to name, where nothing may be: 0, EEXIST when
  // something is there (nothing changed then), or another errno.
  [[nodiscard]] int DeliverAsNew(const std::string& name);
  // Removes the staged file, or closes the device, now.
  void Discard();

  bool staged() const { return staged_; }
  const ResultTarget& target() const { return target_; }

 private:
  // Creates the new file; fd, or -1 and why in *problem.
  [[nodiscard]] int CreateNewFile(std::string_view what, std::string* problem);
  // Sets the new file's mode, flushes and closes it: 0 or an errno.
  [[nodiscard]] int Finish(int fd, const std::optional<std::string>& mode_like);

  ResultTarget target_;
  std::string new_file_;  // empty: none made, or delivered
  int device_ = -1;       // the device staged, while open
  bool staged_ = false;
};

}  // namespace kit::migrate
