// The rows of one of Mardo's tables as a grid reads them: counted with
// SELECT COUNT(*), then read a page at a time in the order of their hidden
// "Key", and the pages used last kept in a small cache.
//
// No statement stays open between two calls: each is read to its end and
// reset before the call returns, so the connection holds no read of its own
// while the window waits for input, and other programs (Mardo, sqlite3) can
// write Mardo.db meanwhile. FileChanged tells when one did: the cached
// pages are then forgotten.
//
// A page is found from a neighbour in the cache by its key (the rows after
// the last key of the page before it, or before the first key of the page
// after it), otherwise by its place counted from the nearer end of the
// table. Rows are read up to the highest key there was when they were
// counted: rows another program appends later are not seen, and the places
// of those counted do not move, until Recount.
//
// Values are kept as SQLite gives them (texts as UTF-8) and stored through
// the same statement type and bindings as the imports'.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "importer/core/field_value.h"
#include "importer/core/mardo_schema.h"
#include "importer/db/sql_error.h"
#include "importer/db/sql_values.h"
#include "importer/db/sqlite_connection.h"
#include "importer/db/sqlite_statement.h"

namespace kit {

class PagedRows {
 public:
  // A row's values in the order of the table's columns, the key first.
  using Row = std::vector<CellValue>;

  // REQUIRES the table is on connection with the columns of def, the key
  // first, and connection outlives this object. Reads nothing yet: Recount
  // does.
  PagedRows(SqliteConnection& connection, const TableDef& def);
  PagedRows(const PagedRows&) = delete;
  PagedRows& operator=(const PagedRows&) = delete;

  // Counts the rows anew and forgets every row read. When the database
  // refuses, the count stays as it was and the error is returned.
  SqlError Recount();
  std::int64_t count() const { return count_; }

  // Whether another connection has changed the file since the rows were
  // counted or last asked (SQLite's data_version). When it has, every page
  // read is forgotten: the rows are read anew, at the places counted until
  // Recount. Asked without waiting for another program's lock: a file that
  // cannot be asked now counts as unchanged, and is asked again next time.
  bool FileChanged();

  // The row at place `row` (0 for the lowest key), read with its page when
  // it is not in the cache. Nothing when the page cannot be read (*error
  // then tells why; a page that failed is not read again until
  // ForgetFailedPages) or when the row is gone since it was counted (*error
  // then holds no error).
  const Row* At(std::int64_t row, SqlError* error);
  // Lets the pages that could not be read be read again.
  void ForgetFailedPages();

  enum class Edit { kStored, kRowGone, kFailed };
  // Stores value (converted for its field) into a column of the row with
  // key (UPDATE ... WHERE "Key" = ?), and reads the row back into the cache
  // where the cache holds it (at place `row`, or elsewhere when it moved). kRowGone when no row has
  // that key any more (another program deleted it); kFailed with *error when the database refuses.
  [[nodiscard]] Edit Update(std::int64_t row, const CellValue& key, std::size_t column,
                            const FieldValue& value, SqlError* error);

  // Whether a row with key is in the table now (SELECT by "Key"): true or
  // false, or nothing with *error when the database refuses.
  std::optional<bool> HoldsKey(const CellValue& key, SqlError* error);

  // The rows in the cache (for the benchmark and the tests).
  std::size_t cached_rows() const;

  static constexpr int kPageRows = 128;
  static constexpr std::size_t kCachedPages = 32;

 private:
  struct Page {
    std::vector<Row> rows;
    SqlError error;  // set: the page could not be read
    std::uint64_t last_use = 0;
  };
  // A statement prepared at its first use, so that a database that is busy
  // while the window opens spoils no grid for good.
  struct Query {
    std::string sql;
    SqliteStatement statement;
  };

  Row* Find(std::int64_t row, SqlError* error);
  // The row at place `row` when its page is in the cache.
  Row* Cached(std::int64_t row);
  // The row with key in the cache, looked for at place `row` first.
  Row* CachedWithKey(std::int64_t row, const CellValue& key);
  // The page in the cache, read first when it is not there.
  Page& Load(std::int64_t number);
  SqlError ReadPage(std::int64_t number, std::vector<Row>& rows);
  // Prepares query when it is not yet: the error, if it cannot be.
  SqlError Ready(Query& query);
  // Binds values from position 1, runs a prepared SELECT of whole rows,
  // reads every row it gives into rows and resets it; rows are left empty
  // when the database refuses.
  SqlError ReadRows(Query& query, const std::vector<StoredValue>& values, std::vector<Row>& rows);
  // The data_version of the file now; nothing when it cannot be read.
  std::optional<std::int64_t> DataVersion();
  void DropLeastUsedPage();

  SqliteConnection& connection_;
  TableDef def_;
  Query count_query_, after_key_, before_key_, from_first_, from_last_, by_key_, data_version_;
  std::map<std::size_t, Query> updates_;  // by column
  std::int64_t count_ = 0;
  CellValue highest_key_;
  std::optional<std::int64_t> read_version_;
  std::unordered_map<std::int64_t, Page> pages_;
  std::uint64_t uses_ = 0;
};

}  // namespace kit
