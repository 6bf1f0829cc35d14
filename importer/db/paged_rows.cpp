/*
 * Hands out single rows by place number from a bounded cache of pages. Recount has to succeed
 * first: it fixes the count and the highest key that places refer to, and until then the count is
 * 0 and no row is found. A lookup turns the place into a page, reads that page if the cache lacks
 * it, and drops the one used longest ago when the cache is full. Edits go to the database first
 * and then refresh the cached copy.
 */
#include "importer/db/paged_rows.h"

#include <algorithm>

#include "importer/db/sql_rows.h"

namespace kit {

PagedRows::PagedRows(SqliteConnection& connection, const TableDef& def)
    : connection_(connection), def_(def) {
  const std::string table = QuotedIdentifier(def_.name);
  const std::string key = QuotedIdentifier(kKeyColumn);
  std::string names;
  // The column order of def_ becomes the order of the values in a Row, which is why front() is the
  // key in the code below.
  for (const ColumnDef& column : def_.columns)
    names += (names.empty() ? "" : ", ") + QuotedIdentifier(column.name);
  const std::string select = "SELECT " + names + " FROM " + table + " ";
  // One statement, so that the count and the highest key are of one moment.
  count_query_.sql =
      "SELECT (SELECT COUNT(*) FROM " + table + "), (SELECT MAX(" + key + ") FROM " + table + ")";
  // ReadRows binds by position, so the value lists in ReadPage must follow the order of the
  // question marks: key, highest key, limit.
  after_key_.sql =
      select + "WHERE " + key + " > ? AND " + key + " <= ? ORDER BY " + key + " LIMIT ?";
  before_key_.sql = select + "WHERE " + key + " < ? ORDER BY " + key + " DESC LIMIT ?";
  from_first_.sql = select + "WHERE " + key + " <= ? ORDER BY " + key + " LIMIT ? OFFSET ?";
  from_last_.sql = select + "WHERE " + key + " <= ? ORDER BY " + key + " DESC LIMIT ? OFFSET ?";
  by_key_.sql = select + "WHERE " + key + " = ?";
  data_version_.sql = "PRAGMA data_version";
}

SqlError PagedRows::Ready(Query& query) {
  if (query.statement.prepared() || query.statement.Prepare(connection_, query.sql))
    return SqlError();
  return query.statement.error();
}

SqlError PagedRows::ReadRows(Query& query, const std::vector<StoredValue>& values,
                             std::vector<Row>& rows) {
  rows.clear();
  if (SqlError error = Ready(query)) return error;
  SqliteStatement& statement = query.statement;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!statement.BindStored(static_cast<int>(i) + 1, values[i])) return statement.error();
  const int width = statement.ColumnCount();
  while (statement.Next()) {
    Row row(static_cast<std::size_t>(width));
    // SQLite's text pointers hold only until the next step or reset, so a value is made Owned
    // before the loop moves on.
    for (int i = 0; i < width; ++i) row[static_cast<std::size_t>(i)] = Owned(statement.Column(i));
    rows.push_back(std::move(row));
  }
  // Next ends the loop at the last row and on a failure alike; the error tells them apart. Rows
  // read before a failure are cleared, so that part of a page is not taken for a whole one.
  SqlError error = statement.error();
  statement.Reset();
  if (error) rows.clear();
  return error;
}

// SQLite's data_version does not move for commits of this same connection, so edits made through
// Update do not look like changes from outside.
std::optional<std::int64_t> PagedRows::DataVersion() {
  std::vector<Row> rows;
  if (ReadRows(data_version_, {}, rows) || rows.size() != 1 || rows[0].empty()) return std::nullopt;
  const auto* version = std::get_if<std::int64_t>(&rows[0][0]);
  return version ? std::optional<std::int64_t>(*version) : std::nullopt;
}

SqlError PagedRows::Recount() {
  pages_.clear();
  // Asked before counting: a change in between is seen as one at the next
  // question, not missed.
  read_version_ = DataVersion();
  std::vector<Row> rows;
  SqlError error = ReadRows(count_query_, {}, rows);
  if (error || rows.size() != 1 || rows[0].size() != 2) return error;
  const auto* count = std::get_if<std::int64_t>(&rows[0][0]);
  count_ = count ? *count : 0;
  // NULL for an empty table, but then no page is read: Find turns away every place while count_ is
  // 0.
  highest_key_ = rows[0][1];
  return error;
}

bool PagedRows::FileChanged() {
  // Asked often, while the window waits for input: never waiting for
  // another program's lock.
  const NoWaitForLocks no_wait(connection_);
  const std::optional<std::int64_t> version = DataVersion();
  // When Recount could not get a version, read_version_ is empty, and the first version that can
  // be read counts as a change.
  if (!version || version == read_version_) return false;
  read_version_ = version;
  pages_.clear();
  return true;
}

std::optional<bool> PagedRows::HoldsKey(const CellValue& key, SqlError* error) {
  std::vector<Row> rows;
  if ((*error = ReadRows(by_key_, {Viewed(key)}, rows))) return std::nullopt;
  return !rows.empty();
}

PagedRows::Row* PagedRows::Find(std::int64_t row, SqlError* error) {
  if (row < 0 || row >= count_) return nullptr;
  Page& page = Load(row / kPageRows);
  if (page.error) {
    if (error) *error = page.error;
    return nullptr;
  }
  // Place 300 is on page 2 (300 / 128), at index 44 (300 % 128). The pointer returned leads into
  // the cache and is good only until its page is dropped.
  const auto place = static_cast<std::size_t>(row % kPageRows);
  return place < page.rows.size() ? &page.rows[place] : nullptr;
}

const PagedRows::Row* PagedRows::At(std::int64_t row, SqlError* error) { return Find(row, error); }

PagedRows::Page& PagedRows::Load(std::int64_t number) {
  auto found = pages_.find(number);
  if (found == pages_.end()) {
    Page page;
    page.error = ReadPage(number, page.rows);
    // Dropped only now: the page just read may have been found from it.
    if (pages_.size() >= kCachedPages) DropLeastUsedPage();
    found = pages_.emplace(number, std::move(page)).first;
  }
  found->second.last_use = ++uses_;
  return found->second;
}

SqlError PagedRows::ReadPage(std::int64_t number, std::vector<Row>& rows) {
  const std::int64_t first = number * kPageRows;
  // Only the last page wants fewer rows: with 1000 counted, page 7 starts at 896 and wants 104.
  const std::int64_t wanted = std::min<std::int64_t>(kPageRows, count_ - first);
  auto usable = [this](std::int64_t neighbour) -> const Page* {
    auto it = pages_.find(neighbour);
    return it != pages_.end() && !it->second.error ? &it->second : nullptr;
  };
  const Page* before = usable(number - 1);
  const Page* after = usable(number + 1);
  const StoredValue highest = Viewed(highest_key_);
  SqlError error;
  bool backwards = false;
  // A short page here lacks rows that were counted, so its last key does not mark where this page
  // begins.
  if (before && before->rows.size() == std::size_t{kPageRows}) {
    error = ReadRows(after_key_, {Viewed(before->rows.back().front()), highest, wanted}, rows);
  } else if (after && !after->rows.empty()) {
    error = ReadRows(before_key_, {Viewed(after->rows.front().front()), wanted}, rows);
    backwards = true;
  } else if (first <= count_ - (first + wanted)) {
    // OFFSET steps over the rows it skips, so the shorter side is taken. With 1000 rows, page 3
    // skips 384 from the front instead of 488 from the back; page 4 has 512 before it and 360
    // after it, and is read from the back.
    error = ReadRows(from_first_, {highest, wanted, first}, rows);
  } else {
    error = ReadRows(from_last_, {highest, wanted, count_ - (first + wanted)}, rows);
    backwards = true;
  }
  // Pages are kept in ascending key order; the neighbour lookups above rely on it when they take
  // front() and back() as a page's edges.
  if (backwards) std::reverse(rows.begin(), rows.end());
  return error;
}

void PagedRows::DropLeastUsedPage() {
  auto least = std::min_element(pages_.begin(), pages_.end(), [](const auto& a, const auto& b) {
    return a.second.last_use < b.second.last_use;
  });
  if (least != pages_.end()) pages_.erase(least);
}

void PagedRows::ForgetFailedPages() {
  std::erase_if(pages_, [](const auto& entry) { return static_cast<bool>(entry.second.error); });
}

// Does not touch last_use, so an edit has no influence on which page is dropped next.
PagedRows::Row* PagedRows::Cached(std::int64_t row) {
  auto page = pages_.find(row / kPageRows);
  if (page == pages_.end()) return nullptr;
  const auto place = static_cast<std::size_t>(row % kPageRows);
  return place < page->second.rows.size() ? &page->second.rows[place] : nullptr;
}

PagedRows::Edit PagedRows::Update(std::int64_t row, const CellValue& key, std::size_t column,
                                  const FieldValue& value, SqlError* error) {
  Query& update = updates_[column];
  if (update.sql.empty()) update.sql = UpdateSql(def_, {column});
  if ((*error = Ready(update))) return Edit::kFailed;
  SqliteStatement& statement = update.statement;
  if (!statement.Bind(1, value) || !statement.BindStored(2, Viewed(key)) || !statement.Run()) {
    *error = statement.error();
    return Edit::kFailed;
  }
  // SQLite counts a matched row as changed even when the new value equals the old one, so 0 means
  // that no row had the key.
  if (connection_.Changes() == 0) return Edit::kRowGone;
  // The row as the database holds it now, where the cache holds it.
  Row* cached = CachedWithKey(row, key);
  std::vector<Row> stored;
  // Read back, not copied from value, because SQLite may convert it to the column's affinity. If
  // this read fails the edit is still stored, and the cached row keeps its earlier values.
  if (cached && !ReadRows(by_key_, {Viewed(key)}, stored) && stored.size() == 1)
    *cached = std::move(stored.front());
  return Edit::kStored;
}

PagedRows::Row* PagedRows::CachedWithKey(std::int64_t row, const CellValue& key) {
  Row* at_place = Cached(row);
  // The key is compared because another row may be at this place by now. The search that follows
  // covers at most 32 pages of 128 rows.
  if (at_place && at_place->front() == key) return at_place;
  // An edit of the row the user clicked, which has moved since.
  for (auto& [number, page] : pages_) {
    for (Row& cached : page.rows)
      if (cached.front() == key) return &cached;
  }
  return nullptr;
}

std::size_t PagedRows::cached_rows() const {
  std::size_t rows = 0;
  for (const auto& [number, page] : pages_) rows += page.rows.size();
  return rows;
}

}  // namespace kit
