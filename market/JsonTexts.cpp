/*
 * Parses bodies with the older Json::Reader, dropping comments, and converts one string value to
 * GBK when asked.
 */
#include "market/JsonTexts.h"

#include <json/reader.h>

#include "platform/win/Encoding.h"

bool ParseUtf8Json(const std::string& utf8Body, Json::Value* root) {
  Json::Value parsed;
  Json::Reader reader;
  if (!reader.parse(utf8Body, parsed, false)) return false;
  *root = std::move(parsed);
  return true;
}

std::string JsonTextToGbk(const Json::Value& value) {
  return value.isString() ? Utf8ToGbk(value.asString()) : std::string();
}
