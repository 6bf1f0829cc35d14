#include "importer/db/sql_rows.h"

#include <algorithm>
#include <bit>

#include "importer/db/schema_as_made.h"
#include "importer/db/sql_error.h"
#include "importer/db/sql_values.h"

namespace kit {

namespace {

// The names of columns as SQL, each followed by suffix, joined by commas.
template <typename Columns>
std::string ColumnList(const TableDef& def, const Columns& columns, std::string_view suffix = "") {
  std::string list;
  for (std::size_t column : columns) {
    if (!list.empty()) list += ", ";
    list += QuotedIdentifier(def.columns.at(column).name);
    list += suffix;
  }
  return list;
}

std::vector<std::size_t> ColumnsFrom(const TableDef& def, std::size_t from) {
  std::vector<std::size_t> columns;
  for (std::size_t i = from; i < def.columns.size(); ++i) columns.push_back(i);
  return columns;
}

// The INSERT of a row holding values in columns, bound in their order.
std::string InsertSql(const TableDef& def, const std::vector<std::size_t>& columns) {
  std::string placeholders;
  for (std::size_t i = 0; i < columns.size(); ++i) placeholders += i == 0 ? "?" : ", ?";
  return "INSERT INTO " + QuotedIdentifier(def.name) + " (" + ColumnList(def, columns) +
         ") VALUES (" + placeholders + ")";
}

// What SqliteStatement::Bind stores as NULL: Null and the empty text.
bool StoredAsNull(const FieldValue& value) {
  if (IsNull(value)) return true;
  const auto* text = std::get_if<std::string>(&value);
  return text && text->empty();
}

}  // namespace

std::string UpdateSql(const TableDef& def, const std::vector<std::size_t>& columns) {
  return "UPDATE " + QuotedIdentifier(def.name) + " SET " + ColumnList(def, columns, " = ?") +
         " WHERE " + QuotedIdentifier(kKeyColumn) + " = ?";
}

SqlRows::SqlRows(SqliteConnection& connection, const TableDef& def)
    : connection_(connection), def_(def) {
  const std::string table = QuotedIdentifier(def_.name);
  const std::string all_columns = ColumnList(def_, ColumnsFrom(def_, 0));
  insert_ = Prepare(InsertSql(def_, ColumnsFrom(def_, 1)));
  every_column_walk_.first = PrepareWalk(all_columns, false);
  every_column_walk_.next = PrepareWalk(all_columns, true);
  last_ = Prepare("SELECT " + all_columns + " FROM " + table + " ORDER BY " +
                  QuotedIdentifier(kKeyColumn) + " DESC LIMIT 1");

  // An INSERT that leaves a column out stores its default: only columns
  // whose default is Null may be left out.
  narrow_inserts_ = def_.columns.size() <= 64;
  SqliteStatement info;
  if (narrow_inserts_ && info.Prepare(connection_, "PRAGMA table_info(" + table + ")")) {
    while (info.Next()) {
      if (std::holds_alternative<Null>(info.Column(4))) continue;
      const StoredValue column_name = info.Column(1);
      const auto* name = std::get_if<Utf8Text>(&column_name);
      for (std::size_t i = 1; name && i < def_.columns.size(); ++i)
        if (def_.columns[i].name == name->utf8) always_named_ |= std::uint64_t{1} << i;
    }
    if (info.failed()) narrow_inserts_ = false;
  } else {
    narrow_inserts_ = false;
  }
}

SqliteStatement& SqlRows::InsertFor(std::uint64_t named) {
  // Rows of one import mostly come in the same shape, one after another.
  if (last_insert_ && named == last_named_) return *last_insert_;
  // The statement that stores rows of this shape from now on.
  auto settled = [this, named](SqliteStatement& statement) -> SqliteStatement& {
    last_named_ = named;
    last_insert_ = &statement;
    return statement;
  };
  const std::uint64_t every = ((std::uint64_t{1} << (def_.columns.size() - 1)) - 1) << 1;
  if (!narrow_inserts_ || named == 0 || named == every) return settled(insert_);
  auto found = insert_forms_.find(named);
  if (found == insert_forms_.end()) {
    // Rows of ever new shapes are not worth counting without end.
    if (insert_forms_.size() >= kCountedForms) return insert_;
    found = insert_forms_.emplace(named, InsertForm{}).first;
  }
  InsertForm& form = found->second;
  if (form.statement) return settled(*form.statement);
  if (++form.uses < kUsesToPrepare || prepared_forms_ >= kPreparedForms) return insert_;
  std::vector<std::size_t> columns;
  for (std::size_t i = 1; i < def_.columns.size(); ++i)
    if (named >> i & 1) columns.push_back(i);
  SqliteStatement statement;
  // Should this form not prepare, the full one stores the row just as well.
  if (!statement.Prepare(connection_, InsertSql(def_, columns))) return insert_;
  ++prepared_forms_;
  form.statement = std::move(statement);
  return settled(*form.statement);
}

SqliteStatement SqlRows::PrepareWalk(const std::string& columns, bool from_key) const {
  const std::string key = QuotedIdentifier(kKeyColumn);
  return Prepare("SELECT " + columns + " FROM " + QuotedIdentifier(def_.name) +
                 (from_key ? " WHERE " + key + " > ?" : std::string()) + " ORDER BY " + key +
                 " LIMIT " + std::to_string(kReadAhead));
}

void SqlRows::ReadColumns(const std::vector<std::size_t>& columns) {
  DropRowsAhead();
  if (columns.empty() || columns.size() == def_.columns.size()) {
    walk_ = &every_column_walk_;
    return;
  }
  if (some_columns_walk_.columns != columns) {
    const std::string list = ColumnList(def_, columns);
    // Prepared before anything changes, so that a refusal leaves the walk as it was.
    std::vector<std::size_t> left_out;
    for (std::size_t i = 0; i < def_.columns.size(); ++i)
      if (std::find(columns.begin(), columns.end(), i) == columns.end()) left_out.push_back(i);
    Walk walk{columns, std::move(left_out), PrepareWalk(list, false), PrepareWalk(list, true)};
    some_columns_walk_ = std::move(walk);
  }
  walk_ = &some_columns_walk_;
}

SqliteStatement SqlRows::Prepare(const std::string& sql) const {
  SqliteStatement statement;
  if (!statement.Prepare(connection_, sql)) Fail(statement);
  return statement;
}

void SqlRows::Fail(const SqliteStatement& statement) const {
  ThrowDatabaseError(connection_, statement.error());
}

void SqlRows::Run(SqliteStatement& statement) const {
  if (!statement.Run()) Fail(statement);
}

std::int64_t SqlRows::CountRows() {
  SqliteStatement count = Prepare("SELECT COUNT(*) FROM " + QuotedIdentifier(def_.name));
  if (!count.Next()) Fail(count);
  const std::int64_t counted = WholeNumberOf(count.Column(0));
  count.Reset();
  return counted;
}

bool SqlRows::ReadRowsOf(SqliteStatement& select, bool keep_ahead, const Walk& walk,
                         TableRow& row) {
  // Each row is converted as it is read, and the statement is released
  // before a row is given or an error thrown, so that no read stays open on
  // the database when a value does not fit. Such a row ends the rows read:
  // it stays ahead with its error, for the walk to meet when it gets there.
  DropRowsAhead();
  const int width = select.ColumnCount();
  std::size_t read = 0;
  while (select.Next()) {
    if (read == ahead_.size()) ahead_.emplace_back();
    AheadRow& ahead = ahead_[read++];
    ahead.error = nullptr;
    TableRow& values = ahead.values;
    values.resize(def_.columns.size());
    try {
      for (int i = 0; i < width; ++i) {
        const auto column_of_row = static_cast<std::size_t>(i);
        const std::size_t at = walk.columns.empty() ? column_of_row : walk.columns[column_of_row];
        const ColumnDef& column = def_.columns[at];
        ReadStoredValue(select.Column(i), column.kind, column.name, values[at]);
      }
    } catch (const TableError&) {
      ahead.error = std::current_exception();
      break;
    }
    // The place may hold a row given out before, edited since.
    for (std::size_t at : walk.left_out) values[at] = Null{};
    if (!keep_ahead) break;
  }
  select.Reset();
  if (read == 0) {
    if (select.failed()) Fail(select);
    return false;
  }
  ahead_end_ = read;
  try {
    TakeRowAhead(row);
  } catch (const TableError&) {
    DropRowsAhead();
    throw;
  }
  return true;
}

void SqlRows::TakeRowAhead(TableRow& row) {
  AheadRow& ahead = ahead_[ahead_from_];
  if (ahead.error) std::rethrow_exception(ahead.error);
  row.swap(ahead.values);
  ++ahead_from_;
}

bool SqlRows::ReadFirst(TableRow& row) { return ReadRowsOf(walk_->first, true, *walk_, row); }

bool SqlRows::ReadNext(const FieldValue& key, TableRow& row) {
  // The rows read ahead follow the current row: every change that could
  // move them dropped them.
  if (ahead_from_ < ahead_end_) {
    TakeRowAhead(row);
    return true;
  }
  Bind(walk_->next, 1, key);
  return ReadRowsOf(walk_->next, true, *walk_, row);
}

bool SqlRows::ReadLast(TableRow& row) {
  const bool found = ReadRowsOf(last_, false, every_column_walk_, row);
  DropRowsAhead();
  return found;
}

std::int64_t SqlRows::Insert(const TableRow& row) {
  // A new row is the last one: the rows read ahead no longer follow it.
  DropRowsAhead();
  std::uint64_t named = always_named_;
  for (std::size_t i = 1; i < row.size() && i < 64; ++i)
    named |= std::uint64_t{!StoredAsNull(row[i])} << i;
  SqliteStatement& insert = InsertFor(named);
  if (&insert == &insert_) {
    for (std::size_t i = 1; i < row.size(); ++i) Bind(insert, static_cast<int>(i), row[i]);
  } else {
    // A narrower INSERT names the columns of named, in their order (a table
    // of at most 64 columns).
    int position = 1;
    for (std::uint64_t left = named; left != 0; left &= left - 1)
      Bind(insert, position++, row[static_cast<std::size_t>(std::countr_zero(left))]);
  }
  Run(insert);
  return connection_.LastInsertId();
}

void SqlRows::Update(const TableRow& row, const std::vector<std::size_t>& columns) {
  auto found = updates_.find(columns);
  SqliteStatement once;
  if (found == updates_.end()) {
    SqliteStatement statement = Prepare(UpdateSql(def_, columns));
    // Sets of columns without end get a statement each time, not a place.
    if (updates_.size() < kPreparedUpdates)
      found = updates_.emplace(columns, std::move(statement)).first;
    else
      once = std::move(statement);
  }
  SqliteStatement& update = found != updates_.end() ? found->second : once;
  int position = 1;
  for (std::size_t column : columns) Bind(update, position++, row[column]);
  Bind(update, position, row[0]);
  Run(update);
}

void SqlRows::RemoveAll() {
  const SqlError error = connection_.Execute("DELETE FROM " + QuotedIdentifier(def_.name));
  if (error) ThrowDatabaseError(connection_, error);
  DropRowsAhead();
}

// Texts go in and come out through the code page's table, which every byte
// value survives; a whole number, and a date of a four-digit year as its ISO
// text, come back as they went in when the column's type is the schema's.
bool SqlRows::ReadsBackAsSet() { return IsAsTheSchemaMakesIt(connection_, def_.name); }

}  // namespace kit
