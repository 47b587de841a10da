// Ref<T>: a weak reference to a scene object or a component.
//
// It reads as unset once its target has been freed (the end of the frame in which it was destroyed), so
// "if the cannon is set and not destroyed" is `if (cannon)`. Copying is cheap; no dangling pointer is possible.
// Main thread only.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/Assert.h"
#include "platform/engine/Object.h"

namespace lumeko {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    /// The target, or nullptr when unset or freed.
    T* Get() const { return life_ && life_->target ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        LUMEKO_ASSERT(Get() != nullptr, "a Ref used while unset or after its object was freed",
                      "test the reference first (`if (ref)`), or use ref.Get(), which gives nullptr");
        return Get();
    }
    T& operator*() const {
        LUMEKO_ASSERT(Get() != nullptr, "a Ref dereferenced while unset or after its object was freed",
                      "test the reference first (`if (ref)`), or use ref.Get(), which gives nullptr");
        return *Get();
    }

    void Reset(T* target = nullptr) {
        target_ = target;
        life_ = target ? static_cast<const Object*>(target)->LifeToken() : nullptr;
    }

    /// A reference to `object` when it is a T, else unset.
    static Ref From(Object* object) { return Ref(dynamic_cast<T*>(object)); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace lumeko
