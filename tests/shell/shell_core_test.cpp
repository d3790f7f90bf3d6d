#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "shell/bridge_endpoint.hpp"
#include "shell/menu_model.hpp"
#include "shell/view_settings.hpp"
#include "shell/window_layout.hpp"

namespace {

using namespace tvr::shell;

constexpr tvr::config::WindowConfig window = tvr::config::main_window;

PageMessage message(std::string url, std::string token, std::string command = "get_encrypted_key") {
  return {std::move(url), std::move(command), std::move(token), [](std::string_view) { return tvr::commands::Argument{}; }};
}

BridgeEndpoint endpoint(std::vector<std::string>* opened = nullptr) {
  return BridgeEndpoint("t0k3n", "Key12345", [opened](const std::string& url) -> std::expected<void, std::string> {
    if (opened != nullptr) opened->push_back(url);
    return {};
  });
}

TEST(BridgeEndpoint, AnswersOnlyTheAppsOwnDocumentCarryingTheToken) {
  const BridgeEndpoint bridge = endpoint();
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

  const Reply key = bridge.answer(message(app, "t0k3n"));
  EXPECT_EQ(key.kind, Reply::Kind::value);
  EXPECT_EQ(key.text, "\"Key12345\"");

  PageMessage open = message(app, "t0k3n", "open_external_url");
  open.args = [](std::string_view name) {
    return name == "url" ? tvr::commands::Argument{tvr::commands::Argument::Kind::text, "ftp://x"} : tvr::commands::Argument{};
  };
  const Reply refused = bridge.answer(open);
  EXPECT_EQ(refused.kind, Reply::Kind::error);
  EXPECT_EQ(refused.text, "only http and https urls can be opened");
  EXPECT_TRUE(opened.empty());

  const Reply unknown = bridge.answer(message(app, "t0k3n", "no_such_command"));
  EXPECT_EQ(unknown.kind, Reply::Kind::error);
  EXPECT_EQ(unknown.text, "command no_such_command not found");

  const Reply foreign = bridge.answer(message("http://127.0.0.1:27777/", "", "get_encrypted_key"));
  EXPECT_EQ(foreign.kind, Reply::Kind::error);
  EXPECT_EQ(foreign.text.find("Key12345"), std::string::npos);
}

TEST(BridgeEndpoint, ScriptChecksTheAppOriginAndCarriesTheToken) {
  const std::string script = bridge_script("t0k3n");
  EXPECT_NE(script.find(R"(location.protocol === "tvr:" && location.host === "localhost")"), std::string::npos);
  EXPECT_NE(script.find(R"(const token = "t0k3n";)"), std::string::npos);
  EXPECT_NE(script.find("messageHandlers.tvrInvoke.postMessage"), std::string::npos);
}

TEST(Zoom, StepsByTenthsBetweenHalfAndDouble) {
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
  for (int i = 0; i < 20; ++i) zoom = changed_zoom(zoom, ZoomChange::in);
  EXPECT_EQ(zoom, max_zoom);
  for (int i = 0; i < 5; ++i) zoom = changed_zoom(zoom, ZoomChange::out);
  EXPECT_DOUBLE_EQ(zoom, 1.5);
  for (int i = 0; i < 20; ++i) zoom = changed_zoom(zoom, ZoomChange::out);
  EXPECT_EQ(zoom, min_zoom);
}

TEST(ViewSettings, StoredValuesArePulledWithinTheirLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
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
  EXPECT_EQ(initial_size(window, Size{2000, 100}), (Size{964, 825}));
  const WindowLimits limits = window_limits(window);
  EXPECT_EQ(limits.min, (Size{492, 825}));
  EXPECT_EQ(limits.max, (Size{964, 1124}));
}

TEST(MenuModel, ShortcutsLeavePlainKeysToThePageAndNeverCollide) {
  std::map<std::string, MenuAction> taken;
  for (const Menu& menu : menu_model("Tavrin")) {
    for (const MenuItem& item : menu.items) {
      for (const Shortcut& shortcut : item.shortcuts) {
        EXPECT_TRUE(shortcut.primary || (shortcut.key.size() > 1 && shortcut.key[0] == 'F'))
            << item.label << " takes the plain key " << shortcut.key;
        const std::string name = std::string(shortcut.shift ? "shift+" : "") + std::string(shortcut.key);
        const auto [at, fresh] = taken.emplace(name, item.action);
        EXPECT_TRUE(fresh || at->second == item.action) << name << " is bound twice";
      }
    }
  }
  for (const auto& [key, action] : std::map<std::string, MenuAction>{
           {"equal", MenuAction::zoom_in}, {"shift+plus", MenuAction::zoom_in}, {"minus", MenuAction::zoom_out},
           {"0", MenuAction::zoom_reset}, {"q", MenuAction::quit}, {"a", MenuAction::select_all}})
    EXPECT_EQ(taken.at(key), action) << key;
}

}  // namespace
