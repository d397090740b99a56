/*
 * Maps an indicator type number to the named value vectors of its index object. Each case casts
 * the CIndexBase to that type's concrete class, so the object must have been created for the same
 * type. The returned pointers point into the index object, so they are valid only while it lives
 * and its vectors are not reallocated. An unknown type gives an empty list.
 */
#include "tools/kline-eval/IndicatorLines.h"

#include "formula/BandedDecisionSpectrumIndex.h"
#include "formula/ChipLayout.h"
#include "formula/GreatDealIndex.h"
#include "formula/MainEnergyColumnIndex.h"
#include "formula/MultiSpaceBoundaryIndex.h"
#include "formula/OffenAndDefenTable.h"
#include "formula/OneLineFutureIndex.h"

std::vector<IndicatorLine> IndicatorLinesOf(int type, const CIndexBase& index) {
  switch (type) {
    case INDEX_TAMSEL: {
      auto& i = static_cast<const CChipLayout&>(index);
      return {{"ema12", &i.m_vecEmaShort}, {"ema47", &i.m_vecEmaLong}};
    }
    case INDEX_VORRICK: {
      auto& i = static_cast<const CMainEnergyColumnIndex&>(index);
      return {{"dif", &i.m_vecDif}, {"dea", &i.m_vecDea}};
    }
    case INDEX_DRAVELLE:
      return {{"rsv40", &static_cast<const CMultiSpaceBoundaryIndex&>(index).m_vecRsv}};
    case INDEX_SILVANE: {
      auto& i = static_cast<const CBandedDecisionSpectrumIndex&>(index);
      return {{"ma12", &i.m_vecMaShort}, {"ma47", &i.m_vecMaLong}};
    }
    case INDEX_PELLARO:
      return {{"value", &static_cast<const COffenAndDefenTable&>(index).m_vecValue}};
    case INDEX_QUENMAR: {
      auto& i = static_cast<const CGreatDealIndex&>(index);
      // INDEX_QUENMAR has seven lines, printed in this order.
      return {{"ma10", &i.m_vecMaShort}, {"ma23", &i.m_vecMaLong}, {"deviation", &i.m_vecDeviation},
              {"upper", &i.m_vecUpper},  {"lower", &i.m_vecLower},  {"prevlower", &i.m_vecPrevLower},
              {"signal", &i.m_vecSignal}};
    }
    case INDEX_NORWICK: {
      auto& i = static_cast<const COneLineFutureIndex&>(index);
      return {{"x", &i.m_vecX}, {"y", &i.m_vecY}};
    }
    default:
      return {};
  }
}
