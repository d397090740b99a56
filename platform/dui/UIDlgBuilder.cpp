/*
 * Turns skin markup into a tree of controls. Create finds the skin text, which can be inline text,
 * a numbered resource or a file, and hands it to BuildFromText to parse. A Window root first sends
 * its attributes and its Font, Default and Style children to the paint manager, and its first
 * child that builds becomes the result. BuildControl makes each control from the tag registry or
 * from the callback, builds its children through BuildChildren and BuildInclude, adds it to its
 * parent container and only then applies its attributes. Every problem goes through Report into
 * m_errors, tagged with m_source and the node's line. m_source and m_includeDepth are per-build
 * member state that is saved and restored around nested includes.
 */
#include "platform/dui/UIDlgBuilder.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/dui/UIBrowserTab.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UICombo.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIDateTime.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UIGifAnim.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIMarkup.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIProgress.h"
#include "platform/dui/UIResource.h"
#include "platform/dui/UIRichEdit.h"
#include "platform/dui/UITileLayout.h"
#include "platform/win/PlatformLog.h"
#include "platform/win/Resources.h"

namespace {

// Include chains deeper than this are a skin that includes itself.
constexpr int kMaxIncludeDepth = 8;

using ControlFactory = CControlUI* (*)();

// Each instantiation is a plain function that matches ControlFactory, so the registry holds bare
// pointers. Every lookup makes a fresh control that the caller owns.
template <class Control>
CControlUI* Make() {
  return new Control();
}

// The table is built once, on the first call, as a function-local static. Its keys view string
// literals, so they stay valid for the whole run. Lookups are case-sensitive: "button" finds
// nothing.
const std::unordered_map<std::string_view, ControlFactory>& TagRegistry() {
  static const std::unordered_map<std::string_view, ControlFactory> registry = {
      {"Control", &Make<CControlUI>},
      {"Container", &Make<CContainerUI>},
      {"VerticalLayout", &Make<CVerticalLayoutUI>},
      {"HorizontalLayout", &Make<CHorizontalLayoutUI>},
      {"TabLayout", &Make<CTabLayoutUI>},
      {"Label", &Make<CLabelUI>},
      {"Text", &Make<CTextUI>},
      {"Button", &Make<CButtonUI>},
      {"Option", &Make<COptionUI>},
      {"CheckBox", &Make<CCheckBoxUI>},
      {"Edit", &Make<CEditUI>},
      {"Progress", &Make<CProgressUI>},
      {"RichEdit", &Make<CRichEditUI>},
      {"TileLayout", &Make<CTileLayoutUI>},
      {"BrowserTab", &Make<CBrowserTabUI>},
      {"DateTime", &Make<CDateTimeUI>},
      {"GifAnim", &Make<CGifAnimUI>},
      {"List", &Make<CListUI>},
      {"ListEx", &Make<CListExUI>},
      {"ListHeader", &Make<CListHeaderUI>},
      {"ListHeaderItem", &Make<CListHeaderItemUI>},
      {"ListContainerHeaderItem", &Make<CListContainerHeaderItemUI>},
      {"ListLabelElement", &Make<CListLabelElementUI>},
      {"ListTextElement", &Make<CListTextElementUI>},
      {"ListTextExElement", &Make<CListTextExtElementUI>},
      {"ListContainerElement", &Make<CListContainerElementUI>},
      {"Combo", &Make<CComboUI>},
      {"Menu", &Make<CMenuUI>},
      {"MenuElement", &Make<CMenuElementUI>},
  };
  return registry;
}

// These tags set up the paint manager instead of making controls. BuildFromText applies them only
// as children of a Window root; anywhere else BuildControl skips them without a report.
bool IsResourceTag(std::string_view name) {
  return name == "Font" || name == "Default" || name == "Style" || name == "Image";
}

}  // namespace

// Returns nullptr for a tag the registry does not know; otherwise the caller owns the control it
// gets.
CControlUI* CDialogBuilder::CreateControlByTag(std::string_view tag) {
  auto it = TagRegistry().find(tag);
  return it == TagRegistry().end() ? nullptr : it->second();
}

// Each call resets the callback, the manager, the error list and the include depth, so GetErrors
// only shows what this call found.
CControlUI* CDialogBuilder::Create(LPCTSTR xmlOrFile, LPCTSTR pstrType, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent) {
  m_pCallback = pCallback;
  m_pManager = pManager;
  m_errors.clear();
  m_includeDepth = 0;
  if (!xmlOrFile || !*xmlOrFile) {
    m_errors.push_back("no skin given");
    return nullptr;
  }
  std::string_view text = xmlOrFile;
  // Skin text may start with a byte-order mark or white space before its first tag.
  size_t first = text.find_first_not_of(" \t\r\n");
  // Inline text is recognized by a leading byte-order mark or by '<' as the first non-blank
  // character. For example "  <Window>" is text, while "main.xml" or "101" is a name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF" || (first != std::string_view::npos && text[first] == '<'))
    return BuildFromText(text, "(text)");
  std::string bytes;
  if (pstrType && *pstrType) {
    // A numbered resource of the given type.
    const void* data = nullptr;
    size_t size = 0;
    // The name is read as a number with atoi: "101" gives 101, and a name with no leading digits
    // gives 0.
    if (!KrvFindResource(pstrType, static_cast<UINT>(std::atoi(xmlOrFile)), &data, &size)) {
      m_errors.push_back(std::string("no skin resource ") + pstrType + " " + xmlOrFile);
      PlatformLog(PLATFORM_LOG_ERROR, "skin: %s", m_errors.back().c_str());
      return nullptr;
    }
    bytes.assign(static_cast<const char*>(data), size);
  } else if (!LoadSkinFile(xmlOrFile, bytes)) {
    m_errors.push_back(std::string("skin file not found: ") + xmlOrFile);
    PlatformLog(PLATFORM_LOG_ERROR, "skin: %s", m_errors.back().c_str());
    return nullptr;
  }
  // The name given also serves as the source shown in messages.
  CControlUI* root = BuildFromText(bytes, xmlOrFile);
  (void)pParent;
  return root;
}

// The outer source is saved so that messages from an included file name that file, and messages
// after the include name the outer file again. The single exit below restores it on every path.
CControlUI* CDialogBuilder::BuildFromText(std::string_view utf8, const std::string& source) {
  std::string outerSource = m_source;
  m_source = source;
  CMarkup markup;
  CControlUI* result = nullptr;
  if (!markup.Load(utf8)) {
    m_errors.push_back(source + ": " + markup.GetLastError());
    PlatformLog(PLATFORM_LOG_ERROR, "skin: %s", m_errors.back().c_str());
  } else {
    const CMarkupNode& root = *markup.GetRoot();
    if (root.name == "Window") {
      // Only the outermost Window sets the window's size, caption and so on. An included skin with
      // a Window root still contributes its resource tags and its control.
      if (m_pManager && m_includeDepth == 0) ApplyWindowAttributes(root);
      for (const auto& child : root.children) {
        // Resource tags are applied in a pass of their own first, so a Default or Style written
        // after the root control still reaches it.
        if (IsResourceTag(child->name)) ApplyResourceTag(*child);
      }
      // The window holds one root control; the resource tags around it are not controls.
      for (const auto& child : root.children) {
        if (IsResourceTag(child->name)) continue;
        // Children are tried in order until one builds. Once one has built, the later siblings are
        // never built and are not reported.
        result = BuildControl(*child, nullptr);
        if (result) break;
      }
    } else {
      // Any other root is itself the one control.
      result = BuildControl(root, nullptr);
    }
  }
  m_source = outerSource;
  return result;
}

void CDialogBuilder::Report(const CMarkupNode& node, const std::string& message) {
  // Produces "source:line: message", for example "main.xml:12: unknown tag <Foo>".
  m_errors.push_back(m_source + ":" + std::to_string(node.line) + ": " + message);
  PlatformLog(PLATFORM_LOG_WARN, "skin: %s", m_errors.back().c_str());
}

void CDialogBuilder::ApplyWindowAttributes(const CMarkupNode& window) {
  // Each attribute is handled on its own, so one bad value does not stop the others.
  for (const auto& [name, value] : window.attributes) {
    RECT rc;
    SIZE size;
    int number = 0;
    bool ok = true;
    if (name == "size") {
      if ((ok = dui::ParseSize(value, &size))) m_pManager->SetInitSize(size.cx, size.cy);
    } else if (name == "mininfo") {
      if ((ok = dui::ParseSize(value, &size))) m_pManager->SetMinInfo(size.cx, size.cy);
    } else if (name == "maxinfo") {
      if ((ok = dui::ParseSize(value, &size))) m_pManager->SetMaxInfo(size.cx, size.cy);
    } else if (name == "caption") {
      if ((ok = dui::ParseRect(value, &rc))) m_pManager->SetCaptionRect(rc);
    } else if (name == "sizebox") {
      if ((ok = dui::ParseRect(value, &rc))) m_pManager->SetSizeBox(rc);
    } else if (name == "roundcorner") {
      if ((ok = dui::ParseSize(value, &size))) m_pManager->SetRoundCorner(size.cx, size.cy);
    } else if (name == "opacity" || name == "alpha") {
      // Only 0 to 255 is accepted, so "300" is reported as unreadable.
      if ((ok = dui::ParseInt(value, &number) && number >= 0 && number <= 255)) m_pManager->SetOpacity(static_cast<BYTE>(number));
    } else if (name == "defaultfontcolor") {
      COLORREF color;
      bool has;
      // The "has" result is not consulted; the color is set whenever parsing succeeds.
      if ((ok = dui::ParseColor(value, &color, &has))) m_pManager->SetDefaultTextColor(color);
    } else if (name == "disabledfontcolor") {
      COLORREF color;
      bool has;
      if ((ok = dui::ParseColor(value, &color, &has))) m_pManager->SetDefaultDisabledColor(color);
    } else if (name == "showdirty" || name == "bktrans" || name == "layered" || name == "showshadow" ||
               name == "shadowimage" || name == "shadowsize" || name == "shadowcorner" || name == "shadowcolor") {
      // Looks of the Windows frame that have no meaning here.
    } else {
      Report(window, "Window has no attribute '" + name + "'");
      // The continue keeps an unknown name from also getting the "cannot be read" message below.
      continue;
    }
    if (!ok) Report(window, "Window attribute " + name + "=\"" + value + "\" cannot be read");
  }
}

void CDialogBuilder::ApplyResourceTag(const CMarkupNode& node) {
  // Without a manager these tags have nowhere to go and are dropped without a report.
  if (!m_pManager) return;
  if (node.name == "Font") {
    const char* id = node.GetAttribute("id");
    const char* face = node.GetAttribute("name");
    const char* size = node.GetAttribute("size");
    // An id and a name are required, while the size defaults to 12: <Font id="1" name="Arial"/>
    // makes a 12-size font.
    int fontId = -1, fontSize = 12;
    if (!id || !dui::ParseInt(id, &fontId) || !face || (size && !dui::ParseInt(size, &fontSize))) {
      Report(node, "Font needs an id, a name and a size");
      return;
    }
    // An absent or unreadable flag counts as false; only a value that ParseBool reads as true sets
    // it.
    auto flag = [&node](const char* name) {
      const char* value = node.GetAttribute(name);
      bool b = false;
      return value && dui::ParseBool(value, &b) && b;
    };
    m_pManager->AddFont(fontId, face, fontSize, flag("bold"), flag("underline"), flag("italic"), flag("default"));
  } else if (node.name == "Default") {
    const char* name = node.GetAttribute("name");
    const char* value = node.GetAttribute("value");
    if (!name || !value) {
      Report(node, "Default needs a name and a value");
      return;
    }
    m_pManager->AddDefaultAttributeList(name, value);
  } else if (node.name == "Style") {
    const char* name = node.GetAttribute("name");
    const char* value = node.GetAttribute("value");
    if (!name || !value) {
      Report(node, "Style needs a name and a value");
      return;
    }
    m_pManager->AddStyle(name, value);
  }
  // <Image> declares an image for preloading; images are read when first drawn.
}

CControlUI* CDialogBuilder::BuildChildren(const CMarkupNode& node, CControlUI* pParent) {
  // BuildControl and BuildInclude add each child to pParent themselves; this loop only keeps the
  // first non-null result. A child that fails is skipped, and the later ones are still built.
  CControlUI* first = nullptr;
  for (const auto& child : node.children) {
    CControlUI* made = child->name == "Include" ? BuildInclude(*child, pParent) : BuildControl(*child, pParent);
    if (!first) first = made;
  }
  return first;
}

CControlUI* CDialogBuilder::BuildInclude(const CMarkupNode& node, CControlUI* pParent) {
  const char* source = node.GetAttribute("source");
  if (!source) {
    Report(node, "Include needs a source");
    return nullptr;
  }
  // The depth counts the nested includes now being built. At depth 8 the next include is refused,
  // so a file that includes itself stops after eight levels.
  if (m_includeDepth >= kMaxIncludeDepth) {
    Report(node, std::string("Include of ") + source + " nests too deeply");
    return nullptr;
  }
  // The count defaults to 1. A count of 0 builds nothing and returns nullptr without a report, and
  // anything above 1000 is refused.
  int count = 1;
  if (const char* countText = node.GetAttribute("count")) {
    if (!dui::ParseInt(countText, &count) || count < 0 || count > 1000) {
      Report(node, "Include count cannot be read");
      return nullptr;
    }
  }
  std::string bytes;
  // The file is read once and then built once for each copy.
  if (!LoadSkinFile(source, bytes)) {
    Report(node, std::string("skin file not found: ") + source);
    return nullptr;
  }
  CControlUI* first = nullptr;
  for (int i = 0; i < count; ++i) {
    // The increment and decrement around each build let includes nested inside the file see the
    // deeper level.
    ++m_includeDepth;
    CControlUI* made = BuildFromText(bytes, source);
    --m_includeDepth;
    if (!made) continue;
    // With a parent, each copy goes into its container, and a copy the container refuses is
    // deleted. Without a parent nothing could hold a second copy, so the loop stops after the
    // first copy that builds.
    if (pParent) {
      auto* container = static_cast<CContainerUI*>(pParent->GetInterface("Container"));
      if (!container || !container->Add(made)) {
        delete made;
        continue;
      }
    }
    if (!first) first = made;
    if (!pParent) break;
  }
  return first;
}

CControlUI* CDialogBuilder::BuildControl(const CMarkupNode& node, CControlUI* pParent) {
  // A resource tag inside a control is skipped without a report.
  if (IsResourceTag(node.name)) return nullptr;
  if (node.name == "Include") return BuildInclude(node, pParent);
  // The parent is checked before anything is created, so no control is ever made under a parent
  // that is not a container.
  CContainerUI* container = pParent ? static_cast<CContainerUI*>(pParent->GetInterface("Container")) : nullptr;
  if (pParent && !container) {
    Report(node, node.name + " cannot be placed in a " + pParent->GetClass());
    return nullptr;
  }
  // The registry is asked first, so the callback only sees tags the registry does not know and
  // cannot replace a built-in tag.
  CControlUI* control = CreateControlByTag(node.name);
  if (!control && m_pCallback) control = m_pCallback->CreateControl(node.name.c_str());
  if (!control) {
    Report(node, "unknown tag <" + node.name + ">");
    return nullptr;
  }
  // Attached to the manager (without registering yet) so that its setters can reach the fonts and
  // option groups; AttachDialog registers the finished tree.
  if (m_pManager) control->SetManager(m_pManager, pParent, false);
  // Children are built before this control joins its parent, so the parent receives a finished
  // subtree. A control that is not a container is still built, but its children are dropped.
  if (!node.children.empty()) {
    if (control->GetInterface("Container")) {
      BuildChildren(node, control);
    } else {
      Report(node, "<" + node.name + "> holds no controls; its children are left out");
    }
  }
  // A control its container refuses is deleted and nullptr is returned; its attributes are never
  // applied.
  if (container && !container->Add(control)) {
    delete control;
    return nullptr;
  }
  // Attributes come last, after the children and after the control has been added.
  ApplyAttributes(control, node);
  return control;
}

void CDialogBuilder::ApplyAttributes(CControlUI* control, const CMarkupNode& node) {
  // Each list is applied as a whole. A list with any attribute that fails is reported once, naming
  // where the list came from.
  auto applyList = [&](const char* list, const std::string& what) {
    if (list && !control->ApplyAttributeList(list)) Report(node, what + " of <" + node.name + "> has attributes that cannot be applied");
  };
  if (m_pManager) {
    applyList(m_pManager->GetDefaultAttributeList(node.name.c_str()), "the default");
    if (const char* style = node.GetAttribute("style")) {
      const char* list = m_pManager->GetStyle(style);
      if (list) {
        applyList(list, std::string("style ") + style);
      } else {
        Report(node, std::string("unknown style '") + style + "'");
      }
    }
  }
  // The element's own attributes run after the default list and the style, so they are the last
  // values set.
  for (const auto& [name, value] : node.attributes) {
    // The style was applied above as a list; it is not an attribute of the control.
    if (name == "style") continue;
    if (!control->SetAttribute(name.c_str(), value.c_str())) {
      Report(node, "<" + node.name + "> attribute " + name + "=\"" + value + "\" is unknown or cannot be read");
    }
  }
}
