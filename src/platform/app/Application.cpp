/*
 * Records a quit request and passes it on to one replaceable handler.
 */
#include "platform/app/Application.h"

#include <utility>

#include "platform/Log.h"

namespace Platform {
namespace {
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void Application::Quit() {
    Log::Info("Application quit requested");
    // Set before the handler runs, so quitRequested() is already true inside it.
    quitRequested_ = true;
    if (Handler()) Handler()();
}

void Application::SetQuitHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}

}  // namespace Platform
