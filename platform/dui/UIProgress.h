#pragma once
// CProgressUI: a bar filled in proportion to its value between min and max, from the left (or from
// the bottom when vertical), in its fore colour or fore image; its label text is drawn over the fill.
#include "platform/dui/UILabel.h"

class CProgressUI : public CLabelUI {
 public:
  CProgressUI();
  LPCTSTR GetClass() const override { return "ProgressUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  bool IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(bool bHorizontal = true);
  int GetMinValue() const { return m_nMin; }
  void SetMinValue(int nMin);
  int GetMaxValue() const { return m_nMax; }
  void SetMaxValue(int nMax);
  // The value as set; the fill is drawn for it held within [min, max].
  int GetValue() const { return m_nValue; }
  void SetValue(int nValue);
  const CDuiString& GetForeImage() const { return m_sForeImage; }
  void SetForeImage(LPCTSTR pStrImage);
  COLORREF GetForeColor() const { return m_dwForeColor; }
  void SetForeColor(COLORREF color);

  void PaintStatusImage(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  RECT FillRect() const;

  bool m_bHorizontal = true;
  int m_nMin = 0;
  int m_nMax = 100;
  int m_nValue = 0;
  CDuiString m_sForeImage;
  COLORREF m_dwForeColor = RGB(0x3C, 0x78, 0xD8);
};
