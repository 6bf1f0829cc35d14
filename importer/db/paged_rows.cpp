#include "paged_rows.h"

#include <QStringList>

#include <algorithm>

#include "sql_rows.h"
#include "sql_values.h"

namespace kit {

namespace {

QSqlQuery Prepared(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // A statement that does not prepare fails when it runs: its error is shown
  // there.
  query.prepare(sql);
  return query;
}

// Runs a prepared SELECT of whole rows, reads every row it gives into rows
// and finishes it; rows are left empty when the database refuses.
QSqlError ReadRows(QSqlQuery& query, std::size_t columns, std::vector<PagedRows::Row>& rows) {
  rows.clear();
  QSqlError error;
  if (query.exec()) {
    while (query.next()) {
      PagedRows::Row row(columns);
      for (std::size_t i = 0; i < columns; ++i) row[i] = query.value(static_cast<int>(i));
      rows.push_back(std::move(row));
    }
  }
  error = query.lastError();
  query.finish();
  if (error.isValid()) rows.clear();
  return error;
}

}  // namespace

PagedRows::PagedRows(const QSqlDatabase& db, const TableDef& def) : db_(db), def_(def) {
  const QString table = QuotedIdentifier(def_.name);
  const QString key = QuotedIdentifier(kKeyColumn);
  QStringList names;
  for (const ColumnDef& column : def_.columns) names << QuotedIdentifier(column.name);
  const QString select =
      QStringLiteral("SELECT %1 FROM %2 ").arg(names.join(QStringLiteral(", ")), table);
  // One statement, so that the count and the highest key are of one moment.
  count_query_ = Prepared(
      db_,
      QStringLiteral("SELECT (SELECT COUNT(*) FROM %1), (SELECT MAX(%2) FROM %1)").arg(table, key));
  after_key_ = Prepared(
      db_, select + QStringLiteral("WHERE %1 > ? AND %1 <= ? ORDER BY %1 LIMIT ?").arg(key));
  before_key_ =
      Prepared(db_, select + QStringLiteral("WHERE %1 < ? ORDER BY %1 DESC LIMIT ?").arg(key));
  from_first_ =
      Prepared(db_, select + QStringLiteral("WHERE %1 <= ? ORDER BY %1 LIMIT ? OFFSET ?").arg(key));
  from_last_ = Prepared(
      db_, select + QStringLiteral("WHERE %1 <= ? ORDER BY %1 DESC LIMIT ? OFFSET ?").arg(key));
  by_key_ = Prepared(db_, select + QStringLiteral("WHERE %1 = ?").arg(key));
}

QSqlError PagedRows::Recount() {
  pages_.clear();
  count_ = 0;
  highest_key_ = QVariant();
  QSqlError error;
  if (count_query_.exec() && count_query_.next()) {
    count_ = count_query_.value(0).toLongLong();
    highest_key_ = count_query_.value(1);
  }
  error = count_query_.lastError();
  count_query_.finish();
  if (error.isValid()) count_ = 0;
  return error;
}

PagedRows::Row* PagedRows::Find(std::int64_t row, QSqlError* error) {
  if (row < 0 || row >= count_) return nullptr;
  Page& page = Load(row / kPageRows);
  if (page.error.isValid()) {
    if (error) *error = page.error;
    return nullptr;
  }
  const auto place = static_cast<std::size_t>(row % kPageRows);
  return place < page.rows.size() ? &page.rows[place] : nullptr;
}

const PagedRows::Row* PagedRows::At(std::int64_t row, QSqlError* error) { return Find(row, error); }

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

QSqlError PagedRows::ReadPage(std::int64_t number, std::vector<Row>& rows) {
  const std::int64_t first = number * kPageRows;
  const qlonglong wanted = std::min<std::int64_t>(kPageRows, count_ - first);
  auto usable = [this](std::int64_t neighbour) -> const Page* {
    auto it = pages_.find(neighbour);
    return it != pages_.end() && !it->second.error.isValid() ? &it->second : nullptr;
  };
  const Page* before = usable(number - 1);
  const Page* after = usable(number + 1);
  QSqlQuery* query = nullptr;
  bool backwards = false;
  if (before && before->rows.size() == std::size_t{kPageRows}) {
    query = &after_key_;
    query->bindValue(0, before->rows.back().front());
    query->bindValue(1, highest_key_);
    query->bindValue(2, wanted);
  } else if (after && !after->rows.empty()) {
    query = &before_key_;
    query->bindValue(0, after->rows.front().front());
    query->bindValue(1, wanted);
    backwards = true;
  } else if (first <= count_ - (first + wanted)) {
    query = &from_first_;
    query->bindValue(0, highest_key_);
    query->bindValue(1, wanted);
    query->bindValue(2, qlonglong{first});
  } else {
    query = &from_last_;
    query->bindValue(0, highest_key_);
    query->bindValue(1, wanted);
    query->bindValue(2, qlonglong{count_ - (first + wanted)});
    backwards = true;
  }
  const QSqlError error = ReadRows(*query, def_.columns.size(), rows);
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
  std::erase_if(pages_, [](const auto& entry) { return entry.second.error.isValid(); });
}

QSqlError PagedRows::Update(std::int64_t row, std::size_t column, const QVariant& value) {
  QSqlError error;
  Row* values = Find(row, &error);
  if (!values) return error;
  QSqlQuery update = Prepared(
      db_, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
               .arg(QuotedIdentifier(def_.name), QuotedIdentifier(def_.columns[column].name),
                    QuotedIdentifier(kKeyColumn)));
  update.bindValue(0, value);
  update.bindValue(1, values->front());
  if (!update.exec()) return update.lastError();
  update.finish();
  (*values)[column] = value;
  // The row as the database holds it now.
  by_key_.bindValue(0, values->front());
  std::vector<Row> stored;
  if (!ReadRows(by_key_, def_.columns.size(), stored).isValid() && stored.size() == 1)
    *values = std::move(stored.front());
  return QSqlError();
}

std::size_t PagedRows::cached_rows() const {
  std::size_t rows = 0;
  for (const auto& [number, page] : pages_) rows += page.rows.size();
  return rows;
}

}  // namespace kit
