#pragma once
// CDateTimeUI: a date (no time part) shown as "yyyy-mm-dd". While it has the focus a native date
// field with a drop-down calendar lies over it; a date picked there becomes the control's date and
// sends "datetimechanged" and then "textchanged". SetTime changes the date without notifying. The
// date is today's when the control is made.
#include "platform/dui/UILabel.h"
#include "platform/win/CommCtrl.h"

class CDateTimeUI : public CLabelUI {
 public:
  CDateTimeUI();
  ~CDateTimeUI() override;

  LPCTSTR GetClass() const override { return "DateTimeUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  // The date; its time fields are 0.
  SYSTEMTIME& GetTime() { return m_sysTime; }
  // false (nothing changed) for NULL or a day that does not exist.
  bool SetTime(const SYSTEMTIME* pst);
  bool IsReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(bool bReadOnly);

  HWND GetNativeWindow() const { return m_hWndPicker; }
  bool IsEditing() const { return m_bEditing && m_hWndPicker; }

  void SetEnabled(bool bEnable = true) override;
  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void PaintText(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  friend struct DateHostAccess;
  void UpdateText();
  bool EnsurePicker();
  void BeginEdit();
  void EndEdit();
  void DestroyPicker();
  void OnPickerChanged(const SYSTEMTIME& st);

  SYSTEMTIME m_sysTime;
  bool m_bReadOnly = false;
  HWND m_hWndHost = nullptr;
  HWND m_hWndPicker = nullptr;
  bool m_bEditing = false;
};
