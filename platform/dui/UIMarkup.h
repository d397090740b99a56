#pragma once
// The skin XML as a small element tree, read with expat. Attribute values are turned from the file's
// UTF-8 into the program's GBK on the way in; names stay as written (ASCII in every skin).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CMarkupNode {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<std::unique_ptr<CMarkupNode>> children;
  int line = 0;

  // The value of an attribute, or NULL when the element has none of that name.
  const char* GetAttribute(std::string_view attributeName) const;
};

class CMarkup {
 public:
  // false with a message ("line 3: mismatched tag") for text that is not well-formed XML.
  bool Load(std::string_view utf8Xml);
  const CMarkupNode* GetRoot() const { return m_root.get(); }
  const std::string& GetLastError() const { return m_error; }

 private:
  std::unique_ptr<CMarkupNode> m_root;
  std::string m_error;
};
