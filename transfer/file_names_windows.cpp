#include <windows.h>

#include <algorithm>
#include <climits>

#include "transfer/file_names.h"

namespace kit {

namespace {

// Both conversions are asked for the length first, then fill a string of it.
// Text longer than an int holds is not a name: nothing.
std::optional<std::wstring> ToWide(std::string_view text, DWORD flags) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, flags, text.data(), size, wide.data(), length) != length)
    return std::nullopt;
  return wide;
}

std::optional<std::string> ToUtf8(std::wstring_view text, DWORD flags) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string utf8(static_cast<std::size_t>(length), '\0');
  if (::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, utf8.data(), length, nullptr,
                            nullptr) != length)
    return std::nullopt;
  return utf8;
}

constexpr wchar_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

}  // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
  return ToWide(text, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> Utf8FromWide(std::wstring_view text) {
  return ToUtf8(text, WC_ERR_INVALID_CHARS);
}

std::wstring WideFromUtf8Shown(std::string_view text) { return ToWide(text, 0).value_or(L""); }

std::string Utf8FromWideShown(std::wstring_view text) { return ToUtf8(text, 0).value_or(""); }

// The replacement characters of a text that did not convert strictly stand
// where it could not be converted; each one becomes a '|'. (A replacement
// character that was typed as such goes the same way: the name is no file
// either way.)
std::filesystem::path FileSystemPath(std::string_view text) {
  if (std::optional<std::wstring> wide = WideFromUtf8(text)) return *std::move(wide);
  std::wstring shown = WideFromUtf8Shown(text);
  std::replace(shown.begin(), shown.end(), kReplacement, L'|');
  return shown;
}

std::string FileNameText(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (std::optional<std::string> utf8 = Utf8FromWide(wide)) return *std::move(utf8);
  const std::string shown = Utf8FromWideShown(wide);
  std::string text;
  for (std::string_view left = shown; !left.empty();) {
    const bool replaced = left.starts_with(kReplacementUtf8);
    text += replaced ? '|' : left.front();
    left.remove_prefix(replaced ? kReplacementUtf8.size() : 1);
  }
  return text;
}

}  // namespace kit
