#pragma once
// Where skin files come from: a folder (the resource path) and, once it is set, the skin zip. Names
// may use '\' as the skin files write them; they are looked up with '/'.
#include <string>

// Sets the folder skin file names are relative to; an empty path means the application folder.
void SetSkinResourcePath(const std::string& path);
const std::string& GetSkinResourcePath();

// Reads a skin file by name; false when there is no such file (or it names something outside the
// skin, such as a path with "..").
bool LoadSkinFile(const std::string& name, std::string& bytes);
