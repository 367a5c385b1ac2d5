#pragma once
// The push-message service's notification that its SDK is ready; the remote settings wait for it.
// The host raises it once its push-message service has started.
#include "core/events/Signal.h"

namespace Vantu::Keyfall {

struct FirebaseCloudMessaging {
    static inline Framework::Events::Signal<> OnFirebaseSdkIntialized;
};

}  // namespace Vantu::Keyfall
