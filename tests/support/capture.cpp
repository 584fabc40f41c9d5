/*
 * Writes one text record per program run, named after a hash of the run's inputs followed by a
 * hash of the whole record. FolderDigest has to be called before the run and its result handed to
 * Record afterwards, because both read the folders as they are at that moment. Without the capture
 * folder in the environment, both return at once.
 */
#include "capture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace capture {

namespace fs = std::filesystem;

namespace {

// Passing an earlier result as h continues that hash, which is how FolderDigest chains names and
// contents. The multiplication wraps at 64 bits by design.
std::uint64_t Fnv(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(std::uint64_t v) {
  std::ostringstream s;
  s << std::hex << v;
  return s.str();
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces every folder of the run (and the temporary folder prefix) by <DIR>.
std::string Normalise(std::string s, const RunInput& in) {
  std::vector<std::string> names;
  for (const fs::path& f : in.folders) names.push_back(f.string());
  // Longest first: if "/t/a" were replaced before "/t/a/b", the second would be left as "<DIR>/b".
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& n : names) {
    // An empty name matches at every position, so the loop below would never end.
    if (n.empty()) continue;
    // The step of 5 is the length of "<DIR>", so the search goes on behind the inserted text.
    for (std::size_t at = s.find(n); at != std::string::npos; at = s.find(n, at + 5))
      s.replace(at, n.size(), "<DIR>");
  }
  return s;
}

// Every regular file below the folders, by path relative to its folder.
std::map<std::string, std::string> Files(const RunInput& in) {
  std::map<std::string, std::string> files;
  for (std::size_t i = 0; i < in.folders.size(); ++i) {
    std::error_code ec;
    if (!fs::is_directory(in.folders[i], ec)) continue;
    for (auto it = fs::recursive_directory_iterator(in.folders[i], ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string rel = fs::relative(it->path(), in.folders[i], ec).string();
      // The path is relative, so this skips names with these prefixes directly in the folder, and
      // "sub/.screen" is still recorded.
      if (rel.rfind(".screen", 0) == 0 || rel.rfind(".stdout", 0) == 0 || rel.rfind(".stderr", 0) == 0)
        continue;
      // The folder's index keeps equal names apart, as in "0/out.dat" and "1/out.dat". The map
      // sorts them, so the digest does not depend on the order in which the directory is listed.
      files[std::to_string(i) + "/" + rel] = ReadAll(it->path());
    }
  }
  return files;
}

}  // namespace

bool Enabled() {
  const char* dir = std::getenv("TMM_CAPTURE_DIR");
  return dir && *dir;
}

std::string FolderDigest(const RunInput& in) {
  if (!Enabled()) return {};
  std::uint64_t h = Fnv("");
  for (const auto& [name, bytes] : Files(in)) h = Fnv(bytes, Fnv(name, h));
  return Hex(h);
}

void Record(const RunInput& in, const std::string& before, int exitCode, const Named& outputs) {
  if (!Enabled()) return;
  std::ostringstream key;
  key << fs::path(in.program).filename().string() << '\n';
  for (const std::string& a : in.args) key << "arg " << Normalise(a, in) << '\n';
  key << "input " << in.input << '\n';
  for (const auto& [n, v] : in.environment) key << "env " << n << '=' << Normalise(v, in) << '\n';
  key << "before " << before << '\n';
  // Only inputs are in here, not the exit code or outputs, so runs that differ in outcome still
  // share the first part of the name.
  const std::string head = key.str();
  std::ostringstream body;
  body << head << "exit " << exitCode << '\n';
  for (const auto& [n, v] : outputs) body << "=== " << n << "\n" << Normalise(v, in) << '\n';
  for (const auto& [n, v] : Files(in)) body << "=== file " << n << "\n" << Normalise(v, in) << '\n';
  const fs::path dir = std::getenv("TMM_CAPTURE_DIR");
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string name = fs::path(in.program).filename().string() + "-" + Hex(Fnv(head));
  // The same run made twice (by two tests, or twice in one) keeps one record
  // per distinct outcome.
  const fs::path tmp = dir / (name + ".tmp" + std::to_string(getpid()));
  const std::string text = body.str();
  { std::ofstream(tmp, std::ios::binary) << text; }
  // The stream above is closed by its braces before the rename, so the final name appears only
  // after writing has ended. The process id keeps parallel test processes from sharing a temporary
  // file.
  fs::rename(tmp, dir / (name + "-" + Hex(Fnv(text)) + ".rec"), ec);
}

}  // namespace capture
