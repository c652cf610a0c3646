/*
 * Translates between file URIs and paths, and from a path to the name a file has in the mod.
 * PathOfFileUri decodes what a client sends, ModPathOf takes that path and the mod's folder and
 * resolves it name by name, and FileUriOf goes the other way. Drive letters and backslashes get
 * special treatment on Windows only.
 */
#include "check/lsp/FileUri.h"

#include "reference/ModFiles.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "c:" at the start of a path.
bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

// The slash of a bare root stays: "/" and "c:/" are kept, while "/mods//" becomes "/mods".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/' && !(path.size() == 3 && StartsWithDrive(path)))
    path.pop_back();
  return path;
}

#ifdef _WIN32
// Being a constant, it lets the code for both systems compile on each.
constexpr bool kDrives = true;
#else
constexpr bool kDrives = false;
#endif

}  // namespace

std::optional<std::string> PathOfFileUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() || !EqualIgnoringAsciiCase(uri.substr(0, 7), kScheme))
    return std::nullopt;
  uri.remove_prefix(kScheme.size());
  // An authority other than the local machine names no local file.
  std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view authority = uri.substr(0, slash);
  if (!authority.empty() && !EqualIgnoringAsciiCase(authority, "localhost")) return std::nullopt;
  uri.remove_prefix(slash);
  // Cut before unescaping, so that an escaped "%23" remains a "#" in the file name.
  uri = uri.substr(0, uri.find_first_of("?#"));
  std::string path;
  for (std::size_t pos = 0; pos < uri.size(); ++pos) {
    int high = uri[pos] == '%' && pos + 2 < uri.size() ? HexValue(uri[pos + 1]) : -1;
    int low = high >= 0 ? HexValue(uri[pos + 2]) : -1;
    // An escape needs two hex digits, else the "%" is kept as it stands. "%3A" gives 3 * 16 + 10 =
    // 58, the colon.
    if (low < 0) {
      path += uri[pos];
      continue;
    }
    path += static_cast<char>(high * 16 + low);
    pos += 2;
  }
  // System calls that take C strings would end the path at a zero byte and open another file.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  if (kDrives) {
    // Done after unescaping, so "/c%3A/mods" loses its first slash just as "/c:/mods" does.
    if (path.size() >= 3 && StartsWithDrive(std::string_view(path).substr(1))) path.erase(0, 1);
    for (char& c : path)
      if (c == '\\') c = '/';
  }
  return path;
}

std::string FileUriOf(std::string_view path) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string uri = "file://";
  std::string slashed(path);
  if (kDrives) {
    for (char& c : slashed)
      if (c == '\\') c = '/';
    if (StartsWithDrive(slashed)) {
      slashed[0] = static_cast<char>(slashed[0] | 0x20);
      slashed.insert(0, "/");
    }
  }
  for (char c : slashed) {
    // Unsigned, so that bytes from 0x80 up give valid indexes into kHex.
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                 (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                 c == '/';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

std::optional<std::string> ModPathOf(const tModSource& source, std::string_view folder,
                                     std::string_view path) {
  std::string root = WithoutTrailingSlash(std::string(folder));
  // The slash right after the root keeps "/mods/ab" out of "/mods/a". The folder itself gives
  // nullopt too, as does a mod folder of "/".
  if (path.size() <= root.size() + 1 || path[root.size()] != '/' ||
      (root.size() == 1 && root[0] == '/'))
    return std::nullopt;
  std::string_view head = path.substr(0, root.size());
  // The file system of Windows ignores case in the folder's name too.
  if (kDrives ? !EqualIgnoringAsciiCase(head, root) : head != root) return std::nullopt;
  std::string_view rest = path.substr(root.size() + 1);
  std::string resolved;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string name(rest.substr(0, slash));
    bool last = slash == std::string_view::npos;
    rest.remove_prefix(last ? rest.size() : slash + 1);
    // Refusing ".." keeps the result inside the folder; an empty name comes from a doubled slash.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // Each name is looked up in the folder resolved so far, so the names must be taken from left
    // to right. Every name but the last is asked for as a folder.
    std::string entry = ResolveEntryName(source, resolved, name, !last);
    resolved += (resolved.empty() ? "" : "/") + entry;
  }
  return resolved;
}
