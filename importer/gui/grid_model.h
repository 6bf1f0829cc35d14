// The Qt table model over a grid's presenter (grid_presenter.h): its
// columns, rows and cells as the presenter gives them, numbers written as
// the user's locale writes them, and the presenter's grid display, so that
// the view follows what the presenter does. The presenter holds every rule;
// this only translates between it and Qt's model and view.
//
// An editor opens with data(EditRole) (BeginEdit) and closes with setData
// (CommitEdit), or without it (the view tells, grid_view.h).
#pragma once

#include <QAbstractTableModel>
#include <QTimer>
#include <functional>

#include "importer/app/grid_presenter.h"

namespace kit {

class GridView;

class GridModel final : public QAbstractTableModel, public GridDisplay {
  Q_OBJECT

 public:
  // REQUIRES presenter outlives the model; shows it from now on.
  explicit GridModel(GridPresenter& presenter, QObject* parent = nullptr);
  ~GridModel() override;

  GridPresenter& presenter() { return presenter_; }
  // The view that shows the model, for its editor and whether it is shown.
  void SetView(GridView* view) { view_ = view; }
  // Where messages for the user go.
  void SetMessageHandler(std::function<void(MessageKind, const QString&)> handler) {
    on_message_ = std::move(handler);
  }

  // The model column of a grid column's name, or -1; the name of a column.
  int ColumnOf(std::string_view name) const { return presenter_.ColumnOf(name); }
  QString FieldName(int column) const;
  // The rows held in memory.
  std::size_t CachedRowCount() const { return presenter_.CachedRowCount(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // GridDisplay.
  void RowCountChanged(int before, int now) override;
  void ShowRowsAnew(int first, int last) override;
  void ReadAnew(const std::function<void()>& read) override;
  std::optional<Utf8String> CloseEditor() override;
  bool IsShown() const override;
  void SetRedraw(bool on) override;
  void ShowMessage(MessageKind kind, const Utf8String& text) override;
  void CallBackIn(int ms) override;

 private:
  bool IsCell(const QModelIndex& index) const;

  GridPresenter& presenter_;
  GridView* view_ = nullptr;
  QTimer call_back_;
  std::function<void(MessageKind, const QString&)> on_message_;
};

// "###,##0.00": thousands grouped and two decimals, with the locale's
// separators.
QString MoneyText(double value, const QLocale& locale);

}  // namespace kit
