/*
 * Joins the platform-independent rules to a Platform and keeps the window running until its event
 * loop ends. Settings are loaded first, then the scheme handler and the bridge are put in place,
 * and only then is the window created, since that starts loading the entry page. From there the
 * platform drives everything through the callbacks, which share one settings object that is saved
 * when the loop returns.
 */
#include "shell/shell.hpp"

#include <cstdio>
#include <memory>
#include <random>

#include "shell/bridge_endpoint.hpp"
#include "shell/content_policy.hpp"
#include "shell/crash_recovery.hpp"
#include "shell/startup_marks.hpp"

namespace tvr::shell {
namespace {

std::string random_token() {
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) token += std::to_string(random());
  return token;
}

// Check is_zoom before calling: an action that is neither zoom_in nor zoom_out, even quit, comes
// out as a reset.
ZoomChange zoom_change(MenuAction action) {
  if (action == MenuAction::zoom_in) return ZoomChange::in;
  if (action == MenuAction::zoom_out) return ZoomChange::out;
  return ZoomChange::reset;
}

void log_line(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

std::expected<void, std::string> run_shell(const AppContext& app, Platform& platform, SchemeHandler serve, const RunState& run) {
  // The first configured window is the one opened, so the list must not be empty.
  const config::WindowConfig& window = app.windows.front();
  ViewSettings settings = sanitized(platform.load_settings().value_or(ViewSettings{}), window);

  const std::string policy = content_security_policy(run.backend_base);
  platform.serve_app_scheme(config::app_scheme, [serve = std::move(serve), policy](std::string_view url) {
    assets::SchemeReply reply = serve(url);
    // Added after `serve` has answered, so every reply carries the policy, whatever its outcome.
    reply.headers.emplace_back("Content-Security-Policy", policy);
    return reply;
  });

  const commands::Opener opener = [&platform](const std::string& url) { return platform.open_external(url); };
  const std::string token = random_token();
  // The handler below shares ownership, so the endpoint lives as long as the platform keeps that
  // handler. Endpoint and script must be given the same token.
  auto endpoint = std::make_shared<BridgeEndpoint>(token, std::string(app.response_key), opener, log_line);
  platform.inject_bridge(bridge_handler_name, bridge_script(token, run.proxy_listening, startup_marks_requested()),
                         [endpoint](const PageMessage& message, const ReplyFn& reply) { reply(endpoint->reply_to(message)); });
  const NavigationPolicy navigation_policy(opener, log_line);
  CrashRecovery recovery;

  const WindowSpec spec{
      .title = std::string(window.title),
      .label = std::string(window.label),
      .product_name = std::string(app.product_name),
      .version = std::string(app.version),
      .entry_url = std::string(app.entry_url),
      .limits = window_limits(window),
      .initial_size = initial_size(window, settings.size),
      .zoom = settings.zoom,
  };
  // These callbacks hold references to settings, navigation_policy, recovery and platform, so none
  // may be called once run_shell has returned.
  WindowEvents events{
      .menu =
          [&](MenuAction action) {
            if (!is_zoom(action)) return;
            // The new level is stored before it is applied, so the next step starts from it: 1.0
            // becomes 1.1, then 1.2.
            settings.zoom = changed_zoom(settings.zoom, zoom_change(action));
            platform.set_zoom(settings.zoom);
            platform.save_settings(settings);
          },
      // Kept in memory and written once at the end, not on every step of a drag.
      .resized = [&](Size size) { settings.size = size; },
      .navigation = [&](const NavigationRequest& request) { return navigation_policy.allow(request); },
      .content_ended =
          [&](std::string_view reason) {
            if (!recovery.should_reload(CrashRecovery::Clock::now())) {
              log_line("web process " + std::string(reason) + " again soon after loading; the client is not loaded again");
              return;
            }
            log_line("web process " + std::string(reason) + "; loading the client again");
            platform.load_client();
          },
  };
  // Returning here skips the final save, so a window that failed to open leaves the stored
  // settings as they were.
  if (auto created = platform.create_window(spec, menu_model(app.product_name), std::move(events)); !created)
    return created;
  platform.run();
  platform.save_settings(settings);
  return {};
}

}  // namespace tvr::shell
