#pragma once
// The files of the user's plates and recently viewed stocks, in the application folder, saved and
// loaded as market/UserRecordFiles.h says (crash-safe save, a .bad copy of a damaged file).
//
// MyPlateStockData.dat: int32 count, then that many CMyPlateContent objects (the first with its class
// name, the later ones with the class tag 0x8001). RecentlyList.dat: one CRecentlyListContent object,
// no count in front.
#include <memory>
#include <string>
#include <vector>

#include "market/UserRecordFiles.h"
#include "selflist/PlateContent.h"
#include "selflist/RecentlyListContent.h"

constexpr const char* kPlateFileName = "MyPlateStockData.dat";
constexpr const char* kRecentFileName = "RecentlyList.dat";

// The file of that name in the application folder.
std::string SelfListFilePath(const char* name);

RecordFileLoad LoadPlateFile(const std::string& path, std::vector<std::unique_ptr<CMyPlateContent>>* out);
// false when the file could not be written (the previous file is then unchanged).
bool SavePlateFile(const std::string& path, const std::vector<CMyPlateContent*>& plates);

// *out is left null unless the object was read whole; a damaged file gives no list.
RecordFileLoad LoadRecentFile(const std::string& path, std::unique_ptr<CRecentlyListContent>* out);
bool SaveRecentFile(const std::string& path, const CRecentlyListContent& content);
