#pragma once

#include <string>

namespace stompfest {

inline constexpr const char* kSplashSceneName = "Splash";

// The window's first picture: the game's name and a bar that fills while the launch's
// network time readings are on their way (Quillon::NetworkTimePrefetch); once they have
// arrived, and the splash has been on screen, it loads `next`.
void RegisterSplashScene(const std::string& next);

}  // namespace stompfest
