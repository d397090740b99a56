#pragma once
// CFormularLibrary: the process-wide formula library, g_pFormularLibrary. Three files beside the
// executable, read once at start-up and never written:
//   self/formular/indexdata.dat   type 0, the indicator formulas the chart's panes look up by name
//   self/formular/screendata.dat  type 1, screening formulas
//   self/formular/klinegroup.dat  type 2, K-line pattern formulas
// A file is an int32 record count (or -1 and then the count) followed by CFormularContent objects in
// archive framing. A missing file leaves its type empty; a damaged one keeps the records before the
// damage.
#include <memory>
#include <vector>

#include "formula/FormularContent.h"
#include "platform/mfc/AfxString.h"

class CFormularLibrary {
 public:
  enum FileType { kIndex = 0, kScreen = 1, kKlineGroup = 2, kFileTypes = 3 };

  // Builds the three paths under GetAppFolder() and loads the files in type order.
  CFormularLibrary();
  ~CFormularLibrary();
  CFormularLibrary(const CFormularLibrary&) = delete;
  CFormularLibrary& operator=(const CFormularLibrary&) = delete;

  // Reads the type's file; false when it could not be opened or was damaged.
  bool LoadFile(int nType);
  // Keeps the type's category names sorted, without duplicates or empty names.
  void AddCategory(const CString& strName, int nType);
  // The first indicator formula (type 0) of exactly that name, or null.
  CFormularContent* FindByName(const char* pszName) const;

  int GetCount(int nType) const;
  CFormularContent* GetAt(int nType, int nIndex) const;
  const std::vector<CString>& GetCategories(int nType) const;
  const CString& GetPath(int nType) const;

  // The file name of each type inside self/formular/.
  static const char* FileName(int nType);

 private:
  std::vector<std::unique_ptr<CFormularContent>> m_formulas[kFileTypes];
  CString m_strPath[kFileTypes];
  std::vector<CString> m_categories[kFileTypes + 1];  // the fourth stays empty
  bool m_bNewLayout = false;                           // set while a -1-headed file is read
};

// Built by LoadFormularLibrary before the main window starts; lives for the whole run.
extern CFormularLibrary* g_pFormularLibrary;

// The start-up step: registers CFormularContent with the class registry, creates the folder "self"
// in the current directory (failures ignored) and loads the library into g_pFormularLibrary.
// Calling it again reloads the library.
void LoadFormularLibrary();
