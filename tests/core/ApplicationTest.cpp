/*
 * Checks that the application's paths are copied from the live runtime's configuration and that
 * one of them can then be replaced by hand.
 */
#include <gtest/gtest.h>

#include "core/Application.h"
#include "engine/core/Runtime.h"

namespace {

TEST(ApplicationTest, PathsAreCachedFromTheRuntimeAndCanBeOverridden) {
    Engine::Runtime runtime(
        Engine::RuntimeConfig{.dataDirectory = "/tmp/h-app/data", .contentDirectory = "/opt/app/content"});
    // The runtime is built first because this call takes its directories from it; the cache path
    // is derived, so /tmp/h-app/data gives /tmp/h-app/data/Cache.
    Vestra::Engine::Application::CacheRuntimeValues();
    EXPECT_EQ(Vestra::Engine::Application::DataPath(), "/opt/app/content");
    EXPECT_EQ(Vestra::Engine::Application::PersistentDataPath(), "/tmp/h-app/data");
    EXPECT_EQ(Vestra::Engine::Application::TemporaryCachePath(), "/tmp/h-app/data/Cache");
    EXPECT_EQ(Vestra::Engine::Application::StreamingAssetsPath(), "/opt/app/content/StreamingAssets");

    Vestra::Engine::Application::SetPersistentDataPath("/elsewhere");
    EXPECT_EQ(Vestra::Engine::Application::PersistentDataPath(), "/elsewhere");
    static_assert(Vestra::Engine::Application::ApplicationIsPlaying &&
                  !Vestra::Engine::Application::IsDevelopmentBuild);
}

}  // namespace
