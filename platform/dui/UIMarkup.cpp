/*
 * Turns a skin's UTF-8 text into a CMarkupNode tree through expat's element callbacks. OnStart
 * makes a node for each start tag, hangs it under the node on top of the parse stack (or makes it
 * the root when the stack is empty) and pushes it; OnEnd pops it again. Load runs a single parse
 * over the whole text. It keeps the tree only when the parse succeeds, stays within kMaxDepth and
 * yields a root.
 */
#include "platform/dui/UIMarkup.h"

#include <expat.h>

#include <climits>

#include "platform/win/Encoding.h"

// A linear scan in document order, so the first attribute of that name wins. The pointer is into
// the node's own string and lives as long as the node.
const char* CMarkupNode::GetAttribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes) {
    if (key == attributeName) return value.c_str();
  }
  return nullptr;
}

namespace {

// Skins are small; anything much deeper than a page's nesting is a broken or hostile file.
constexpr size_t kMaxDepth = 256;

struct ParseState {
  XML_Parser parser = nullptr;
  std::unique_ptr<CMarkupNode> root;
  std::vector<CMarkupNode*> stack;
  bool tooDeep = false;
};

void XMLCALL OnStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
  auto* state = static_cast<ParseState*>(userData);
  // The stack holds the open elements, so the 257th nested start tag stops the parse for good.
  // XML_Parse then fails, and Load reports the depth in place of expat's message.
  if (state->stack.size() >= kMaxDepth) {
    state->tooDeep = true;
    XML_StopParser(state->parser, XML_FALSE);
    return;
  }
  auto node = std::make_unique<CMarkupNode>();
  node->name = name;
  node->line = static_cast<int>(XML_GetCurrentLineNumber(state->parser));
  // expat hands names and values in alternating slots, ended by a NULL name. Only the values are
  // turned into GBK.
  for (int i = 0; attributes[i]; i += 2) node->attributes.emplace_back(attributes[i], Utf8ToGbk(attributes[i + 1]));
  CMarkupNode* raw = node.get();
  if (state->stack.empty()) {
    state->root = std::move(node);
  } else {
    state->stack.back()->children.push_back(std::move(node));
  }
  // The pointer stays valid after the move because the node itself does not move; only its owning
  // pointer does.
  state->stack.push_back(raw);
}

void XMLCALL OnEnd(void* userData, const XML_Char*) {
  auto* state = static_cast<ParseState*>(userData);
  if (!state->stack.empty()) state->stack.pop_back();
}

}  // namespace

bool CMarkup::Load(std::string_view utf8Xml) {
  // Clearing first means that a failed load leaves GetRoot NULL rather than returning the previous
  // tree.
  m_root.reset();
  m_error.clear();
  // XML_Parse takes an int length, so a longer text could not be passed in one call.
  if (utf8Xml.size() > INT_MAX) {
    m_error = "the skin file is too large";
    return false;
  }
  ParseState state;
  state.parser = XML_ParserCreate("UTF-8");
  if (!state.parser) {
    m_error = "out of memory";
    return false;
  }
  XML_SetUserData(state.parser, &state);
  XML_SetElementHandler(state.parser, &OnStart, &OnEnd);
  // The whole text goes in one call with isFinal set, so an unclosed element is an error here
  // rather than a pending state.
  XML_Status status = XML_Parse(state.parser, utf8Xml.data(), static_cast<int>(utf8Xml.size()), XML_TRUE);
  if (status != XML_STATUS_OK || state.tooDeep) {
    m_error = "line " + std::to_string(XML_GetCurrentLineNumber(state.parser)) + ": " +
              (state.tooDeep ? "elements nested too deeply" : XML_ErrorString(XML_GetErrorCode(state.parser)));
    XML_ParserFree(state.parser);
    return false;
  }
  XML_ParserFree(state.parser);
  if (!state.root) {
    m_error = "no root element";
    return false;
  }
  m_root = std::move(state.root);
  return true;
}
