#pragma once
// The code lists that the user's plates and the recently viewed list keep: full codes ("SH600519")
// as texts, compared case-sensitively, as they are stored in their files.
#include "platform/mfc/AfxColl.h"
#include "platform/mfc/AfxString.h"

class CArchive;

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
