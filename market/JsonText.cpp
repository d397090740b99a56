#include "market/JsonText.h"

#include <cstring>

#include <json/reader.h>

#include "platform/win/Encoding.h"

void ConvertJsonStringsToGbk(Json::Value* value) {
  if (!value) return;
  switch (value->type()) {
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      value->getString(&begin, &end);
      *value = Json::Value(Utf8ToGbk(std::string_view(begin, static_cast<size_t>(end - begin))));
      break;
    }
    case Json::arrayValue:
    case Json::objectValue:
      for (Json::Value& child : *value) ConvertJsonStringsToGbk(&child);
      break;
    default:
      break;
  }
}

bool ParseJsonUtf8ToGbk(const std::string& utf8Body, Json::Value* root) {
  if (!root) return false;
  const size_t nul = utf8Body.find('\0');
  const size_t length = nul == std::string::npos ? utf8Body.size() : nul;
  Json::Reader reader;
  if (!reader.parse(utf8Body.data(), utf8Body.data() + length, *root, false)) return false;
  ConvertJsonStringsToGbk(root);
  return true;
}
