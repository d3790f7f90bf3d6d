#include "client_pool.hpp"

namespace tvr::proxy {

namespace {

// Enough for the handful of calls the web client fires at once; clients beyond this are closed
// when they come back, with their connections.
constexpr std::size_t max_idle_clients = 8;

}  // namespace

ClientPool::ClientPool() : share_(curl_share_init(), &curl_share_cleanup) {
  if (!share_) return;  // clients then work unshared
  curl_share_setopt(share_.get(), CURLSHOPT_LOCKFUNC, &ClientPool::lock_shared);
  curl_share_setopt(share_.get(), CURLSHOPT_UNLOCKFUNC, &ClientPool::unlock_shared);
  curl_share_setopt(share_.get(), CURLSHOPT_USERDATA, this);
  // Not the connection cache: the library does not support sharing it between concurrent threads,
  // which is why connections stay with the pooled clients.
  curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

ClientPool::Lease ClientPool::lease() {
  {
    const std::lock_guard lock(idle_mutex_);
    if (!idle_.empty()) {
      Lease leased(idle_.back().release(), GiveBack{this});
      idle_.pop_back();
      return leased;
    }
  }
  Lease created(curl_easy_init(), GiveBack{this});
  if (created && share_) curl_easy_setopt(created.get(), CURLOPT_SHARE, share_.get());  // kept across resets
  return created;
}

void ClientPool::give_back(CURL* easy) {
  Easy returned(easy, &curl_easy_cleanup);
  const std::lock_guard lock(idle_mutex_);
  if (idle_.size() < max_idle_clients) idle_.push_back(std::move(returned));
  // Otherwise `returned` closes the client and its connections.
}

void ClientPool::lock_shared(CURL*, curl_lock_data data, curl_lock_access, void* pool) {
  static_cast<ClientPool*>(pool)->share_locks_.at(data).lock();
}

void ClientPool::unlock_shared(CURL*, curl_lock_data data, void* pool) {
  static_cast<ClientPool*>(pool)->share_locks_.at(data).unlock();
}

}  // namespace tvr::proxy
