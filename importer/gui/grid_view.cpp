#include "grid_view.h"

#include <QMouseEvent>

#include "grid_model.h"

namespace kit {

void GridView::mousePressEvent(QMouseEvent* event) {
  if (auto* grid = qobject_cast<GridModel*>(model()))
    grid->Clicked(indexAt(event->position().toPoint()).row());
  QTableView::mousePressEvent(event);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (auto* grid = qobject_cast<GridModel*>(model())) grid->CurrentRowMoved(current.row());
  QTableView::currentChanged(current, previous);
}

}  // namespace kit
