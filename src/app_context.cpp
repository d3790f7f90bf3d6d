/*
 * Fills an AppContext from the configuration constants on a short-lived thread with an 8 MiB
 * stack, then joins it and returns a copy of the result or an error text.
 */
#include "app_context.hpp"

#include <pthread.h>

#include <optional>

namespace tvr {
namespace {

constexpr std::size_t context_stack_size = 8 * 1024 * 1024;
// Has static storage because AppContext::windows is only a span over it and outlives the building
// thread.
constexpr config::WindowConfig window_list[] = {config::main_window};

// Lives on the caller's stack. The new thread writes it and the caller reads it only after the
// join, so no lock is needed.
struct ContextJob {
  std::optional<AppContext> result;
};

void* build_context(void* raw) {
  auto* job = static_cast<ContextJob*>(raw);
  job->result = AppContext{
      .product_name = config::product_name,
      .version = config::version,
      .identifier = config::identifier,
      .entry_url = config::entry_url,
      .response_key = config::response_key,
      .windows = window_list,
  };
  return nullptr;
}

}  // namespace

std::expected<AppContext, std::string> build_app_context_on_large_stack() {
  ContextJob job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, context_stack_size);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, build_context, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::unexpected(std::string("unable to create thread with 8MiB stack"));
  pthread_join(thread, nullptr);
  if (!job.result) return std::unexpected(std::string("creating the generated application context failed"));
  return *job.result;
}

}  // namespace tvr
