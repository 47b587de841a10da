// The root of everything the engine owns and the game may refer to: scene objects and components.
//
// Each object carries a life token. Weak references (`Ref<T>`) and event handlers keep the token, not the
// object, so they can tell when the object is gone; no raw pointer to an object is kept across frames.
#pragma once

#include <cstdint>
#include <memory>

namespace lumeko {

class Object;

namespace detail {
/// Shared between an object and every weak reference to it; cleared when the object is freed.
struct Life {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique in the process, never reused; creation order.
    std::uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

protected:
    Object();

private:
    std::uint64_t id_;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace lumeko
