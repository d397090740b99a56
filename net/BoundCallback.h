#pragma once
// The callbacks that the connection manager stores and calls on its own thread: a target, the
// identity of the handler it invokes (the duplicate rule compares handlers, not the objects they are
// bound to) and, for callbacks bound to a window or page, the owner's lifetime.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "net/LifetimeToken.h"

// Which handler a callback invokes: the member function (type and pointer bytes) for bound members,
// the callable's type otherwise; empty callbacks all share the key of "no handler".
class HandlerKey {
 public:
  HandlerKey() = default;
  template <class F>
  static HandlerKey OfType() {
    HandlerKey k;
    k.m_type = std::type_index(typeid(F));
    return k;
  }
  template <class M>
  static HandlerKey OfMember(M fn) {
    static_assert(sizeof(M) <= 16, "member function pointer wider than expected");
    HandlerKey k;
    k.m_type = std::type_index(typeid(M));
    std::memcpy(k.m_bytes.data(), &fn, sizeof(M));
    return k;
  }
  bool operator==(const HandlerKey& o) const { return m_type == o.m_type && m_bytes == o.m_bytes; }

 private:
  std::type_index m_type = std::type_index(typeid(void));
  std::array<unsigned char, 16> m_bytes{};
};

template <class Sig>
class BoundCallback;

template <class R, class... A>
class BoundCallback<R(A...)> {
 public:
  using Function = std::function<R(A...)>;

  BoundCallback() = default;
  BoundCallback(std::nullptr_t) {}
  // Any callable: tests and process-wide objects that outlive the manager.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, BoundCallback> &&
                                              std::is_invocable_r_v<R, F&, A...>>>
  BoundCallback(F f) : m_fn(std::move(f)), m_key(HandlerKey::OfType<std::decay_t<F>>()) {}

  // A member function bound to its receiver. With a token the call is skipped once the token is
  // revoked; without one the receiver must outlive every call (theClientAsk).
  template <class T, class M>
  static BoundCallback Member(M fn, T* receiver, const CLifetimeToken* token = nullptr) {
    static_assert(std::is_member_function_pointer_v<M>);
    BoundCallback cb;
    cb.m_fn = [fn, receiver](A... a) -> R { return std::invoke(fn, receiver, std::forward<A>(a)...); };
    cb.m_key = HandlerKey::OfMember(fn);
    if (token) cb.m_life = token->State();
    return cb;
  }
  // A member function of a shared object: called only while the object still exists.
  template <class T, class M>
  static BoundCallback Member(M fn, const std::shared_ptr<T>& receiver) {
    static_assert(std::is_member_function_pointer_v<M>);
    BoundCallback cb;
    std::weak_ptr<T> weak = receiver;
    cb.m_fn = [fn, weak](A... a) -> R {
      if (auto self = weak.lock()) return std::invoke(fn, self.get(), std::forward<A>(a)...);
      return R();
    };
    cb.m_key = HandlerKey::OfMember(fn);
    cb.m_owner = receiver;
    cb.m_hasOwner = true;
    return cb;
  }

  // The same target, skipped once token is revoked.
  BoundCallback WithToken(const CLifetimeToken& token) const {
    BoundCallback cb = *this;
    cb.m_life = token.State();
    return cb;
  }

  explicit operator bool() const { return static_cast<bool>(m_fn); }
  // True when the owner is gone: the callback will never be called again.
  bool Expired() const {
    if (m_life && !m_life->Alive()) return true;
    return m_hasOwner && m_owner.expired();
  }
  bool SameHandler(const BoundCallback& o) const { return m_key == o.m_key; }

  // Calls the target unless it is empty or its owner is gone; returns whether it was called.
  bool Invoke(A... a) const {
    if (!m_fn) return false;
    if (m_hasOwner && m_owner.expired()) return false;
    if (!m_life) {
      m_fn(std::forward<A>(a)...);
      return true;
    }
    if (!m_life->Enter()) return false;
    struct Leave {
      CLifetimeState* s;
      ~Leave() { s->Leave(); }
    } leave{m_life.get()};
    m_fn(std::forward<A>(a)...);
    return true;
  }

 private:
  Function m_fn;
  HandlerKey m_key;
  std::shared_ptr<CLifetimeState> m_life;
  std::weak_ptr<void> m_owner;
  bool m_hasOwner = false;
};
