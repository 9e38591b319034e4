// copyToPhoto on the desktop: a copy of an image file into the user's pictures folder. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace host::toolkit {

// $XDG_PICTURES_DIR when it is exported as an absolute path; else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), where desktops keep it unexported; else ~/Pictures.
// Empty when none can be found.
std::filesystem::path picturesDirectory();

// The pictures folder a user-dirs.dirs file names ("$HOME/..." or an absolute path); empty when it names none
// or names the home folder itself (its way of saying "none").
// Only a regular file of at most 64 KiB is read; anything else names none (and is logged).
std::filesystem::path picturesFolderFromUserDirs(const std::filesystem::path& file, const std::filesystem::path& home);
// The same for the file's text.
std::filesystem::path picturesFolderFromUserDirsText(const std::string& text, const std::filesystem::path& home);

// Copies the regular file `source` into `folder` (created if missing) under `name`. A name that is empty, "."
// or "..", or holds a path separator or a NUL, is refused. An existing picture is never overwritten: the copy
// gets "name-2.png", "name-3.png", ... instead. False (and one log line) when nothing was stored.
bool copyIntoFolder(const std::filesystem::path& source, const std::string& name, const std::filesystem::path& folder);

}  // namespace host::toolkit
