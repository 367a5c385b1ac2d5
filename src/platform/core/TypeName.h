#pragma once
// The unqualified name of a type ("GameManager" for Vantu::Keyfall::GameManager), for object names.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace Platform {

inline std::string DemangledName(const std::type_info& info) {
    int status = 0;
    char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : info.name();
    std::free(raw);
    return name;
}

template <class T>
std::string ShortTypeName() {
    std::string full = DemangledName(typeid(T));
    auto cut = full.rfind("::");
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace Platform
