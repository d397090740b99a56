#pragma once
// How the program reads texts of the JSON documents from its web endpoints (the US new-issue list and
// the company pages). The endpoints answer in UTF-8: the body is parsed as it came, and each text is
// converted to the program's GBK only once it has been read. Converting the whole body first would
// break the JSON wherever a GBK trail byte is 0x5C ('\', as in 衆 誠 謀 籠) and turn a normal answer
// into one that does not parse.
#include <string>

#include <json/value.h>

// Parses a UTF-8 JSON body; false (and *root untouched) when it does not parse.
bool ParseUtf8Json(const std::string& utf8Body, Json::Value* root);

// The GBK form of a string value; empty for a value of any other type (null, a number, an array ...).
std::string JsonTextToGbk(const Json::Value& value);
