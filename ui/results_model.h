#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "results/memory_budget.h"
#include "ui/results_view.h"

namespace dorvena {

class ResultsStore;

// The results grid's cells, read from the store when the view paints them:
// millions of schedules never become millions of cell strings. The grid
// still keeps a few bytes a row, which it takes from the store's budget for
// every stored row, so that a filter showing more of them needs no more.
class ResultsModel : public QAbstractTableModel {
 public:
  // A view counts its rows in an int: the rows past 2^31 - 1 are never shown.
  static constexpr std::int64_t kMostRows = INT_MAX;
  // What Qt's grid keeps for each row it has (measured: 8 to 10 bytes).
  static constexpr std::size_t kGridBytesPerRow = 10;

  // Rows are shown in the view's order.
  ResultsModel(const ResultsStore& store, ResultsView& view, QObject* parent = nullptr);

  // Runs change, a change of the store or of the order, for the grid, also
  // when a failure cuts it short. The order goes back to found order and the
  // grid lets go of its rows at the start; at the end it takes as many as the
  // budget allows.
  void Update(const std::function<void()>& change);
  // Runs change, a change of the order or of the fixes alone: the grid keeps
  // its rows and their memory, so an order or a filter takes only what is left.
  void Reorder(const std::function<void()>& change);

  // Every text the column can show, its header first; for a measure's
  // column, its widest.
  QStringList columnTexts(int column) const;
  // The subjects' columns; the measures' follow them.
  int subjectColumnCount() const;
  // The measure column `column` shows, if it is one.
  std::optional<ResultsView::Measure> measureOf(int column) const;
  // The measures' cells and names show anew, the grid's rows and selection
  // staying: after a change of the crowd window's days.
  void RefreshMeasures();
  // The last update showed fewer rows than the store has, up to kMostRows,
  // for want of memory.
  bool rowsCutForMemory() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The grid shows no headers; screen readers take the subject and measure
  // names from here.
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  void TakeRows();

  const ResultsStore& store_;
  ResultsView& view_;
  std::int64_t rows_ = kMostRows;  // before the first update: whatever the store has
  MemoryShare rowsShare_;
};

inline constexpr std::string_view kRowsOutOfMemoryMessage =
    "Nincs elég memória az összes megoldás megjelenítéséhez.";

}  // namespace dorvena
