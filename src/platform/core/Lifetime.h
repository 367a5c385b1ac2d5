#pragma once
// Callbacks that may be called after their owner is gone: a request answering after its screen closed,
// a tween or timer finishing after the object that started it was destroyed. The owner keeps a
// Lifetime; a callback made with Guard(f) calls f only while that Lifetime has not ended, and does
// nothing otherwise (a callback that returns a value then gives the value type's default).
//
//   downloader.DownloadAsset(url, nullptr, fail, lifetime.Guard([this](const DownloadedFile& f) { ... }));
//
// Every Behaviour has one (Behaviour::Guard); it ends when the behaviour is destroyed. Main thread only,
// like the callbacks it guards. The token behind it is made on first use, so owners that never guard a
// callback cost nothing.
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

template <class F>
class Guarded {
public:
    Guarded(std::weak_ptr<const void> alive, F f) : alive_(std::move(alive)), f_(std::move(f)) {}

    // The owner still lives (the callback would run).
    bool OwnerAlive() const { return !alive_.expired(); }

    template <class... A>
    auto operator()(A&&... args) -> decltype(std::declval<F&>()(std::forward<A>(args)...)) {
        using R = decltype(std::declval<F&>()(std::forward<A>(args)...));
        if (alive_.expired()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return f_(std::forward<A>(args)...);
    }
    template <class... A>
    auto operator()(A&&... args) const -> decltype(std::declval<const F&>()(std::forward<A>(args)...)) {
        using R = decltype(std::declval<const F&>()(std::forward<A>(args)...));
        if (alive_.expired()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return f_(std::forward<A>(args)...);
    }

private:
    std::weak_ptr<const void> alive_;
    F f_;
};

class Lifetime {
public:
    Lifetime() = default;
    // A copy belongs to another owner: it shares nothing with the original.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    template <class F>
    Guarded<std::decay_t<F>> Guard(F&& f) const {
        return Guarded<std::decay_t<F>>(Token(), std::forward<F>(f));
    }

    // Every callback guarded so far is dropped from now on; callbacks guarded later run again.
    void End() { token_.reset(); }

    std::weak_ptr<const void> Token() const {
        if (!token_) token_ = std::make_shared<char>(0);
        return token_;
    }

private:
    mutable std::shared_ptr<const char> token_;
};

}  // namespace Platform
