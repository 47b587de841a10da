#include "level/LastAttempt.h"

namespace lumeko::LastAttempt {

namespace {
std::optional<Record> remembered;
}

void Remember(Record record) {
    // A scene built in code has no name: nothing can load it again.
    if (record.scene.empty())
        remembered.reset();
    else
        remembered = std::move(record);
}

std::optional<Record> Take(const std::string& scene) {
    std::optional<Record> taken;
    taken.swap(remembered);
    if (taken && taken->scene != scene) taken.reset();
    return taken;
}

}  // namespace lumeko::LastAttempt
