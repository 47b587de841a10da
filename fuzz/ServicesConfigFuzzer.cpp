// services.json, a tester's file: any text gives a whole configuration or one error naming the file,
// never both and never neither.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/services/ServicesConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::fuzz::Quiet();
    const lumeko::ServicesConfigResult result = lumeko::ParseServicesConfig(lumeko::fuzz::Text(data, size));
    if (result.config.has_value() == !result.error.empty()) std::abort();
    if (!result && !result.error.starts_with("services.json")) std::abort();
    return 0;
}
