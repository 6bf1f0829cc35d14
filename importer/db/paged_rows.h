// The rows of one of Mardo's tables as a grid reads them: counted with
// SELECT COUNT(*), then read a page at a time in the order of their hidden
// "Key", and the pages used last kept in a small cache.
//
// No statement stays open between two calls: each is read to its end and
// finished before the call returns, so the connection holds no read of its
// own while the window waits for input, and other programs (Mardo, sqlite3)
// can write Mardo.db meanwhile.
//
// A page is found from a neighbour in the cache by its key (the rows after
// the last key of the page before it, or before the first key of the page
// after it), otherwise by its place counted from the nearer end of the
// table. Rows are read up to the highest key there was when they were
// counted: rows another program appends later are not seen, and the places
// of those counted do not move, until Recount.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mardo_schema.h"

namespace kit {

class PagedRows {
 public:
  // A row's values in the order of the table's columns, the key first.
  using Row = std::vector<QVariant>;

  // REQUIRES the table is in db with the columns of def, the key first.
  // Reads nothing yet: Recount does.
  PagedRows(const QSqlDatabase& db, const TableDef& def);
  PagedRows(const PagedRows&) = delete;
  PagedRows& operator=(const PagedRows&) = delete;

  // Counts the rows anew and forgets every row read. When the database
  // refuses, the table counts as empty and the error is returned.
  QSqlError Recount();
  std::int64_t count() const { return count_; }

  // The row at place `row` (0 for the lowest key), read with its page when
  // it is not in the cache. Nothing when the page cannot be read (*error
  // then tells why; a page that failed is not read again until
  // ForgetFailedPages) or when the row is gone since it was counted (*error
  // then holds no error).
  const Row* At(std::int64_t row, QSqlError* error);
  // Lets the pages that could not be read be read again.
  void ForgetFailedPages();

  // Stores value into a column of the row at place `row` (UPDATE ... WHERE
  // "Key" = ?) and reads the row back. REQUIRES At(row) gave the row.
  QSqlError Update(std::int64_t row, std::size_t column, const QVariant& value);

  // The rows in the cache (for the benchmark and the tests).
  std::size_t cached_rows() const;

  static constexpr int kPageRows = 128;
  static constexpr std::size_t kCachedPages = 32;

 private:
  struct Page {
    std::vector<Row> rows;
    QSqlError error;  // valid: the page could not be read
    std::uint64_t last_use = 0;
  };

  Row* Find(std::int64_t row, QSqlError* error);
  // The page in the cache, read first when it is not there.
  Page& Load(std::int64_t number);
  QSqlError ReadPage(std::int64_t number, std::vector<Row>& rows);
  void DropLeastUsedPage();

  QSqlDatabase db_;
  TableDef def_;
  QSqlQuery count_query_, after_key_, before_key_, from_first_, from_last_, by_key_;
  std::int64_t count_ = 0;
  QVariant highest_key_;
  std::unordered_map<std::int64_t, Page> pages_;
  std::uint64_t uses_ = 0;
};

}  // namespace kit
