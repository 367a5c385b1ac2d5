// The game. Until the window backend lands this runs the headless demo of what exists.
#include <cstdio>

#include "backends/headless/HeadlessHost.h"
#include "platform/core/World.h"

using namespace Platform;

namespace {
class Ticker : public Behaviour {
public:
    int beats = 0;
    Routine C_Beat() {
        for (;;) {
            co_await WaitForSeconds(0.5f);
            ++beats;
            std::printf("beat %d at %.2f s\n", beats, Time::time());
        }
    }

protected:
    void Start() override { StartCoroutine(C_Beat()); }
};
}  // namespace

int main() {
    std::printf("muvra: no window backend yet; running the headless demo\n");
    HeadlessHost host;
    host.world().CreateObject("ticker").AddComponent<Ticker>();
    host.StepSeconds(2.05);
    return 0;
}
