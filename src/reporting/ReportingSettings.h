#pragma once
// The addresses and the push topic the sharing, support and push services use: settings of the game's
// configuration, which the game manager copies here when it reads it. The values below hold until
// then (tools and tests that never read a configuration).
#include <string>

namespace Vantu::Keyfall {

struct ReportingSettings {
    static inline std::string androidStoreUrl = "https://muvra.example/android";
    static inline std::string iosStoreUrl = "https://muvra.example/ios";
    static inline std::string supportAddress = "support@muvra.example";
    static inline std::string pushTopic = "TestTopic";
};

}  // namespace Vantu::Keyfall
