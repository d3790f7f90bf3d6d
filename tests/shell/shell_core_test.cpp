/*
 * Tests the parts of the desktop shell that can run without a window: the page-to-native bridge,
 * navigation and content policies, crash recovery, zoom, window sizes and menus. Callbacks are
 * replaced by lambdas that append to vectors, so tests can assert what was opened or logged as
 * well as what was returned. Time is passed in as values, which makes the crash and startup cases
 * independent of the real clock. Many tests are tables; add a row to cover a new case.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "shell/bridge_endpoint.hpp"
#include "shell/content_policy.hpp"
#include "shell/crash_recovery.hpp"
#include "shell/menu_model.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/startup_marks.hpp"
#include "shell/view_settings.hpp"
#include "shell/window_layout.hpp"

namespace {

using namespace tvr::shell;

constexpr tvr::config::WindowConfig window = tvr::config::main_window;

// The reader answers every name with a default Argument, so tests whose command needs arguments
// replace args afterwards.
PageMessage message(std::string url, std::string token, std::string command = "get_encrypted_key") {
  return {std::move(url), std::move(command), std::move(token), [](std::string_view) { return tvr::commands::Argument{}; }};
}

// A null vector means those calls are dropped. The lambdas keep the raw pointers, so the vectors
// must outlive the returned bridge. The opener succeeds every time, so an error reply here comes
// from the bridge or the dispatcher.
BridgeEndpoint endpoint(std::vector<std::string>* opened = nullptr, std::vector<std::string>* logged = nullptr) {
  return BridgeEndpoint(
      "t0k3n", "Key12345",
      [opened](const std::string& url) -> std::expected<void, std::string> {
        if (opened != nullptr) opened->push_back(url);
        return {};
      },
      [logged](const std::string& line) {
        if (logged != nullptr) logged->push_back(line);
      });
}

TEST(BridgeEndpoint, TrustsOnlyTheAppsOwnDocumentCarryingTheToken) {
  const BridgeEndpoint bridge = endpoint();
  // Both conditions have to hold. A fragment does not change the document, so it is accepted,
  // while a longer host that merely starts with localhost, an added port or a shortened token is
  // refused.
  const struct {
    std::string url, token;
    bool trusted;
  } cases[] = {
      {"tvr://localhost/index.html", "t0k3n", true},
      {"tvr://localhost/index.html#/pages/home/index", "t0k3n", true},
      {"tvr://localhost/index.html", "", false},
      {"tvr://localhost/index.html", "t0k3", false},
      {"tvr://localhost.evil/index.html", "t0k3n", false},
      {"tvr://localhost:8080/index.html", "t0k3n", false},
      {"http://127.0.0.1:27777/api/frame", "t0k3n", false},
      {"", "t0k3n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(bridge.trusted(message(c.url, c.token)), c.trusted) << c.url << " / " << c.token;
}

TEST(BridgeEndpoint, MapsCommandOutcomesToReplies) {
  std::vector<std::string> opened;
  const BridgeEndpoint bridge = endpoint(&opened);
  const std::string app = "tvr://localhost/index.html";

  const Reply key = bridge.reply_to(message(app, "t0k3n"));
  EXPECT_EQ(key.kind, Reply::Kind::value);
  EXPECT_EQ(key.text, "\"Key12345\"");

  // The ftp address comes from a trusted page, so the refusal shows that trust in the sender does
  // not skip the command's own scheme check.
  PageMessage open = message(app, "t0k3n", "open_external_url");
  open.args = [](std::string_view name) {
    return name == "url" ? tvr::commands::Argument{tvr::commands::Argument::Kind::text, "ftp://x"} : tvr::commands::Argument{};
  };
  const Reply refused = bridge.reply_to(open);
  EXPECT_EQ(refused.kind, Reply::Kind::error);
  EXPECT_EQ(refused.text, "only http and https urls can be opened");
  EXPECT_TRUE(opened.empty());

  const Reply unknown = bridge.reply_to(message(app, "t0k3n", "no_such_command"));
  EXPECT_EQ(unknown.kind, Reply::Kind::error);
  EXPECT_EQ(unknown.text, "command no_such_command not found");

  // The command is a valid one, so only the sender is at fault; besides being an error, the reply
  // must not contain the key.
  const Reply foreign = bridge.reply_to(message("http://127.0.0.1:27777/", "", "get_encrypted_key"));
  EXPECT_EQ(foreign.kind, Reply::Kind::error);
  EXPECT_EQ(foreign.text.find("Key12345"), std::string::npos);
}

TEST(BridgeEndpoint, ScriptChecksTheAppOriginAndCarriesTheToken) {
  // The script is checked as text, not executed, so these fragments have to match its spacing and
  // quoting exactly.
  const std::string script = bridge_script("t0k3n", true);
  EXPECT_NE(script.find(R"(location.protocol === "tvr:" && location.host === "localhost")"), std::string::npos);
  EXPECT_NE(script.find(R"(const token = "t0k3n";)"), std::string::npos);
  EXPECT_NE(script.find("messageHandlers.tvrInvoke.postMessage"), std::string::npos);
  EXPECT_NE(script.find("proxy: Object.freeze({ listening: true })"), std::string::npos);
  EXPECT_NE(bridge_script("t0k3n", false).find("proxy: Object.freeze({ listening: false })"), std::string::npos);
  // Leaving out the third argument must behave as off; the next line passes true and expects the
  // command name to appear.
  EXPECT_EQ(script.find(startup_marks_command), std::string::npos) << "marks are forwarded only when asked for";
  EXPECT_NE(bridge_script("t0k3n", true, true).find(startup_marks_command), std::string::npos);
}

TEST(StartupMarks, PutsThePagesWallClockMarksOnTheMonotonicClock) {
  // The second argument is the offset in microseconds between the two clocks, taken off each
  // wall-clock stamp. For client-entry, 1700000000123.5 ms is 1700000000123500 µs; subtracting
  // 1699999999995000 leaves 128500. Lines without a tab, with an empty name or with text after the
  // number are dropped, so two of the five remain.
  const std::vector<StartupMark> marks = page_marks_on_steady_clock(
      "client-entry\t1700000000123.5\nno stamp\n\t5\nbad\t12x\nhome-filled\t1700000000400", 1700000000000000 - 5000);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].name, "client-entry");
  EXPECT_EQ(marks[0].micros, 128500);
  EXPECT_EQ(marks[1].name, "home-filled");
  EXPECT_EQ(marks[1].micros, 405000);

  const BridgeEndpoint bridge = endpoint();
  // The report carries no usable arguments and is still answered with "null"; without the token
  // the same command is an error.
  PageMessage report = message("tvr://localhost/index.html", "t0k3n", std::string(startup_marks_command));
  EXPECT_EQ(bridge.reply_to(report).text, "null");
  report.token = "";
  EXPECT_EQ(bridge.reply_to(report).kind, Reply::Kind::error);
}

TEST(BridgeEndpoint, LogsRefusalsOfTheContentPolicyReportedByTheAppsOwnPage) {
  std::vector<std::string> logged;
  const BridgeEndpoint bridge = endpoint(nullptr, &logged);
  PageMessage report = message("tvr://localhost/index.html", "t0k3n", std::string(policy_violation_command));
  // Answers "directive" with img-src and any other name with the address, so the test does not
  // depend on what the second argument is called.
  report.args = [](std::string_view name) {
    return tvr::commands::Argument{tvr::commands::Argument::Kind::text,
                                   name == "directive" ? "img-src" : "http://cdn.example/a.png?sid=12s9f"};
  };
  const Reply replied = bridge.reply_to(report);
  EXPECT_EQ(replied.kind, Reply::Kind::value);
  EXPECT_EQ(replied.text, "null");
  report.token = "";
  EXPECT_EQ(bridge.reply_to(report).kind, Reply::Kind::error);
  // One line for two reports: the one without a token left no trace in the log, and the query
  // string was cut from the other.
  EXPECT_EQ(logged, std::vector<std::string>{"content security policy refused img-src: http://cdn.example/a.png"});
}

// Which address goes where: shown in the web view, handed to the system browser, or refused.
TEST(NavigationPolicy, KeepsTheMainFrameOnTheAppAndSendsFollowedWebLinksToTheBrowser) {
  using Kind = NavigationRequest::Kind;
  enum class Outcome { shown, browser, refused };
  // For web addresses the result depends on user_followed as well as on the kind: the same sort of
  // https address goes to the browser when followed, is shown when loaded otherwise, and is
  // refused as the main frame's document. Scheme matching is case-sensitive, so HTTPS in capitals
  // is refused.
  const struct {
    Kind kind;
    std::string url;
    bool user_followed;
    Outcome outcome;
  } cases[] = {
      {Kind::navigation, "tvr://localhost/index.html", false, Outcome::shown},
      {Kind::navigation, "tvr://localhost/index.html#/pages/home/index", true, Outcome::shown},
      {Kind::navigation, "tvr://localhost", false, Outcome::shown},
      // A link the user follows to the web leaves the window; a web page loaded otherwise is
      // the web-page screen's frame (the main frame is held at its document, below).
      {Kind::navigation, "https://www.example.test/guide?x=1", true, Outcome::browser},
      {Kind::navigation, "http://www.example.test/", true, Outcome::browser},
      {Kind::navigation, "https://api.example.test/m/agreement/service", false, Outcome::shown},
      {Kind::navigation, "tvr://localhost.evil/index.html", false, Outcome::refused},
      {Kind::navigation, "tvr://elsewhere/", true, Outcome::refused},
      {Kind::navigation, "file:///etc/passwd", true, Outcome::refused},
      {Kind::navigation, "data:text/html,<p>x</p>", false, Outcome::refused},
      {Kind::navigation, "mailto:a@example.test", true, Outcome::refused},
      {Kind::navigation, "about:blank", false, Outcome::refused},
      {Kind::navigation, "HTTPS://www.example.test/", true, Outcome::refused},
      {Kind::new_window, "https://beian.example.test/", true, Outcome::browser},
      {Kind::new_window, "https://popup.example.test/", false, Outcome::refused},
      {Kind::new_window, "tvr://localhost/index.html", true, Outcome::refused},
      {Kind::new_window, "javascript:alert(1)", true, Outcome::refused},
      {Kind::main_frame_document, "tvr://localhost/index.html", false, Outcome::shown},
      {Kind::main_frame_document, "https://www.example.test/", true, Outcome::refused},
      {Kind::main_frame_document, "tvr://localhost:1/index.html", false, Outcome::refused},
  };
  // The vectors are created anew for each row, so the checks below count only that row's calls.
  for (const auto& c : cases) {
    std::vector<std::string> opened, logged;
    const NavigationPolicy policy(
        [&opened](const std::string& url) -> std::expected<void, std::string> {
          opened.push_back(url);
          return {};
        },
        [&logged](const std::string& line) { logged.push_back(line); });
    const bool allowed = policy.allow({.kind = c.kind, .url = c.url, .user_followed = c.user_followed});
    // Handing an address to the browser also returns false, because the web view itself must not
    // load it.
    EXPECT_EQ(allowed, c.outcome == Outcome::shown) << c.url;
    EXPECT_EQ(opened, c.outcome == Outcome::browser ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    // Exactly one log line for a refusal and none otherwise, so a hand-over to the browser that
    // succeeds stays silent.
    EXPECT_EQ(logged.size(), c.outcome == Outcome::refused ? 1u : 0u) << c.url;
  }
}

TEST(NavigationPolicy, LogsRefusalsAndOpenerFailuresWithoutQueries) {
  std::vector<std::string> logged;
  const NavigationPolicy policy([](const std::string&) -> std::expected<void, std::string> { return std::unexpected("No such file or directory"); },
                                [&logged](const std::string& line) { logged.push_back(line); });
  // Both the query and the fragment are missing from the line expected below, so a session value
  // in an address does not reach the log.
  EXPECT_FALSE(policy.allow({.kind = NavigationRequest::Kind::main_frame_document, .url = "https://x.example.test/touch/a?sid=12s9f#top"}));
  // The opener fails here, so the line logged is its description rather than a refusal, and the
  // navigation is still not allowed.
  EXPECT_FALSE(policy.allow({.kind = NavigationRequest::Kind::navigation, .url = "https://x.example.test/", .user_followed = true}));
  EXPECT_FALSE(policy.allow({.kind = NavigationRequest::Kind::navigation, .url = "data:text/html;base64," + std::string(500, 'A')}));
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0], "navigation refused: https://x.example.test/touch/a");
  EXPECT_EQ(logged[1], "open external url failed: No such file or directory");
  // Long addresses are cut to 200 characters plus an ellipsis. The prefix "data:text/html;base64,"
  // takes 22 of them, which leaves 178 of the 500 letters.
  EXPECT_EQ(logged[2], "navigation refused: data:text/html;base64," + std::string(200 - 22, 'A') + "...");
}

TEST(CrashRecovery, ReloadsUntilTheProcessKeepsDyingWithinAMinute) {
  CrashRecovery recovery;
  // An arbitrary fixed instant, away from the clock's zero point, from which the other times are
  // counted.
  const auto start = CrashRecovery::Clock::time_point{} + std::chrono::hours(1);
  using std::chrono::seconds;
  EXPECT_TRUE(recovery.should_reload(start));
  EXPECT_TRUE(recovery.should_reload(start + seconds(5)));
  EXPECT_TRUE(recovery.should_reload(start + seconds(10)));
  // The reloads at 0, 5 and 10 seconds use up the three allowed within a minute. Refused attempts
  // are not counted: at 60 only those at 5 and 10 remain in the window, so a reload is granted,
  // and at 61 the ones at 5, 10 and 60 fill it again.
  EXPECT_FALSE(recovery.should_reload(start + seconds(20)));
  EXPECT_FALSE(recovery.should_reload(start + seconds(59)));
  // A minute after the first reload, one more is allowed again.
  EXPECT_TRUE(recovery.should_reload(start + seconds(60)));
  EXPECT_FALSE(recovery.should_reload(start + seconds(61)));
}

TEST(ContentPolicy, OriginsAreTakenOnlyFromWellFormedWebAddresses) {
  // An empty result means the address is rejected. User information, blanks or semicolons, a port
  // that is not a number, an empty host and an unclosed bracket are all refused, so that nothing
  // in an address can add a directive to the policy built from it.
  const std::map<std::string, std::string> cases = {
      {"https://api.tavrin.app", "https://api.tavrin.app"},
      {"https://api.tavrin.app/", "https://api.tavrin.app"},
      {"http://127.0.0.1:4100/base?x#y", "http://127.0.0.1:4100"},
      {"http://[::1]:4100/", "http://[::1]:4100"},
      {"", ""},
      {"ftp://api.tavrin.app", ""},
      {"https://user@api.tavrin.app", ""},
      {"https://a.example; script-src *", ""},
      {"https://a.example:80x/", ""},
      {"https://:443/", ""},
      {"http://[::1/", ""},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(web_origin(url), origin) << url;
}

TEST(ContentPolicy, AllowsWhatTheClientLoadsAndNothingElse) {
  const std::string policy = content_security_policy("http://127.0.0.1:4100");
  std::map<std::string, std::string> directives;
  // Splits the policy at "; " into name and value. The last directive has no separator, so its end
  // is the string's length and the step of two moves past it, which ends the loop.
  for (std::size_t at = 0; at < policy.size();) {
    std::size_t end = policy.find("; ", at);
    if (end == std::string::npos) end = policy.size();
    const std::string directive = policy.substr(at, end - at);
    const std::size_t space = directive.find(' ');
    directives[directive.substr(0, space)] = directive.substr(space + 1);
    at = end + 2;
  }
  const std::string proxy = "http://127.0.0.1:" + std::to_string(tvr::config::proxy_port);
  const std::string site = web_origin(tvr::config::backend_base);
  // The whole map is compared, so an unexpected extra directive fails the test just as a missing
  // or altered one does.
  EXPECT_EQ(directives, (std::map<std::string, std::string>{
                            {"default-src", "'none'"},
                            {"script-src", "'self'"},
                            {"style-src", "'self'"},
                            {"style-src-attr", "'unsafe-inline'"},
                            {"img-src", "'self' data: blob: https: http://127.0.0.1:4100"},
                            {"media-src", "https: http://127.0.0.1:4100"},
                            {"connect-src", proxy},
                            {"frame-src", site + " http://127.0.0.1:4100"},
                            {"base-uri", "'none'"},
                            {"form-action", "'none'"},
                        }));
  // The built-in backend is the site: named once; a target that is no web address adds nothing.
  EXPECT_NE(content_security_policy(tvr::config::backend_base).find("frame-src " + site + ";"), std::string::npos);
  // The semicolon directly after https: shows that no origin, not even an empty one with a blank,
  // was appended.
  EXPECT_NE(content_security_policy("not an address").find("media-src https:;"), std::string::npos);
}

TEST(Zoom, StepsByTenthsBetweenHalfAndDouble) {
  // A value between two steps moves to the neighbouring tenth, so 1.05 becomes 1.1 or 1.0
  // depending on direction. One outside the range is first brought to the nearest bound: 9.0
  // counts as 2.0 and steps out to 1.9, and 0.1 counts as 0.5 and steps in to 0.6.
  const struct {
    double from;
    ZoomChange change;
    double to;
  } cases[] = {
      {1.0, ZoomChange::in, 1.1},   {1.0, ZoomChange::out, 0.9}, {1.7, ZoomChange::reset, 1.0},
      {2.0, ZoomChange::in, 2.0},   {0.5, ZoomChange::out, 0.5}, {1.05, ZoomChange::in, 1.1},
      {1.05, ZoomChange::out, 1.0}, {9.0, ZoomChange::out, 1.9}, {0.1, ZoomChange::in, 0.6},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(changed_zoom(c.from, c.change), c.to) << c.from;
}

TEST(Zoom, RepeatedStepsLandExactlyOnTheBounds) {
  double zoom = 1.0;
  // Ten steps reach 2.0 and the other ten must stay there. The bounds are compared exactly, so
  // rounding errors may not build up over repeated steps.
  for (int i = 0; i < 20; ++i) zoom = changed_zoom(zoom, ZoomChange::in);
  EXPECT_EQ(zoom, max_zoom);
  for (int i = 0; i < 5; ++i) zoom = changed_zoom(zoom, ZoomChange::out);
  EXPECT_DOUBLE_EQ(zoom, 1.5);
  for (int i = 0; i < 20; ++i) zoom = changed_zoom(zoom, ZoomChange::out);
  EXPECT_EQ(zoom, min_zoom);
}

TEST(ViewSettings, StoredValuesArePulledWithinTheirLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Zoom is rounded to tenths and then limited, so 1.14 becomes 1.1 and 7.0 becomes 2.0. Width and
  // height are limited separately: 10 by -3 becomes 492 by 825. Not-a-number falls back to 1.0,
  // since comparing it with a bound would not catch it, and a missing size stays missing.
  const struct {
    ViewSettings stored;
    ViewSettings applied;
  } cases[] = {
      {{1.1, Size{800, 1000}}, {1.1, Size{800, 1000}}},
      {{1.14, std::nullopt}, {1.1, std::nullopt}},
      {{7.0, Size{5000, 5000}}, {2.0, Size{964, 1124}}},
      {{0.0, Size{10, -3}}, {0.5, Size{492, 825}}},
      {{nan, Size{964, 900}}, {1.0, Size{964, 900}}},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitized(c.stored, window), c.applied) << c.stored.zoom;
}

TEST(WindowLayout, OpensAtTheConfiguredSizeUnlessOneWasRemembered) {
  EXPECT_EQ(initial_size(window, std::nullopt), (Size{964, 900}));
  EXPECT_EQ(initial_size(window, Size{600, 1000}), (Size{600, 1000}));
  // Each dimension is limited on its own: the width drops from 2000 to 964 while the height rises
  // from 100 to 825.
  EXPECT_EQ(initial_size(window, Size{2000, 100}), (Size{964, 825}));
  const WindowLimits limits = window_limits(window);
  EXPECT_EQ(limits.min, (Size{492, 825}));
  EXPECT_EQ(limits.max, (Size{964, 1124}));
}

TEST(MenuModel, ShortcutsLeavePlainKeysToThePageAndNeverCollide) {
  // Maps each shortcut name to the first action that claimed it, across all menus.
  std::map<std::string, MenuAction> taken;
  for (const Menu& menu : menu_model("Tavrin")) {
    for (const MenuItem& item : menu.items) {
      for (const Shortcut& shortcut : item.shortcuts) {
        // A shortcut without the primary modifier is acceptable only for function keys. The length
        // test keeps a plain letter F from passing as one.
        EXPECT_TRUE(shortcut.primary || (shortcut.key.size() > 1 && shortcut.key[0] == 'F'))
            << item.label << " takes the plain key " << shortcut.key;
        // The name leaves out the primary modifier, so a key used with and without it counts as
        // the same shortcut.
        const std::string name = std::string(shortcut.shift ? "shift+" : "") + std::string(shortcut.key);
        // emplace keeps an existing entry and reports fresh as false, so a repeated shortcut
        // passes only if it leads to the same action.
        const auto [at, fresh] = taken.emplace(name, item.action);
        EXPECT_TRUE(fresh || at->second == item.action) << name << " is bound twice";
      }
    }
  }
  // Zooming in is expected on two names, the unshifted equal key and shift with plus. A shortcut
  // missing from the menus makes at() throw, which also fails the test.
  for (const auto& [key, action] : std::map<std::string, MenuAction>{
           {"equal", MenuAction::zoom_in}, {"shift+plus", MenuAction::zoom_in}, {"minus", MenuAction::zoom_out},
           {"0", MenuAction::zoom_reset}, {"q", MenuAction::quit}, {"a", MenuAction::select_all}})
    EXPECT_EQ(taken.at(key), action) << key;
}

}  // namespace
