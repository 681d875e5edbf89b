/*
 * Keeps one instance per process and passes its events and ad impressions on to the collector,
 * with a service log line for each call. An event is logged when it is sent but reaches the
 * collector only once connected; until then it waits in held_, which the callback posted by
 * Connect empties in order. Impressions take a separate path that does not wait for the
 * connection. The lists kept here are bounded, dropping their oldest entry when full.
 */
#include "platform/services/SecondAttributionService.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/MaskedText.h"
#include "platform/services/ServiceLog.h"

namespace platform::services {

namespace {
constexpr std::size_t kKept = 500;  // the session's record for tests and the developer
constexpr std::size_t kAdUnitRoom = 16;  // an ad unit is 16 hexadecimal digits

// At 500 entries the oldest makes way for the new one. This applies to held events too: with 501
// sent before the connection, the first is never delivered.
template <class T>
void KeepBounded(std::vector<T>& list, T item) {
  if (list.size() >= kKept) list.erase(list.begin());
  list.push_back(std::move(item));
}
}  // namespace

const char* StoreTypeName(StoreType store) {
  switch (store) {
    case StoreType::GooglePlay: return "GooglePlay";
    case StoreType::AppStore: return "AppStore";
    case StoreType::Unknown: break;
  }
  return "Unknown";
}

bool SecondAttributionService::IsValidKey(const std::string& key) {
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
           return std::isdigit(c) || (c >= 'A' && c <= 'Z');
         });
}

SecondAttributionService* SecondAttributionService::GetInstance(const std::string& key) {
  ServiceLog::Write("secondAttribution", "getInstance", {{"key", key}});
  if (key.empty()) {
    Log::Info("second attribution: no key configured; no instance");
    return nullptr;
  }
  if (!IsValidKey(key)) {
    Log::Error("second attribution: key ", MaskedText(key), " is not 32 upper-case letters and digits; no instance");
    return nullptr;
  }
  // The same key gets the existing instance back. A different one is refused rather than replacing
  // it, so pointers already handed out stay valid until Reset.
  if (instance_ && instance_->key_ != key) {
    Log::Error("second attribution: an instance exists for another key; no instance for ", MaskedText(key));
    return nullptr;
  }
  if (!instance_) instance_.reset(new SecondAttributionService(key));
  return instance_.get();
}

void SecondAttributionService::SetCustomerUserId(const std::string& userId) {
  ServiceLog::Write("secondAttribution", "setCustomerUserId", {{"customerUserId", userId}});
  customerUserId_ = userId;
}

void SecondAttributionService::SetStoreType(StoreType store) {
  ServiceLog::Write("secondAttribution", "setStoreType", {{"store", StoreTypeName(store)}});
  storeType_ = store;
}

void SecondAttributionService::Connect() {
  ServiceLog::Write("secondAttribution", "connect");
  // connected_ stays false until the posted callback runs, so connecting_ is what keeps a second
  // call in between from posting another one.
  if (connected_ || connecting_) return;
  connecting_ = true;
  // The instance lives until the process state is reset, which also drops this callback.
  MainThread::Post([this] {
    connecting_ = false;
    connected_ = true;
    ServiceLog::Write("secondAttribution", "connected", {{"sending", held_.size()}});
    // The held events are moved to a local list first, which leaves held_ empty and lets the loop
    // run over a list that no other method can reach.
    std::vector<SentEvent> held;
    held.swap(held_);
    for (const SentEvent& event : held) Deliver(event);
  });
}

void SecondAttributionService::SendEvent(const std::string& name) { Send({name, std::nullopt}); }

void SecondAttributionService::SendEvent(const std::string& name, const std::string& value) { Send({name, value}); }

void SecondAttributionService::Send(SentEvent event) {
  nlohmann::ordered_json fields = {{"event", event.name}};
  if (event.value) fields["value"] = *event.value;
  ServiceLog::Write("secondAttribution", "sendEvent", fields);
  if (event.name.empty()) {
    Log::Warning("second attribution: an event without a name is dropped");
    return;
  }
  if (!connected_) {
    KeepBounded(held_, std::move(event));
    return;
  }
  Deliver(event);
}

void SecondAttributionService::Deliver(const SentEvent& event) {
  nlohmann::ordered_json fields = {{"event", event.name}};
  if (event.value) fields["value"] = *event.value;
  // The user id and store are read at delivery, not when the event was sent: a held event goes out
  // with whatever was set before the connection completed.
  fields["customer_user_id"] = customerUserId_;
  fields["store"] = StoreTypeName(storeType_);
  CollectorEvent::Queue("secondAttribution", "sendEvent", fields);
  KeepBounded(sent_, event);
}

void SecondAttributionService::OnAdImpression(const AdInfo& adInfo) {
  // Written in place rather than built as values: a banner pays every refresh.
  ServiceLog::WriteWith("secondAttribution", "adImpression", [&adInfo](JsonWriter& out) {
    out.Member("adUnit", adInfo.adUnitIdentifier)
        .Member("network", adInfo.networkName)
        .Member("placement", adInfo.placement)
        .Member("revenue", adInfo.revenue);
  });
  // The log line above is written even without an instance; keeping the impression and queueing it
  // for the collector need one.
  if (!instance_) return;
  instance_->KeepImpression(adInfo);
  CollectorEvent::QueueWith("secondAttribution", "adImpression", [&adInfo](JsonWriter& out) {
    out.Member("ad_unit", adInfo.adUnitIdentifier)
        .Member("network", adInfo.networkName)
        .Member("placement", adInfo.placement)
        .Member("revenue", adInfo.revenue)
        .Member("currency", "USD");
  });
}

void SecondAttributionService::KeepImpression(const AdInfo& adInfo) {
  // The capacity doubles as the first-time flag: reserve() brings it to at least kKept and nothing
  // here shrinks it, so this block runs once per instance.
  if (impressions_.capacity() < kKept) {
    // Made once, at the first impression: from then on an impression is copied into
    // strings that already have their room.
    impressions_.reserve(kKept);
    spareImpressions_.resize(kKept);
    for (AdInfo& spare : spareImpressions_) spare.adUnitIdentifier.reserve(kAdUnitRoom);
  }
  // assign() reuses the room a slot's strings already have, where assigning a fresh AdInfo could
  // swap those buffers away.
  auto copyInto = [&adInfo](AdInfo& slot) {
    slot.adUnitIdentifier.assign(adInfo.adUnitIdentifier);
    slot.networkName.assign(adInfo.networkName);
    slot.placement.assign(adInfo.placement);
    slot.revenue = adInfo.revenue;
  };
  if (impressions_.size() >= kKept) {
    // Rotating moves the oldest entry to the back, where it is overwritten: a, b, c becomes b, c,
    // a, and then a takes the new impression. The order stays oldest first and the strings keep
    // their buffers.
    std::rotate(impressions_.begin(), impressions_.begin() + 1, impressions_.end());
    copyInto(impressions_.back());
    return;
  }
  AdInfo slot;
  if (!spareImpressions_.empty()) {
    // Moving a spare out takes its reserved strings along. There are as many spares as places, so
    // each of the first 500 impressions finds one.
    slot = std::move(spareImpressions_.back());
    spareImpressions_.pop_back();
  }
  copyInto(slot);
  impressions_.push_back(std::move(slot));
}

}  // namespace platform::services
