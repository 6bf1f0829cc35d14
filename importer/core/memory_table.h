// A table held in memory, with the columns of one of Mardo's tables. It keeps
// the contract of Table exactly, so imports and checks run on it in tests and
// fuzzing without a database.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "mardo_schema.h"
#include "table.h"

namespace kit {

class MemoryTable final : public Table {
 public:
  explicit MemoryTable(const TableDef& def);

  const std::string& name() const override { return def_.name; }
  std::int64_t RowCount() override { return static_cast<std::int64_t>(rows_.size()); }
  void Append() override;
  void Edit() override;
  void SetField(std::string_view field, const FieldValue& value) override;
  FieldValue GetField(std::string_view field) override;
  void First() override;
  void Next() override;
  bool Eof() const override { return eof_; }
  void Post() override;
  void Cancel() override;
  void Empty() override;
  void SuspendDisplay() override { ++suspended_; }
  void ResumeDisplay() override {
    if (suspended_ > 0) --suspended_;
  }

  // For tests: the stored rows (a pending row included) and the display state.
  const std::vector<std::vector<FieldValue>>& rows() const { return rows_; }
  FieldValue Value(std::size_t row, std::string_view field) const;
  // One field of every row, in row order.
  std::vector<FieldValue> ColumnValues(std::string_view field) const;
  bool display_suspended() const { return suspended_ > 0; }
  // The next Post (or Append, First, Next) of a row fails with TableError, as
  // a database that refuses a row would.
  void FailNextStore() { fail_next_store_ = true; }

 private:
  std::size_t Column(std::string_view field) const;

  TableDef def_;
  std::vector<std::vector<FieldValue>> rows_;
  std::optional<std::size_t> current_;
  enum class State { kBrowse, kNew, kChanged } state_ = State::kBrowse;
  std::vector<FieldValue> before_edit_;
  bool eof_ = true;
  int suspended_ = 0;
  std::int64_t next_key_ = 1;
  bool fail_next_store_ = false;
};

}  // namespace kit
