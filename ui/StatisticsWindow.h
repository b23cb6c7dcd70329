#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace quillbury::ui {

class WorthHistory;

// The points of one line of worth (in millions, one value per move), at most maxPoints of them:
// beyond that, moves are taken in groups of 2, 4, 8, ..., each group drawn by its lowest and its
// highest value in the order they came, so that no rise or fall goes missing and drawing a line
// costs the same however long the game.
QList<QPointF> SampledLine(const std::vector<std::int64_t>& worth, std::size_t maxPoints);

// A chart of every player's total worth at the end of each move, one line per player in the
// player's owner colour. It stays open beside the board and follows the game.
class StatisticsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit StatisticsWindow(QWidget* owner);
  // Shows the history: the points it has gained since the last call are added, and only a
  // history that began anew is drawn anew, so a move costs the same early and late in a game.
  void Show(const WorthHistory& history);
  // More points than a line of the chart has pixels would only cost time.
  static constexpr std::size_t kMaxPoints = 600;
  // The title and the axes' captions, in the game's language.
  // chartName is what a screen reader says of the chart.
  void SetTexts(const QString& title, const QString& moves, const QString& worth,
                const QString& chartName);
  QChart* Chart() const { return chart_; }

 private:
  void Restart(const WorthHistory& history);
  // Widens an axis only when a value leaves it, to a round range with round ticks, so the
  // axes stay still for most moves and their labels never crowd.
  void Fit(int moves, double low, double high);

  QChart* chart_;
  QChartView* view_;
  QValueAxis* movesAxis_;
  QValueAxis* worthAxis_;
  std::vector<QLineSeries*> series_;
  int generation_ = -1;
  std::size_t shownPoints_ = 0;
  double low_ = 0, high_ = 0;
  QString movesCaption_, worthCaption_;
};

}  // namespace quillbury::ui
