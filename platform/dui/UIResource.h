#pragma once
// Where skin files come from: the skin zip (the program's skin travels inside the executable as
// resource "ZIPRES" 133) and, for a name the zip does not hold or while no zip is set, a folder (the
// resource path). Names may use '\' as the skin files write them; they are looked up with '/', and in
// the zip without regard to case. A name that climbs out of the skin ("..") or starts at the root is
// refused. The skin index (res.xml) maps ids such as "XML_MAIN" to files.
#include <string>

// Sets the folder skin file names are relative to; an empty path means the application folder.
void SetSkinResourcePath(const std::string& path);
const std::string& GetSkinResourcePath();

// The skin zip, from a resource linked into the program or from bytes or a zip file. A zip that is
// not a zip, or that holds an entry with a name outside the skin (absolute, a drive, "..") or of a
// size no skin file has, is refused with a log line; false then, and the previous zip stays.
bool SetSkinZipFromResource(const char* type = "ZIPRES", unsigned int id = 133);
bool SetSkinZipData(const std::string& bytes);
bool SetSkinZipFile(const std::string& path);
void ClearSkinZip();
bool HasSkinZip();

// Reads the skin index: <Res><XML id="XML_MAIN" path="MainFrm.xml"/>...</Res>. false when it cannot
// be read; the ids known before stay. The ids are then accepted wherever a skin file name is.
bool LoadSkinIndex(const std::string& indexName = "res.xml");
void ClearSkinIndex();
// The file an id names in the index; the name itself when the index does not know it.
std::string ResolveSkinName(const std::string& nameOrId);

// Reads a skin file (or an id of the index) by name; false when there is no such file or the name is
// refused.
bool LoadSkinFile(const std::string& name, std::string& bytes);
