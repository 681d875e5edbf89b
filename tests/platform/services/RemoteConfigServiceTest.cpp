/*
 * Follows remote configuration from a fetched answer to the typed reads. CompleteFetch hands an
 * answer in directly, so caching and typing are tested without a network; the RemoteConfigFetch
 * test goes through FetchConfigs, a local HTTP server and the frame loop instead. A good answer
 * replaces the values in force and is written to the cache file named in Open, while a bad one
 * leaves both alone. Reads can also report where their value came from. The service is static, so
 * Reset followed by Open plays the next launch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/PlayerPrefs.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace platform::services {
namespace {

namespace fs = std::filesystem;
using Service = RemoteConfigService;

// Reads a whole file as it stands, spaces included, which several checks depend on. A file that
// cannot be opened gives an empty text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RemoteConfigCache : public testing::Test {
 protected:
  testing_support::TempDir dir;
  // Built from dir, so it must stay declared after it.
  std::string cache = dir.File("profile.remote.json");
};

TEST_F(RemoteConfigCache, AFetchIsKeptForTheNextLaunchReadableByTheUserOnlyAndLeavesNoTemporaryFile) {
  Service::Open(cache);
  Service::CompleteFetch(200, R"({"offer": 3})", "");
  RemoteValueSource source{};
  EXPECT_EQ(Service::GetInt("offer", 0, &source), 3);
  EXPECT_EQ(source, RemoteValueSource::Fetched);

  Service::Reset();  // the next launch
  Service::Open(cache);
  EXPECT_EQ(Service::GetInt("offer", 0, &source), 3);
  EXPECT_EQ(source, RemoteValueSource::Cache);
  EXPECT_EQ(Service::origin(), RemoteConfigOrigin::Cached);
  // The one entry is the cache itself; a temporary file left over from writing it would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  struct stat info {};
  ASSERT_EQ(::stat(cache.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions alone: read and write for the
  // owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RemoteConfigCache, ALinkInPlaceOfTheCacheIsNeitherReadNorWrittenThrough) {
  const std::string elsewhere = dir.File("elsewhere.json");
  std::ofstream(elsewhere) << R"({"offer": 9})";
  fs::create_symlink(elsewhere, cache);

  LogCapture log;
  Service::Open(cache);
  EXPECT_FALSE(Service::Has("offer"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is a symbolic link"));

  Service::CompleteFetch(200, R"({"offer": 4})", "");
  // The write puts a regular file in place of the link, so the link's target keeps its old text.
  // The cache holds the parsed answer written out compactly, which is why the space after the
  // colon is gone.
  EXPECT_EQ(ReadText(elsewhere), R"({"offer": 9})");
  EXPECT_FALSE(fs::is_symlink(cache));
  EXPECT_EQ(ReadText(cache), R"({"offer":4})");
}

// Reads are typed: a value of another type, or a number beyond the asked type, is the
// default, and the log names the key so an author can see which value was refused.
TEST(RemoteConfigReads, AValueOfAnotherTypeGivesTheDefaultAndNamesItsKey) {
  // The numbers are picked so that a careless conversion shows. 4294967301 is 2^32 + 5 and would
  // wrap to 5 in 32 bits, and -4294967296 is -2^32 and would wrap to 0; neither is the default of
  // -1. 1e300 is far above the largest float, about 3.4e38.
  Service::CompleteFetch(200, R"({"wraps": 4294967301, "negative": -4294967296, "huge": 1e300, "fine": 12,
                                  "whole": 3.0, "half": 3.5, "yes": "yes", "on": true, "flag": 1})",
                         "");
  // The function hides which getter is called, so reads of different types fit one table. A
  // missing key is an ordinary case and gives the default without a warning, hence the logged
  // flag.
  struct Case {
    const char* key;
    std::function<bool()> givesTheDefault;
    bool logged;
  };
  const Case cases[] = {
      {"wraps", [] { return Service::GetInt("wraps", -1) == -1; }, true},
      {"negative", [] { return Service::GetInt("negative", -1) == -1; }, true},
      {"huge", [] { return Service::GetFloat("huge", 0.5f) == 0.5f; }, true},
      {"half", [] { return Service::GetInt("half", -1) == -1; }, true},
      {"yes", [] { return Service::GetBool("yes", false) == false; }, true},
      {"flag", [] { return Service::GetBool("flag", false) == false; }, true},
      {"absent", [] { return Service::GetFloat("absent", 0.25f) == 0.25f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A capture for each case keeps one key's warning from counting for another.
    LogCapture log;
    EXPECT_TRUE(c.givesTheDefault());
    EXPECT_EQ(log.Contains(LogLevel::Warning, std::string("\"") + c.key + "\""), c.logged);
  }
  RemoteValueSource source{};
  // Conversions that lose nothing are accepted: the integer 12 read as a float, and 3.0 read as an
  // integer.
  EXPECT_EQ(Service::GetInt("fine", -1), 12);
  EXPECT_EQ(Service::GetFloat("fine", 0.5f), 12.0f);
  EXPECT_EQ(Service::GetInt("whole", -1), 3);
  EXPECT_TRUE(Service::GetBool("on", false, &source));
  EXPECT_EQ(source, RemoteValueSource::Fetched);
  // The source describes the value returned, not the key: "yes" was fetched, but its text is
  // refused as a bool, so the default is reported as BuiltIn.
  Service::GetBool("yes", false, &source);
  EXPECT_EQ(source, RemoteValueSource::BuiltIn);
}

TEST(RemoteConfigReads, AJsonKeyMayHoldAnObjectOrATextOfJson) {
  Service::CompleteFetch(200, R"({"asObject": {"cohorts": [1, 2]}, "asText": "{\"cohorts\": []}", "asNumber": 4})", "");
  // An object is written out again, compactly, while a text comes back exactly as it was sent,
  // with the space after its colon.
  EXPECT_EQ(Service::GetJson("asObject", ""), R"({"cohorts":[1,2]})");
  EXPECT_EQ(Service::GetJson("asText", ""), R"({"cohorts": []})");
  LogCapture log;
  EXPECT_EQ(Service::GetJson("asNumber", "{}"), "{}");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"asNumber\""));
}

// An answer that is not one JSON object of values, or no good answer at all, leaves the
// values in force and the cache as they were, and the listeners hear of the failure.
TEST_F(RemoteConfigCache, AFailedOrMalformedAnswerChangesNothing) {
  std::ofstream(cache) << R"({"offer": 2})";
  struct Case {
    int status;
    const char* body;
    const char* error;
  };
  // The 500 has a well-formed body, so only its status can refuse it, and status 0 stands for no
  // answer at all. The 200s are refused for their bodies: one is not JSON, one lacks its closing
  // brace, and two are valid JSON but an array and a plain text.
  const Case cases[] = {
      {500, R"({"offer": 7})", ""},
      {0, "", "connection refused"},
      {200, "<html>maintenance</html>", ""},
      {200, R"({"offer": 7)", ""},
      {200, R"([{"offer": 7}])", ""},
      {200, R"("offer")", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Reset also drops the listener of the case before, which refers to a vector that no longer
    // exists.
    Service::Reset();
    Service::Open(cache);
    std::vector<RemoteConfigResponse> heard;
    Service::AddFetchCompletedListener([&](const RemoteConfigResponse& response) { heard.push_back(response); });
    LogCapture log;
    Service::CompleteFetch(c.status, c.body, c.error);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].requestStatus, RemoteConfigRequestStatus::Failed);
    EXPECT_EQ(heard[0].origin, RemoteConfigOrigin::Cached);
    // Most cases pass an empty error text, so the service has to supply a reason of its own.
    EXPECT_FALSE(heard[0].error.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "remote configuration fetch failed"));
    EXPECT_EQ(Service::GetInt("offer", 0), 2);
    // The space after the colon proves the file was not rewritten, as the service would write it
    // without one.
    EXPECT_EQ(ReadText(cache), R"({"offer": 2})");
  }
}

TEST_F(RemoteConfigCache, AGoodAnswerReplacesTheCachedValuesWhole) {
  std::ofstream(cache) << R"({"offer": 2, "old": true})";
  Service::Open(cache);
  RemoteConfigResponse heard;
  Service::AddFetchCompletedListener([&](const RemoteConfigResponse& response) { heard = response; });
  // 204 shows that success is not limited to status 200.
  Service::CompleteFetch(204, R"({"offer": 5})", "");
  EXPECT_EQ(heard.requestStatus, RemoteConfigRequestStatus::Success);
  EXPECT_EQ(heard.origin, RemoteConfigOrigin::Remote);
  EXPECT_EQ(Service::GetInt("offer", 0), 5);
  EXPECT_FALSE(Service::GetBool("old", false));  // the fetch is the whole configuration
}

// The engine's callbacks: nothing answers inside the call, everything on a later frame.
class RemoteConfigStartUp : public testing::Test {
 protected:
  RemoteConfigStartUp() { PlayerPrefs::OpenInMemory(); }
  FrameLoop loop;
};

TEST_F(RemoteConfigStartUp, AnOfflineFetchFailsOnALaterFrameAndListenersCanLeave) {
  int heard = 0, left = 0;
  RemoteConfigResponse last;
  Service::AddFetchCompletedListener([&](const RemoteConfigResponse& response) {
    ++heard;
    last = response;
  });
  // Adding a listener returns the number that removes it again. This one leaves after the fetch
  // has begun but before its answer is delivered, and must not be called.
  const int leaving = Service::AddFetchCompletedListener([&](const RemoteConfigResponse&) { ++left; });
  Service::FetchConfigs();
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(Service::startUpRequestsPending());  // nowhere to fetch from: nothing to wait for
  Service::RemoveFetchCompletedListener(leaving);
  loop.RunFrames(2);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(last.requestStatus, RemoteConfigRequestStatus::Failed);
  // No cache was opened and nothing was fetched, so only the defaults are in force.
  EXPECT_EQ(last.origin, RemoteConfigOrigin::Default);
}

TEST_F(RemoteConfigStartUp, SignInNeedsTheOnlineServicesAndKeepsTheSamePlayer) {
  struct Result {
    int calls = 0;
    bool ok = false;
  };
  // Makes a callback that notes its outcome in the given Result. It keeps a reference, so the
  // Result must outlive the frames that may run the callback. The count tells "not answered yet"
  // apart from "answered with a failure".
  auto record = [](Result& result) {
    return [&result](bool ok, const std::string&) {
      ++result.calls;
      result.ok = ok;
    };
  };

  Result early;
  // Signing in before the online services are initialized still answers, with a failure, on a
  // later frame.
  Service::SignInAnonymously(record(early));
  loop.RunFrames(1);
  EXPECT_EQ(early.calls, 1);
  EXPECT_FALSE(early.ok);
  EXPECT_FALSE(Service::isSignedIn());

  // The override decides reachability, so the result does not depend on the network of the machine
  // running the test.
  net::Reachability::SetOverride(false);
  Result unreachable;
  Service::InitializeOnlineServices(record(unreachable));
  loop.RunFrames(1);
  EXPECT_FALSE(unreachable.ok);

  net::Reachability::SetOverride(true);
  Result initialized, signedIn;
  Service::InitializeOnlineServices(record(initialized));
  EXPECT_EQ(initialized.calls, 0);
  loop.RunFrames(1);
  ASSERT_TRUE(initialized.ok);
  Service::SignInAnonymously(record(signedIn));
  loop.RunFrames(1);
  ASSERT_TRUE(signedIn.ok);
  const std::string player = Service::playerId();
  EXPECT_EQ(player.size(), 32u);

  Service::Reset();  // the next launch, on the same profile
  // The profile remembers the player across launches, but the identifier is given out only after
  // signing in again.
  EXPECT_TRUE(Service::playerId().empty());
  Result again;
  // An empty callback is accepted when the caller does not need the outcome.
  Service::InitializeOnlineServices({});
  loop.RunFrames(1);
  Service::SignInAnonymously(record(again));
  loop.RunFrames(1);
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(Service::playerId(), player);
}

// The fetch over HTTP, against a server of the test's own.
class RemoteConfigFetch : public testing::Test {
 protected:
  // The members declared below are built before this body runs, so the server can already give its
  // address.
  RemoteConfigFetch() {
    PlayerPrefs::OpenInMemory();
    Settings::Set("remoteConfig.url", server.url("/config"));
    Service::Open(cache);
    Service::AddFetchCompletedListener([this](const RemoteConfigResponse& response) { heard.push_back(response); });
  }

  // One fetch, followed frame by frame until the listeners hear of it.
  const RemoteConfigResponse& Fetch() {
    const std::size_t before = heard.size();
    Service::FetchConfigs();
    EXPECT_TRUE(Service::startUpRequestsPending());
    // Waiting for the HTTP worker before each frame lets that frame deliver the finished answer.
    // The limit of ten frames turns a lost answer into a failed check instead of an endless loop.
    for (int frame = 0; frame < 10 && heard.size() == before; ++frame) {
      EXPECT_TRUE(net::HttpClient::WaitForWorker(20.0));
      loop.RunFrames(1);
    }
    EXPECT_EQ(heard.size(), before + 1);
    EXPECT_FALSE(Service::startUpRequestsPending());
    // The reference points into heard and may dangle once another answer is appended, so a caller
    // must finish with it before fetching again.
    return heard.back();
  }

  testing_support::LocalHttpServer server;
  testing_support::TempDir dir;
  std::string cache = dir.File("p.remote.json");
  FrameLoop loop;
  std::vector<RemoteConfigResponse> heard;
};

TEST_F(RemoteConfigFetch, AnAnswerIsAppliedAndCachedAndABadOneChangesNothing) {
  // 0.25 has an exact binary form, so it can be compared with ==, and it differs from the 0.75 of
  // the bad answers below, which would show if one were applied.
  server.Answer(200, R"({"enemy_easy_chase": 0.25, "card_merge": "{\"cohorts\": []}"})");
  const RemoteConfigResponse& good = Fetch();
  EXPECT_EQ(good.requestStatus, RemoteConfigRequestStatus::Success);
  EXPECT_EQ(good.origin, RemoteConfigOrigin::Remote);
  EXPECT_EQ(server.requests().at(0).method, "GET");
  EXPECT_EQ(server.requests().at(0).path, "/config");
  EXPECT_EQ(Service::GetFloat("enemy_easy_chase", 0), 0.25f);
  const std::string kept = ReadText(cache);

  struct Case {
    int status;
    const char* body;
  };
  for (const Case c : {Case{500, R"({"enemy_easy_chase": 0.75})"}, Case{200, "enemy_easy_chase=0.75"}}) {
    SCOPED_TRACE(c.status);
    server.Answer(c.status, c.body);
    EXPECT_EQ(Fetch().requestStatus, RemoteConfigRequestStatus::Failed);
    EXPECT_EQ(Service::GetFloat("enemy_easy_chase", 0), 0.25f);
    EXPECT_EQ(ReadText(cache), kept);
  }

  // The next launch, with the service down, plays with the cached answer.
  server.Stop();
  Service::Reset();
  Service::Open(cache);
  // Reset removed the fixture's listener, and without a new one Fetch would never see an answer.
  Service::AddFetchCompletedListener([this](const RemoteConfigResponse& response) { heard.push_back(response); });
  // The fetch itself fails here; Cached says which values remain in force after it.
  EXPECT_EQ(Fetch().origin, RemoteConfigOrigin::Cached);
  RemoteValueSource source{};
  EXPECT_EQ(Service::GetFloat("enemy_easy_chase", 0, &source), 0.25f);
  EXPECT_EQ(source, RemoteValueSource::Cache);
  EXPECT_EQ(Service::GetJson("card_merge", ""), R"({"cohorts": []})");
}

}  // namespace
}  // namespace platform::services
