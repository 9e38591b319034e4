// URL opening: the check, and posix_spawnp with an argv so no byte of the URL is ever read by a shell.
#include "host/toolkit/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

extern char** environ;

namespace host::toolkit {

namespace {

constexpr size_t kLongestUrl = 4096;
constexpr const char* kScheme = "https://";

bool startsWithSchemeIgnoringCase(const std::string& url) {
  const std::string scheme(kScheme);
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

// The host name of an openable URL, lower case, without user, port or a trailing dot.
std::string hostName(const std::string& url) {
  std::string host = url.substr(std::string(kScheme).size());
  host = host.substr(0, host.find_first_of("/?#"));
  if (size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  if (host.empty() || host.front() != '[') host = host.substr(0, host.find(':'));
  while (!host.empty() && host.back() == '.') host.pop_back();
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

bool isOrEndsInDomain(const std::string& host, const std::string& domain) {
  return host == domain ||
         (host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.');
}

}  // namespace

UrlOpener::UrlOpener(Spawner spawner) : spawner_(std::move(spawner)) {}

// Openers still running are left to finish on their own; they are reaped by the system once we are gone.
UrlOpener::~UrlOpener() { reapFinished(); }

bool UrlOpener::isOpenableUrl(const std::string& url) {
  if (url.size() > kLongestUrl || !startsWithSchemeIgnoringCase(url)) return false;
  const std::string rest = url.substr(std::string(kScheme).size());
  const size_t hostEnd = rest.find_first_of("/?#");
  const std::string hostPart = rest.substr(0, hostEnd);
  if (hostPart.empty()) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

bool UrlOpener::isPlaceholderUrl(const std::string& url) {
  if (!isOpenableUrl(url)) return false;
  const std::string host = hostName(url);
  // The names set aside for documentation and tests (RFC 2606, RFC 6761).
  for (const char* reserved :
       {"example.org", "example.com", "example.net", "invalid", "example", "test", "localhost"}) {
    if (isOrEndsInDomain(host, reserved)) return true;
  }
  return false;
}

bool UrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    eng::log("host: refused to open '%s': only https links are opened", url.c_str());
    return false;
  }
  if (isPlaceholderUrl(url)) {
    eng::log("host: not opening '%s': it is a placeholder, not a real page", url.c_str());
    return false;
  }
  reapFinished();
  const std::vector<std::string> argv = {"xdg-open", url};
  const bool started = spawner_ ? spawner_(argv) : spawn(argv);
  if (!started) eng::log("host: could not start xdg-open for %s", url.c_str());
  return started;
}

bool UrlOpener::spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) return false;
  children_.push_back(child);
  return true;
}

void UrlOpener::reapFinished() {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; }),
                  children_.end());
}

}  // namespace host::toolkit
