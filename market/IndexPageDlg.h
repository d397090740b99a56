#pragma once
// The first page of each market host: the China, Hong Kong and US index pages. Each shows the
// market-index panel with the market's main indices as intraday mini charts; the Hong Kong page adds
// the rank list of every Hong Kong index, and the US page six rank boards in a three-column grid. The
// index region gives way to the quick-trade panel: shown while that panel is hidden, hidden while it
// is shown.
#include <memory>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "market/ChildPages.h"
#include "market/RankListParam.h"
#include "ui/UIDialog.h"

class CChildRankDlg;
class CMarketIndexDlg;
class CUsStockList;

// What tells the three index pages apart.
struct IndexPageSpec {
  const char* skin;
  const char* indexRegion;
  const char* listRegion;
  const char* panelTag;
  std::vector<const char*> codes;  // the panel's indices, in this order
  int nMainTab;                    // the back pair's wParam (0 US, 1 Hong Kong, 2 China)
  int nIndexPercent;               // height of the index region, in percent of the page; 100 the whole page
};
const IndexPageSpec& ChinaIndexPageSpec();
const IndexPageSpec& HongKongIndexPageSpec();
const IndexPageSpec& UsIndexPageSpec();

// The index codes of a page as the panel keeps them.
std::vector<StockCode> MakeIndexCodes(const IndexPageSpec& spec);
// The index region's height on a page of that client height: the whole page for China, 40 % (cut to
// an integer) for Hong Kong and US.
int IndexRegionHeight(const IndexPageSpec& spec, int clientHeight);

// The six boards of the US index page, in their grid order.
std::vector<RankListParam> MakeUsBoardDescriptors();

class CIndexPageDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;

  CIndexPageDlg(const IndexPageSpec& spec, CWnd* pParent);
  ~CIndexPageDlg() override;

  BOOL CreatePage(CWnd* pParent);
  CDuiString GetSkinFile() override { return m_spec.skin; }
  void InitWindow() override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CMarketIndexDlg* GetPanel() const { return m_pPanel; }
  CControlUI* GetIndexRegion() const { return m_pIndexRegion; }
  // The panel's refresh period and clock for the panel made next (tests).
  static void SetPanelRefreshForTests(int ms);

 protected:
  void OnDestroy() override;
  // The page's own part of a refresh, after the panel was asked.
  virtual void RefreshLists(WPARAM wParam, LPARAM lParam) {}
  // The page's own part of a new size, after the index region's height.
  virtual void LayOutLists() {}

  const IndexPageSpec& m_spec;
  CChildPages m_children;
  CMarketIndexDlg* m_pPanel = nullptr;
  CControlUI* m_pIndexRegion = nullptr;
  CControlUI* m_pListRegion = nullptr;
};

class CCNIndexDlg : public CIndexPageDlg {
 public:
  explicit CCNIndexDlg(CWnd* pParent);
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CHKIndexDlg : public CIndexPageDlg {
 public:
  explicit CHKIndexDlg(CWnd* pParent);
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  CUsStockList* GetList() const { return m_pList; }

 protected:
  void RefreshLists(WPARAM wParam, LPARAM lParam) override;

 private:
  CUsStockList* m_pList = nullptr;
};

class CUSIndexDlg : public CIndexPageDlg {
 public:
  explicit CUSIndexDlg(CWnd* pParent);
  ~CUSIndexDlg() override;
  void InitWindow() override;
  std::vector<CChildRankDlg*> GetBoards() const;

 protected:
  void RefreshLists(WPARAM wParam, LPARAM lParam) override;
  void LayOutLists() override;
  void OnDestroy() override;

 private:
  struct _tag_RankInfo;
  void CreateBoards();

  std::vector<RankListParam> m_descriptors;
  std::vector<std::shared_ptr<_tag_RankInfo>> m_boards;
};

// A market host's page made in its slot: the object and its window (template 130) under host; null
// when the window could not be made.
template <class Page>
CWnd* MakeHostedPage(CWnd* host) {
  auto* page = new Page(host);
  if (!page->CreatePage(host)) {
    delete page;
    return nullptr;
  }
  return page;
}

// The page makers of the three hosts' index slots.
CWnd* MakeCNIndexPage(CWnd* host);
CWnd* MakeHKIndexPage(CWnd* host);
CWnd* MakeUSIndexPage(CWnd* host);
