// How far an import or check has come, for a front end to show. Each call
// does nothing unless the front end shows it: the window shows the bar, the
// command shows where an import stands in its transfer file.
#pragma once

#include <cstdint>
#include <string_view>

namespace kit {

class ImportProgress {
 public:
  virtual ~ImportProgress() = default;

  // The bar (starts at minimum 0, maximum 100, position 0, step 1), stepped
  // once per record or row. A minimum above the maximum is accepted: the bar
  // then shows nothing.
  virtual void SetMinimum(int /*value*/) {}
  virtual void SetMaximum(int /*value*/) {}
  virtual void SetPosition(int /*value*/) {}
  virtual void Step() {}

  // Where an import stands in its transfer file (file_name as the kinds
  // table names it): told once the file was opened (records_read 0;
  // record_count -1 when it could not be opened) and after each record is
  // read.
  virtual void TransferFileAt(std::string_view /*file_name*/, std::int64_t /*records_read*/,
                              std::int64_t /*record_count*/) {}
};

}  // namespace kit
