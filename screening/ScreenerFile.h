#pragma once
// SelectStockData.dat: the screeners of the screener page. int32 count, then that many
// CStockFilterContent objects (the first with its class name, the later ones with the class tag).
// Saved and loaded as market/UserRecordFiles.h says: the crash-safe save, and a file that cannot be
// read to its end keeps the records read before the damage and leaves a copy of itself in
// SelectStockData.dat.bad.
#include <memory>
#include <string>
#include <vector>

#include "market/UserRecordFiles.h"
#include "screening/StockFilterContent.h"

constexpr const char* kScreenerFileName = "SelectStockData.dat";

using ScreenerLoad = RecordFileLoad;

// The file in the application folder.
std::string ScreenerFilePath();

// Reads the file; every record read gets m_bSaved set.
ScreenerLoad LoadScreenerFile(const std::string& path, std::vector<std::unique_ptr<CStockFilterContent>>* out);

// Writes the records whose m_bSaved is set, in the given order. false when the file could not be
// written (the previous file is then unchanged).
bool SaveScreenerFile(const std::string& path, const std::vector<CStockFilterContent*>& records);
