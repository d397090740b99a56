/*
 * Maps the screening bit masks onto a page's check boxes and back, driven by the tables of
 * ScreenMasks. Condition boxes are named prefix plus a table suffix; mode and market boxes use the
 * table's fixed names. Reading ORs in the bit of each checked box. Showing sets every box of a
 * table, so bits absent from the mask clear their boxes.
 */
#include "screening/MaskBoxes.h"

#include "platform/dui/UIButton.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/AfxString.h"
#include "screening/ScreenMasks.h"

namespace {

// Null when no control has that name or it is not a check box; the callers treat that as unchecked
// or skip it.
CCheckBoxUI* Box(CPaintManagerUI& pm, const CString& name) {
  return dynamic_cast<CCheckBoxUI*>(pm.FindControl(name));
}

bool Checked(CPaintManagerUI& pm, const CString& name) {
  CCheckBoxUI* box = Box(pm, name);
  return box && box->GetCheck();
}

void Check(CPaintManagerUI& pm, const CString& name, bool on) {
  if (CCheckBoxUI* box = Box(pm, name)) box->SetCheck(on, false);
}

CString CondBoxName(const char* prefix, const CondMaskEntry& e) { return CString(prefix) + e.suffix; }

}  // namespace

int ReadCondBoxes(CPaintManagerUI& pm, const char* prefix) {
  int mask = 0;
  // With cond_Tamsel and cond_Norwick checked, 0x02 | 0x80 gives 0x82.
  for (const auto& e : CondMaskTable()) mask |= Checked(pm, CondBoxName(prefix, e)) ? e.bit : 0;
  return mask;
}

void ShowCondBoxes(CPaintManagerUI& pm, const char* prefix, int mask) {
  for (const auto& e : CondMaskTable()) Check(pm, CondBoxName(prefix, e), (mask & e.bit) != 0);
}

bool IsCondBoxName(const char* prefix, const char* name) {
  for (const auto& e : CondMaskTable()) {
    if (CondBoxName(prefix, e) == name) return true;
  }
  return false;
}

CCheckBoxUI* FindCondBox(CPaintManagerUI& pm, const char* prefix, int bit) {
  for (const auto& e : CondMaskTable()) {
    // Null both for a bit with no table entry and for a page that lacks that box.
    if (e.bit == bit) return Box(pm, CondBoxName(prefix, e));
  }
  return nullptr;
}

int ReadModeBoxes(CPaintManagerUI& pm) {
  int mask = 0;
  for (const auto& e : ModeMaskTable()) mask |= Checked(pm, e.box) ? e.bit : 0;
  return mask;
}

void ShowModeBoxes(CPaintManagerUI& pm, int mask) {
  for (const auto& e : ModeMaskTable()) Check(pm, e.box, (mask & e.bit) != 0);
}

int ReadMarketBoxes(CPaintManagerUI& pm) {
  int mask = 0;
  for (const auto& e : MarketMaskTable()) mask |= Checked(pm, e.box) ? e.bit : 0;
  return mask;
}

void ShowMarketBoxes(CPaintManagerUI& pm, int mask) {
  for (const auto& e : MarketMaskTable()) Check(pm, e.box, (mask & e.bit) != 0);
}
