// Every proprietary indicator on the committed 300-bar series against the values computed
// independently by tests/indicators/data/make_reference.py (pandas and numpy).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "formula/BandedDecisionSpectrumIndex.h"
#include "formula/ChipLayout.h"
#include "formula/GreatDealIndex.h"
#include "formula/MainEnergyColumnIndex.h"
#include "formula/MultiSpaceBoundaryIndex.h"
#include "formula/OffenAndDefenTable.h"
#include "formula/OneLineFutureIndex.h"
#include "tests/indicators/BarCsv.h"

namespace {

// LineOf reads a whole line out of an indicator, and Getter points at one of CIndexBase's per-bar
// getters, called as (index.*getter)(i).
typedef std::function<const std::vector<double>&(CIndexBase&)> LineOf;
typedef double (CIndexBase::*Getter)(int);

// Pairs a reference.csv column with the indicator line that must match it.
struct Line {
  const char* column;
  LineOf line;
  Getter getter;  // the pane's getter that returns this line, or null
};

// One indicator type, the reference column holding its states, and every line checked for it.
struct IndicatorCase {
  int type;
  const char* stateColumn;
  std::vector<Line> lines;
};

// The reference dynamic_cast throws std::bad_cast when a case names a member of a class other than
// the one CreateIndex built, instead of reading the wrong member.
template <typename T>
LineOf Member(std::vector<double> T::*member) {
  return [member](CIndexBase& index) -> const std::vector<double>& { return dynamic_cast<T&>(index).*member; };
}

// Built once on the first call and shared by the tests below. Every column named here must exist
// in reference.csv, since reference.at throws on a missing name.
const std::vector<IndicatorCase>& Cases() {
  static const std::vector<IndicatorCase> cases = {
      {INDEX_TAMSEL, "tamsel_state",
       {{"tamsel_ema12", Member(&CChipLayout::m_vecEmaShort), nullptr},
        {"tamsel_ema47", Member(&CChipLayout::m_vecEmaLong), nullptr}}},
      {INDEX_VORRICK, "vorrick_state",
       {{"vorrick_dif", Member(&CMainEnergyColumnIndex::m_vecDif), nullptr},
        {"vorrick_dea", Member(&CMainEnergyColumnIndex::m_vecDea), nullptr}}},
      {INDEX_DRAVELLE, "dravelle_state",
       {{"dravelle_rsv", Member(&CMultiSpaceBoundaryIndex::m_vecRsv), &CIndexBase::GetValue}}},
      {INDEX_SILVANE, "silvane_state",
       {{"silvane_ma12", Member(&CBandedDecisionSpectrumIndex::m_vecMaShort), nullptr},
        {"silvane_ma47", Member(&CBandedDecisionSpectrumIndex::m_vecMaLong), nullptr}}},
      {INDEX_PELLARO, "pellaro_state",
       {{"pellaro_value", Member(&COffenAndDefenTable::m_vecValue), &CIndexBase::GetValue}}},
      {INDEX_QUENMAR, "quenmar_state",
       {{"quenmar_ma10", Member(&CGreatDealIndex::m_vecMaShort), nullptr},
        {"quenmar_ma23", Member(&CGreatDealIndex::m_vecMaLong), nullptr},
        {"quenmar_deviation", Member(&CGreatDealIndex::m_vecDeviation), nullptr},
        {"quenmar_upper", Member(&CGreatDealIndex::m_vecUpper), nullptr},
        {"quenmar_lower", Member(&CGreatDealIndex::m_vecLower), nullptr},
        {"quenmar_prevlower", Member(&CGreatDealIndex::m_vecPrevLower), &CIndexBase::GetBandValue},
        {"quenmar_signal", Member(&CGreatDealIndex::m_vecSignal), &CIndexBase::GetSignalValue}}},
      {INDEX_NORWICK, "norwick_state",
       {{"norwick_x", Member(&COneLineFutureIndex::m_vecX), &CIndexBase::GetLineValue},
        {"norwick_y", Member(&COneLineFutureIndex::m_vecY), nullptr}}},
  };
  return cases;
}

// Copies the bars into the array m_pBars points at and counts all of them before Calculate, so
// each call starts from a freshly created indicator.
std::unique_ptr<CIndexBase> Compute(int type, const std::vector<KLineBar>& bars) {
  std::unique_ptr<CIndexBase> index(CreateIndex(type));
  index->m_pBars->assign(bars.begin(), bars.end());
  index->m_nBarCount = static_cast<int>(index->m_pBars->size());
  index->Calculate();
  return index;
}

class IndicatorReference : public ::testing::Test {
 protected:
  // Reads both fixtures once for the whole suite. An unreadable bars file leaves bars empty, which
  // SetUp reports before any test indexes into it.
  static void SetUpTestSuite() {
    bars = ReadBarCsv(IndicatorDataPath("bars.csv"));
    reference = ReadColumnsCsv(IndicatorDataPath("reference.csv"));
  }
  // Stops each test early with the fixture path in the message when the bars did not load as 300
  // rows.
  void SetUp() override { ASSERT_EQ(bars.size(), 300u) << "fixture " << IndicatorDataPath("bars.csv"); }
  static std::vector<KLineBar> bars;
  static std::map<std::string, std::vector<double>> reference;
};
std::vector<KLineBar> IndicatorReference::bars;
std::map<std::string, std::vector<double>> IndicatorReference::reference;

TEST_F(IndicatorReference, FixturesAreThere) {
  ASSERT_EQ(bars.size(), 300u);
  // Every reference column must cover all 300 bars, or the per-bar loops below would read past the
  // end.
  for (const auto& [name, column] : reference) EXPECT_EQ(column.size(), 300u) << name;
}

TEST_F(IndicatorReference, LinesAndStatesMatchTheIndependentComputation) {
  ASSERT_EQ(bars.size(), 300u);
  for (const IndicatorCase& c : Cases()) {
    SCOPED_TRACE(c.stateColumn);
    auto index = Compute(c.type, bars);
    const std::vector<double>& states = reference.at(c.stateColumn);
    ASSERT_EQ(index->m_vecState.size(), states.size());
    for (size_t i = 0; i < states.size(); ++i) {
      // States are stored in the CSV as doubles and compared after conversion to int.
      EXPECT_EQ(index->GetState(static_cast<int>(i)), static_cast<int>(states[i])) << "bar " << i;
    }
    for (const Line& line : c.lines) {
      SCOPED_TRACE(line.column);
      const std::vector<double>& expected = reference.at(line.column);
      const std::vector<double>& actual = line.line(*index);
      ASSERT_EQ(actual.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is 1e-9 absolute for values of magnitude up to 1 and relative above that,
        // so an expected 2500 allows 2.5e-6.
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << "bar " << i;
        if (line.getter) {
          // Where a getter exists it must return the stored line value exactly, not just within
          // tolerance.
          EXPECT_EQ((index.get()->*line.getter)(static_cast<int>(i)), actual[i]) << "bar " << i;
        }
      }
    }
  }
}

TEST_F(IndicatorReference, MovingMeansStayZeroUntilTheirPeriodIsFilled) {
  struct WarmUp {
    const char* column;
    size_t firstValid;
  };
  // firstValid is the period minus one, so a 12-bar mean first exists at bar index 11.
  const WarmUp cases[] = {{"silvane_ma12", 11}, {"silvane_ma47", 46}, {"quenmar_ma10", 9}, {"quenmar_ma23", 22}};
  auto silvane = Compute(INDEX_SILVANE, bars);
  auto quenmar = Compute(INDEX_QUENMAR, bars);
  for (const WarmUp& w : cases) {
    SCOPED_TRACE(w.column);
    const std::string name = w.column;
    const std::vector<double>& line =
        name == "silvane_ma12"   ? dynamic_cast<CBandedDecisionSpectrumIndex&>(*silvane).m_vecMaShort
        : name == "silvane_ma47" ? dynamic_cast<CBandedDecisionSpectrumIndex&>(*silvane).m_vecMaLong
        : name == "quenmar_ma10" ? dynamic_cast<CGreatDealIndex&>(*quenmar).m_vecMaShort
                                 : dynamic_cast<CGreatDealIndex&>(*quenmar).m_vecMaLong;
    for (size_t i = 0; i < w.firstValid; ++i) EXPECT_EQ(line[i], 0.0) << i;
    // Checks only that the first full window gives a positive mean, not its value, which the test
    // above covers.
    EXPECT_GT(line[w.firstValid], 0.0);
  }
}

TEST_F(IndicatorReference, SeriesHoldsTheMarksTheFixtureWasMadeFor) {
  // The fixture's slide and rebounds: an entry at 172, a second qualifying bar at 175 inside the
  // cool-down (no mark), a mark at 190 while still holding (state 2), an exit at 202.
  auto index = Compute(INDEX_QUENMAR, bars);
  std::vector<int> marks, entries, exits;
  for (int i = 0; i < 300; ++i) {
    if (index->GetSignalValue(i) == 1.0) marks.push_back(i);
    if (index->GetState(i) == 0) entries.push_back(i);
    if (index->GetState(i) == 1) exits.push_back(i);
  }
  EXPECT_EQ(marks, (std::vector<int>{172, 190}));
  EXPECT_EQ(entries, std::vector<int>{172});
  EXPECT_EQ(exits, std::vector<int>{202});
}

TEST_F(IndicatorReference, APrefixOfTheBarsGivesThePrefixOfTheResults) {
  // The chart adds bars page by page; every value of a bar depends only on the bars up to it.
  const std::vector<KLineBar> prefix(bars.begin(), bars.begin() + 137);
  for (const IndicatorCase& c : Cases()) {
    SCOPED_TRACE(c.stateColumn);
    auto full = Compute(c.type, bars);
    auto part = Compute(c.type, prefix);
    for (int i = 0; i < 137; ++i) EXPECT_EQ(part->GetState(i), full->GetState(i)) << i;
    for (const Line& line : c.lines) {
      for (int i = 0; i < 137; ++i) EXPECT_EQ(line.line(*part)[i], line.line(*full)[i]) << line.column << " " << i;
    }
  }
}

TEST_F(IndicatorReference, RecalculatingStartsFromScratch) {
  for (const IndicatorCase& c : Cases()) {
    SCOPED_TRACE(c.stateColumn);
    auto index = Compute(c.type, bars);
    // Copied by value, so the later recalculations cannot change it.
    const std::vector<int> first = index->m_vecState;
    // Shrinks the indicator's own array to 50 bars; a line that kept entries from the first run
    // would still have 300 here.
    index->m_pBars->resize(50);
    index->m_nBarCount = 50;
    index->Calculate();
    EXPECT_EQ(index->m_vecState.size(), 50u);
    for (const Line& line : c.lines) EXPECT_EQ(line.line(*index).size(), 50u) << line.column;
    index->m_pBars->assign(bars.begin(), bars.end());
    index->m_nBarCount = 300;
    index->Calculate();
    // Restoring all 300 bars must reproduce the first states exactly, so nothing from the 50-bar
    // run carries over.
    EXPECT_EQ(index->m_vecState, first);
  }
}

}  // namespace
