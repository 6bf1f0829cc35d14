/*
 * Tells the presenter about clicks, moves of the current row and closed editors, each before Qt's
 * own handling. With a model other than GridModel it behaves as a plain table view.
 */
#include "importer/gui/grid_view.h"

#include <QLineEdit>
#include <QMouseEvent>

#include "importer/gui/grid_model.h"

namespace kit {

namespace {

GridPresenter* PresenterOf(QAbstractItemModel* model) {
  auto* grid = qobject_cast<GridModel*>(model);
  return grid ? &grid->presenter() : nullptr;
}

}  // namespace

std::optional<QString> GridView::CloseOpenEditor() {
  if (state() != QAbstractItemView::EditingState) return std::nullopt;
  auto* editor = qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
  if (!editor) return std::nullopt;
  const QString text = editor->text();
  // Calls the base class directly, past the override below, so the presenter that asked for this
  // gets no EditClosed. The text is read first, while the editor still holds it.
  QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  return text;
}

void GridView::mousePressEvent(QMouseEvent* event) {
  if (GridPresenter* presenter = PresenterOf(model()))
    presenter->Clicked(indexAt(event->position().toPoint()).row());
  QTableView::mousePressEvent(event);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The row is -1 when there is no current cell, as after a reset.
  if (GridPresenter* presenter = PresenterOf(model())) presenter->CurrentRowMoved(current.row());
  QTableView::currentChanged(current, previous);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // After a commit, the presenter has ended the edit already.
  if (GridPresenter* presenter = PresenterOf(model())) presenter->EditClosed();
  QTableView::closeEditor(editor, hint);
}

}  // namespace kit
