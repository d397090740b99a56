#pragma once
// CFormularContent: one formula of the library: its name, parameter block, formula text and the texts
// the files carry along. The 240-byte header keeps the file's exact bytes; accessors read the fields
// the program uses.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/mfc/AfxObject.h"
#include "platform/mfc/AfxString.h"

// The eleven values that belong to one parameter.
struct FLOAT11 {
  float f[11];
};

class CFormularContent : public CObject {
  DECLARE_SERIAL(CFormularContent)

 public:
  static constexpr int kHeaderSize = 240;
  static constexpr int kStyleSize = 72;
  static constexpr int kMaxParams = 8;
  // Header bytes the program reads.
  static constexpr int kMaxOffset = 0;
  static constexpr int kMinOffset = 32;
  static constexpr int kDefaultOffset = 64;
  static constexpr int kMainChartOffset = 196;
  static constexpr int kParamCountOffset = 197;
  static constexpr int kStyleFlagOffset = 199;
  static constexpr int kPlacementOffset = 200;

  // Where the panes draw a formula (header byte 200).
  enum Placement { kOwnPane = 0, kMainChart = 1, kPaneWithCandles = 2, kPaneWithBars = 3 };

  CFormularContent();
  ~CFormularContent() override;
  CFormularContent(const CFormularContent&) = delete;
  CFormularContent& operator=(const CFormularContent&) = delete;

  float GetMax(int i) const { return HeaderFloat(kMaxOffset, i); }
  float GetMin(int i) const { return HeaderFloat(kMinOffset, i); }
  float GetDefault(int i) const { return HeaderFloat(kDefaultOffset, i); }
  void SetMax(int i, float v) { SetHeaderFloat(kMaxOffset, i, v); }
  void SetMin(int i, float v) { SetHeaderFloat(kMinOffset, i, v); }
  void SetDefault(int i, float v) { SetHeaderFloat(kDefaultOffset, i, v); }

  // Number of parameters, never above 8 whatever the file holds.
  int GetParamCount() const;
  void SetParamCount(int n);

  // Placement 0..3; values outside that range read as 0 (own pane).
  int GetPlacement() const;
  // Sets byte 200 and keeps the main-chart flag at byte 196 in step with it.
  void SetPlacement(int placement);
  bool IsMainChart() const { return m_header[kMainChartOffset] != 0; }

  bool HasStyle() const { return m_pStyle != nullptr; }

  // Loading reads one record body of a library file; storing writes one (the program itself only
  // reads; the build's library packer writes).
  void Serialize(CArchive& ar) override;

  // "NAME(12,26,9)": the name and the default of every parameter, cut to fit the buffer.
  void GetTitleText(char* pszBuffer, size_t nSize) const;
  CString GetTitleText() const;

  // After loading: one value set per parameter and current values inside their bounds.
  void NormaliseParams(int nValueSets);

  unsigned char m_header[kHeaderSize];
  std::unique_ptr<std::array<unsigned char, kStyleSize>> m_pStyle;
  std::vector<FLOAT11> m_aParamValues;
  CString m_strName;
  CString m_strText2, m_strText3, m_strText4;
  CString m_strParamName[kMaxParams];
  CString m_strFormula;
  CString m_strText14, m_strText15, m_strText16, m_strText17, m_strText18;
  CString m_strCategory;
  CString m_strText20, m_strText21;
  float m_fCurrent[kMaxParams];

 private:
  float HeaderFloat(int offset, int i) const;
  void SetHeaderFloat(int offset, int i, float v);
};
