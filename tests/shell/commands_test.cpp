/*
 * Checks the command dispatcher through its return value and through the addresses it hands to an
 * opener. Each test builds an argument reader and a fake opener, calls dispatch by command name,
 * and inspects which alternative of the outcome came back. The fake records calls instead of
 * launching anything, so a rejected command can also be shown to have had no side effect.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "commands.hpp"

namespace {

using tvr::commands::Argument;
using tvr::commands::dispatch;
using tvr::commands::NotHandled;
using tvr::commands::Outcome;
using tvr::commands::Rejected;
using tvr::commands::Resolved;

// Contains a double quote so that the reply shows whether the key is escaped as JSON.
constexpr std::string_view key = "Kx7.q\"9Z";

// Fails with the text in failure when that is not empty, after recording the call. The returned
// opener captures this, so the object must outlive it.
struct RecordingOpener {
  std::vector<std::string> calls;
  std::string failure;
  tvr::commands::Opener opener() {
    return [this](const std::string& url) -> std::expected<void, std::string> {
      calls.push_back(url);
      if (!failure.empty()) return std::unexpected(failure);
      return {};
    };
  }
};

// Any name other than "url" yields a default Argument, the same value the tests use for a missing
// one.
tvr::commands::ArgumentReader args_with_url(Argument url) {
  return [url](std::string_view name) { return name == "url" ? url : Argument{}; };
}

Argument text(std::string value) { return {.kind = Argument::Kind::text, .text = std::move(value)}; }

TEST(Commands, RepliesKeyAsJsonTextWhateverTheArguments) {
  RecordingOpener opener;
  for (const auto& reader : {args_with_url({}), args_with_url(text("https://x"))}) {
    const Outcome outcome = dispatch("get_encrypted_key", reader, key, opener.opener());
    ASSERT_TRUE(std::holds_alternative<Resolved>(outcome));
    EXPECT_EQ(std::get<Resolved>(outcome).json, R"("Kx7.q\"9Z")");
  }
  EXPECT_TRUE(opener.calls.empty());
}

TEST(Commands, OpenerReceivesTheAddressUnchangedAsOneArgument) {
  for (const std::string url : {"http://", "https://example.test/a b?q=\"x\";rm -rf /&y='1'"}) {
    RecordingOpener opener;
    const Outcome outcome = dispatch("open_external_url", args_with_url(text(url)), key, opener.opener());
    ASSERT_TRUE(std::holds_alternative<Resolved>(outcome)) << url;
    EXPECT_EQ(std::get<Resolved>(outcome).json, "null");
    EXPECT_EQ(opener.calls, std::vector<std::string>{url});
  }
}

TEST(Commands, OpenExternalUrlRejections) {
  // The scheme match is case-sensitive and starts at the first character: neither upper case nor a
  // leading blank is normalised away.
  const std::map<std::string, Argument> cases = {
      {"upper-case scheme", text("HTTP://example.test")},
      {"leading blank", text(" https://example.test")},
      {"mail scheme", text("mailto:a@example.test")},
      {"file scheme", text("file:///etc/passwd")},
      {"empty", text("")},
  };
  for (const auto& [name, url] : cases) {
    RecordingOpener opener;
    const Outcome outcome = dispatch("open_external_url", args_with_url(url), key, opener.opener());
    ASSERT_TRUE(std::holds_alternative<Rejected>(outcome)) << name;
    EXPECT_EQ(std::get<Rejected>(outcome).message, "only http and https urls can be opened") << name;
    EXPECT_TRUE(opener.calls.empty()) << name;
  }
}

TEST(Commands, MissingOrNonTextUrlIsAnArgumentError) {
  // Covers both an absent argument and one present with a kind other than text; the message must
  // name the argument in either case.
  for (const Argument& url : {Argument{}, Argument{.kind = Argument::Kind::other, .text = {}}}) {
    RecordingOpener opener;
    const Outcome outcome = dispatch("open_external_url", args_with_url(url), key, opener.opener());
    ASSERT_TRUE(std::holds_alternative<Rejected>(outcome));
    EXPECT_NE(std::get<Rejected>(outcome).message.find("`url`"), std::string::npos);
    EXPECT_TRUE(opener.calls.empty());
  }
}

TEST(Commands, OpenerFailureIsReportedWithTheSystemDescription) {
  RecordingOpener opener;
  opener.failure = "No such file or directory";
  const Outcome outcome = dispatch("open_external_url", args_with_url(text("https://x")), key, opener.opener());
  ASSERT_TRUE(std::holds_alternative<Rejected>(outcome));
  EXPECT_EQ(std::get<Rejected>(outcome).message, "open external url failed: No such file or directory");
}

TEST(Commands, OnlyExactNamesAreHandled) {
  RecordingOpener opener;
  // Near misses by letter case, trailing blank, prefix and emptiness give NotHandled, which is
  // distinct from Rejected.
  for (const char* name : {"Get_encrypted_key", "get_encrypted_key ", "open_external", ""})
    EXPECT_TRUE(std::holds_alternative<NotHandled>(dispatch(name, args_with_url(text("https://x")), key, opener.opener())))
        << name;
  EXPECT_TRUE(opener.calls.empty());
}

}  // namespace
