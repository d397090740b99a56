#pragma once
// The geometry the K-line engine hands to its indicator panes before every paint, and one pane's
// entry. Both are plain records.
#include <cstdint>

#include "platform/win/WinTypes.h"

#pragma pack(push, 4)
struct ChartLayout {
  RECT plot;         // the whole drawing area
  RECT main;         // the main chart
  RECT strip;        // the 25-px strip under the main chart
  int firstVisible;  // leftmost bar shown
  int lastVisible;   // rightmost bar shown
  int crossIndex;    // bar under the crosshair, -1 when none
  float barWidth;
  float gap;
  float max;         // the main chart's price range
  float min;
};
#pragma pack(pop)
static_assert(sizeof(ChartLayout) == 76, "ChartLayout is a 76-byte record");

struct PaneEntry {
  char name[20];          // the indicator's display name or the formula's name
  RECT pane;              // drawing rectangle
  RECT title;             // title line: the pane moved 5 px right, 18 px high
  RECT strip;             // the 25-px selector strip
  char displayText[64];   // a formula's title with its parameters
  int hidden;             // 1 when the layout leaves no room
};

// Window messages the chart window posts to itself.
#define WM_CHART_REPLY (WM_APP + 0x140)  // wParam: a ChartReply* the receiver frees
