// File names as the kit holds them: a narrow string that every part of the
// kit passes on unchanged, and the path of the system's own that opens it.
//
// On POSIX a name is the bytes of the file system, whatever their encoding.
// On Windows it is UTF-8, whatever the ANSI code page: the system's names are
// UTF-16, and the file functions are called with the wide name made here
// (file_names_windows.cpp), never with a narrow one, which Windows would read
// in the ANSI code page and so could not name a folder "Łódź" on a system
// whose code page is 1252.
//
// Text that is not UTF-8 names no file on Windows: the native-file layer
// (native_file.h) fails to open it with ENOENT, and FileSystemPath gives a
// path in which every unit that could not be converted is a '|', a character
// no Windows file name may hold, so that neither that path nor one built on
// it opens a file, let alone another file than the one meant.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The path of a name the kit holds: POSIX, the bytes as they are; Windows,
// the UTF-8 read as UTF-16.
std::filesystem::path FileSystemPath(std::string_view text);

// The name the kit holds for a path: POSIX, its bytes; Windows, its UTF-16
// written as UTF-8 (with a '|' for each lone surrogate, which has no UTF-8).
std::string FileNameText(const std::filesystem::path& path);

// Makes folder with its missing parents, as `mkdir -p` does: the folder a
// program is told to write into. A folder already there is fine. Returns an
// empty text, or the system's reason why it cannot be made ("Permission
// denied"; "Not a directory" where a file has the name of the folder or of a
// parent).
[[nodiscard]] std::string MakeFolder(const std::filesystem::path& folder);

#ifdef _WIN32
// The system's conversions between UTF-8 and UTF-16 (CP_UTF8), strict:
// nothing for text that is not UTF-8 (a stray, cut-off or overlong byte
// sequence, or an encoded surrogate), nor for UTF-16 with a lone surrogate.
std::optional<std::wstring> WideFromUtf8(std::string_view text);
std::optional<std::string> Utf8FromWide(std::wstring_view text);

// The same conversions for text that is only shown, on the console: what
// cannot be converted becomes U+FFFD, the replacement character.
std::wstring WideFromUtf8Shown(std::string_view text);
std::string Utf8FromWideShown(std::wstring_view text);
#endif

}  // namespace kit
