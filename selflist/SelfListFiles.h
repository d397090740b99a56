#pragma once
// The files of the user's plates and recently viewed stocks, in the application folder.
//
// MyPlateStockData.dat: int32 count, then that many CMyPlateContent objects (the first with its class
// name, the later ones with the class tag 0x8001). RecentlyList.dat: one CRecentlyListContent object,
// no count in front.
//
// Both are written through the crash-safe save (a failed write leaves the previous file as it was). A
// file that cannot be read to its end keeps the objects read before the damage, and its bytes are
// first copied to <name>.bad so that the next save does not destroy what could not be read.
#include <memory>
#include <string>
#include <vector>

#include "selflist/PlateContent.h"
#include "selflist/RecentlyListContent.h"

constexpr const char* kPlateFileName = "MyPlateStockData.dat";
constexpr const char* kRecentFileName = "RecentlyList.dat";

enum class SelfListLoad {
  Missing,  // no file (or it cannot be opened): nothing read
  Ok,
  Damaged,  // what was read before the damage is returned; the file was copied to <name>.bad
};

// The file of that name in the application folder.
std::string SelfListFilePath(const char* name);

SelfListLoad LoadPlateFile(const std::string& path, std::vector<std::unique_ptr<CMyPlateContent>>* out);
// false when the file could not be written (the previous file is then unchanged).
bool SavePlateFile(const std::string& path, const std::vector<CMyPlateContent*>& plates);

// *out is left null unless the object was read whole.
SelfListLoad LoadRecentFile(const std::string& path, std::unique_ptr<CRecentlyListContent>* out);
bool SaveRecentFile(const std::string& path, const CRecentlyListContent& content);
