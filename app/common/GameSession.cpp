#include "app/common/GameSession.h"

#include <chrono>
#include <filesystem>

#include "game/config/TuningData.h"
#include "game/scene/MainScene.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/EventOutbox.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceLog.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/tween/TweenRunner.h"

namespace stompfest {

GameSession::GameSession(const RunOptions& options) : options_(options) {}

GameSession::~GameSession() { Close(); }

bool GameSession::Open() {
  profilePath_ = options_.profilePath.empty() ? platform::Paths::DefaultProfilePath() : options_.profilePath;

  platform::Settings::Load(platform::Paths::DataFile("settings.json"));
  platform::Settings::Overlay(platform::Paths::FolderOf(profilePath_) + "/settings.json");

  // The authored data is part of the game: never play on half a table.
  if (const std::string fault = Quillon::TuningData::LoadAtStartUp(); !fault.empty()) {
    message_ = "the game data is broken: " + fault;
    platform::Log::Error(message_);
    return false;
  }

  const platform::StoreOpenResult opened = platform::PlayerPrefs::Open(profilePath_);
  if (!opened.ok()) {
    message_ = opened.message;
    return false;
  }
  // A profile moved aside is already in the log, with where it went.

  // The services' record and the remote values sit beside the profile they belong to.
  const std::string stem = std::filesystem::path(profilePath_).replace_extension().string();
  platform::services::ServiceLog::Open(stem + ".services.jsonl");
  platform::services::RemoteConfigService::Open(stem + ".remote.json");

  seed_ = options_.seed ? *options_.seed
                        : static_cast<std::uint32_t>(
                              std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffffffu);
  platform::Random::InitState(seed_);

  engine_ = std::make_unique<platform::FrameLoop>();
  // Physics steps first in each fixed step; tweens and animators advance after Update.
  platform::PhysicsWorld::Install(*engine_);
  platform::TweenRunner::Install(*engine_);
  platform::AnimatorSystem::Install(*engine_);
  // Events the profile kept from earlier runs go out as soon as the collector answers.
  platform::services::EventOutbox::Install(*engine_);
  Quillon::RegisterMainScene();
  open_ = true;
  return true;
}

void GameSession::LoadMainScene() { LoadScene(Quillon::kMainSceneName); }

void GameSession::LoadScene(const std::string& name) { engine_->LoadScene(name); }

void GameSession::Close() {
  if (!open_) return;
  open_ = false;
  if (engine_) engine_->Shutdown();
  // After the scene's last events, while the profile is still open; then no request
  // may answer into a scene that is gone.
  platform::services::EventOutbox::FlushAtQuit();
  platform::net::HttpClient::Shutdown();
  engine_.reset();
  platform::PlayerPrefs::Close();
  platform::services::ServiceLog::Close();
}

}  // namespace stompfest
