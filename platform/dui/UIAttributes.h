#pragma once
// The typed setter tables behind SetAttribute. Each control class keeps one static table from an
// attribute name to a setter that reads the value in its own type and answers false for a value it
// cannot read; a name missing from a class's table goes on to its base class.
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "platform/dui/UIDefs.h"

template <class Control>
class AttributeTable {
 public:
  using Setter = bool (*)(Control& control, LPCTSTR value);
  AttributeTable(std::initializer_list<std::pair<const std::string_view, Setter>> setters) : m_setters(setters) {}

  // 1: applied, 0: known but the value was bad, -1: not a name of this table.
  int Apply(Control& control, LPCTSTR name, LPCTSTR value) const {
    auto it = m_setters.find(name);
    if (it == m_setters.end()) return -1;
    return it->second(control, value) ? 1 : 0;
  }

 private:
  std::unordered_map<std::string_view, Setter> m_setters;
};

namespace dui {

// Setters of the common value types for a member function taking that type.
template <class Control, void (Control::*Set)(int)>
bool IntSetter(Control& c, LPCTSTR v) {
  int n = 0;
  if (!ParseInt(v, &n)) return false;
  (c.*Set)(n);
  return true;
}

template <class Control, void (Control::*Set)(bool)>
bool BoolSetter(Control& c, LPCTSTR v) {
  bool b = false;
  if (!ParseBool(v, &b)) return false;
  (c.*Set)(b);
  return true;
}

template <class Control, void (Control::*Set)(COLORREF)>
bool ColorSetter(Control& c, LPCTSTR v) {
  COLORREF color = 0;
  bool has = false;
  if (!ParseColor(v, &color, &has)) return false;
  (c.*Set)(color);
  return true;
}

template <class Control, void (Control::*Set)(RECT)>
bool RectSetter(Control& c, LPCTSTR v) {
  RECT rc;
  if (!ParseRect(v, &rc)) return false;
  (c.*Set)(rc);
  return true;
}

template <class Control, void (Control::*Set)(SIZE)>
bool SizeSetter(Control& c, LPCTSTR v) {
  SIZE size;
  if (!ParseSize(v, &size)) return false;
  (c.*Set)(size);
  return true;
}

template <class Control, void (Control::*Set)(LPCTSTR)>
bool TextSetter(Control& c, LPCTSTR v) {
  (c.*Set)(v);
  return true;
}

}  // namespace dui
