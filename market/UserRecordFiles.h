#pragma once
// What the files of the user's records share (screeners, plates, the recently viewed list): the code
// lists they keep, the ids made at creation, and loading and saving a file of archived objects.
//
// The files are saved through the crash-safe save (a failed write leaves the previous file as it
// was). A file that cannot be read to its end keeps the objects read before the damage, and its bytes
// are first copied to <name>.bad so that the next save does not destroy what could not be read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/AfxColl.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

class CArchive;
class CObject;
struct CRuntimeClass;

// Full codes ("SH600519") as texts, compared case-sensitively, as they are stored in the files.
typedef CArray<CString, const CString&> CCodeArray;

// The index of the first code equal to code; -1 when there is none.
int FindCode(const CCodeArray& codes, const CString& code);
// Removes the first code equal to code; false when there is none.
bool RemoveFirstCode(CCodeArray& codes, const CString& code);

// A code read from a file, as far as a stock code can hold it: up to its first NUL and at most 31
// characters, so that a damaged or hostile file cannot hand the requests a text no code fits in.
CString BoundedCode(const CString& text);

// int32 n, then n code strings. Loading empties the array first, bounds every code read and stops
// at the first damage (the archive's error is then set).
void SerializeCodes(CArchive& ar, CCodeArray& codes);

// A record's id: "%d%d%d%d%d%d%u" of the local year, month (1-12), day, hour, minute and second and
// the milliseconds since the machine started, each without leading zeros.
CString MakeRecordId();

enum class RecordFileLoad {
  Missing,  // no file (or it cannot be opened): nothing read
  Ok,
  Damaged,  // what was read before the damage is returned; the file was copied to <name>.bad
};

// An int32 count and that many objects of pClass (the first with its class name, the later ones with
// the class tag). minRecordBytes: the fewest bytes one object can take, to refuse a count the file
// cannot hold. what names the records in the log line of a damaged file.
RecordFileLoad LoadRecordList(const std::string& path, const CRuntimeClass* pClass, ULONGLONG minRecordBytes,
                              const char* what, std::vector<std::unique_ptr<CObject>>* out);
// One object of pClass and nothing in front; *out stays null unless it was read whole.
RecordFileLoad LoadRecordObject(const std::string& path, const CRuntimeClass* pClass, std::unique_ptr<CObject>* out);
// Writes the file through the crash-safe save; false when it could not be written (the previous file
// is then unchanged).
bool StoreRecordFile(const std::string& path, const std::function<void(CArchive&)>& store);
