// The model behind one grid: the rows of one of Mardo's tables, edited in
// place. Rows are fetched as the grid scrolls (never all at once), edits are
// stored at once, and every row is found by its hidden "Key", so an edit
// changes exactly the row it was made in, even when two rows hold the same
// values.
//
// Values are shown as the program shows them: dates "dd/mm/yyyy", texts one
// character per byte, and the columns given a money format "###,##0.00"
// (thousands grouped, two decimals, the system's separators). What the user
// types is converted by the rule every value follows into a field
// (ConvertForField); a value that does not fit is refused with a message.
#pragma once

#include <QSqlTableModel>

#include <functional>
#include <set>
#include <string>

#include "mardo_schema.h"
#include "sql_values.h"

namespace kit {

class GridModel final : public QSqlTableModel {
  Q_OBJECT

 public:
  // REQUIRES the table is in db with the columns of def.
  GridModel(const QSqlDatabase& db, const TableDef& def, QObject* parent = nullptr);

  // Columns shown with two decimals and grouped thousands.
  void SetMoneyColumns(std::set<std::string> names) { money_columns_ = std::move(names); }
  // Where a refused edit is reported.
  void SetErrorHandler(std::function<void(const QString&)> handler) { on_error_ = std::move(handler); }

  int KeyColumn() const { return fieldIndex(SchemaName(kKeyColumn)); }
  // The model column of a table column, or -1.
  int ColumnOf(std::string_view name) const;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const ColumnDef* Column(int model_column) const;
  QString DisplayText(const QVariant& raw, const ColumnDef& column) const;
  QString EditText(const QVariant& raw, const ColumnDef& column) const;
  void Report(const QString& message);

  TableDef def_;
  std::set<std::string> money_columns_;
  std::function<void(const QString&)> on_error_;
};

// "###,##0.00": thousands grouped and two decimals, with the locale's
// separators.
QString MoneyText(double value, const QLocale& locale);

}  // namespace kit
