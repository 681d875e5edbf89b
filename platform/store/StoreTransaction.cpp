#include "platform/store/StoreTransaction.h"

#include <exception>

#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"

namespace platform {

StoreTransaction::StoreTransaction() {
  if (KeyValueStore* store = PlayerPrefs::store()) {
    store_ = store;
    session_ = store->session();
    level_ = store->BeginGroup();
  }
  exceptionsAtStart_ = std::uncaught_exceptions();
}

StoreTransaction::StoreTransaction(KeyValueStore& store)
    : store_(&store), session_(store.session()), level_(store.BeginGroup()),
      exceptionsAtStart_(std::uncaught_exceptions()) {}

StoreTransaction::~StoreTransaction() {
  // More exceptions in flight than at the start: the scope is being left by one.
  End(std::uncaught_exceptions() <= exceptionsAtStart_);
}

bool StoreTransaction::Commit() { return End(true); }

void StoreTransaction::Abandon() { End(false); }

bool StoreTransaction::Live() const { return level_ > 0 && store_->session() == session_; }

bool StoreTransaction::End(bool keep) {
  // A store closed or reopened meanwhile dropped the transaction with its connection.
  if (!Live()) {
    level_ = 0;
    return false;
  }
  const int level = level_;
  level_ = 0;
  return store_->EndGroup(level, keep);
}

}  // namespace platform
