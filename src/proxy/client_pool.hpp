#pragma once

// HTTP clients for backend exchanges, kept between requests. A client keeps its kept-alive
// upstream connections, so a request that arrives on a new page connection reuses the connection
// an earlier one left idle instead of paying a new TCP and TLS handshake. A client serves one
// exchange at a time: a hung exchange holds only its own, and others get another client.
// All clients of a pool share TLS sessions and DNS lookups; cookies and other state are not shared.

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace tvr::proxy {

class ClientPool {
 public:
  ClientPool();
  ClientPool(const ClientPool&) = delete;
  ClientPool& operator=(const ClientPool&) = delete;

  // Puts a leased client back into the pool when the lease ends.
  struct GiveBack {
    ClientPool* pool;
    void operator()(CURL* easy) const { pool->give_back(easy); }
  };
  using Lease = std::unique_ptr<CURL, GiveBack>;

  // An idle client, the most recently used first, or a new one; empty when none can be created.
  Lease lease();

 private:
  using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
  using Share = std::unique_ptr<CURLSH, decltype(&curl_share_cleanup)>;

  void give_back(CURL* easy);
  static void lock_shared(CURL*, curl_lock_data data, curl_lock_access, void* pool);
  static void unlock_shared(CURL*, curl_lock_data data, void* pool);

  // Declared in this order so that the idle clients go before the share, and the share before its locks.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> share_locks_;
  Share share_;
  std::mutex idle_mutex_;
  std::vector<Easy> idle_;
};

}  // namespace tvr::proxy
