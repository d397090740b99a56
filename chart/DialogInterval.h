#pragma once
// CDialogInterval: the pop-up with the statistics of the bars selected on the K-line chart. The
// chart window creates it once, fills and shows it on "区间统计", and hides it when the selection is
// cleared. Its close button only tells the chart, which hides it.
#include <vector>

#include "chart/IntervalStats.h"
#include "formula/KLineBar.h"
#include "ui/SkinDialog.h"

class CDialogInterval : public CSkinDialog {
 public:
  static constexpr UINT kTemplateId = 158;

  CDialogInterval();
  ~CDialogInterval() override;

  void SetData(double previousClose, const std::vector<KLineBar>& bars);
  const IntervalStats& Stats() const { return m_stats; }
  // True while no mouse-leave tracking is armed: the cursor is not over the pop-up.
  bool TrackLeave() const { return m_trackLeave != 0; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawClient(CDC* dc, int width, int height) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  void OnCancel() override;

 private:
  CWnd* m_pParentWnd = nullptr;
  IntervalStats m_stats;
  int m_trackLeave = 1;
};
