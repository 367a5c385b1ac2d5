#pragma once
// A headless World with the embedded advertisement service installed, a game configuration holding an
// app key, a network switch, the music voice playing into the game's music group, and the helper
// started the way the start-up pipeline starts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/local/LocalAdMediation.h"
#include "backends/local/LocalAdPanel.h"
#include "core/game/GameManager.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/Reachability.h"
#include "support/HeadlessFixture.h"

namespace MuvraTest {

class AdsTest : public HeadlessTest {
protected:
    static constexpr const char* APP_KEY = "9c2e47b1";

    void SetUp() override {
        ads = std::make_shared<Platform::LocalAdMediation>(world());
        ads->SetMode(Platform::LocalAdMediation::Mode::Available);
        world().Service<Platform::AdMediationSlot>().Install(ads);
        Platform::Reachability::SetProvider([this] { return online; });
        auto config = std::make_shared<Vantu::Keyfall::GameConfigModel>();
        config->adsAppKey = appKey;
        Vantu::Keyfall::GameManager::Instance().configs = config;
        music = &world().CreateObject("music").AddComponent<Platform::AudioSource>();
        music->SetOutputAudioMixerGroup(&world().Service<Platform::AudioSystem>().MusicGroup());
        helper = &Vantu::Keyfall::IronSourceMediationHelper::Instance();
        helper->Initialize();
        host.Step(3);  // the service loads what the helper asked for
    }
    void TearDown() override { Platform::Reachability::SetProvider(nullptr); }

    // Frames until the shown advertisement has played to its end and closed itself.
    void PlayToTheEnd() {
        host.StepUntil([this] { return ads->showing(); }, 1);
        host.StepUntil([this] { return !ads->showing(); }, 60);
        host.Step(3);
    }
    // A callback that counts its answers.
    struct Answers {
        int trues = 0, falses = 0;
        std::function<void(bool)> Callback() {
            return [this](bool ok) { ++(ok ? trues : falses); };
        }
    };

    std::string appKey = APP_KEY;
    bool online = true;
    std::shared_ptr<Platform::LocalAdMediation> ads;
    Platform::AudioSource* music = nullptr;
    Vantu::Keyfall::IronSourceMediationHelper* helper = nullptr;
};

}  // namespace MuvraTest
