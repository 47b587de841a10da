/*
 * Hands each object its number and ties its life token to construction and destruction.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace lumeko {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId.fetch_add(1)), life_(std::make_shared<detail::Life>()) { life_->target = this; }

Object::~Object() { life_->target = nullptr; }

}  // namespace lumeko
