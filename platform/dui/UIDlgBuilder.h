#pragma once
// CDialogBuilder: makes a control tree from skin XML. Each tag names one control class through the
// tag registry; a tag the registry does not know goes to the caller's callback (pages host their
// child dialogs that way) and, unknown there too, is reported and left out with what it holds.
// Attributes apply in this order: the skin's <Default> list for the tag, the named <Style>, then the
// element's own, each after the element's children have been added. An attribute a control does not
// know, or a value it cannot read, is reported and skipped.
//
// The <Window> root also sets up the paint manager: size, caption, sizebox, roundcorner, mininfo,
// maxinfo, opacity, and its <Font>, <Default> and <Style> children. <Include source="x.xml"/> builds
// another skin file in place.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dui/UIControl.h"

struct CMarkupNode;

class CDialogBuilder {
 public:
  // Builds from skin text (starting with '<') or from a skin file name, looked up as the resource
  // manager finds skin files. pstrType is the resource type of a numbered resource ("xml"); NULL or
  // empty for a name. NULL when the text cannot be read or holds no control.
  CControlUI* Create(LPCTSTR xmlOrFile, LPCTSTR pstrType = nullptr, IDialogBuilderCallback* pCallback = nullptr,
                     CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
  // The messages of the last Create: unreadable files, unknown tags and attributes, bad values.
  const std::vector<std::string>& GetErrors() const { return m_errors; }

  // A control of the class a tag names ("Button", "VerticalLayout" ...), or NULL for an unknown tag.
  static CControlUI* CreateControlByTag(std::string_view tag);

 private:
  CControlUI* BuildFromText(std::string_view utf8, const std::string& source);
  void ApplyWindowAttributes(const CMarkupNode& window);
  void ApplyResourceTag(const CMarkupNode& node);
  // Builds the children of node into parent (a container) and answers the first control made.
  CControlUI* BuildChildren(const CMarkupNode& node, CControlUI* pParent);
  CControlUI* BuildControl(const CMarkupNode& node, CControlUI* pParent);
  CControlUI* BuildInclude(const CMarkupNode& node, CControlUI* pParent);
  void ApplyAttributes(CControlUI* control, const CMarkupNode& node);
  void Report(const CMarkupNode& node, const std::string& message);

  IDialogBuilderCallback* m_pCallback = nullptr;
  CPaintManagerUI* m_pManager = nullptr;
  std::string m_source;
  int m_includeDepth = 0;
  std::vector<std::string> m_errors;
};
