/*
 * Draws each player's worth per move as a line chart that grows with the game. Show appends only
 * the points gained since the last call, switching a line longer than kMaxPoints to SampledLine's
 * reduced copy, and Restart rebuilds every series when the history's generation or line count
 * changes. Fit then widens the axes to round ranges worked out by FitAxis, RoundStep and
 * DecimalsFor.
 */
#include "ui/StatisticsWindow.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/Colours.h"
#include "ui/PlainText.h"
#include "ui/WorthHistory.h"

namespace quillbury::ui {
namespace {

// About five steps of 1, 2 or 5 times a power of ten over the span.
double RoundStep(double span) {
  if (span <= 0) return 1;
  const double raw = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  // Reached when 5 times the power is still short: span 0.37 gives raw 0.074, power 0.01 and a
  // step of 0.1.
  return 10 * power;
}

// The axis range and its ticks for values within [low, high]: round ends and round steps.
struct AxisFit {
  double Low, High, Step;
};

AxisFit FitAxis(double low, double high, double minimumStep) {
  // A quarter more room than needed, so the axis moves seldom.
  const double span = std::max(high - low, minimumStep) * 1.25;
  const double step = std::max(RoundStep(span), minimumStep);
  // For moves 0 to 7 with minimum step 1: span 8.75, step 2, range 0 to 10.
  return {std::floor(low / step) * step, std::ceil(std::max(high, low + span) / step) * step, step};
}

int DecimalsFor(double step) {
  // Step 0.05 gives two decimals and 0.5 gives one; the small epsilon keeps an exact power of ten
  // such as 0.1 from rounding up to an extra decimal.
  return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

double Millions(std::int64_t worth) { return static_cast<double>(worth) / 1e6; }

}  // namespace

QList<QPointF> SampledLine(const std::vector<std::int64_t>& worth, std::size_t maxPoints) {
  std::size_t group = 1;
  while (group < worth.size() && 2 * ((worth.size() + group - 1) / group) > maxPoints) group *= 2;
  QList<QPointF> points;
  for (std::size_t first = 0; first < worth.size(); first += group) {
    const std::size_t end = std::min(first + group, worth.size());
    std::size_t low = first, high = first;
    for (std::size_t i = first; i < end; ++i) {
      if (worth[i] < worth[low]) low = i;
      if (worth[i] > worth[high]) high = i;
    }
    // A group whose lowest and highest value fall on one move adds a single point.
    for (const std::size_t i : {std::min(low, high), std::max(low, high)}) {
      if (points.isEmpty() || points.back().x() != static_cast<double>(i))
        points.append(QPointF(static_cast<double>(i), Millions(worth[i])));
    }
  }
  return points;
}

StatisticsWindow::StatisticsWindow(QWidget* owner)
    : QWidget(owner, Qt::Window),
      chart_(new QChart),
      movesAxis_(new QValueAxis),
      worthAxis_(new QValueAxis),
      movesCaption_(QStringLiteral("Move")),
      worthCaption_(QStringLiteral("Total worth (million $)")) {
  setWindowTitle(QStringLiteral("Statistics"));
  resize(560, 380);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QChartView(chart_, this);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setAccessibleName(QStringLiteral("Total worth of every player by move"));
  layout->addWidget(view_);
  chart_->legend()->setAlignment(Qt::AlignBottom);
  for (QValueAxis* axis : {movesAxis_, worthAxis_}) {
    // Dynamic ticks anchored at 0 put ticks at multiples of the interval Fit sets.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
  }
  movesAxis_->setLabelFormat(QStringLiteral("%d"));
  movesAxis_->setTitleText(ChartText(movesCaption_));
  worthAxis_->setTitleText(ChartText(worthCaption_));
  chart_->addAxis(movesAxis_, Qt::AlignBottom);
  chart_->addAxis(worthAxis_, Qt::AlignLeft);
}

void StatisticsWindow::SetTexts(const QString& title, const QString& moves, const QString& worth,
                                const QString& chartName) {
  setWindowTitle(title);
  view_->setAccessibleName(chartName);
  movesCaption_ = moves;
  worthCaption_ = worth;
  movesAxis_->setTitleText(ChartText(moves));
  worthAxis_->setTitleText(ChartText(worth));
}

void StatisticsWindow::Restart(const WorthHistory& history) {
  // removeAllSeries also deletes the series, so their pointers in series_ are dropped with them.
  chart_->removeAllSeries();
  series_.clear();
  for (const WorthHistory::Line& line : history.Lines()) {
    auto* series = new QLineSeries;
    // The legend lays its text out as markup: a name is shown as typed.
    series->setName(ChartText(QString::fromStdString(line.Name)));
    series->setPen(QPen(FromBgr(line.Colour), 2));
    chart_->addSeries(series);
    series->attachAxis(movesAxis_);
    series->attachAxis(worthAxis_);
    series_.push_back(series);
  }
  generation_ = history.Generation();
  shownPoints_ = 0;
  low_ = 0;
  // Starting at 0 to 0.1 million and 0 to 1 move makes the next Fit refit both axes through its
  // max() checks.
  high_ = 0.1;
  movesAxis_->setRange(0, 1);
  worthAxis_->setRange(0, 0.1);
}

void StatisticsWindow::Show(const WorthHistory& history) {
  const auto& lines = history.Lines();
  if (history.Generation() != generation_ || lines.size() != series_.size()) Restart(history);
  std::size_t points = shownPoints_;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::int64_t>& worth = lines[k].Worth;
    // shownPoints_ is one count for all lines: a line no longer than it adds nothing.
    if (worth.size() <= shownPoints_) continue;
    QList<QPointF> added;
    for (std::size_t i = shownPoints_; i < worth.size(); ++i) {
      // In millions: the axis stays readable from a few thousand to billions.
      const double v = Millions(worth[i]);
      added.append(QPointF(static_cast<double>(i), v));
      // low_ and high_ track the extremes across all lines since Restart, including points drawn
      // only through sampling.
      low_ = std::min(low_, v);
      high_ = std::max(high_, v);
    }
    if (worth.size() <= kMaxPoints) {
      series_[k]->append(added);
    } else {
      // Past kMaxPoints the whole line is replaced by its sampled copy each time, and added serves
      // only for the extremes.
      series_[k]->replace(SampledLine(worth, kMaxPoints));
    }
    points = std::max(points, worth.size());
  }
  shownPoints_ = points;
  Fit(history.Moves(), low_, high_);
}

void StatisticsWindow::Fit(int moves, double low, double high) {
  // The move axis refits when the game passes its end or while it still has its starting range.
  if (moves > movesAxis_->max() || movesAxis_->max() <= 1) {
    const AxisFit x = FitAxis(0, std::max(moves, 1), 1);
    movesAxis_->setRange(0, x.High);
    movesAxis_->setTickInterval(x.Step);
  }
  if (low < worthAxis_->min() || high > worthAxis_->max() || worthAxis_->max() <= 0.1) {
    // Low 0 and high 1.5 million give span 1.875, step 0.5, range 0 to 2 and labels "%.1f".
    const AxisFit y = FitAxis(low, high, 0.01);
    worthAxis_->setRange(y.Low, y.High);
    worthAxis_->setTickInterval(y.Step);
    worthAxis_->setLabelFormat(QStringLiteral("%.%1f").arg(DecimalsFor(y.Step)));
  }
}

}  // namespace quillbury::ui
