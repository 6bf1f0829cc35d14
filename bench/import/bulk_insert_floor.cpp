/*
 * Copies the record tables of one database into memory as QVariants and writes them into another
 * through Qt's SQL classes, timing the writing. The rows travel between the two steps as
 * TableRows, which carry their table and column names, so the insert builds its SQL from them
 * alone. Database errors end in Fail, which turns Qt's error into an exception.
 */
#include "bulk_insert_floor.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "bench_connection.h"
#include "mardo_schema.h"
#include "record_kinds.h"
#include "sql_rows.h"

namespace kit::bench {

namespace {

[[noreturn]] void Fail(const char* what, const QSqlError& error) {
  throw std::runtime_error(std::string(what) + ": " + error.text().toStdString());
}

QString ColumnList(const std::vector<std::string>& columns) {
  QStringList names;
  for (const std::string& name : columns) names << QuotedIdentifier(name);
  return names.join(QStringLiteral(", "));
}

}  // namespace

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Seconds and nanoseconds join into one figure: 2 s and 500,000,000 ns give 2.5.
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::vector<TableRows> ReadImportedRows(const QSqlDatabase& db) {
  std::vector<TableRows> tables;
  for (const RecordKindInfo& kind : kRecordKinds) {
    const std::string_view name = kind.table_name;
    TableRows rows{std::string(name), {}, {}};
    for (const ColumnDef& column : MardoTable(name).columns)
      if (column.name != kKeyColumn) rows.columns.push_back(column.name);
    QSqlQuery query(db);
    // Rows are read once, front to back, so Qt need not keep earlier ones for going back.
    query.setForwardOnly(true);
    // The three-argument arg() fills its places in one pass, so a percent sign inside a name is
    // not taken for a place marker.
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(ColumnList(rows.columns), QuotedIdentifier(name),
                             QuotedIdentifier(kKeyColumn))))
      Fail("read back", query.lastError());
    const int width = static_cast<int>(rows.columns.size());
    while (query.next()) {
      std::vector<QVariant> row(rows.columns.size());
      for (int i = 0; i < width; ++i) row[static_cast<std::size_t>(i)] = query.value(i);
      rows.rows.push_back(std::move(row));
    }
    // next() returns false at the end and on an error alike; only lastError() tells a complete
    // table from one cut short.
    if (query.lastError().isValid()) Fail("read back", query.lastError());
    tables.push_back(std::move(rows));
  }
  return tables;
}

std::int64_t RowTotal(const std::vector<TableRows>& tables) {
  std::int64_t total = 0;
  for (const TableRows& t : tables) total += static_cast<std::int64_t>(t.rows.size());
  return total;
}

FloorTimes TimeBulkInsert(const std::filesystem::path& folder, const std::vector<TableRows>& tables) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  BenchConnection connection(folder);
  QSqlDatabase& db = connection.db();
  FloorTimes times;
  // The connection is already open here, so opening it is not in the total.
  const auto start = Clock::now();
  if (!db.transaction()) Fail("begin", db.lastError());
  for (const TableRows& t : tables) {
    // A table's time includes building and preparing its statement, but not the shared begin and
    // commit, so these times add up to less than the total.
    const auto table_start = Clock::now();
    QStringList placeholders;
    for (std::size_t i = 0; i < t.columns.size(); ++i) placeholders << QStringLiteral("?");
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QuotedIdentifier(t.table), ColumnList(t.columns),
                                 placeholders.join(QStringLiteral(", ")))))
      Fail("prepare", insert.lastError());
    for (const std::vector<QVariant>& row : t.rows) {
      // Qt counts bind positions from 0. Each row must hold its values in the order of t.columns,
      // as ReadImportedRows builds them.
      for (std::size_t i = 0; i < row.size(); ++i) insert.bindValue(static_cast<int>(i), row[i]);
      if (!insert.exec()) Fail("insert", insert.lastError());
    }
    times.per_table.push_back(seconds(table_start, Clock::now()));
  }
  if (!db.commit()) Fail("commit", db.lastError());
  times.total = seconds(start, Clock::now());
  return times;
}

}  // namespace kit::bench
