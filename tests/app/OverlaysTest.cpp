#include <gtest/gtest.h>

#include "app/desktop/Overlays.h"
#include "engine/core/Runtime.h"
#include "platform/AdvertDisplay.h"

namespace {

using Kind = Platform::AdvertDisplay::Kind;
using Salon::Desktop::Overlays;

TEST(Overlays, DrawWhatThePlatformsAdvertDisplayShows) {
    Engine::Runtime runtime;
    auto& display = runtime.AddSystem<Platform::AdvertDisplay>(runtime);
    Overlays overlays;
    overlays.Attach(runtime);
    struct Case {
        void (*act)(Platform::AdvertDisplay&);
        Overlays::Advert advert;
        bool banner;
    };
    const Case sequence[] = {
        {[](Platform::AdvertDisplay& d) { d.Show({.kind = Kind::Banner}); }, Overlays::Advert::None, true},
        {[](Platform::AdvertDisplay& d) { d.Show({.kind = Kind::Interstitial, .placement = "I_After60sec"}); }, Overlays::Advert::Interstitial, true},
        {[](Platform::AdvertDisplay& d) { d.Hide(Kind::Interstitial); }, Overlays::Advert::None, true},
        {[](Platform::AdvertDisplay& d) { d.Show({.kind = Kind::Rewarded}); }, Overlays::Advert::Rewarded, true},
        {[](Platform::AdvertDisplay& d) { d.PressClose(); }, Overlays::Advert::None, true},
        {[](Platform::AdvertDisplay& d) { d.Hide(Kind::Banner); }, Overlays::Advert::None, false},
    };
    for (size_t i = 0; i < std::size(sequence); ++i) {
        SCOPED_TRACE(i);
        sequence[i].act(display);
        EXPECT_EQ(overlays.ShownAdvert(), sequence[i].advert);
        EXPECT_EQ(overlays.BannerShown(), sequence[i].banner);
    }
}

}  // namespace
