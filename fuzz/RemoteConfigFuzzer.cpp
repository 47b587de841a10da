// remote-config.json: any text gives values or one error naming the file, never both and never neither.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/services/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::fuzz::Quiet();
    const lumeko::RemoteConfigResult result = lumeko::ParseRemoteConfig(lumeko::fuzz::Text(data, size));
    if (result.values.has_value() == !result.error.empty()) std::abort();
    if (!result && !result.error.starts_with("remote-config.json")) std::abort();
    return 0;
}
