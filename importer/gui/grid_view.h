// The view of one grid: a table view that tells its model (grid_model.h)
// where the user clicks, before the click is handled and can make the grid
// read its rows anew, and where its current row moves. An edit then goes
// to the row the user clicked (ClickedRow, grid_cells.h).
#pragma once

#include <QTableView>

namespace kit {

class GridView final : public QTableView {
 public:
  explicit GridView(QWidget* parent = nullptr) : QTableView(parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

}  // namespace kit
