#pragma once
// A headless World with the embedded advertisement service installed, a game configuration holding an
// app key, a network switch, the music voice playing into the game's music group, and the helper
// started the way the start-up pipeline starts it. WithAds puts the same on another fixture (the
// economy's, for the screens that grant rewards).
#include <gtest/gtest.h>

#include <functional>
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

template <class Base>
class WithAds : public Base {
protected:
    static constexpr const char* APP_KEY = "9c2e47b1";

    void SetUp() override {
        Base::SetUp();
        ads = std::make_shared<Platform::LocalAdMediation>(this->world());
        ads->SetMode(Platform::LocalAdMediation::Mode::Available);
        this->world().template Service<Platform::AdMediationSlot>().Install(ads);
        Platform::Reachability::SetProvider([this] { return online; });
        auto config = std::make_shared<Vantu::Keyfall::GameConfigModel>();
        config->adsAppKey = APP_KEY;
        Vantu::Keyfall::GameManager::Instance().configs = config;
        music = &this->world().CreateObject("music").template AddComponent<Platform::AudioSource>();
        music->SetOutputAudioMixerGroup(
            &this->world().template Service<Platform::AudioSystem>().MusicGroup());
        helper = &Vantu::Keyfall::IronSourceMediationHelper::Instance();
        helper->Initialize();
        this->host.Step(3);  // the service loads what the helper asked for
    }
    void TearDown() override {
        Platform::Reachability::SetProvider(nullptr);
        Base::TearDown();
    }

    // Frames until the advertisement asked for has opened, played to its end and closed itself.
    void PlayToTheEnd() {
        this->host.StepUntil([this] { return ads->showing(); }, 1);
        this->host.StepUntil([this] { return !ads->showing(); }, 60);
        this->host.Step(3);
    }
    // A callback that counts its answers.
    struct Answers {
        int trues = 0, falses = 0;
        std::function<void(bool)> Callback() {
            return [this](bool ok) { ++(ok ? trues : falses); };
        }
    };

    bool online = true;
    std::shared_ptr<Platform::LocalAdMediation> ads;
    Platform::AudioSource* music = nullptr;
    Vantu::Keyfall::IronSourceMediationHelper* helper = nullptr;
};

using AdsTest = WithAds<HeadlessTest>;

}  // namespace MuvraTest
