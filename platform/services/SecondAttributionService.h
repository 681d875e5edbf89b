#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdInfo.h"

namespace platform::services {

enum class StoreType { Unknown, GooglePlay, AppStore };
const char* StoreTypeName(StoreType store);

// The second attribution service ("Zenka"): an instance per app key, told who the
// customer is and which store the app came from, then connected. Connecting answers on a
// later frame; events sent before that are held and go out, in order, once connected, as
// the SDK queues them. It also records the advertising mediation service's ad
// impressions, which the advertising start-up subscribes it to.
class SecondAttributionService {
 public:
  struct SentEvent {
    std::string name;
    std::optional<std::string> value;
  };

  // The instance for key (32 upper-case letters and digits), made on first use; null,
  // with a log line, for a malformed key. Asking again with another key gives null too:
  // one app has one key.
  static SecondAttributionService* GetInstance(const std::string& key);
  // The live instance, or null before GetInstance succeeded.
  static SecondAttributionService* Instance() { return instance_.get(); }
  static bool IsValidKey(const std::string& key);

  void SetCustomerUserId(const std::string& userId);
  void SetStoreType(StoreType store);
  void Connect();
  void SendEvent(const std::string& name);
  void SendEvent(const std::string& name, const std::string& value);

  // The mediation service's ad-impression callback; a no-op without an instance.
  static void OnAdImpression(const AdInfo& adInfo);

  bool isConnected() const { return connected_; }
  const std::string& customerUserId() const { return customerUserId_; }
  StoreType storeType() const { return storeType_; }
  const std::vector<SentEvent>& sent() const { return sent_; }
  const std::vector<AdInfo>& impressions() const { return impressions_; }

  static void Reset() { instance_.reset(); }

 private:
  explicit SecondAttributionService(std::string key) : key_(std::move(key)) {}
  void Send(SentEvent event);
  void Deliver(const SentEvent& event);
  void KeepImpression(const AdInfo& adInfo);

  std::string key_;
  std::string customerUserId_;
  StoreType storeType_ = StoreType::Unknown;
  bool connecting_ = false;
  bool connected_ = false;
  std::vector<SentEvent> held_;
  std::vector<SentEvent> sent_;
  std::vector<AdInfo> impressions_;
  std::vector<AdInfo> spareImpressions_;  // room for impressions_ to fill from

  static inline std::unique_ptr<SecondAttributionService> instance_;
};

}  // namespace platform::services
