#pragma once
// Temporary wrappers of handles (MFC's FromHandle objects): one per handle and thread, reused for as
// long as the thread lives. They never own their handle. The wrappers hold nothing but the handle,
// so a wrapper left over from a freed handle is harmless when the value comes back.
#include <memory>
#include <unordered_map>

template <typename Wrapper>
struct TempWrapperMap {
  struct Holder {
    Wrapper* wrapper;
    ~Holder() {
      wrapper->Detach();
      delete wrapper;
    }
  };
  std::unordered_map<const void*, std::unique_ptr<Holder>> map;
};

template <typename Wrapper, typename Handle>
Wrapper* TempWrapper(Handle handle) {
  if (!handle) return nullptr;
  thread_local TempWrapperMap<Wrapper> temps;
  auto& slot = temps.map[handle];
  if (!slot) {
    auto* wrapper = new Wrapper;
    wrapper->Attach(handle);
    slot.reset(new typename TempWrapperMap<Wrapper>::Holder{wrapper});
  }
  return slot->wrapper;
}
