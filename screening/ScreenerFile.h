#pragma once
// SelectStockData.dat: the screeners of the screener page. int32 count, then that many
// CStockFilterContent objects (the first with its class name, the later ones with the class tag).
// Saved through the crash-safe save; a file that cannot be read to its end keeps the records read
// before the damage, and its bytes are first copied to SelectStockData.dat.bad so that the next save
// does not destroy what could not be read.
#include <memory>
#include <string>
#include <vector>

#include "screening/StockFilterContent.h"

constexpr const char* kScreenerFileName = "SelectStockData.dat";

enum class ScreenerLoad {
  Missing,  // no file (or it cannot be opened): no screeners
  Ok,
  Damaged,  // the records before the damage are returned; the file was copied to <name>.bad
};

// The file in the application folder.
std::string ScreenerFilePath();

// Reads the file; every record read gets m_bSaved set.
ScreenerLoad LoadScreenerFile(const std::string& path, std::vector<std::unique_ptr<CStockFilterContent>>* out);

// Writes the records whose m_bSaved is set, in the given order. false when the file could not be
// written (the previous file is then unchanged).
bool SaveScreenerFile(const std::string& path, const std::vector<CStockFilterContent*>& records);
