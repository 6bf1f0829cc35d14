// The view of one grid: a table view that tells its model's presenter
// (grid_model.h) where the user clicks, before the click is handled, where
// its current row moves, and when an editor closes without storing; and
// that closes its open editor when the presenter asks.
#pragma once

#include <QTableView>
#include <optional>

namespace kit {

class GridView final : public QTableView {
  Q_OBJECT

 public:
  explicit GridView(QWidget* parent = nullptr) : QTableView(parent) {}

  // Closes the open editor without storing: the text it held, or nothing
  // when no editor was open.
  std::optional<QString> CloseOpenEditor();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

}  // namespace kit
