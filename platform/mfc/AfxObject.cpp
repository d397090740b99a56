/*
 * Keeps run-time class records and a process-wide registry of them. Each record links to its base
 * record, so IsKindOf walks that chain up to CObject. Registered records can be looked up by name
 * and asked to create an object. The registry is a function-local static guarded by a mutex, so
 * AfxRegisterClass can run from static initialisers of any unit, in any order, before FromName
 * reads it.
 */
#include "platform/mfc/AfxObject.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The registry is filled by static initialisers of other translation units, so it is built on
// first use rather than being a namespace-scope object with its own initialisation order.
struct ClassRegistry {
  std::mutex lock;
  std::vector<CRuntimeClass*> classes;
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace

// The root record has no creator and no base, and its schema marks it as not serialisable.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  // The walk starts at this record, so a class counts as derived from itself.
  for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
    if (p == pBaseClass) return true;
  }
  return false;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
  if (!lpszClassName) return nullptr;
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  for (CRuntimeClass* p : registry.classes) {
    if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
  }
  return nullptr;
}

void AfxRegisterClass(CRuntimeClass* pClass) {
  if (!pClass) return;
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  // Duplicates are detected by pointer, not by name. Two distinct records with equal names are
  // both kept, and FromName returns whichever was registered first.
  for (CRuntimeClass* p : registry.classes) {
    if (p == pClass) return;
  }
  registry.classes.push_back(pClass);
}
