#pragma once

#include <cstdint>

namespace platform {

class KeyValueStore;

// Writes that belong together, such as a match's result or a purchase, stored as one:
// a program killed part-way leaves the store as it was before the first of them. While
// the transaction lives, every set still goes to the store at once and later reads see
// it, but the file takes the writes only when the transaction ends.
//
// Transactions nest: an inner one's writes join the outer one and are stored when the
// outermost ends. Leaving the scope by an exception, or calling Abandon, undoes what was
// written since this transaction began (an inner one: only its own writes). The store
// holds no copies, so it reads as before afterwards; code that keeps values of its own
// in memory puts those back itself. With no store open it does nothing. Transactions
// end innermost first, and none outlives the store object it was made on.
class StoreTransaction {
 public:
  // On the profile open in PlayerPrefs.
  StoreTransaction();
  explicit StoreTransaction(KeyValueStore& store);
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  // Ends the transaction, keeping its writes: true when they are in the store (for an
  // inner transaction, in the outer one's). A failed write inside it, or a failing
  // commit, loses them all, which the store logs.
  bool Commit();
  // Ends the transaction, undoing its writes.
  void Abandon();
  // Still open on the store it was made on (not ended, the store not closed since).
  bool Live() const;

 private:
  bool End(bool keep);

  KeyValueStore* store_ = nullptr;
  std::uint64_t session_ = 0;
  int level_ = 0;
  int exceptionsAtStart_ = 0;
};

}  // namespace platform
