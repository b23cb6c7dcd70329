/*
 * Drives the status presenter through a fake display the way the window does, letting the rules
 * settle the game first and then showing it. The fake keeps the last text per panel and field and
 * counts every write, draw, caption, tip and control change. The tests check how names, the
 * computer suffix and amounts are formatted, that a missing third seat shows as a grey, empty
 * panel, and that refreshing an unchanged game writes nothing. They also check a player going
 * broke and the placeholder game shown before the first start.
 */
#include <gtest/gtest.h>

#include <map>

#include "GameFixture.h"
#include "core/StatusPresenter.h"

namespace quillbury {
namespace {

// Records what the presenter shows and how often it touches the display.
class FakeView final : public StatusView {
 public:
  // Every call is counted, even one that repeats the same text, so the counters show whether the
  // presenter skips writes that would change nothing.
  void SetPanelText(int panel, PanelField field, const std::string& text) override {
    panel_[{panel, field}] = text;
    ++panelWrites;
  }
  void DrawStatusPanel(int panel, std::int32_t colour) override {
    panelColour[panel] = colour;
    ++panelDraws;
  }
  void SetTurnCaption(const std::string& text) override {
    caption = text;
    ++captionWrites;
  }
  void SetTip(const std::string& text) override {
    tip = text;
    ++tipWrites;
  }
  void SetRollEnabled(bool enabled) override {
    rollEnabled = enabled;
    ++controlWrites;
  }
  void SetActionsEnabled(bool enabled) override {
    actionsEnabled = enabled;
    ++controlWrites;
  }
  // "<unset>" tells a field that was never written apart from one written as an empty string,
  // which the grey-panel test relies on.
  std::string Panel(int panel, PanelField field) const {
    auto it = panel_.find({panel, field});
    return it == panel_.end() ? std::string("<unset>") : it->second;
  }

  // Public so tests can take a count after one refresh and compare it after more.
  int panelWrites = 0, panelDraws = 0, captionWrites = 0, tipWrites = 0, controlWrites = 0;
  std::string caption, tip;
  bool rollEnabled = false, actionsEnabled = false;
  std::map<int, std::int32_t> panelColour;

 private:
  std::map<std::pair<int, PanelField>, std::string> panel_;
};

// The window's refresh: the rules settle, the presenter shows.
class StatusRefreshTest : public testing::GameTest {
 protected:
  // The rules go first, so whatever the refresh settles, such as a player dropping out, is already
  // in the game that is shown.
  void Refresh() {
    rules.RefreshStatus();
    presenter.Show(game, {rules.RollAllowed(), rules.ActionsAllowed()});
  }
  FakeView port;
  // Members are built in declaration order, so port exists before the presenter is handed a
  // reference to it.
  StatusPresenter presenter{port};
};

TEST_F(StatusRefreshTest, PanelsShowEachPlayerAndTheCpuSuffix) {
  StartGame(2, true);
  PlayerAt(0).Loan = 1;
  Refresh();
  EXPECT_EQ(port.Panel(0, PanelField::Name), "Mr. Gambler");
  EXPECT_EQ(port.Panel(1, PanelField::Name), "Bart Broker  [CPU]");
  // Amounts use dots between thousands and a comma before two decimals; the total is cash less
  // loans, 5,000,000 - 1 = 4,999,999.
  EXPECT_EQ(port.Panel(0, PanelField::Cash), "5.000.000,00");
  EXPECT_EQ(port.Panel(0, PanelField::Loans), "1,00");
  EXPECT_EQ(port.Panel(0, PanelField::Total), "4.999.999,00");
  EXPECT_EQ(port.Panel(0, PanelField::Salary), "300.000,00");
  EXPECT_EQ(port.Panel(0, PanelField::Lots), "0,00");
  EXPECT_EQ(port.caption, "Mr. Gambler's turn");
  EXPECT_EQ(port.tip, kLoanTipText);
  game.CurrentPlayer = 1;
  Refresh();
  // The computer suffix belongs only to the panel name, never to the turn caption.
  EXPECT_EQ(port.caption, "Bart Broker's turn") << "no CPU suffix in the caption";
  EXPECT_EQ(port.tip, "");
  PlayerAt(1).Level = ComputerLevel::Strong;
  Refresh();
  // A set level is added inside the brackets of the suffix.
  EXPECT_EQ(port.Panel(1, PanelField::Name), "Bart Broker  [CPU (Strong)]");
}

TEST_F(StatusRefreshTest, ThirdPanelIsGreyAndEmptyInATwoPlayerGame) {
  StartGame(3);
  Refresh();
  EXPECT_EQ(port.panelColour[2], kPanelColour);
  EXPECT_EQ(port.Panel(2, PanelField::Name), "Mr. Gambler");
  // Starting again with two players must blank the third panel, which last showed a name.
  StartGame(2);
  Refresh();
  EXPECT_EQ(port.panelColour[2], kGreyPanelColour);
  EXPECT_EQ(port.panelColour[0], kPanelColour);
  for (auto f : {PanelField::Name, PanelField::Cash, PanelField::Lots, PanelField::Buildings,
                 PanelField::Loans, PanelField::Total, PanelField::Salary}) {
    EXPECT_EQ(port.Panel(2, f), "");
  }
}

TEST_F(StatusRefreshTest, RefreshesWithNothingNewDrawNothing) {
  StartGame(3);
  Refresh();
  const int writes = port.panelWrites, draws = port.panelDraws, captions = port.captionWrites,
            tips = port.tipWrites;
  // A hundred refreshes of an unchanged game must add no writes or draws.
  for (int i = 0; i < 100; ++i) Refresh();
  EXPECT_EQ(port.panelWrites, writes);
  EXPECT_EQ(port.panelDraws, draws);
  EXPECT_EQ(port.captionWrites, captions);
  EXPECT_EQ(port.tipWrites, tips);
  PlayerAt(1).Money += 1;
  Refresh();
  // One extra unit of cash changes two fields of one panel, cash and total, so exactly two writes
  // follow.
  EXPECT_EQ(port.panelWrites, writes + 2) << "cash and total of one panel";
  // Over all 102 refreshes the two controls were set only once each, because their flags never
  // changed.
  EXPECT_EQ(port.controlWrites, 2) << "Roll and the actions were set once";
  random.Roll(1, 2);
  rules.Roll();
  // Showing the controls alone is enough to disable Roll and the actions once the walk has begun,
  // adding two writes.
  presenter.ShowControls({rules.RollAllowed(), rules.ActionsAllowed()});
  EXPECT_FALSE(port.rollEnabled);
  EXPECT_FALSE(port.actionsEnabled);
  EXPECT_EQ(port.controlWrites, 4);
}

TEST_F(StatusRefreshTest, BrokePlayerKeepsHisFiguresAndLosesHisToken) {
  StartGame(3);
  Refresh();
  PlayerAt(2).Money = -30000;
  Refresh();
  EXPECT_FALSE(PlayerAt(2).Playing);
  // The refresh that puts the player out leaves his figures on the panel rather than blanking it
  // as for an empty seat.
  EXPECT_EQ(port.Panel(2, PanelField::Cash), "70.000,00");
  EXPECT_EQ(port.Panel(2, PanelField::Total), "-30.000,00");
}

TEST_F(StatusRefreshTest, PlaceholderBeforeTheFirstGameShowsZeroesAndNoCaption) {
  // The placeholder game has no names, zero amounts, no caption and a grey third panel.
  rules.SetUpPlaceholderGame();
  Refresh();
  EXPECT_EQ(port.Panel(0, PanelField::Cash), "0,00");
  EXPECT_EQ(port.Panel(0, PanelField::Name), "");
  EXPECT_EQ(port.caption, "");
  EXPECT_EQ(port.panelColour[2], kGreyPanelColour);
}

}  // namespace
}  // namespace quillbury
