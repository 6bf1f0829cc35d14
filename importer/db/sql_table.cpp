#include "sql_table.h"

#include <QSqlError>
#include <QStringList>

#include "field_conversion.h"
#include "sql_error.h"
#include "sql_values.h"

namespace kit {

QString QuotedIdentifier(std::string_view name) {
  QString text = SchemaName(name);
  text.replace(u'"', QStringLiteral("\"\""));
  return u'"' + text + u'"';
}

namespace {

QString ColumnList(const TableDef& def, std::size_t from) {
  QStringList names;
  for (std::size_t i = from; i < def.columns.size(); ++i)
    names << QuotedIdentifier(def.columns[i].name);
  return names.join(QStringLiteral(", "));
}

// What ToSqlValue stores as NULL: Null and the empty text.
bool StoredAsNull(const FieldValue& value) {
  if (IsNull(value)) return true;
  const auto* text = std::get_if<std::string>(&value);
  return text && text->empty();
}

}  // namespace

SqlTable::SqlTable(const QSqlDatabase& db, const TableDef& def) : db_(db), def_(def) {
  const QString table = QuotedIdentifier(def_.name);
  const QString key = QuotedIdentifier(kKeyColumn);
  const QString all_columns = ColumnList(def_, 0);
  QStringList placeholders, assignments;
  for (std::size_t i = 1; i < def_.columns.size(); ++i) {
    placeholders << QStringLiteral("?");
    assignments << QuotedIdentifier(def_.columns[i].name) + QStringLiteral(" = ?");
  }
  insert_ = Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, ColumnList(def_, 1), placeholders.join(QStringLiteral(", "))));
  update_ = Prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(table, assignments.join(QStringLiteral(", ")), key));
  first_ = Prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4")
                       .arg(all_columns, table, key)
                       .arg(kReadAhead));
  next_ = Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ? ORDER BY %3 LIMIT %4")
                      .arg(all_columns, table, key)
                      .arg(kReadAhead));
  last_ = Prepare(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 DESC LIMIT 1").arg(all_columns, table, key));
  count_ = CountRows();

  // An INSERT that leaves a column out stores its default: only columns
  // whose default is Null may be left out.
  narrow_inserts_ = def_.columns.size() <= 64;
  QSqlQuery info(db_);
  info.setForwardOnly(true);
  if (narrow_inserts_ && info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
    while (info.next()) {
      if (info.value(4).isNull()) continue;
      const std::string name = info.value(1).toString().toStdString();
      for (std::size_t i = 1; i < def_.columns.size(); ++i)
        if (def_.columns[i].name == name) always_named_ |= std::uint64_t{1} << i;
    }
    if (info.lastError().isValid()) narrow_inserts_ = false;
  } else {
    narrow_inserts_ = false;
  }
}

QSqlQuery& SqlTable::InsertFor(std::uint64_t named) {
  const std::uint64_t every = ((std::uint64_t{1} << (def_.columns.size() - 1)) - 1) << 1;
  if (!narrow_inserts_ || named == 0 || named == every) return insert_;
  auto found = insert_forms_.find(named);
  if (found == insert_forms_.end()) {
    // Rows of ever new shapes are not worth counting without end.
    if (insert_forms_.size() >= kCountedForms) return insert_;
    found = insert_forms_.emplace(named, InsertForm{}).first;
  }
  InsertForm& form = found->second;
  if (form.statement) return *form.statement;
  if (++form.uses < kUsesToPrepare || prepared_forms_ >= kPreparedForms) return insert_;
  QStringList names, placeholders;
  for (std::size_t i = 1; i < def_.columns.size(); ++i) {
    if (!(named >> i & 1)) continue;
    names << QuotedIdentifier(def_.columns[i].name);
    placeholders << QStringLiteral("?");
  }
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  // Should this form not prepare, the full one stores the row just as well.
  if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(QuotedIdentifier(def_.name), names.join(QStringLiteral(", ")),
                              placeholders.join(QStringLiteral(", ")))))
    return insert_;
  ++prepared_forms_;
  form.statement = std::move(query);
  return *form.statement;
}

QSqlQuery SqlTable::Prepare(const QString& sql) const {
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  if (!query.prepare(sql)) Fail(query);
  return query;
}

void SqlTable::Fail(const QSqlQuery& query) const { ThrowDatabaseError(db_, query.lastError()); }

void SqlTable::Exec(QSqlQuery& query) const {
  if (!query.exec()) {
    const QSqlError error = query.lastError();
    query.finish();
    ThrowDatabaseError(db_, error);
  }
}

std::size_t SqlTable::Column(std::string_view field) const {
  // The imports name the fields of a row mostly in the table's order: look
  // from the one after the last found first.
  const std::size_t n = def_.columns.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (last_column_ + 1 + k) % n;
    if (def_.columns[i].name == field) {
      last_column_ = i;
      return i;
    }
  }
  throw TableError("Field '" + std::string(field) + "' not found in table " + def_.name);
}

std::int64_t SqlTable::CountRows() {
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuotedIdentifier(def_.name))) ||
      !query.next())
    Fail(query);
  const std::int64_t count = query.value(0).toLongLong();
  query.finish();
  return count;
}

bool SqlTable::LoadFirstRowOf(QSqlQuery& query, bool keep_ahead) {
  Exec(query);
  // Read the rows whole and release the statement before converting, so
  // that no read stays open on the database when a value does not fit.
  std::deque<std::vector<QVariant>> rows;
  while (query.next()) {
    std::vector<QVariant> raw(def_.columns.size());
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = query.value(static_cast<int>(i));
    rows.push_back(std::move(raw));
    if (!keep_ahead) break;
  }
  const QSqlError error = query.lastError();
  query.finish();
  if (rows.empty()) {
    if (error.isValid()) ThrowDatabaseError(db_, error);
    return false;
  }
  ahead_ = std::move(rows);
  try {
    TakeRowAhead();
  } catch (const TableError&) {
    ahead_.clear();
    throw;
  }
  return true;
}

void SqlTable::TakeRowAhead() {
  const std::vector<QVariant>& raw = ahead_.front();
  std::vector<FieldValue> values(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i)
    values[i] = FromSqlValue(raw[i], def_.columns[i].kind, def_.columns[i].name);
  row_ = std::move(values);
  ahead_.pop_front();
}

void SqlTable::LoadLastRow() {
  if (!LoadFirstRowOf(last_)) row_.reset();
}

void SqlTable::Post() {
  if (state_ == State::kBrowse) return;
  std::vector<FieldValue>& row = *row_;
  if (state_ == State::kNew) {
    std::uint64_t named = always_named_;
    for (std::size_t i = 1; i < row.size() && i < 64; ++i)
      if (!StoredAsNull(row[i])) named |= std::uint64_t{1} << i;
    QSqlQuery& insert = InsertFor(named);
    const bool every_column = &insert == &insert_;
    int position = 0;
    for (std::size_t i = 1; i < row.size(); ++i)
      if (every_column || (named >> i & 1)) insert.bindValue(position++, ToSqlValue(row[i]));
    Exec(insert);
    row[0] = static_cast<std::int64_t>(insert.lastInsertId().toLongLong());
    insert.finish();
  } else {
    for (std::size_t i = 1; i < row.size(); ++i)
      update_.bindValue(static_cast<int>(i - 1), ToSqlValue(row[i]));
    update_.bindValue(static_cast<int>(row.size() - 1), ToSqlValue(row[0]));
    Exec(update_);
    update_.finish();
  }
  ++changes_;
  state_ = State::kBrowse;
}

void SqlTable::Cancel() {
  if (state_ == State::kNew) {
    state_ = State::kBrowse;
    --count_;
    try {
      LoadLastRow();
    } catch (const TableError&) {
      // The database cannot be read now (another program locks it): leave
      // no current row rather than fail while dropping one.
      row_.reset();
    }
    ahead_.clear();
    eof_ = !row_.has_value();
  } else if (state_ == State::kChanged) {
    state_ = State::kBrowse;
    row_ = before_edit_;
  }
}

void SqlTable::Append() {
  Post();
  ahead_.clear();
  if (row_)
    row_->assign(def_.columns.size(), Null{});  // the room of the row before, reused
  else
    row_ = std::vector<FieldValue>(def_.columns.size());
  state_ = State::kNew;
  ++count_;
  eof_ = false;
}

void SqlTable::Edit() {
  if (!row_) {
    Append();
    return;
  }
  if (state_ != State::kBrowse) return;
  before_edit_ = *row_;
  state_ = State::kChanged;
}

void SqlTable::SetField(std::string_view field, const FieldValue& value) {
  const std::size_t column = Column(field);
  if (!row_ || state_ == State::kBrowse)
    throw TableError("Table " + def_.name + " is not in edit or append mode");
  if (column == 0) throw TableError("Field '" + std::string(field) + "' cannot be modified");
  (*row_)[column] = ConvertForField(value, def_.columns[column].kind, field);
}

FieldValue SqlTable::GetField(std::string_view field) {
  const std::size_t column = Column(field);
  if (!row_) return Null{};
  return (*row_)[column];
}

void SqlTable::First() {
  Post();
  ahead_.clear();
  if (!LoadFirstRowOf(first_, true)) row_.reset();
  eof_ = !row_.has_value();
}

void SqlTable::Next() {
  Post();
  if (!row_) {
    eof_ = true;
    return;
  }
  if (!ahead_.empty()) {
    TakeRowAhead();
    return;
  }
  next_.bindValue(0, ToSqlValue((*row_)[0]));
  if (!LoadFirstRowOf(next_, true)) eof_ = true;
}

void SqlTable::Empty() {
  QSqlQuery query(db_);
  if (!query.exec(QStringLiteral("DELETE FROM %1").arg(QuotedIdentifier(def_.name)))) Fail(query);
  ++changes_;
  count_ = 0;
  row_.reset();
  ahead_.clear();
  state_ = State::kBrowse;
  eof_ = true;
}

void SqlTable::SuspendDisplay() {
  if (suspended_++ == 0 && display_hook_) display_hook_(true);
}

void SqlTable::ResumeDisplay() {
  if (suspended_ == 0) return;
  if (--suspended_ == 0 && display_hook_) display_hook_(false);
}

void SqlTable::EndDisplaySuspension() {
  if (suspended_ == 0) return;
  suspended_ = 1;
  ResumeDisplay();
}

void SqlTable::Reload() {
  ++changes_;
  row_.reset();
  ahead_.clear();
  state_ = State::kBrowse;
  eof_ = true;
  counted_ = false;
  count_ = CountRows();
  counted_ = true;
}

}  // namespace kit
