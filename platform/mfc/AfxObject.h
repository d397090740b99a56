#pragma once
// CObject and CRuntimeClass: run-time class information, creation by class name and the
// serialisable-class registry that the archive reader uses to turn a class name in a file into
// an object.
//
//   class CThing : public CObject {
//     DECLARE_SERIAL(CThing)
//    public:
//     void Serialize(CArchive& ar) override;
//   };
//   IMPLEMENT_SERIAL(CThing, CObject, 1)     // in the .cpp; registers "CThing", schema 1
//
// A class declared with DECLARE_SERIAL needs a default constructor, and its .cpp includes
// platform/mfc/AfxArchive.h (IMPLEMENT_SERIAL defines `ar >> pThing`).
#include "platform/win/WinTypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                      // 0xFFFF for classes that cannot be serialised
  CObject* (*m_pfnCreateObject)();     // null for classes that cannot be created by name
  CRuntimeClass* m_pBaseClass;

  // A new object of this class, or null when the class cannot be created by name.
  CObject* CreateObject() const;
  bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // The registered class of that exact name (case-sensitive), or null.
  static CRuntimeClass* FromName(const char* lpszClassName);
};

// Adds a class to the registry; a second registration of the same class is a no-op. IMPLEMENT_SERIAL
// calls it from a static initialiser; start-up code may call it again to be independent of link order.
void AfxRegisterClass(CRuntimeClass* pClass);

class CObject {
 public:
  virtual ~CObject() = default;

  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive& ar);

  bool IsKindOf(const CRuntimeClass* pClass) const;
  bool IsSerializable() const;

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                   \
 public:                                              \
  static CRuntimeClass class##class_name;             \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                 \
  DECLARE_DYNAMIC(class_name)                         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define KRV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                  \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                 (wSchema), (pfnNew), RUNTIME_CLASS(base_class_name)}; \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  KRV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                       \
  CObject* class_name::CreateObject() { return new class_name; }               \
  KRV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                 \
  CObject* class_name::CreateObject() { return new class_name; }               \
  KRV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
  [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) {                     \
    pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));  \
    return ar;                                                                 \
  }                                                                            \
  [[maybe_unused]] static const bool g_bRegistered##class_name = (AfxRegisterClass(RUNTIME_CLASS(class_name)), true);
