#pragma once
// The mark of every service object the platform services hold.
namespace Vantu::Framework::PlatformServices {

class IService {
public:
    virtual ~IService() = default;
};

}  // namespace Vantu::Framework::PlatformServices
