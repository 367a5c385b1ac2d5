#pragma once
// Whether the older results screen ("ResultUI") is open: the popup buttons go home first from there.
// The current results screen is NewResultUI, which does not set it.
namespace Vantu::Keyfall {

class ResultSceneController {
public:
    static inline bool IsResultScreenOpen = false;
};

}  // namespace Vantu::Keyfall
