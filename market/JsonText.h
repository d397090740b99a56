#pragma once
// The program's JSON replies come as UTF-8 while every text of the program is GBK. A body is parsed
// as UTF-8 first and each string value is converted to GBK once afterwards: converting the whole body
// before parsing would break documents on the GBK characters whose second byte is a backslash, and
// would leave texts sent as \u escapes in UTF-8.
#include <string>

#include <json/value.h>

// Parses `utf8Body` up to its first NUL byte with the default reader features (comments allowed, any
// root), then converts every string value in the tree to GBK (a character with no GBK form becomes
// "?"). Member names stay as sent. False when the text does not parse, which includes a document
// nested more than 64 levels deep; `root` is then left as it was.
bool ParseJsonUtf8ToGbk(const std::string& utf8Body, Json::Value* root);

// Converts every string value under `value` from UTF-8 to GBK in place.
void ConvertJsonStringsToGbk(Json::Value* value);
