// Event<Arg>: a multicast callback that passes the sender and one argument.
//
// Handlers are added and removed by (subscriber, member function). They run in the order added; a handler
// added twice runs twice, and Remove takes away the most recently added match only. Raising works on the
// handler list as it was when the raise began, so a handler may add or remove handlers (itself included)
// while the event is raised; those changes take effect from the next raise. A subscriber that is an engine
// object and has been freed without removing itself is never called. Main thread only.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Assert.h"
#include "platform/engine/Object.h"

namespace lumeko {

template <class Arg>
class Event {
public:
    template <class S>
    using Method = void (S::*)(Object* sender, Arg arg);

    template <class S>
    void Add(S* subscriber, Method<S> method) {
        LUMEKO_ASSERT(subscriber && method, "Event::Add without a subscriber or a method",
                      "pass the object that handles the event and one of its methods: Add(this, &Me::OnIt)");
        Handler h;
        h.subscriber = subscriber;
        h.key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, S>) {
            h.life = static_cast<const Object*>(subscriber)->LifeToken();
            h.watchesLife = true;
        }
        h.call = [subscriber, method](Object* sender, Arg arg) { (subscriber->*method)(sender, arg); };
        Writable().push_back(std::move(h));
    }

    template <class S>
    void Remove(S* subscriber, Method<S> method) {
        if (!handlers_) return;
        MethodKey key = KeyOf(method);
        for (size_t i = handlers_->size(); i-- > 0;) {
            const Handler& h = (*handlers_)[i];
            if (h.subscriber == subscriber && h.key == key) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    /// Removes every handler of this subscriber.
    void RemoveAll(const void* subscriber) {
        if (!handlers_) return;
        auto& list = Writable();
        std::erase_if(list, [subscriber](const Handler& h) { return h.subscriber == subscriber; });
    }

    void Raise(Object* sender, Arg arg) const {
        std::shared_ptr<const List> snapshot = handlers_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) {
            if (h.watchesLife) {
                auto life = h.life.lock();
                if (!life || !life->target) continue;
            }
            h.call(sender, arg);
        }
    }

    /// Handlers whose subscriber is still alive.
    size_t Count() const {
        if (!handlers_) return 0;
        size_t n = 0;
        for (const Handler& h : *handlers_) {
            if (!h.watchesLife)
                ++n;
            else if (auto life = h.life.lock(); life && life->target)
                ++n;
        }
        return n;
    }

private:
    struct MethodKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct Handler {
        const void* subscriber = nullptr;
        MethodKey key;
        std::weak_ptr<detail::Life> life;
        bool watchesLife = false;
        std::function<void(Object*, Arg)> call;
    };
    using List = std::vector<Handler>;

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::bytes), "member functions of virtual bases are not supported");
        MethodKey k;
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }

    // Copy on write: a raise in progress keeps its own snapshot alive.
    List& Writable() {
        if (!handlers_)
            handlers_ = std::make_shared<List>();
        else if (handlers_.use_count() > 1)
            handlers_ = std::make_shared<List>(*handlers_);
        return *handlers_;
    }

    std::shared_ptr<List> handlers_;
};

}  // namespace lumeko
