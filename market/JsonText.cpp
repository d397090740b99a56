#include "market/JsonText.h"

#include <cstring>
#include <exception>
#include <memory>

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

namespace {

// The documents of the pages are a few levels deep; a reply with more containers nested in one
// another than this is not one of them. The bound also keeps the reader's recursion, the conversion
// below and the tree's destruction far from the end of the stack.
constexpr int kMaxJsonDepth = 64;

// The reader's features as the pages expect them: comments allowed, any root, nothing beyond plain
// JSON, whatever follows the first value ignored, a later duplicate member replacing an earlier one.
std::unique_ptr<Json::CharReader> NewReader() {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  builder["allowComments"] = true;
  builder["strictRoot"] = false;
  builder["allowDroppedNullPlaceholders"] = false;
  builder["allowNumericKeys"] = false;
  builder["allowSingleQuotes"] = false;
  builder["stackLimit"] = kMaxJsonDepth + 1;  // its count includes the value inside the deepest container
  builder["failIfExtra"] = false;
  builder["rejectDupKeys"] = false;
  builder["allowSpecialFloats"] = false;
  builder["skipBom"] = false;
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

}  // namespace

bool ParseJsonUtf8ToGbk(const std::string& utf8Body, Json::Value* root) {
  if (!root) return false;
  const size_t nul = utf8Body.find('\0');
  const size_t length = nul == std::string::npos ? utf8Body.size() : nul;
  // The reader throws where a document is nested beyond its limit (and may on other inputs it
  // refuses): whatever it throws, the body is one that does not parse.
  try {
    Json::Value parsed;
    std::string errors;
    if (!NewReader()->parse(utf8Body.data(), utf8Body.data() + length, &parsed, &errors)) return false;
    ConvertJsonStringsToGbk(&parsed);
    *root = std::move(parsed);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
