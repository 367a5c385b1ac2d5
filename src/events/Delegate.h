#pragma once
// A callback that knows who it calls: a target object and a method, a free function, or a wrapped
// callable. Two delegates are equal when they would call the same method of the same object, so a
// freshly made Delegate(this, &Foo::OnX) finds and removes the one subscribed earlier. A target that is
// a behaviour is held weakly, by the behaviour's lifetime: once it is destroyed the delegate has expired
// and calls nothing, so a screen destroyed without unsubscribing is never called again.
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Behaviour.h"

namespace Vantu::Framework::Events {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
public:
    Delegate() = default;

    template <class T, class C>
    requires std::is_base_of_v<C, T> Delegate(T* target, void (C::*method)(Args...)) {
        Bind<C>(static_cast<C*>(target), method, &InvokeMember<C, decltype(method)>);
        Guard(target);
    }

    template <class T, class C>
    requires std::is_base_of_v<C, T> Delegate(const T* target, void (C::*method)(Args...) const) {
        Bind<C>(static_cast<const C*>(target), method, &InvokeConstMember<C, decltype(method)>);
        Guard(target);
    }

    // A free function is its own identity.
    Delegate(void (*function)(Args...)) {
        if (!function) return;
        StoreMethod(function);
        invoke_ = &InvokeFunction;
    }

    // A lambda or other callable has no identity of its own: the delegate made here and its copies are
    // equal to each other and to nothing else. Keep the delegate to remove it later.
    template <class F>
    static Delegate FromCallable(F callable) {
        Delegate d;
        auto owned = std::make_shared<F>(std::move(callable));
        d.target_ = owned.get();
        d.callable_ = std::move(owned);
        d.invoke_ = &InvokeCallable<F>;
        return d;
    }

    void operator()(Args... args) const {
        if (invoke_ && !expired()) invoke_(*this, std::forward<Args>(args)...);
    }
    explicit operator bool() const { return invoke_ != nullptr; }
    // Bound to a behaviour that has been destroyed since.
    bool expired() const { return guarded_ && lifetime_.expired(); }
    const void* target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.invoke_ == b.invoke_ && a.target_ == b.target_ && a.method_ == b.method_;
    }

private:
    // Member-function pointers are two words on the ABIs we build for; the static_assert guards the rest.
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Invoker = void (*)(const Delegate&, Args...);

    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= kMethodBytes, "method pointer too large for a Delegate");
        std::memcpy(method_.data(), &method, sizeof(M));
    }
    template <class M>
    M LoadMethod() const {
        M method;
        std::memcpy(&method, method_.data(), sizeof(M));
        return method;
    }
    template <class C, class M>
    void Bind(const C* target, M method, Invoker invoker) {
        if (!target || !method) return;
        target_ = target;
        StoreMethod(method);
        invoke_ = invoker;
    }

    template <class T>
    void Guard(const T* target) {
        if constexpr (std::is_base_of_v<Platform::Behaviour, T>) {
            if (!target || !invoke_) return;
            lifetime_ = static_cast<const Platform::Behaviour*>(target)->lifetime().Token();
            guarded_ = true;
        }
    }

    template <class C, class M>
    static void InvokeMember(const Delegate& d, Args... args) {
        C* target = static_cast<C*>(const_cast<void*>(d.target_));
        (target->*d.LoadMethod<M>())(std::forward<Args>(args)...);
    }
    template <class C, class M>
    static void InvokeConstMember(const Delegate& d, Args... args) {
        const C* target = static_cast<const C*>(d.target_);
        (target->*d.LoadMethod<M>())(std::forward<Args>(args)...);
    }
    static void InvokeFunction(const Delegate& d, Args... args) {
        d.LoadMethod<void (*)(Args...)>()(std::forward<Args>(args)...);
    }
    template <class F>
    static void InvokeCallable(const Delegate& d, Args... args) {
        (*static_cast<F*>(d.callable_.get()))(std::forward<Args>(args)...);
    }

    Invoker invoke_ = nullptr;
    const void* target_ = nullptr;
    std::array<unsigned char, kMethodBytes> method_{};
    std::shared_ptr<void> callable_;
    std::weak_ptr<const void> lifetime_;
    bool guarded_ = false;
};

}  // namespace Vantu::Framework::Events
