#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quillon {

// A small map that is walked in the order its keys went in. Keyed by pointers, an
// ordered map would be walked in address order, which differs from build to build and
// makes a seeded match play differently; this one keeps a seed's match the same.
// Lookups walk the entries, which suits the few hundred this is meant for.
template <typename Key, typename Value>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<Key, Value>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  void reserve(std::size_t count) { entries_.reserve(count); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  iterator find(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
  }
  const_iterator find(const Key& key) const {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
  }
  bool contains(const Key& key) const { return find(key) != end(); }
  const Value& at(const Key& key) const {
    const auto found = find(key);
    if (found == end()) throw std::out_of_range("InsertionOrderedMap::at");
    return found->second;
  }
  // A new key goes in last, with a default value.
  Value& operator[](const Key& key) {
    if (const auto found = find(key); found != end()) return found->second;
    return entries_.emplace_back(key, Value{}).second;
  }
  // Keeps the order of the rest.
  iterator erase(const_iterator at) { return entries_.erase(at); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace Quillon
