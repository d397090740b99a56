/*
 * Maps a settings-window hot-key edit to its [Key] entry by the edit's skin name. Reading the
 * key's display name goes straight to the guide config file with the entry's default code. Storing
 * a key goes through the entry's CAppSettings setter. Both paths look the name up in one fixed
 * table, so an edit whose name is not in it gets an empty text and stores nothing.
 */
#include "app/HotKeyEdits.h"

#include <cstring>

#include "common/AppSettings.h"
#include "platform/dui/UIControl.h"
#include "platform/win/Profile.h"

namespace {

// Each entry pairs the three lookup fields with a pointer to the CAppSettings member that stores
// that edit's key.
struct HotKeyEntry {
  struct {
    const char* edit;  // the edit's name in the skin
    const char* key;   // its value in [Key]
    UINT defaultCode;  // the virtual-key code when the value is missing
  } edit;
  void (CAppSettings::*set)(int);
};

// The order does not matter: lookup is by name and the first match wins. Default codes repeat
// across edits because each is read on its own.
const HotKeyEntry kHotKeyEdits[] = {
    {{"edit_bigK", "Big", 38}, &CAppSettings::SetBigKey},
    {{"edit_smallK", "Small", 40}, &CAppSettings::SetSmallKey},
    {{"edit_rightmove", "Right", 39}, &CAppSettings::SetRightKey},
    {{"edit_leftmove", "Left", 37}, &CAppSettings::SetLeftKey},
    {{"edit_buy", "Buy", 117}, &CAppSettings::SetBuyKey},
    {{"edit_sell", "Sell", 118}, &CAppSettings::SetSellKey},
    {{"edit_addprice", "AddPrice", 38}, &CAppSettings::SetAddPriceKey},
    {{"edit_subprice", "DelPrice", 40}, &CAppSettings::SetDelPriceKey},
    {{"edit_addstocknum", "AddNum", 39}, &CAppSettings::SetAddNumKey},
    {{"edit_substocknum", "DelNum", 37}, &CAppSettings::SetDelNumKey},
};

// A null edit gives null. The comparison is case-sensitive, so a skin name that differs only in
// case matches no entry.
const HotKeyEntry* FindEntry(CControlUI* edit) {
  if (!edit) return nullptr;
  for (const HotKeyEntry& entry : kHotKeyEdits) {
    if (std::strcmp(entry.edit.edit, edit->GetName().GetString()) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string GetHotKeyTextByEdit(CControlUI* edit) {
  const HotKeyEntry* entry = FindEntry(edit);
  if (!entry) return std::string();
  // Read at every use, as the chart does: another window may have changed it.
  UINT code = GetPrivateProfileIntA("Key", entry->edit.key, static_cast<int>(entry->edit.defaultCode),
                                    g_AppSettings.m_szGuideConfigPath);
  std::string name;
  GetHotKeyName(code, name);
  return name;
}

void SetHotKeyByEdit(CControlUI* edit, UINT virtualKey) {
  // The setter is called through the member pointer on the global settings object, with the key
  // converted to int.
  if (const HotKeyEntry* entry = FindEntry(edit)) (g_AppSettings.*entry->set)(static_cast<int>(virtualKey));
}
