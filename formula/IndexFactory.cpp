/*
 * Maps each of the seven IndexType numbers to its indicator class and returns a new object that
 * the caller must delete. Any number outside 0 .. 6 gives null, so callers check the result before
 * filling bars.
 */
#include "formula/BandedDecisionSpectrumIndex.h"
#include "formula/ChipLayout.h"
#include "formula/GreatDealIndex.h"
#include "formula/IndexBase.h"
#include "formula/MainEnergyColumnIndex.h"
#include "formula/MultiSpaceBoundaryIndex.h"
#include "formula/OffenAndDefenTable.h"
#include "formula/OneLineFutureIndex.h"

CIndexBase* CreateIndex(int nType) {
  switch (nType) {
    case INDEX_TAMSEL: return new CChipLayout();
    case INDEX_VORRICK: return new CMainEnergyColumnIndex();
    case INDEX_DRAVELLE: return new CMultiSpaceBoundaryIndex();
    case INDEX_SILVANE: return new CBandedDecisionSpectrumIndex();
    case INDEX_PELLARO: return new COffenAndDefenTable();
    case INDEX_QUENMAR: return new CGreatDealIndex();
    case INDEX_NORWICK: return new COneLineFutureIndex();
    // INDEX_TYPE_COUNT (7) is a count, not an indicator, and lands here too.
    default: return nullptr;
  }
}
