/*
 * Checks how the startup component handles the answer about the platform's service dependencies.
 * The answer comes on a later frame, so each test creates the component, changes the answer or the
 * object's life, steps one frame and reads the state or the log.
 */
#include "core/startup/FireBaseInitializer.h"

#include <gtest/gtest.h>

#include "backends/local/LocalServiceDependencies.h"
#include "support/HeadlessFixture.h"

using namespace Vantu::Keyfall;
using Platform::DependencyStatus;

namespace {

class MobileServicesCheck : public MuvraTest::HeadlessTest {
protected:
    // Installed before Create adds the component, which asks in the frame it is created.
    MobileServicesCheck() { Platform::ServiceDependencies::SetCurrent(&dependencies); }
    FireBaseInitializer& Create() {
        return world().CreateObject("FireBaseInitializer").AddComponent<FireBaseInitializer>();
    }
    // Built from the world, so it relies on the base fixture being constructed first.
    Platform::LocalServiceDependencies dependencies{world()};
};

TEST_F(MobileServicesCheck, AnAvailableAnswerOnALaterFrameTakesTheDefaultApp) {
    auto& check = Create();
    EXPECT_FALSE(check.resolved());  // not in the frame it asked
    host.Step();
    EXPECT_TRUE(check.resolved());
    EXPECT_EQ(check.app(), "[DEFAULT]");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(MobileServicesCheck, AnyOtherAnswerIsAnErrorNamingTheStatus) {
    dependencies.answer = DependencyStatus::UnavailableUpdaterequired;
    auto& check = Create();
    host.Step();
    EXPECT_FALSE(check.resolved());
    EXPECT_TRUE(log.Contains("UnavailableUpdaterequired"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST_F(MobileServicesCheck, AnAnswerAfterTheObjectIsGoneIsDropped) {
    auto& check = Create();
    // Destroyed between question and answer; the step that follows is when the answer would
    // arrive.
    world().DestroyImmediate(&check.gameObject());
    host.Step();
    EXPECT_FALSE(log.Contains("resolved"));
}

}  // namespace
